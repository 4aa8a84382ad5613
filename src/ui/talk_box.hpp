#pragma once
// What a character says, one line at a time, in a panel along the bottom of the screen. The game
// stays paused while it shows.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/signal.hpp"
#include "world/ports/talk_port.hpp"

namespace eng {
class Control;
class Label;
class Panel;
}  // namespace eng

class TalkBox : public eng::CanvasLayer, public TalkBoxPort {
public:
    static constexpr int LAYER = 40;  // above the HUD, the world screens and the book bar
    static constexpr const char* HINT = "E / tap: next";
    static constexpr float SIDE = 16, BOTTOM = 8, HEIGHT = 76;

    explicit TalkBox(std::function<void(const std::string&)> play = nullptr);

    void open(const std::string& npc_name, const std::vector<std::string>& lines, std::function<void()> on_close = nullptr);
    void talk(const std::string& name, const std::vector<std::string>& lines, std::function<void()> closed) override {
        open(name, lines, std::move(closed));
    }
    void advance();
    void close();
    bool is_open() const { return visible(); }
    const std::string& text() const;
    const std::string& speaker() const;
    eng::Control* panel() const;

    eng::Signal<> closed;

    bool unhandled_input(const eng::InputEvent& e) override;

private:
    void _show();

    std::function<void(const std::string&)> _play;
    std::vector<std::string> _lines;
    size_t _index = 0;
    std::function<void()> _on_close;
    eng::Panel* _panel = nullptr;
    eng::Label* _name = nullptr;
    eng::Label* _line = nullptr;
};

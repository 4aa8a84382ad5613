#pragma once
// The quest board ("QUEST BOARD"): the board's tasks, claiming finished ones for coins and
// experience. A lazy screen of the world ("board_screen"); it pauses the game while open.
#include <functional>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "world/ports/book_port.hpp"

class GameState;
class SoundSink;
namespace eng {
class Control;
class ItemList;
class Label;
}  // namespace eng

class BoardScreen : public eng::CanvasLayer, public BookScreen {
public:
    static constexpr int LAYER = 20;

    struct Env {
        GameState* state = nullptr;
        SoundSink* sound = nullptr;
        std::function<void(eng::Node&)> hook_buttons;  // the common button sounds
    };
    explicit BoardScreen(Env env);

    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    void refresh();
    bool claim(int row);

    eng::ItemList* list() const { return _list; }
    const std::string& message() const;

    bool input(const eng::InputEvent& e) override;

    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Node* book_node() override { return this; }

private:
    void _tell(const std::string& text, const char* sound = nullptr);

    Env _env;
    eng::ItemList* _list = nullptr;
    eng::Label* _msg = nullptr;
};

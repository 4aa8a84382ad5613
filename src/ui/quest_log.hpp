#pragma once
// The quests the character has started, active ones with their progress first, then the done
// ones. It pauses play while shown and gives back the pause it found.
#include <functional>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "world/ports/book_port.hpp"

class GameState;
namespace eng {
class Button;
class Control;
class Label;
class VBox;
}  // namespace eng

class QuestLog : public eng::CanvasLayer, public BookScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr float SHADE = 0.8f;
    static constexpr const char* EMPTY = "No quests yet. Talk to people.";

    struct Env {
        GameState* state = nullptr;
        std::function<bool()> is_touch;
        std::function<void(eng::Control&)> hook_buttons;  // the shared button sounds
    };
    explicit QuestLog(Env env);

    // The log's lines for a progress map over the quest and character tables.
    static std::string body(const eng::Json& progress, const eng::Json& quests, const eng::Json& npcs,
                            const eng::Json& bag);

    void open() override;
    void close() override;
    bool shown() const override { return visible(); }

    eng::Label* title_label() const { return _title; }
    eng::Label* body_label() const { return _body; }
    eng::Button* back_button() const { return _back; }
    eng::Control* card() const;

    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override;
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;

private:
    Env _env;
    bool _was_paused = false;
    eng::Control* _root = nullptr;
    eng::VBox* _content = nullptr;
    eng::Label* _title = nullptr;
    eng::Label* _body = nullptr;
    eng::Button* _back = nullptr;
};

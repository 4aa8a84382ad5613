#pragma once
// The skills page of the book: the nine skills with level, experience, stars, unlocks and perks,
// a button to pick a waiting perk, the double press that prestiges a skill at the top level, and
// the character's statistics. It pauses play while shown.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/ui/font.hpp"
#include "engine/util/json.hpp"
#include "engine/util/signal.hpp"
#include "world/ports/book_port.hpp"

class GameState;
namespace eng {
class Button;
class Control;
class Label;
class Scroll;
class VBox;
}  // namespace eng

class SkillsScreen : public eng::CanvasLayer, public BookScreen {
public:
    static constexpr int LAYER = 20;
    static constexpr float SHADE = 0.8f;
    static constexpr const char* PERK = "Perk!";
    static constexpr const char* PRESTIGE = "Prestige";
    static constexpr const char* SURE = "Sure? Press again";
    static constexpr const char* ARMED = "armed";
    static constexpr const char* DONE = "done";

    struct Env {
        GameState* state = nullptr;
        std::function<bool()> is_touch;
        // The world's perk picker for a skill; empty: there is none.
        std::function<bool(const std::string& skill)> open_perks;
        std::function<eng::TextureRegion(const std::string& skill)> icon;  // none: no icons
        std::function<void(eng::Control&)> hook_buttons;                  // the shared button sounds
        eng::FontRef mono;  // the row labels' font; none: the theme's
    };
    explicit SkillsScreen(Env env);

    // --- pure pieces ---
    static std::string row_label(std::string_view skill, int64_t xp, int stars, const eng::Json& prestige);
    static std::string skill_note(const GameState& gs, std::string_view skill, int level);
    static std::string stats_text(const GameState& gs);
    static std::string title_text(const GameState& gs, bool touch);

    // --- the screen ---
    void open() override;
    void close() override;
    bool shown() const override { return visible(); }
    void refresh();
    bool open_perks(const std::string& skill);
    std::string press_prestige(const std::string& skill);
    const std::string& armed() const { return _armed; }

    struct Row {
        std::string skill;
        eng::Label* label = nullptr;
        eng::Label* note = nullptr;
        eng::Button* perk = nullptr;
        eng::Button* prestige = nullptr;
    };
    const std::vector<Row>& rows() const { return _rows; }
    const Row* row(std::string_view skill) const;
    eng::Label* title_label() const { return _title; }
    eng::Label* confirm_label() const { return _confirm; }
    eng::Label* stats_label() const { return _stats; }
    eng::Scroll* list() const { return _scroll; }
    eng::Control* card() const;

    // BookScreen
    void set_book_offset(eng::Vec2 offset) override { this->offset = offset; }
    eng::Control* book_trim() override;
    eng::Node* book_node() override { return this; }

    bool input(const eng::InputEvent& e) override;
    void enter_tree() override;

private:
    void _build();
    bool _touch() const;

    Env _env;
    std::string _armed;
    std::vector<Row> _rows;
    eng::Control* _root = nullptr;
    eng::VBox* _content = nullptr;
    eng::Scroll* _scroll = nullptr;
    eng::Label *_title = nullptr, *_confirm = nullptr, *_stats = nullptr;
    std::vector<eng::Connection> _links;
};

#pragma once
// Offers the two perks of a skill's first waiting milestone, one after another until none waits
// or the player leaves it for later. It restores the pause it found when first shown.
#include <array>
#include <functional>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "world/ports/perk_port.hpp"

class GameState;
namespace eng {
class Button;
class Control;
class Label;
class VBox;
}  // namespace eng

class PerkPicker : public eng::CanvasLayer, public PerkPort {
public:
    static constexpr int LAYER = 45;  // above the skills screen it may open from
    static constexpr float SHADE = 0.7f;
    static constexpr const char* LATER = "Later";

    struct Env {
        GameState* state = nullptr;
        std::function<void(eng::Control&)> hook_buttons;  // the shared button sounds
    };
    explicit PerkPicker(Env env);

    bool open(const std::string& skill);
    bool open_perks(const std::string& skill) override { return open(skill); }
    bool pick(int index);
    void close();
    bool shown() const { return visible(); }

    const std::string& skill() const { return _skill; }
    int milestone() const { return _milestone; }
    eng::Label* title_label() const { return _title; }
    eng::Button* option_button(int i) const { return i == 0 || i == 1 ? _buttons[size_t(i)] : nullptr; }
    eng::Button* later_button() const { return _later; }
    eng::Control* card() const;

    bool input(const eng::InputEvent& e) override;

private:
    void _build();

    Env _env;
    std::string _skill;
    int _milestone = 0;
    std::array<eng::Json, 2> _options;
    bool _was_paused = false;
    eng::Control* _root = nullptr;
    eng::VBox* _content = nullptr;
    eng::Label* _title = nullptr;
    std::array<eng::Button*, 2> _buttons{};
    eng::Button* _later = nullptr;
};

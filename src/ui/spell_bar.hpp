#pragma once
// The column of spell buttons at the right edge (the "spell_bar" row): one per spell in list
// order, showing why a spell cannot be cast right now. It reads the spell table, the cooldowns
// and the mana; pressing a button casts.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "world/ports/magic_port.hpp"

class GameState;

class SpellBar : public eng::CanvasLayer, public SpellBarPort {
public:
    static constexpr int LAYER = 16;
    static constexpr float SIZE = 30, GAP = 4, EDGE = 6;
    static constexpr float LOCKED_ALPHA = 0.35f;
    static constexpr eng::Color COOLING{0.6f, 0.6f, 0.6f}, SHORT{0.55f, 0.65f, 1.0f};
    static constexpr eng::Color KEY_COLOR{1.0f, 0.9f, 0.5f};

    enum class State { locked, cooling, short_mp, ready };
    struct Look {
        State state = State::ready;
        eng::Color tint = eng::Color::white();
        std::string label;
    };
    // First match wins; MP is compared with the listed cost, not the perk-cut one.
    static Look look_of(const eng::Json& spell, int magic_level, double mp, double cooldown_left);
    // "%s  (Magic %d, %d mana)" and "  [key]" when the slot has a configured key.
    static std::string tooltip_of(const eng::Json& spell, const std::string& key);

    struct Env {
        const GameState* state = nullptr;
        const eng::Json* spells = nullptr;
        std::function<double(const std::string&)> cooldown;
        std::function<void(const std::string&)> cast;
        std::function<bool()> hidden;   // a battle or the editor is open
        bool phone = false;
        std::function<eng::TextureRef(const std::string&)> icon;  // none when the file is missing
    };
    explicit SpellBar(Env env);

    std::optional<eng::Rect2> spell_bar_rect() const override;
    size_t count() const { return _buttons.size(); }
    eng::Button* button(size_t i) const { return i < _buttons.size() ? _buttons[i].button : nullptr; }
    eng::Label* label(size_t i) const { return i < _buttons.size() ? _buttons[i].label : nullptr; }
    eng::Label* key_label(size_t i) const { return i < _buttons.size() ? _buttons[i].key : nullptr; }

    void process(double dt) override;

private:
    struct Slot {
        std::string id;
        eng::Button* button = nullptr;
        eng::Label* label = nullptr;
        eng::Label* key = nullptr;
    };
    void _build();
    void _refresh();

    Env _env;
    eng::Control* _box = nullptr;
    std::vector<Slot> _buttons;
};

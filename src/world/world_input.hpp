#pragma once
// The map's pointer rules: one hold (a tap that acted, repeated while the finger stays down) and
// one press (a tap that did not act: a quick release walks, a long one opens the look picker).
// The world root feeds it the events that no control took and its per-frame step; what a tap
// or a long press does comes in through hooks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

struct WorldInputHooks {
    std::function<bool()> battle;                 // a turn-based battle is on
    std::function<bool(Cell)> tap_cell;           // acts on the cell; true when it acted
    std::function<bool(Cell)> can_retile;         // the cell has a retile target
    std::function<void()> walker_stop;
    std::function<bool(Cell)> walker_go;
    std::function<bool(Cell)> long_press;         // without force
    std::function<void(const std::string&)> hint;  // the HUD hint line
    std::function<void()> restore_hint;           // back to the avatar's own hint
    std::function<void(eng::Vec2 centre, float progress)> show_hold_mark;
    std::function<void()> hide_hold_mark;
    std::function<void(Cell)> touch_cell;         // the driver's held cell, (-1, -1) for none
};

class WorldInput {
public:
    static constexpr float HOLD_AFTER = 0.25f;
    static constexpr float RETILE_HINT_AT = 0.15f;
    static constexpr float RETILE_AFTER = 0.6f;
    static constexpr float RETILE_SLOP = 16.0f;
    static constexpr float TOUCH_MARGIN = 18.0f;
    static constexpr int ENTER_ID = 998;
    static constexpr int MOUSE_ID = 999;
    static constexpr int64_t GAP_MS = 500;
    static constexpr const char* RETILE_HINT = "Hold to retile\u2026";

    explicit WorldInput(WorldInputHooks hooks) : _hooks(std::move(hooks)) {}

    // A left click or a touch on a cell (already snapped); true when it was consumed (it acted).
    bool press(int index, Cell cell, eng::Vec2 screen);
    // A touch or mouse release of that pointer.
    void release(int index);
    // The pointer of the press moved to a screen point.
    void drag(int index, eng::Vec2 screen);
    // Enter acted on a cell: it repeats as a held finger until Enter is let go.
    void enter_hold(Cell cell);
    void enter_release();
    // The per-frame step of holds and presses; `now_ms` from the world's ms clock.
    void hold_step(float delta, int64_t now_ms);
    // The held finger counts as held (the fight swings on it every frame).
    bool held() const { return _hold_index >= 0 && _hold_time >= HOLD_AFTER; }

    void _clear_hold();
    void _clear_press();
    void _tap_release();

    // Within the margin of any shown control's box.
    static bool touch_blocked(eng::Vec2 screen, const std::vector<eng::Rect2>& controls);
    enum class Wheel { none, zoom_in, zoom_out, slot_back, slot_forward };
    static Wheel wheel(float wheel_y, bool ctrl);

    // A key press (no repeat, no battle) on the map, matched in the table's order.
    enum class KeyAct { none, select_slot, enter, use_selected, cast, throw_trap, open_map, zoom_in, zoom_out };
    struct KeyMatch {
        KeyAct act = KeyAct::none;
        int index = -1;          // the hot-bar slot or the spell
        bool consumed = false;   // Enter is consumed only when it acted
    };
    // spell_index: the spell the key stands for within the spell list, -1 for none.
    static KeyMatch key_action(int key, uint16_t mods, bool editor_open, int spell_index);

    int _hold_index = -1;
    Cell _hold_cell;
    float _hold_time = 0;
    int _press_index = -1;
    Cell _press_cell;
    eng::Vec2 _press_pos;
    float _press_time = 0;
    bool _press_hint = false;
    int64_t _last_ms = 0;
    bool _mark_shown = false;

private:
    bool _battle() const { return _hooks.battle && _hooks.battle(); }
    WorldInputHooks _hooks;
};

// Which look a long press opens: [kind, key], or [] when it opens nothing.
struct LongPressCase {
    bool battle = false;
    bool paused = false;
    bool editor_open = false;  // the full editor
    bool inside = true;        // the cell lies on the map
    bool can_act = false;      // a tap would act on the cell
    bool force = false;        // right-click or Shift/Ctrl-click: even what a tap would work
};
eng::Json long_press_target(const LongPressCase& lp, const eng::Json& retile);

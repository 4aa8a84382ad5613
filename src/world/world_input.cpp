/*
 * Turns pointer, Enter and frame events into holds, presses and key actions, and reaches the world
 * through optional hooks. A tap that acts starts a hold; one that doesn't may start a press, which
 * ends as a walk, a long press or nothing. Both are timed by hold_step, which must run every
 * frame: a gap of more than 500 ms drops them. The functions for touch margins, wheel, keys and
 * long-press targets keep no state.
 */
#include "world/world_input.hpp"

#include "engine/input/event.hpp"
#include "engine/input/keys.hpp"

bool WorldInput::press(int index, Cell cell, eng::Vec2 screen) {
    if (_battle()) return false;
    if (_hooks.tap_cell && _hooks.tap_cell(cell)) {
        if (_hooks.walker_stop) _hooks.walker_stop();
        // A new acting tap replaces the current hold.
        _hold_index = index;
        _hold_cell = cell;
        _hold_time = 0;
        return true;
    }
    // The first press stays in charge, so a second finger can't take it over. The result is still
    // false, which leaves the event unconsumed.
    if (_press_index < 0 && _hooks.can_retile && _hooks.can_retile(cell)) {
        _press_index = index;
        _press_cell = cell;
        _press_pos = screen;
        _press_time = 0;
    }
    return false;
}

void WorldInput::release(int index) {
    if (index == _hold_index) _clear_hold();
    if (index == _press_index) _tap_release();
}

void WorldInput::drag(int index, eng::Vec2 screen) {
    // Measured from where the press began, not from the last move. A drag of exactly 16 keeps the
    // press; 17 drops it, and then neither a walk nor a long press follows.
    if (index == _press_index && (screen - _press_pos).length() > RETILE_SLOP) _clear_press();
}

void WorldInput::enter_hold(Cell cell) {
    if (_hooks.walker_stop) _hooks.walker_stop();
    // A reserved id, so lifting a finger doesn't end Enter's hold.
    _hold_index = ENTER_ID;
    _hold_cell = cell;
    _hold_time = 0;
}

void WorldInput::enter_release() {
    // A tap may have replaced Enter's hold meanwhile, and letting go of Enter must not end that
    // one.
    if (_hold_index == ENTER_ID) _clear_hold();
}

void WorldInput::hold_step(float delta, int64_t now_ms) {
    // Releases missed during a pause or a stall must not fire a stale hold or long press.
    if (now_ms - _last_ms > GAP_MS) {
        _clear_hold();
        _clear_press();
    }
    // Stored before the battle return, so a long battle isn't taken for a gap afterwards.
    _last_ms = now_ms;
    if (_battle()) {
        _clear_press();
        return;
    }
    if (_press_index >= 0) {
        _press_time += delta;
        if (_press_time >= RETILE_HINT_AT && !_press_hint) {
            _press_hint = true;
            if (_hooks.hint) _hooks.hint(RETILE_HINT);
        }
        if (_hooks.show_hold_mark) {
            // The mark sits at the cell's centre: cell (3, 2) gives (56, 40). After 0.3 s its
            // progress is 0.5.
            _hooks.show_hold_mark({float(_press_cell.x * 16 + 8), float(_press_cell.y * 16 + 8)},
                                  _press_time / RETILE_AFTER);
        }
        _mark_shown = true;
        if (_press_time >= RETILE_AFTER) {
            // Copied because _clear_press resets the cell. Clearing before the hook also means the
            // later release of this pointer doesn't walk.
            const Cell c = _press_cell;
            _clear_press();
            if (_hooks.long_press) _hooks.long_press(c);
        }
    } else if (_mark_shown) {
        // Runs on the first step after the press has ended, so the hide hook is called once per
        // mark.
        _mark_shown = false;
        if (_hooks.hide_hold_mark) _hooks.hide_hold_mark();
    }
    if (_hold_index >= 0) {
        _hold_time += delta;
        // Until the hold has lasted 0.25 s the driver is told of no cell, so a short tap acts once
        // without repeating.
        if (_hooks.touch_cell) _hooks.touch_cell(held() ? _hold_cell : Cell{});
    }
}

void WorldInput::_clear_hold() {
    _hold_index = -1;
    _hold_cell = {};
    _hold_time = 0;
    if (_hooks.touch_cell) _hooks.touch_cell({});
}

void WorldInput::_clear_press() {
    _press_index = -1;
    _press_cell = {};
    _press_time = 0;
    // Only a press that showed the hint puts the old one back, so a quick tap leaves the hint line
    // alone.
    if (_press_hint) {
        _press_hint = false;
        if (_hooks.restore_hint) _hooks.restore_hint();
    }
}

void WorldInput::_tap_release() {
    const Cell c = _press_cell;
    // A release between 0.15 s and 0.6 s is neither a walk nor a long press and just cancels.
    const bool quick = _press_time < RETILE_HINT_AT;
    _clear_press();
    // The battle is asked about again, since one may have begun after the finger went down.
    if (quick && c.valid() && !_battle() && _hooks.walker_go) _hooks.walker_go(c);
}

bool WorldInput::touch_blocked(eng::Vec2 p, const std::vector<eng::Rect2>& controls) {
    for (const eng::Rect2& r : controls) {
        // The edges count as inside: a control from x 100 to 140 blocks touches from 82 to 158.
        if (p.x >= r.x - TOUCH_MARGIN && p.x <= r.right() + TOUCH_MARGIN && p.y >= r.y - TOUCH_MARGIN &&
            p.y <= r.bottom() + TOUCH_MARGIN)
            return true;
    }
    return false;
}

WorldInput::Wheel WorldInput::wheel(float wheel_y, bool ctrl) {
    if (wheel_y > 0) return ctrl ? Wheel::zoom_in : Wheel::slot_back;
    if (wheel_y < 0) return ctrl ? Wheel::zoom_out : Wheel::slot_forward;
    return Wheel::none;
}

eng::Json long_press_target(const LongPressCase& lp, const eng::Json& retile) {
    if (lp.battle || lp.paused || lp.editor_open || !lp.inside) return eng::Json::array();
    // force lifts just this rule; battle, pause, the editor and cells off the map still block.
    if (!lp.force && lp.can_act) return eng::Json::array();
    // The size is checked before the first element is read, so a malformed target gives an empty
    // result.
    if (!retile.is_array() || retile.size() != 2 || retile[0] == "player") return eng::Json::array();
    return retile;
}

WorldInput::KeyMatch WorldInput::key_action(int key, uint16_t mods, bool editor_open, int spell_index) {
    using namespace eng::keys;
    const bool ctrl = (mods & eng::key_mod::ctrl) != 0;
    const bool alt = (mods & eng::key_mod::alt) != 0;
    // Digits match whatever modifiers are down, and the slot counts from 0: key 1 gives slot 0.
    if (key >= digit_1 && key <= digit_9) return {KeyAct::select_slot, key - digit_1, true};
    if ((key == enter || key == kp_enter) && !ctrl && !alt) return {KeyAct::enter, -1, true};
    if (key == q) return {KeyAct::use_selected, -1, true};
    // Placed after Q and before T and M: a spell on Q can't be cast by key, while one on T or M
    // wins over the trap or the map.
    if (!editor_open && !ctrl && !alt && spell_index >= 0) return {KeyAct::cast, spell_index, true};
    if (key == t && !editor_open) return {KeyAct::throw_trap, -1, true};
    if (key == m) return {KeyAct::open_map, -1, true};
    // Zoom keys are reported as not consumed, unlike the matches above.
    if (key == equals || key == kp_plus) return {KeyAct::zoom_in, -1, false};
    if (key == minus || key == kp_minus) return {KeyAct::zoom_out, -1, false};
    return {};
}

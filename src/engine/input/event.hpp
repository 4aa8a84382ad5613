#pragma once
// One input event as every layer sees it: from a device, or injected by code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The modifier bits of InputEvent::mods; each stands for either side's key.
namespace key_mod {
inline constexpr uint16_t shift = 0x0003;
inline constexpr uint16_t ctrl = 0x00C0;
inline constexpr uint16_t alt = 0x0300;
}  // namespace key_mod

enum class InputKind {
    key,            // key, scancode, pressed, echo, mods
    mouse_button,   // button, pressed, x, y, clicks, from_touch, mods
    mouse_motion,   // x, y, dx, dy, buttons held, from_touch
    mouse_wheel,    // wheel_x, wheel_y, x, y, from_touch, mods
    touch,          // finger, pressed, x, y
    touch_drag,     // finger, x, y, dx, dy
    pad_button,     // pad, pad_button, pressed
    pad_axis,       // pad, pad_axis, axis_value (-1..1)
    action,         // action, pressed, strength (injected or from touch controls)
    // Window and device happenings, queued in order with the rest.
    window_focus,    // pressed: focus came in (true) or went out (false)
    window_resized,  // width, height: the new window size
    window_close,    // the user asked to close the window
    app_background,  // pressed: the app goes to the background (true) or comes back (false)
    pads_changed,    // pad, pressed: plugged in (true) or out (false); pads: how many are connected now
    back_request,    // the platform's back button or gesture (phones)
    text,            // text: what the keyboard or input method typed (UTF-8)
};

// One named action that an event presses or releases. For a key, echo is the key repeat; for a
// pad axis, echo marks a move that kept the action pressed.
struct ActionMatch {
    std::string name;
    bool pressed = false;
    float strength = 0;
    bool echo = false;
};

struct InputEvent {
    InputKind kind = InputKind::key;
    int64_t time_ms = 0;  // monotonic time stamp
    bool pressed = false;

    // Keys: key code (eng::keys names some) and scancode, repeat flag. Keys, mouse buttons
    // and the wheel carry the modifier keys held (key_mod bits).
    int key = 0;
    int scancode = 0;
    bool echo = false;
    uint16_t mods = 0;

    // Pointer: canvas coordinates; mouse events SDL made from a touch carry from_touch.
    float x = 0, y = 0, dx = 0, dy = 0;
    int button = 0;      // 1 left, 2 middle, 3 right
    uint32_t buttons = 0;
    int clicks = 0;
    bool from_touch = false;
    int64_t finger = 0;  // 0 is the first finger
    float wheel_x = 0, wheel_y = 0;

    // Game pads.
    int pad = -1;
    int pad_button = 0;
    int pad_axis = 0;
    float axis_value = 0;
    int pads = 0;

    // Window size for window_resized.
    int width = 0, height = 0;

    // Typed text.
    std::string text;

    // Actions.
    std::string action;
    float strength = 0;
    bool injected = false;

    // The actions this event presses or releases, filled in by Input from its bindings.
    std::vector<ActionMatch> actions;

    bool ctrl() const { return (mods & key_mod::ctrl) != 0; }
    bool shift() const { return (mods & key_mod::shift) != 0; }
    bool alt() const { return (mods & key_mod::alt) != 0; }

    bool is_pointer() const {
        return kind == InputKind::mouse_button || kind == InputKind::mouse_motion || kind == InputKind::mouse_wheel ||
               kind == InputKind::touch || kind == InputKind::touch_drag;
    }

    const ActionMatch* match(std::string_view name) const {
        for (const auto& m : actions)
            if (m.name == name) return &m;
        return nullptr;
    }
    // True when this event presses or releases the action.
    bool is_action(std::string_view name) const {
        return match(name) || (kind == InputKind::action && action == name);
    }
    bool is_action_pressed(std::string_view name, bool allow_echo = false) const {
        if (const ActionMatch* m = match(name)) return m->pressed && (allow_echo || !m->echo);
        return kind == InputKind::action && action == name && pressed;
    }
    bool is_action_released(std::string_view name) const {
        if (const ActionMatch* m = match(name)) return !m->pressed;
        return kind == InputKind::action && action == name && !pressed;
    }
    float action_strength(std::string_view name) const {
        if (const ActionMatch* m = match(name)) return m->strength;
        return kind == InputKind::action && action == name ? strength : 0.0f;
    }
};

}  // namespace eng

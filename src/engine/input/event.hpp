#pragma once
// One input event as every layer sees it: from a device, or injected by code.
#include <cstdint>
#include <string>

namespace eng {

enum class InputKind {
    key,            // key, scancode, pressed, echo, mods
    mouse_button,   // button, pressed, x, y, clicks, from_touch
    mouse_motion,   // x, y, dx, dy, buttons held, from_touch
    mouse_wheel,    // wheel_x, wheel_y, x, y
    touch,          // finger, pressed, x, y
    touch_drag,     // finger, x, y, dx, dy
    pad_button,     // pad, pad_button, pressed
    pad_axis,       // pad, pad_axis, axis_value (-1..1)
    action,         // action, pressed, strength (injected or from touch controls)
};

struct InputEvent {
    InputKind kind = InputKind::key;
    int64_t time_ms = 0;  // monotonic time stamp
    bool pressed = false;

    // Keys: SDL key code and scancode, repeat flag and SDL modifier bits.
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

    // Actions.
    std::string action;
    float strength = 0;

    bool is_pointer() const {
        return kind == InputKind::mouse_button || kind == InputKind::mouse_motion || kind == InputKind::mouse_wheel ||
               kind == InputKind::touch || kind == InputKind::touch_drag;
    }
};

}  // namespace eng

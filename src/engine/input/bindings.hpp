#pragma once
// What presses a named action: keys, mouse buttons, pad buttons and pad stick directions.
#include <string>
#include <vector>

namespace eng {

struct Binding {
    enum class Kind { key, mouse_button, pad_button, pad_axis };
    Kind kind = Kind::key;
    int code = 0;            // SDL key code, mouse button (1 left), SDL controller button or axis
    int dir = 0;             // pad axis: -1 or +1, the half of the axis that presses
    float dead_zone = 0.25f; // pad axis: the share of the travel that presses nothing

    static Binding key(int code) { return {Kind::key, code, 0, 0}; }
    static Binding mouse(int button) { return {Kind::mouse_button, button, 0, 0}; }
    static Binding pad_button(int button) { return {Kind::pad_button, button, 0, 0}; }
    static Binding pad_axis(int axis, int dir, float dead_zone = 0.25f) {
        return {Kind::pad_axis, axis, dir < 0 ? -1 : 1, dead_zone};
    }
    bool operator==(const Binding&) const = default;
};

struct ActionBinding {
    std::string action;
    Binding binding;
};

// The game's one table of default bindings (nothing is remapped in play).
const std::vector<ActionBinding>& default_bindings();

}  // namespace eng

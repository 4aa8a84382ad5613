#pragma once
// Closing a screen by a tap or click outside its card. The rule is here; attaching it to a
// screen's root control joins the toolkit's controls.
#include "engine/input/event.hpp"
#include "engine/util/math2d.hpp"

struct Backdrop {
    static constexpr float GROW = 8.0f;  // presses this close to the card still count as on it

    // A touch press, or a left mouse press that was not made from a touch.
    static bool is_press(const eng::InputEvent& e);
    // True when the press lies outside the card's screen rectangle grown by GROW on every side.
    static bool closes(const eng::InputEvent& e, const eng::Rect2& card);
};

#pragma once
// Closing a screen by a tap or click outside its card.
#include <functional>

#include "engine/input/event.hpp"
#include "engine/util/math2d.hpp"

namespace eng {
class Control;
class Node;
}

struct Backdrop {
    static constexpr float GROW = 8.0f;  // presses this close to the card still count as on it

    // A touch press, or a left mouse press that was not made from a touch.
    static bool is_press(const eng::InputEvent& e);
    // True when the press lies outside the card's screen rectangle grown by GROW on every side.
    static bool closes(const eng::InputEvent& e, const eng::Rect2& card);
    // root: the screen's full-window root; content: its card. Colour boxes directly under the
    // root let the pointer through to it, and a press that reaches the root outside the grown
    // card is consumed and closes.
    static void attach(eng::Control* root, eng::Control* content, std::function<void()> on_close);
    // A screen's full-window root under `layer`, over black at that opacity.
    static eng::Control* shaded_root(eng::Node* layer, float alpha);
};

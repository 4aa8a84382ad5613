#pragma once
// A panel the pause menu shows in place of its button grid (controls, settings, co-op, bug
// report). Panels come from factories registered by name before the menu is made, so a
// missing one only hides its button.
#include "engine/ui/control.hpp"
#include "engine/util/signal.hpp"

class PausePanel : public eng::Control {
public:
    using eng::Control::Control;
    // Emitted when the panel is done ("ui_cancel" or its Back button); the menu shows the grid.
    eng::Signal<> closed;
    // Called each time the panel is shown: re-read what it displays, focus its first control.
    virtual void focus_first() = 0;
};

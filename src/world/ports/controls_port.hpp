#pragma once
// The on-screen controls and the zoom (the "touch_controls" row). The null object shows none.
#include <vector>

#include "engine/util/math2d.hpp"

struct ControlsPort {
    virtual ~ControlsPort() = default;
    // The shown controls that keep their touches.
    virtual std::vector<eng::Rect2> touch_rects() const { return {}; }
    virtual void set_zoom(double /*total*/) {}
};

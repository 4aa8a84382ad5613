#pragma once
// The tutorial arrow: a drawn yellow triangle with a dark rim that points along a direction
// and bobs while it hovers over its target (not while it sits on the screen edge).
#include "engine/scene/canvas_item.hpp"
#include "ui/hud/hud_ports.hpp"

class HudArrow : public eng::Node2D {
public:
    static constexpr float TIP = 11, BACK = 2.2f, HALF_BASE = 8.8f, BOB_PX = 3, BOB_RATE = 6;
    HudArrow();
    // An empty placement hides the arrow.
    void point(const ArrowPlacement& p);
    eng::Vec2 dir() const { return _dir; }
    void process(double dt) override;
    void draw(eng::Canvas& c) override;

private:
    double _t = 0;  // seconds since the arrow was made
    eng::Vec2 _dir{0, 1};
};

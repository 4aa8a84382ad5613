/*
 * Keeps a unit direction and a position from the latest placement and draws the triangle around
 * it; the bob advances only when point() runs again.
 */
#include "ui/hud/hud_arrow.hpp"

#include <cmath>

#include "engine/render/canvas.hpp"
#include "ui/hud/hud_look.hpp"

HudArrow::HudArrow() : eng::Node2D("tutorial_arrow") { set_visible(false); }

void HudArrow::point(const ArrowPlacement& p) {
    if (!p.shown) {
        set_visible(false);
        return;
    }
    const float len = std::hypot(p.dir.x, p.dir.y);
    // Too short a vector has no usable direction, so it points down.
    _dir = len > 0.001f ? eng::Vec2{p.dir.x / len, p.dir.y / len} : eng::Vec2{0, 1};
    const float bob = p.edge ? 0.0f : float(std::sin(_t * BOB_RATE) * BOB_PX);
    // Starts from p.pos each time, so bobs never add up.
    position = {p.pos.x + _dir.x * bob, p.pos.y + _dir.y * bob};
    set_visible(true);
}

void HudArrow::process(double dt) { _t += dt; }

void HudArrow::draw(eng::Canvas& c) {
    const eng::Vec2 d = _dir, n{-_dir.y, _dir.x};
    const eng::Vec2 tip{d.x * TIP, d.y * TIP};
    // For d = (0, 1): tip (0, 11), a (-8.8, -2.2), b (8.8, -2.2).
    const eng::Vec2 a{-d.x * BACK + n.x * HALF_BASE, -d.y * BACK + n.y * HALF_BASE};
    const eng::Vec2 b{-d.x * BACK - n.x * HALF_BASE, -d.y * BACK - n.y * HALF_BASE};
    c.draw_triangle(tip, a, b, HudLook::ARROW);
    const eng::Vec2 rim[3] = {tip, a, b};
    c.draw_polyline(rim, 3, HudLook::ARROW_OUTLINE, 1, true);
}

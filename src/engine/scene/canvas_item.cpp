/*
 * Places canvas items and turns the current camera into the world's view. An item's transform is
 * the product of the local transforms above it, up to the nearest CanvasLayer or the top of the
 * tree. The camera takes its target, keeps it inside the limits and builds the view that
 * SceneTree::world_view() hands to drawing and to screen_transform(). With smoothing on, process()
 * moves a stored centre that screen_center() then reads instead of the target.
 */
#include "engine/scene/canvas_item.hpp"

#include <cmath>

#include "engine/scene/scene_tree.hpp"

namespace eng {

Xform2D CanvasItem::global_transform() const {
    Xform2D xf = local_transform();
    for (const Node* p = parent(); p; p = p->parent()) {
        // Plain nodes are skipped without ending the climb, so an item below one still follows the
        // canvas item further up.
        if (auto* ci = dynamic_cast<const CanvasItem*>(p)) xf = ci->local_transform() * xf;
        else if (dynamic_cast<const CanvasLayer*>(p)) break;
    }
    return xf;
}

Xform2D CanvasItem::screen_transform() const {
    for (const Node* p = parent(); p; p = p->parent())
        if (auto* layer = dynamic_cast<const CanvasLayer*>(p)) {
            const Xform2D base = layer->follow_camera && tree() ? tree()->world_view() * layer->transform() : layer->transform();
            return base * global_transform();
        }
    return tree() ? tree()->world_view() * global_transform() : global_transform();
}

void Node2D::set_global_position(Vec2 p) {
    const CanvasItem* ci = nullptr;
    for (const Node* n = parent(); n && !ci; n = n->parent()) {
        if (dynamic_cast<const CanvasLayer*>(n)) break;
        ci = dynamic_cast<const CanvasItem*>(n);
    }
    // Brings p into the parent's space. Under a parent at (100, 0) with scale 2, the global point
    // (140, 0) gives position (20, 0).
    position = ci ? ci->global_transform().inverse().apply(p) : p;
}

void Camera2D::make_current() {
    // Remembered so that a call made outside a tree takes effect in enter_tree().
    _want_current = true;
    if (tree()) tree()->_camera = this;
}

bool Camera2D::is_current() const { return tree() && tree()->camera() == this; }

void Camera2D::enter_tree() {
    if (_want_current || !tree()->_camera) tree()->_camera = this;
    _have_smoothed = false;
}

void Camera2D::exit_tree() {
    if (tree() && tree()->_camera == this) tree()->_camera = nullptr;
}

Vec2 Camera2D::view_size() const {
    const Vec2 canvas = tree() ? tree()->canvas_size() : Vec2{640, 360};
    const float zx = zoom.x > 0 ? zoom.x : 1, zy = zoom.y > 0 ? zoom.y : 1;
    return {canvas.x / zx, canvas.y / zy};
}

Vec2 Camera2D::target() const { return global_position() + offset; }

Vec2 Camera2D::limited(Vec2 c) const {
    const Vec2 half = view_size() * 0.5f;
    // A view wider than the limits keeps its left (top) edge on the limit.
    auto axis = [](float v, float lo, float hi, float h) {
        // With limits 0 to 300 and a half view of 320, the centre is 320 and the left edge sits at
        // 0. It also keeps clamp's bounds in order.
        if (hi - lo <= 2 * h) return lo + h;
        return std::clamp(v, lo + h, hi - h);
    };
    return {axis(c.x, float(limit_left), float(limit_right), half.x),
            axis(c.y, float(limit_top), float(limit_bottom), half.y)};
}

Vec2 Camera2D::screen_center() const {
    if (smoothing && _have_smoothed) return limited(_smoothed);
    return limited(target());
}

Rect2 Camera2D::view_rect() const {
    const Vec2 c = screen_center(), s = view_size();
    return {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

Xform2D Camera2D::view_transform() const {
    const Vec2 canvas = tree() ? tree()->canvas_size() : Vec2{640, 360};
    const Vec2 c = screen_center();
    const float zx = zoom.x > 0 ? zoom.x : 1, zy = zoom.y > 0 ? zoom.y : 1;
    // Puts the centre in mid-canvas: width 640, zoom 2 and centre 100 give an offset of 120, and
    // 100 * 2 + 120 = 320.
    return {zx, 0, 0, zy, canvas.x / 2 - c.x * zx, canvas.y / 2 - c.y * zy};
}

void Camera2D::reset_smoothing() {
    _smoothed = limited(target());
    _have_smoothed = true;
}

void Camera2D::process(double dt) {
    if (!smoothing) return;
    if (!_have_smoothed) {
        reset_smoothing();
        return;
    }
    // The exponential makes the catch-up independent of frame rate: for a still goal, two steps of
    // 0.05 s go as far as one of 0.1 s.
    const float k = 1.f - std::exp(-smoothing_speed * float(dt));
    // Smoothing works inside the limits so the camera never drifts past an edge.
    const Vec2 goal = limited(target());
    _smoothed = limited(_smoothed + (goal - _smoothed) * k);
}

}  // namespace eng

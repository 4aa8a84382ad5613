#pragma once
// What draws: canvas items (placed by their parents' transforms), layers with their own
// transform and order, and the camera that places the world layer.
#include <functional>

#include "engine/render/canvas.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/math2d.hpp"

namespace eng {

class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = {}) : Node(std::move(name)) { _kind |= kind_canvas_item; }

    Color modulate;       // this item and its children
    Color self_modulate;  // this item only
    int z_index = 0;
    bool z_as_relative = true;  // z adds to the parent's
    bool y_sort = false;        // children drawn by their y, lowest first

    // Drawing in local coordinates; the canvas's transform and modulate are already set.
    virtual void draw(Canvas&) {}
    // The custom-draw hook, called after draw() with the same state.
    std::function<void(Canvas&)> draw_hook;
    // A local box that holds everything draw() paints; items outside the view are skipped.
    virtual bool local_bounds(Rect2&) const { return false; }
    virtual Xform2D local_transform() const { return {}; }
    // A local box that clips this item's children (not the item itself); false: no clip.
    virtual bool clip_rect(Rect2&) const { return false; }
    // A child that the clip leaves out (a scroll area's own bars sit beside what they scroll).
    virtual bool clip_exempt(const Node*) const { return false; }
    // Local -> canvas (world for the world layer), up to the nearest layer.
    Xform2D global_transform() const;
    // Local -> canvas pixels: the layer's transform, or the camera's view in the world.
    Xform2D screen_transform() const;

protected:
    enum : uint8_t { kind_light = 4 };
};

class Node2D : public CanvasItem {
public:
    explicit Node2D(std::string name = {}) : CanvasItem(std::move(name)) {}

    Vec2 position;
    float rotation = 0;  // radians
    Vec2 scale{1, 1};
    float skew = 0;      // radians

    Xform2D local_transform() const override { return Xform2D::make(position, rotation, scale, skew); }
    Vec2 global_position() const { return global_transform().origin(); }
    void set_global_position(Vec2 p);
    Vec2 to_global(Vec2 local) const { return global_transform().apply(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().inverse().apply(global); }
};

// A drawing layer: its children ignore the camera (unless follow_camera) and draw in order of
// `layer`; the world is layer 0, drawn before layers of 0 and above, after negative ones.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer_ = 1, std::string name = {}) : Node(std::move(name)), layer(layer_) {
        _kind |= kind_canvas_layer;
    }
    int layer;
    Vec2 offset;
    float rotation = 0;
    Vec2 scale{1, 1};
    bool follow_camera = false;
    Xform2D transform() const { return Xform2D::make(offset, rotation, scale); }
};

// The world camera. The first one to enter the tree becomes current, or make_current().
class Camera2D : public Node2D {
public:
    explicit Camera2D(std::string name = {}) : Node2D(std::move(name)) {}

    Vec2 offset;
    Vec2 zoom{1, 1};  // 2 draws the world twice as large
    int limit_left = -10000000, limit_top = -10000000, limit_right = 10000000, limit_bottom = 10000000;
    bool smoothing = false;
    float smoothing_speed = 5;  // per second; higher catches up faster

    void make_current();
    bool is_current() const;
    // The world point at the canvas centre, after smoothing and limits.
    Vec2 screen_center() const;
    Vec2 view_size() const;  // the visible world size
    Rect2 view_rect() const;
    Xform2D view_transform() const;
    Vec2 screen_to_world(Vec2 p) const { return view_transform().inverse().apply(p); }
    Vec2 world_to_screen(Vec2 p) const { return view_transform().apply(p); }
    void reset_smoothing();  // jump to the target now

    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;

private:
    Vec2 target() const;
    Vec2 limited(Vec2 centre) const;
    Vec2 _smoothed;
    bool _have_smoothed = false;
    bool _want_current = false;
};

}  // namespace eng

#pragma once
// The tree and its frame: input passes, fixed steps, process, timers, tweens, deferred calls
// and frees, then drawing (layers, depth, then tree order).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/event.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/math2d.hpp"
#include "engine/util/signal.hpp"

namespace eng {

class Canvas;
class CanvasItem;
class Camera2D;
class PointLight;

struct DrawStats {
    int items = 0;   // canvas items drawn
    int culled = 0;  // skipped as outside the view
    int lights = 0;
};

class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }

    bool paused() const { return _paused; }
    void set_paused(bool p) { _paused = p; }
    uint64_t frame() const { return _frame; }
    double time() const { return _time; }   // sum of the process frames' dt
    size_t node_count() const { return _node_count; }

    Vec2 canvas_size() const { return _canvas_size; }
    void set_canvas_size(int w, int h);  // emits canvas_resized
    Signal<int, int> canvas_resized;
    Signal<> before_draw;  // layout runs here, after the deferred calls and before drawing

    // Input: events wait until the next frame starts, then go to the pre-pass (node input(),
    // last in tree order first), the controls, then unhandled_input(). Paused nodes see none.
    void push_input(const InputEvent& e);
    void dispatch_input();
    void set_control_pass(std::function<bool(const InputEvent&)> pass) { _controls = std::move(pass); }
    size_t pending_input() const { return _input.size(); }

    // The loop's passes, in order.
    void physics_step(double dt);
    void process_frame(double dt);  // process, timers, tweens, deferred calls, frees
    void draw(Canvas& canvas);
    // One whole frame for tests: input, one fixed step of dt, the frame, and drawing when a
    // canvas is given.
    void step(double dt, Canvas* canvas = nullptr);

    void call_deferred(std::function<void()> fn);

    // Timers: one-shot, owned by a node (null: the tree), gone when it is freed.
    uint64_t create_timer(Node* owner, double seconds, std::function<void()> fn, bool run_while_paused = false);
    bool cancel_timer(uint64_t id);
    double timer_left(uint64_t id) const;  // -1 when no such timer
    size_t timer_count() const;

    TweenRef create_tween(Node* owner = nullptr);
    size_t tween_count() const { return _tweens.size(); }
    void kill_tweens_of(const Node* owner);

    // Groups, in tree order.
    std::vector<Node*> nodes_in_group(std::string_view group) const;
    void call_group(std::string_view group, const std::function<void(Node*)>& fn) const;

    // The world view: the current camera (null: identity), its transform and the day tint that
    // darkens the world but not the layers above it.
    Camera2D* camera() const { return _camera; }
    Xform2D world_view() const;
    Vec2 screen_to_world(Vec2 p) const { return world_view().inverse().apply(p); }
    Vec2 world_to_screen(Vec2 p) const { return world_view().apply(p); }
    Color world_tint = Color::white();
    Color clear_color = Color::black();

    const DrawStats& draw_stats() const { return _stats; }

private:
    friend class Node;
    friend class Camera2D;
    struct Entry {
        Node* node;
        ProcessMode mode;
    };
    struct Timer {
        uint64_t id;
        Node* owner;
        Life life;
        double left;
        std::function<void()> fn;
        bool always;
        bool dead;
    };
    struct DrawItem {
        CanvasItem* item;
        Xform2D xf;
        Color mod;
        int z;
        int rank;
        uint32_t seq;
        Recti clip;  // w < 0: none
    };
    struct LayerInfo {
        int layer;
        bool world;
        uint32_t seq;
        int rank;
    };
    struct Ctx {
        Xform2D xf;
        Color mod;
        int z;
        int layer;  // index into _layers
        Xform2D view;
        Recti clip{0, 0, -1, -1};
    };

    void node_entered(Node* n);
    void node_exiting(Node* n);
    void ensure_snapshot();
    void snap_walk(Node* n, ProcessMode parent_mode);
    bool runs(ProcessMode m) const;
    void run_deferred();
    void free_queued();
    // `outer`: the context for the children that `n`'s clip leaves out.
    void collect(Node* n, const Ctx& ctx, const Ctx* outer = nullptr);
    void collect_item(CanvasItem* ci, const Ctx& ctx);

    std::unique_ptr<Node> _root;
    bool _paused = false;
    uint64_t _frame = 0;
    double _time = 0;
    size_t _node_count = 0;
    Vec2 _canvas_size{640, 360};

    std::vector<Entry> _snap;
    bool _snap_dirty = true;
    int _pass_depth = 0;

    std::vector<InputEvent> _input, _input_work;
    std::function<bool(const InputEvent&)> _controls;

    std::vector<std::function<void()>> _deferred, _deferred_work;
    std::vector<std::pair<Node*, Life>> _free_queue;

    std::vector<std::unique_ptr<Timer>> _timers;
    uint64_t _next_timer = 1;
    std::vector<TweenRef> _tweens;

    Camera2D* _camera = nullptr;

    // Draw pass scratch, kept between frames.
    std::vector<DrawItem> _items;
    std::vector<LayerInfo> _layers;
    std::vector<std::pair<PointLight*, Xform2D>> _lights;
    struct YEntry {
        float y;
        uint32_t index;
        Node* node;
    };
    std::vector<YEntry> _ysort;
    uint32_t _seq = 0;
    Rect2 _screen;
    DrawStats _stats;
};

}  // namespace eng

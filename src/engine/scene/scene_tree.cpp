/*
 * Runs the node tree frame by frame: input, fixed steps, the frame pass, then drawing. The passes
 * go over a flat snapshot of the tree, not the tree itself, so hooks can add and remove nodes as
 * they run. process_frame() ends with timers, tweens, deferred calls and frees, in that order.
 * Drawing walks the live tree, gathers items with their final transform, tint, depth and clip,
 * sorts them and paints the list. Those lists and the snapshot are members reused between frames.
 */
#include "engine/scene/scene_tree.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/effects.hpp"

namespace eng {

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
    // The root has no parent to bring it in through add_child(), so both steps are called by hand.
    _root->enter(this);
    _root->do_ready();
}

SceneTree::~SceneTree() {
    // Exit hooks run first, while the tree and its lists still exist. Pending timers and deferred
    // calls are then dropped without being run.
    if (_root->_tree) _root->leave();
    _root.reset();
    _tweens.clear();
    _timers.clear();
    _deferred.clear();
}

void SceneTree::set_canvas_size(int w, int h) {
    // At least 1 by 1, so sizes derived from it never start from zero.
    const Vec2 s{float(std::max(1, w)), float(std::max(1, h))};
    if (s == _canvas_size) return;
    _canvas_size = s;
    canvas_resized.emit(int(s.x), int(s.y));
}

void SceneTree::node_entered(Node*) {
    ++_node_count;
    _snap_dirty = true;
}

void SceneTree::node_exiting(Node* n) {
    --_node_count;
    // The slot is emptied, not erased, so a pass in progress keeps its indexes and skips the node.
    if (n->_snap >= 0 && size_t(n->_snap) < _snap.size() && _snap[size_t(n->_snap)].node == n)
        _snap[size_t(n->_snap)].node = nullptr;
    n->_snap = -1;
    _snap_dirty = true;
    if (_camera == n) _camera = nullptr;
}

bool SceneTree::runs(ProcessMode m) const {
    switch (m) {
        case ProcessMode::always: return true;
        case ProcessMode::when_paused: return _paused;
        default: return !_paused;
    }
}

void SceneTree::snap_walk(Node* n, ProcessMode parent_mode) {
    // The inherited mode is settled once here, so the passes need not climb the parents for each
    // node. Parents come before their children in the list.
    const ProcessMode m = n->_mode == ProcessMode::inherit ? parent_mode : n->_mode;
    n->_snap = int32_t(_snap.size());
    _snap.push_back({n, m});
    for (auto& c : n->_children) snap_walk(c.get(), m);
}

void SceneTree::ensure_snapshot() {
    // During a pass the list must not move, so the dirty flag waits. A node added by a hook first
    // runs in a later pass.
    if (!_snap_dirty || _pass_depth > 0) return;
    for (Entry& e : _snap)
        if (e.node) e.node->_snap = -1;
    _snap.clear();
    snap_walk(_root.get(), ProcessMode::pausable);
    _snap_dirty = false;
}

void SceneTree::push_input(const InputEvent& e) { _input.push_back(e); }

void SceneTree::dispatch_input() {
    if (_input.empty()) return;
    // Events pushed by handlers go into the other queue and wait for the next dispatch.
    std::swap(_input, _input_work);
    for (const InputEvent& ev : _input_work) {
        // Checked again for each event, so a node added while handling one can receive the next.
        ensure_snapshot();
        bool handled = false;
        ++_pass_depth;
        // Goes backwards, so children are asked before their parents and later siblings before
        // earlier ones.
        for (size_t i = _snap.size(); i-- > 0 && !handled;) {
            Node* n = _snap[i].node;
            if (n && !n->_queued && runs(_snap[i].mode)) handled = n->input(ev);
        }
        --_pass_depth;
        if (!handled && _controls) handled = _controls(ev);
        if (handled) continue;
        // The input hooks or the controls may have changed the tree since the first walk.
        ensure_snapshot();
        ++_pass_depth;
        for (size_t i = _snap.size(); i-- > 0 && !handled;) {
            Node* n = _snap[i].node;
            if (n && !n->_queued && runs(_snap[i].mode)) handled = n->unhandled_input(ev);
        }
        --_pass_depth;
    }
    _input_work.clear();
}

void SceneTree::physics_step(double dt) {
    ensure_snapshot();
    ++_pass_depth;
    for (size_t i = 0; i < _snap.size(); ++i) {
        Node* n = _snap[i].node;
        if (n && !n->_queued && runs(_snap[i].mode)) n->physics_process(dt);
    }
    --_pass_depth;
}

void SceneTree::process_frame(double dt) {
    ensure_snapshot();
    ++_pass_depth;
    for (size_t i = 0; i < _snap.size(); ++i) {
        Node* n = _snap[i].node;
        // The pause state is read per node, so pausing in one hook already stops the pausable
        // nodes after it.
        if (n && !n->_queued && runs(_snap[i].mode)) n->process(dt);
    }
    --_pass_depth;

    // Timers: ones made during this pass first count down next frame.
    const size_t nt = _timers.size();
    bool any_dead = false;
    for (size_t i = 0; i < nt; ++i) {
        // Timers are allocated one by one, so t stays valid when a callback creates more and the
        // vector grows.
        Timer* t = _timers[i].get();
        if (t->dead) {
            any_dead = true;
            continue;
        }
        // The life check comes first, since owner may point to a destroyed node.
        if (t->owner && (t->life.expired() || t->owner->_queued)) {
            t->dead = any_dead = true;
            continue;
        }
        const bool run = t->always || (t->owner ? t->owner->can_process() : !_paused);
        if (!run) continue;
        // Time left over is not carried on: 0.25 s at 0.1 s a frame fires on the third frame, 0.05
        // s late.
        t->left -= dt;
        if (t->left > 0) continue;
        // Marked dead before the call, so cancelling its own id from inside the callback returns
        // false. The function is moved out and runs from a local.
        t->dead = any_dead = true;
        auto fn = std::move(t->fn);
        if (fn) fn();
    }
    if (any_dead) std::erase_if(_timers, [](const std::unique_ptr<Timer>& t) { return t->dead; });

    const size_t nw = _tweens.size();
    for (size_t i = 0; i < nw; ++i) {
        TweenRef tw = _tweens[i];  // a callback may add tweens and move the vector
        tw->advance(dt);
    }
    std::erase_if(_tweens, [](const TweenRef& t) { return !t->is_valid(); });

    // Deferred calls come before the frees, so a node queued by one of them is still freed this
    // frame.
    run_deferred();
    free_queued();
    ++_frame;
    _time += dt;
}

void SceneTree::run_deferred() {
    // Calls made by deferred calls still run this frame, within a bound against ping-pong.
    for (int round = 0; round < 16 && !_deferred.empty(); ++round) {
        // New calls collect in _deferred while this batch runs, and form the next round. What
        // remains after 16 rounds waits for the next frame.
        std::swap(_deferred, _deferred_work);
        for (auto& fn : _deferred_work)
            if (fn) fn();
        _deferred_work.clear();
    }
}

void SceneTree::free_queued() {
    // The live size lets nodes queued by exit hooks be freed in this same sweep.
    for (size_t i = 0; i < _free_queue.size(); ++i) {
        // Copied, because a hook that queues another node may reallocate the vector.
        auto [n, life] = _free_queue[i];
        if (life.expired() || !n->_parent) continue;  // gone with an ancestor, or owned elsewhere
        // The returned owner ends with this iteration, which destroys the node and its children.
        auto dead = n->_parent->remove_child(n);
    }
    _free_queue.clear();
}

void SceneTree::call_deferred(std::function<void()> fn) {
    if (fn) _deferred.push_back(std::move(fn));
}

uint64_t SceneTree::create_timer(Node* owner, double seconds, std::function<void()> fn, bool run_while_paused) {
    auto t = std::make_unique<Timer>();
    t->id = _next_timer++;
    t->owner = owner;
    if (owner) t->life = owner->life();
    // An infinite or NaN delay becomes 0. Zero and negative delays fire the first time the timer
    // is counted down.
    t->left = std::isfinite(seconds) ? seconds : 0.0;
    t->fn = std::move(fn);
    t->always = run_while_paused;
    t->dead = false;
    const uint64_t id = t->id;
    _timers.push_back(std::move(t));
    return id;
}

bool SceneTree::cancel_timer(uint64_t id) {
    for (auto& t : _timers)
        if (t->id == id && !t->dead) {
            // The entry is marked and left in place, because a callback may cancel timers while
            // process_frame() is walking the list.
            t->dead = true;
            return true;
        }
    return false;
}

double SceneTree::timer_left(uint64_t id) const {
    for (auto& t : _timers)
        if (t->id == id && !t->dead) return std::max(0.0, t->left);
    return -1;
}

size_t SceneTree::timer_count() const {
    return size_t(std::count_if(_timers.begin(), _timers.end(), [](const std::unique_ptr<Timer>& t) {
        return !t->dead && !(t->owner && (t->life.expired() || t->owner->_queued));
    }));
}

TweenRef SceneTree::create_tween(Node* owner) {
    // A tween without an owner belongs to the root.
    auto t = std::make_shared<Tween>(owner ? owner : _root.get(), this);
    _tweens.push_back(t);
    return t;
}

void SceneTree::kill_tweens_of(const Node* owner) {
    for (auto& t : _tweens)
        if (t->owner() == owner) t->kill();
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
    std::vector<Node*> out;
    if (_root->is_in_group(group)) out.push_back(_root.get());
    auto rest = _root->find_in_group(group);
    out.insert(out.end(), rest.begin(), rest.end());
    std::erase_if(out, [](Node* n) { return n->_queued; });
    return out;
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node*)>& fn) const {
    auto nodes = nodes_in_group(group);
    // fn may free or queue nodes that come later in the list, so each is held with its life handle
    // and tested before its turn.
    std::vector<std::pair<Node*, Life>> held;
    held.reserve(nodes.size());
    for (Node* n : nodes) held.emplace_back(n, n->life());
    for (auto& [n, life] : held)
        if (!life.expired() && !n->_queued) fn(n);
}

Xform2D SceneTree::world_view() const { return _camera ? _camera->view_transform() : Xform2D{}; }

void SceneTree::step(double dt, Canvas* canvas) {
    dispatch_input();
    physics_step(dt);
    process_frame(dt);
    if (canvas) draw(*canvas);
}

// ---- drawing ----

void SceneTree::collect(Node* n, const Ctx& ctx_in, const Ctx* outer) {
    // outer is passed just for an item whose own clip changed the context. It holds the same
    // placement with the clip from before, for children that clip_exempt() leaves out.
    const CanvasItem* parent = outer ? static_cast<const CanvasItem*>(n) : nullptr;
    for (size_t i = 0; i < n->_children.size(); ++i) {
        Node* c = n->_children[i].get();
        // Skipping here leaves out the whole subtree.
        if (!c->_visible || c->_queued) continue;
        const Ctx& ctx = parent && parent->clip_exempt(c) ? *outer : ctx_in;
        if (c->_kind & Node::kind_canvas_layer) {
            auto* layer = static_cast<CanvasLayer*>(c);
            const int li = int(_layers.size());
            _layers.push_back({layer->layer, false, uint32_t(li), 0});
            const Xform2D base = layer->follow_camera ? world_view() * layer->transform() : layer->transform();
            // A layer starts afresh: white, depth 0 and no clip, whatever it sits under. A clip of
            // negative width means none. li is its place in _layers, turned into a rank later.
            collect(c, Ctx{base, Color::white(), 0, li, base, {0, 0, -1, -1}});
        } else if (c->_kind & Node::kind_canvas_item) {
            collect_item(static_cast<CanvasItem*>(c), ctx);
        } else {
            collect(c, ctx);  // a plain node passes its parent's placement through
        }
    }
}

void SceneTree::collect_item(CanvasItem* ci, const Ctx& ctx) {
    const Xform2D xf = ctx.xf * ci->local_transform();
    const Color inherited = ctx.mod * ci->modulate;
    // Relative depth adds up: a parent at 3 and an index of -1 give 2.
    const int z = std::clamp(ci->z_as_relative ? ctx.z + ci->z_index : ci->z_index, -4096, 4096);
    // 4 is kind_light, the bit PointLight sets. World lights go in a list of their own because
    // they are drawn after the tint, outside the depth order.
    if ((ci->_kind & 4) && ctx.layer == 0) {
        _lights.emplace_back(static_cast<PointLight*>(ci), xf);
    } else {
        Rect2 b;
        // Culling drops just this item; its children are still visited, since the box does not
        // cover them.
        if (ci->local_bounds(b) && !xf.bounds(b).intersects(_screen)) ++_stats.culled;
        else _items.push_back({ci, xf, inherited * ci->self_modulate, z, ctx.layer, _seq++, ctx.clip});
    }
    Ctx cc{xf, inherited, z, ctx.layer, ctx.view, ctx.clip};
    Rect2 local_clip;
    if (ci->clip_rect(local_clip)) {
        const Rect2 b = xf.bounds(local_clip);
        Recti r{int(std::floor(b.x + 0.5f)), int(std::floor(b.y + 0.5f)), 0, 0};
        // Rounds both edges rather than the width, so clips that share an edge meet without a gap.
        // From 10.4 to 30.6 gives x = 10 and width 21.
        r.w = std::max(0, int(std::floor(b.right() + 0.5f)) - r.x);
        r.h = std::max(0, int(std::floor(b.bottom() + 0.5f)) - r.y);
        if (cc.clip.w >= 0) {
            const int x0 = std::max(r.x, cc.clip.x), y0 = std::max(r.y, cc.clip.y);
            const int x1 = std::min(r.x + r.w, cc.clip.x + cc.clip.w), y1 = std::min(r.y + r.h, cc.clip.y + cc.clip.h);
            // Clips that do not overlap give width 0, which hides everything; a negative width
            // would mean no clip at all.
            r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        cc.clip = r;
    }
    if (!ci->y_sort) {
        if (cc.clip == ctx.clip) {
            collect(ci, cc);
            return;
        }
        Ctx unclipped = cc;
        unclipped.clip = ctx.clip;
        collect(ci, cc, &unclipped);
        return;
    }
    // Children by their y (then tree order); plain children sort at their parent's origin.
    const size_t base = _ysort.size();
    // _ysort is one stack for all nested y-sorted items: each adds its children above base and
    // cuts back to base when done.
    for (size_t i = 0; i < ci->_children.size(); ++i) {
        Node* c = ci->_children[i].get();
        float y = 0;
        if (c->_kind & Node::kind_canvas_item) y = static_cast<CanvasItem*>(c)->local_transform().ty;
        _ysort.push_back({y, uint32_t(i), c});
    }
    std::sort(_ysort.begin() + long(base), _ysort.end(), [](const YEntry& a, const YEntry& b) {
        return a.y != b.y ? a.y < b.y : a.index < b.index;
    });
    const size_t end = _ysort.size();
    for (size_t i = base; i < end; ++i) {
        // Taken out by value before descending, because a nested sort may grow the vector and move
        // its entries.
        Node* c = _ysort[i].node;
        if (!c->_visible || c->_queued) continue;
        if (c->_kind & Node::kind_canvas_item) collect_item(static_cast<CanvasItem*>(c), cc);
        else if (c->_kind & Node::kind_canvas_layer) continue;  // layers under a y-sorted item are not sorted
        else collect(c, cc);
    }
    _ysort.resize(base);
}

void SceneTree::draw(Canvas& canvas) {
    // The size goes first, because the camera's view is computed from it. Handlers of before_draw
    // can still move nodes for this frame.
    set_canvas_size(canvas.width(), canvas.height());
    before_draw.emit();
    _stats = {};
    _items.clear();
    _layers.clear();
    _lights.clear();
    _ysort.clear();
    _seq = 0;
    _screen = canvas.screen_rect();

    const Xform2D view = world_view();
    // The world takes entry 0, so its items carry layer index 0 and its rank can be read from
    // _layers[0].
    _layers.push_back({0, true, 0, 0});
    collect(_root.get(), Ctx{view, Color::white(), 0, 0, view, {0, 0, -1, -1}});

    // Layer ranks: by layer number, the world first among equals, then tree order.
    for (LayerInfo& a : _layers) {
        // Counts the layers drawn before this one. The world with layers numbered 1, -1 and 0 gets
        // rank 1, and they get 3, 0 and 2.
        a.rank = 0;
        for (const LayerInfo& b : _layers) {
            const bool before = b.layer != a.layer ? b.layer < a.layer : (b.world != a.world ? b.world : b.seq < a.seq);
            if (before) ++a.rank;
        }
    }
    // Until here rank held an index into _layers.
    for (DrawItem& it : _items) it.rank = _layers[size_t(it.rank)].rank;
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.z != b.z) return a.z < b.z;
        // seq differs for each item, so equal depths keep tree order although std::sort is not
        // stable.
        return a.seq < b.seq;
    });

    const int world_rank = _layers[0].rank;
    canvas.clear(clear_color);
    bool world_done = false;
    auto finish_world = [&] {
        world_done = true;
        // Multiplies what is already painted, negative layers included. The lights follow so that
        // the tint does not darken them.
        if (!(world_tint == Color::white())) canvas.fill_screen(world_tint, Blend::multiply);
        for (auto& [light, xf] : _lights) {
            canvas.set_transform(xf);
            canvas.set_modulate(Color::white());
            light->draw_light(canvas);
            ++_stats.lights;
        }
    };
    Recti clip{0, 0, -1, -1};
    for (const DrawItem& it : _items) {
        // The first item above the world closes it, so higher layers get neither tint nor world
        // lights. The clip is lifted first, or the tint would fill just that box.
        if (!world_done && it.rank > world_rank) {
            if (clip.w >= 0) canvas.set_clip(nullptr);
            clip = {0, 0, -1, -1};
            finish_world();
        }
        // The canvas is told of a clip when it changes, not for each item.
        if (!(it.clip == clip)) {
            clip = it.clip;
            canvas.set_clip(clip.w >= 0 ? &clip : nullptr);
        }
        canvas.set_transform(it.xf);
        canvas.set_modulate(it.mod);
        it.item->draw(canvas);
        if (it.item->draw_hook) it.item->draw_hook(canvas);
        ++_stats.items;
    }
    if (clip.w >= 0) canvas.set_clip(nullptr);
    // With nothing drawn above the world, the tint and the lights are still due.
    if (!world_done) finish_world();
    // Hands the canvas back without the last item's transform and colour.
    canvas.set_transform({});
    canvas.set_modulate(Color::white());
}

}  // namespace eng

/*
 * Connects a scene tree's input, drawing and resize hooks to its controls. An event enters at
 * handle, which sends it down a pointer path or a key path; each picks a target and passes it to
 * deliver, which asks the helpers first and then the target and its parents. Hover, capture, focus
 * and modals are stored as a pointer with a life token, because a signal handler may destroy a
 * control in the middle of a call. Changed controls are queued and laid out in rounds just before
 * drawing. An overlay layer added by the constructor drives the tooltip timer.
 */
#include "engine/ui/ui_root.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"

namespace eng {

namespace {
// Maps a tree to its root for of(). The constructor adds the pair and the destructor removes it;
// the lookup is a linear scan in which the first match wins.
std::vector<std::pair<const SceneTree*, UiRoot*>>& registry() {
    static std::vector<std::pair<const SceneTree*, UiRoot*>> r;
    return r;
}

// The top layer: ticks the root's tooltip timer every frame, paused or not.
class UiOverlay : public CanvasLayer {
public:
    explicit UiOverlay(UiRoot* root) : CanvasLayer(128, "UiOverlay"), _root(root) { set_process_mode(ProcessMode::always); }
    void process(double dt) override { _root->tick(dt); }

private:
    UiRoot* _root;
};

bool is_press_event(const InputEvent& e) {
    return (e.kind == InputKind::mouse_button && e.pressed) || (e.kind == InputKind::touch && e.pressed);
}
bool is_release_event(const InputEvent& e) {
    return (e.kind == InputKind::mouse_button && !e.pressed) || (e.kind == InputKind::touch && !e.pressed);
}
bool is_motion_event(const InputEvent& e) { return e.kind == InputKind::mouse_motion || e.kind == InputKind::touch_drag; }
}  // namespace

// The tree must outlive this object: it is kept by reference, and the destructor calls it again to
// clear the control pass, whose callback captures this.
UiRoot::UiRoot(SceneTree& tree) : _tree(tree) {
    registry().emplace_back(&tree, this);
    tree.set_control_pass([this](const InputEvent& e) { return handle(e); });
    _before_draw = tree.before_draw.connect([this] { layout(); });
    _resized = tree.canvas_resized.connect([this](int, int) { queue_top_levels(_tree.root()); });
    text_input_hook = [](bool on) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    };
    _overlay = tree.root()->add<UiOverlay>(this);
    // The overlay lives in the tree and can be destroyed before this root, so the destructor tests
    // this token before it touches _overlay.
    _overlay_life = _overlay->life();
    _tip = _overlay->add<Panel>("Tooltip");
    _tip->theme_type = "Tooltip";
    // The tip appears close to the pointer. If it could be hit it would become the hovered
    // control, and set_hover would hide it again.
    _tip->mouse_filter = MouseFilter::ignore;
    _tip->set_visible(false);
    _tip_label = _tip->add<Label>();
    _tip_label->theme_type = "Tooltip";
    _tip_label->mouse_filter = MouseFilter::ignore;
}

UiRoot::~UiRoot() {
    _tree.set_control_pass({});
    if (!_overlay_life.expired() && _overlay->parent()) _overlay->parent()->remove_child(_overlay);
    std::erase_if(registry(), [this](const auto& p) { return p.second == this; });
}

UiRoot* UiRoot::of(const SceneTree* tree) {
    for (auto& [t, r] : registry())
        if (t == tree) return r;
    return nullptr;
}

// The life token is stored because the control may be destroyed before the next layout. A control
// can be queued twice; layout skips an entry whose _layout_dirty flag is off.
void UiRoot::queue(Control* c) { _dirty.emplace_back(c, c->life()); }

// Drops each reference to c without emitting signals. It must run while c's life still holds:
// after that Ref::get returns null, nothing matches, and text input would stay on.
void UiRoot::forget(Control* c) {
    if (_hovered.get() == c) _hovered.set(nullptr);
    if (_captured.get() == c) _captured.set(nullptr);
    if (_focused.get() == c) {
        _focused.set(nullptr);
        if (c->wants_text_input() && text_input_hook) text_input_hook(false);
    }
    std::erase_if(_modals, [c](const Modal& m) { return m.ref.get() == c; });
}

// Goes down each branch only as far as the first control and queues that one. Plain nodes in
// between are walked through, since controls may hang below them.
void UiRoot::queue_top_levels(Node* n) {
    for (auto& ch : n->children()) {
        if (auto* c = dynamic_cast<Control*>(ch.get())) c->queue_layout();
        else queue_top_levels(ch.get());
    }
}

// ---- layout ----

void UiRoot::layout() {
    _laid_out = 0;
    // Laying out one control can queue others, which land in _dirty for the next round. The limit
    // of 8 stops controls that keep queuing each other from hanging the frame; what remains waits
    // in _dirty for the next call.
    for (int round = 0; round < 8 && !_dirty.empty(); ++round) {
        std::swap(_dirty, _work);
        // Parents first, so a child is placed once its parent's size is known.
        auto depth = [](const Control* c) {
            int d = 0;
            for (const Node* p = c->parent(); p; p = p->parent()) ++d;
            return d;
        };
        // Dead entries must go before the sort, because depth follows the raw pointers up to the
        // tree's root.
        std::erase_if(_work, [](const auto& e) { return e.second.expired() || !e.first->inside_tree() || !e.first->_layout_dirty; });
        std::stable_sort(_work.begin(), _work.end(), [&](const auto& a, const auto& b) { return depth(a.first) < depth(b.first); });
        for (auto& [c, life] : _work) {
            // Tested again, since an earlier entry of this round may have laid out, removed or
            // destroyed this control.
            if (life.expired() || !c->_layout_dirty || !c->inside_tree()) continue;
            ++_laid_out;
            const Control* p = c->parent_control();
            if (!p || !p->_container) c->apply_anchors();
            if (c->_layout_dirty) c->layout_now();
        }
        _work.clear();
    }
}

// ---- hit testing ----

void UiRoot::collect(Node* n, const Xform2D& xf, const Rect2* clip_in, int layer, int z, const Rect2* outer) {
    // For a canvas item the two clips differ only when n clips its own children; otherwise the
    // call at the end passes the same pointer twice. Only then can a child be exempt, and it gets
    // the clip that was in force outside n.
    const auto* parent = clip_in != outer ? dynamic_cast<const CanvasItem*>(n) : nullptr;
    for (auto& chp : n->children()) {
        Node* ch = chp.get();
        if (!ch->visible() || ch->is_queued_for_deletion()) continue;
        const Rect2* clip = parent && parent->clip_exempt(ch) ? outer : clip_in;
        if (auto* lay = dynamic_cast<CanvasLayer*>(ch)) {
            // A layer starts afresh: its own transform, no inherited clip and z 0. The world view
            // is added only for a layer that follows the camera.
            const Xform2D base = lay->follow_camera ? _tree.world_view() * lay->transform() : lay->transform();
            collect(ch, base, nullptr, lay->layer, 0);
            continue;
        }
        auto* ci = dynamic_cast<CanvasItem*>(ch);
        if (!ci) {
            collect(ch, xf, clip, layer, z);
            continue;
        }
        const Xform2D cxf = xf * ci->local_transform();
        const int cz = ci->z_as_relative ? z + ci->z_index : ci->z_index;
        // The control is recorded with the clip from above it; its own clip limits just its
        // children. The rect is copied because the pointer may lead to a local of a calling frame.
        if (auto* c = dynamic_cast<Control*>(ci)) _hits.push_back({c, cxf.inverse(), clip ? *clip : Rect2{}, clip != nullptr, layer, cz, _seq++});
        Rect2 local, mine;
        const Rect2* next = clip;
        if (ci->clip_rect(local)) {
            mine = cxf.bounds(local);
            if (clip) {
                const float x0 = std::max(mine.x, clip->x), y0 = std::max(mine.y, clip->y);
                const float x1 = std::min(mine.right(), clip->right()), y1 = std::min(mine.bottom(), clip->bottom());
                // The overlap of both rects, with sizes held at 0 or more: x from 10 to 20 against
                // 30 to 40 gives x0 30, x1 20 and width 0.
                mine = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
            }
            next = &mine;
        }
        collect(ch, cxf, next, layer, cz, clip);
    }
}

Control* UiRoot::hit(Vec2 p) {
    _hits.clear();
    _seq = 0;
    collect(_tree.root(), _tree.world_view(), nullptr, 0, 0);
    // Sorted in draw order, so the search below runs from the back. In walk order a child comes
    // after its parent and so wins over it at equal layer and z.
    std::stable_sort(_hits.begin(), _hits.end(), [](const Hit& a, const Hit& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.seq < b.seq;
    });
    for (size_t i = _hits.size(); i-- > 0;) {
        const Hit& h = _hits[i];
        if (h.c->mouse_filter == MouseFilter::ignore || !in_scope(h.c)) continue;
        if (h.clipped && !h.clip.contains(p)) continue;
        if (h.c->has_point(h.inv.apply(p))) return h.c;
    }
    return nullptr;
}

Control* UiRoot::control_at(Vec2 p) { return hit(p); }

int UiRoot::touch_slop() const {
    const int* v = Theme::default_theme()->constant("Control", "touch_slop");
    return v ? *v : 8;
}

// ---- modal stack and scope ----

void UiRoot::push_modal(Control* c, bool trap, std::function<void()> on_outside) {
    if (!c) return;
    pop_modal(c);
    Modal m;
    m.ref.set(c);
    m.trap = trap;
    m.on_outside = std::move(on_outside);
    _modals.push_back(std::move(m));
    // Focus outside the new top modal is dropped at once, which also stops text input for a field
    // behind it.
    if (Control* f = _focused.get(); f && !in_scope(f)) set_focus(nullptr);
}

void UiRoot::pop_modal(Control* c) {
    std::erase_if(_modals, [c](const Modal& m) { return m.ref.get() == c || !m.ref.get(); });
}

Control* UiRoot::top_modal() const {
    for (size_t i = _modals.size(); i-- > 0;)
        if (Control* c = _modals[i].ref.get(); c && c->is_visible_in_tree()) return c;
    return nullptr;
}

bool UiRoot::in_scope(const Control* c) const {
    const Control* m = top_modal();
    return !m || m == c || m->is_ancestor_of(c);
}

// ---- delivery ----

bool UiRoot::deliver(Control* target, const InputEvent& e, Vec2 p, bool pointer) {
    // True means the event is used up. It is also returned when a handler destroyed the control
    // being served or the target, since the walk cannot go on from there.
    const Life target_life = target->life();
    auto local_of = [&](const Control* c) { return pointer ? c->screen_transform().inverse().apply(p) : Vec2{}; };
    // Helpers: the outermost control's first.
    _chain.clear();
    for (Node* n = target; n; n = n->parent())
        if (auto* c = dynamic_cast<Control*>(n)) _chain.push_back(c);
    for (size_t i = _chain.size(); i-- > 0;) {
        Control* c = _chain[i];
        if (c->_helpers.empty()) continue;
        const Life cl = c->life();
        for (size_t h = 0; h < c->_helpers.size(); ++h) {
            // A helper may add or remove helpers while it runs, so the loop works on a copy of the
            // entry and tests the size anew each time.
            auto [life, fn] = c->_helpers[h];
            if (life.expired() || !fn) continue;
            if (fn(*c, e, local_of(c))) return true;
            if (cl.expired()) return true;
        }
        if (target_life.expired()) return true;
    }
    // Keys stop climbing at the top modal, so controls that contain it do not get them.
    const Control* stop_at = pointer ? nullptr : top_modal();
    for (Control* c = target; c;) {
        const Life cl = c->life();
        const Vec2 local = local_of(c);
        if (c->gui_input(e, local)) return true;
        if (cl.expired()) return true;
        if (c->on_gui_input && c->on_gui_input(e, local)) return true;
        if (cl.expired()) return true;
        // The wheel goes on up to whatever scrolls.
        if (pointer && c->mouse_filter == MouseFilter::stop && e.kind != InputKind::mouse_wheel) return true;
        if (c == stop_at) break;
        c = c->parent_control();
    }
    return false;
}

// The new hover is stored before the signals go out, so handlers read the current state. A
// mouse_exited handler may move the hover or destroy c, hence the second test before
// mouse_entered.
void UiRoot::set_hover(Control* c) {
    Control* old = _hovered.get();
    if (old == c) return;
    _hovered.set(c);
    _hover_time = 0;
    if (_tip->visible()) _tip->set_visible(false);
    if (old) old->mouse_exited.emit();
    if (c && _hovered.get() == c) c->mouse_entered.emit();
}

bool UiRoot::handle(const InputEvent& e) {
    switch (e.kind) {
        case InputKind::mouse_button:
        case InputKind::mouse_motion:
        case InputKind::mouse_wheel:
        case InputKind::touch:
        case InputKind::touch_drag:
            return pointer(e);
        case InputKind::key:
        case InputKind::text:
        case InputKind::action:
        case InputKind::pad_button:
        case InputKind::pad_axis:
            return keys(e);
        case InputKind::window_focus:
            if (!e.pressed) set_hover(nullptr);
            return false;
        default:
            return false;
    }
}

bool UiRoot::pointer(const InputEvent& e) {
    const bool touch = e.kind == InputKind::touch || e.kind == InputKind::touch_drag;
    if (touch && e.finger != 0) return false;  // further fingers belong to the game's touch controls
    const Vec2 p{e.x, e.y};
    if (!touch && e.from_touch) {
        // SDL's mouse copy of a touch: the touch already did its work.
        return _captured.get() || _touch_down || control_at(p) != nullptr;
    }
    if (e.kind == InputKind::touch) _touch_down = e.pressed;
    _pointer = p;
    const bool press = is_press_event(e), release = is_release_event(e), motion = is_motion_event(e);

    if (Control* cap = _captured.get()) {
        deliver(cap, e, p, true);
        // A mouse capture ends only with the button that began it. Press 1, then press and release
        // 3: the capture holds until 1 comes up.
        const bool ends = release && (touch ? true : e.button == _capture_button);
        if (ends) {
            _captured.set(nullptr);
            if (!touch) set_hover(hit(p));
        }
        if (touch && !e.pressed) set_hover(nullptr);
        return true;
    }

    Control* target = hit(p);
    if (!target) {
        // Completes a press that was consumed outside a modal. Without this the game would get a
        // release whose press it never saw.
        if (release && _eat_release) {
            _eat_release = false;
            return true;
        }
        if (press) {
            for (size_t i = _modals.size(); i-- > 0;) {
                Modal& m = _modals[i];
                if (!m.ref.get() || !m.ref.get()->is_visible_in_tree()) continue;
                if (m.on_outside) {
                    // Called through a copy, because closing the modal erases the entry that holds
                    // the function.
                    auto fn = m.on_outside;
                    _eat_release = true;
                    fn();
                    return true;
                }
                break;
            }
        }
        if (motion || press) set_hover(nullptr);
        const Control* m = top_modal();
        if (m)
            for (const Modal& mo : _modals)
                if (mo.ref.get() == m && mo.trap) {
                    if (press) _eat_release = true;
                    return true;
                }
        return false;
    }
    if (motion || press) set_hover(target);
    if (press) {
        // Captured before delivery, so that a helper or handler can pass the gesture on with
        // take_pointer during the press itself.
        _captured.set(target);
        _capture_button = touch ? -1 : e.button;
        // A press focuses a control in any mode but none, while focusable, used for Tab and
        // directions, demands FocusMode::all.
        if (target->focus_mode != FocusMode::none && !target->is_disabled()) set_focus(target);
    }
    const Life tl = target->life();
    const bool used = deliver(target, e, p, true);
    // An unused press gives the pointer back, unless a handler has already moved the capture
    // elsewhere.
    if (press && !used && _captured.get() == target) _captured.set(nullptr);
    if (touch && !e.pressed && !tl.expired()) set_hover(nullptr);
    return used;
}

void UiRoot::take_pointer(Control* owner) {
    Control* cap = _captured.get();
    if (cap == owner) return;
    _captured.set(owner);
    // 0 is the value before any press. Taking 1 instead lets the release of button 1 end the
    // capture; a touch capture has -1 and is left alone.
    if (owner && _capture_button == 0) _capture_button = 1;
    if (cap) cap->pointer_cancelled();
}

// ---- keys and focus ----

Control* UiRoot::focused() const {
    // A hidden control keeps its place in _focused but is reported as no focus, so it has the
    // focus again once it is shown.
    Control* f = _focused.get();
    return f && f->is_visible_in_tree() ? f : nullptr;
}

void UiRoot::set_focus(Control* c) {
    if (c && (c->focus_mode == FocusMode::none || !c->inside_tree())) return;
    Control* old = _focused.get();
    if (old == c) return;
    _focused.set(c);
    if (old) {
        // Between two text fields the input is left on instead of being switched off and on again.
        if (old->wants_text_input() && text_input_hook && !(c && c->wants_text_input())) text_input_hook(false);
        old->focus_exited.emit();
    }
    // A focus_exited handler may have moved the focus or destroyed c, so the entering half runs
    // only if c still holds it.
    if (c && _focused.get() == c) {
        if (c->wants_text_input() && text_input_hook) text_input_hook(true);
        for (Control* p = c->parent_control(); p; p = p->parent_control())
            if (auto* s = dynamic_cast<Scroll*>(p)) s->ensure_control_visible(c);
        c->focus_entered.emit();
    }
}

bool UiRoot::focusable(const Control* c) const {
    return c && c->focus_mode == FocusMode::all && c->is_visible_in_tree() && !c->is_disabled() &&
           !c->is_queued_for_deletion() && in_scope(c);
}

void UiRoot::focusables(std::vector<Control*>& out) const {
    out.clear();
    std::vector<Node*> stack;
    Node* top = top_modal();
    stack.push_back(top ? top : _tree.root());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->visible()) continue;
        if (auto* c = dynamic_cast<Control*>(n); c && focusable(c)) out.push_back(c);
        // Pushed last to first, so the stack gives the children back in tree order. That order is
        // the one focus_step follows.
        for (size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
    }
}

Control* UiRoot::first_focusable(Control* root) const {
    std::vector<Control*> all;
    focusables(all);
    for (Control* c : all)
        if (!root || root == c || root->is_ancestor_of(c)) return c;
    return nullptr;
}

bool UiRoot::move_focus(Side dir) {
    Control* f = focused();
    if (!f || !in_scope(f)) {
        if (Control* first = first_focusable()) set_focus(first);
        return true;
    }
    if (Control* n = f->focus_neighbor(dir); n && focusable(n)) {
        set_focus(n);
        return true;
    }
    std::vector<Control*> all;
    focusables(all);
    const Rect2 cur = f->global_rect();
    const Vec2 cc{cur.x + cur.w / 2, cur.y + cur.h / 2};
    Control* best = nullptr;
    float best_score = 0;
    for (Control* c : all) {
        if (c == f) continue;
        const Rect2 r = c->global_rect();
        const Vec2 d = Vec2{r.x + r.w / 2, r.y + r.h / 2} - cc;
        float along = 0, across = 0;
        bool beyond = false;
        switch (dir) {
            case SIDE_LEFT: along = -d.x, across = std::abs(d.y), beyond = r.x < cur.x; break;
            case SIDE_RIGHT: along = d.x, across = std::abs(d.y), beyond = r.right() > cur.right(); break;
            case SIDE_TOP: along = -d.y, across = std::abs(d.x), beyond = r.y < cur.y; break;
            case SIDE_BOTTOM: along = d.y, across = std::abs(d.x), beyond = r.bottom() > cur.bottom(); break;
        }
        // A candidate needs its centre on the wanted side and its edge there past the current
        // one's, which rules out controls lying within the current one.
        if (along <= 0 || !beyond) continue;
        // Sideways distance counts double. A control 40 along and 10 across scores 60 and loses to
        // one 50 along and 0 across; on a tie the earlier in tree order stays.
        const float score = along + 2 * across;
        if (!best || score < best_score) best = c, best_score = score;
    }
    if (best) set_focus(best);
    return true;
}

bool UiRoot::focus_step(bool forward) {
    Control* f = focused();
    if (f) {
        Control* n = forward ? f->focus_next() : f->focus_previous();
        if (n && focusable(n)) {
            set_focus(n);
            return true;
        }
    }
    std::vector<Control*> all;
    focusables(all);
    if (all.empty()) return false;
    auto it = std::find(all.begin(), all.end(), f);
    // f is not in the list when nothing has focus, when it cannot be reached by Tab, or when it
    // lies outside the top modal.
    if (it == all.end()) {
        set_focus(forward ? all.front() : all.back());
        return true;
    }
    const size_t i = size_t(it - all.begin()), n = all.size();
    // Wraps at both ends: with n = 3, forward from 2 gives 0, and backward from 0 gives (0 + 3 -
    // 1) % 3 = 2. Adding n first keeps the unsigned sum from going below zero.
    set_focus(all[forward ? (i + 1) % n : (i + n - 1) % n]);
    return true;
}

bool UiRoot::keys(const InputEvent& e) {
    // A key, pad button or action whose press the controls took keeps its release here too,
    // even when the control that took it is gone by then.
    std::string id;
    bool release = false;
    // The id names one input, such as k97 or p0:3. Key repeats, text and axis events keep an empty
    // id and are not remembered in _taken.
    if (e.kind == InputKind::key && !e.echo) id = strf("k%d", e.key), release = !e.pressed;
    else if (e.kind == InputKind::pad_button) id = strf("p%d:%d", e.pad, e.pad_button), release = !e.pressed;
    else if (e.kind == InputKind::action) id = "a" + e.action, release = !e.pressed;
    if (release) {
        auto it = std::find(_taken.begin(), _taken.end(), id);
        if (it != _taken.end()) {
            _taken.erase(it);
            keys_inner(e);
            return true;
        }
    }
    const bool used = keys_inner(e);
    if (used && !release && !id.empty() && std::find(_taken.begin(), _taken.end(), id) == _taken.end()) _taken.push_back(id);
    return used;
}

bool UiRoot::keys_inner(const InputEvent& e) {
    Control* f = focused();
    if (f && !in_scope(f)) f = nullptr;
    Control* modal = top_modal();
    Control* target = f ? f : modal;
    if (target && deliver(target, e, {}, false)) return true;
    // Navigation runs after delivery, so a slider can use left and right for itself. With neither
    // focus nor modal these keys are left to the game.
    if (f || modal) {
        const bool tab = e.kind == InputKind::key && e.key == SDLK_TAB && e.pressed;
        if (tab || e.is_action_pressed("ui_focus_next", true)) return focus_step(!(tab && (e.mods & KMOD_SHIFT)));
        if (e.is_action_pressed("ui_focus_prev", true)) return focus_step(false);
        static constexpr std::pair<const char*, Side> dirs[] = {
            {"ui_up", SIDE_TOP}, {"ui_down", SIDE_BOTTOM}, {"ui_left", SIDE_LEFT}, {"ui_right", SIDE_RIGHT}};
        for (auto& [name, side] : dirs)
            if (e.is_action_pressed(name, true)) return move_focus(side);
    }
    if (modal)
        for (const Modal& m : _modals)
            if (m.ref.get() == modal && m.trap) return true;
    return false;
}

// ---- tooltip ----

Control* UiRoot::tooltip() const { return _tip; }

void UiRoot::tick(double dt) {
    Control* h = _hovered.get();
    if (!h || h->tooltip_text.empty() || _captured.get()) return;
    _hover_time += dt;
    // Once shown, the tip stays where it appeared; set_hover hides it and restarts the timer when
    // the hover changes.
    if (_hover_time < tooltip_delay || _tip->visible()) return;
    _tip_label->set_text(h->tooltip_text);
    const Vec2 s = _tip->minimum_size();
    const Vec2 canvas = _tree.canvas_size();
    // Kept inside the canvas: with a canvas 640 wide, a tip 100 wide and the pointer at 600, x is
    // 608 held to 540. The inner max gives clamp a valid range when the tip is larger than the
    // canvas.
    const Vec2 at{std::clamp(_pointer.x + 8, 0.f, std::max(0.f, canvas.x - s.x)),
                  std::clamp(_pointer.y + 16, 0.f, std::max(0.f, canvas.y - s.y))};
    _tip->set_visible(true);
    _tip->set_rect({at.x, at.y, s.x, s.y});
}

}  // namespace eng

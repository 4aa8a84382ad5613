/*
 * Turns anchors, offsets, size flags and theme entries into a whole-pixel rectangle for a control
 * and its children. Changes only mark a control dirty and queue it with the UiRoot. layout_now
 * later places the children, and a child whose size changes lays out its own children in turn
 * through set_rect_direct. Minimum sizes are cached and computed on demand; update_minimum_size
 * drops the cache and carries the change up through container parents. Outside a tree there is no
 * UiRoot, so queueing and focus calls have no target, and enter_tree starts the layout state
 * afresh.
 */
#include "engine/ui/control.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"

namespace eng {

// Mouse events made from a touch are skipped, because the touch event itself already counts;
// otherwise one tap would press twice. Only finger 0 acts as the pointer.
bool is_pointer_press(const InputEvent& e) {
    return (e.kind == InputKind::mouse_button && e.pressed && e.button == 1 && !e.from_touch) ||
           (e.kind == InputKind::touch && e.pressed && e.finger == 0);
}

bool is_pointer_release(const InputEvent& e) {
    return (e.kind == InputKind::mouse_button && !e.pressed && e.button == 1 && !e.from_touch) ||
           (e.kind == InputKind::touch && !e.pressed && e.finger == 0);
}

bool is_pointer_motion(const InputEvent& e) {
    return (e.kind == InputKind::mouse_motion && !e.from_touch) || (e.kind == InputKind::touch_drag && e.finger == 0);
}

namespace {
// Halves round up on both sides of zero (2.5 gives 3, -2.5 gives -2), so a rectangle keeps its
// width when it moves across zero, which rounding away from zero would not ensure.
float whole(float v) { return std::floor(v + 0.5f); }
}  // namespace

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

Control::~Control() = default;

Rect2 Control::global_rect() const { return screen_transform().bounds(local_rect()); }

Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

UiRoot* Control::ui_root() const { return tree() ? UiRoot::of(tree()) : nullptr; }

Rect2 Control::parent_rect() const {
    if (const Control* p = parent_control()) return p->local_rect();
    const Vec2 s = tree() ? tree()->canvas_size() : Vec2{640, 360};
    return {0, 0, s.x, s.y};
}

// The inverse of apply_anchors: each offset is the wanted edge minus its anchor point. In a parent
// 200 wide, a right edge at 190 with anchor 1 gives offset -10, so the edge moves to 290 when the
// parent grows to 300.
void Control::set_offsets_from(Vec2 p, Vec2 s) {
    const Rect2 pr = parent_rect();
    _offset[SIDE_LEFT] = p.x - _anchor[SIDE_LEFT] * pr.w;
    _offset[SIDE_TOP] = p.y - _anchor[SIDE_TOP] * pr.h;
    _offset[SIDE_RIGHT] = p.x + s.x - _anchor[SIDE_RIGHT] * pr.w;
    _offset[SIDE_BOTTOM] = p.y + s.y - _anchor[SIDE_BOTTOM] * pr.h;
}

void Control::set_position(Vec2 p) { set_rect({p.x, p.y, _size.x, _size.y}); }
void Control::set_size(Vec2 s) { set_rect({_pos.x, _pos.y, s.x, s.y}); }

void Control::set_rect(const Rect2& r) {
    set_offsets_from({r.x, r.y}, {r.w, r.h});
    const Control* p = parent_control();
    // Containers ignore the offsets of the children they sort, so the rectangle is applied
    // directly. Internal children are not sorted and keep following their anchors.
    if (p && p->_container && !_internal) set_rect_direct({r.x, r.y}, {r.w, r.h});  // until the next sort
    else apply_anchors();
}

void Control::set_anchor(Side s, float v) {
    _anchor[s] = v;
    queue_layout();
}

void Control::set_offset(Side s, float v) {
    _offset[s] = v;
    queue_layout();
}

void Control::set_anchors(float l, float t, float r, float b) {
    _anchor[0] = l, _anchor[1] = t, _anchor[2] = r, _anchor[3] = b;
    queue_layout();
}

void Control::set_offsets(float l, float t, float r, float b) {
    _offset[0] = l, _offset[1] = t, _offset[2] = r, _offset[3] = b;
    queue_layout();
}

void Control::set_full_rect() {
    set_anchors(0, 0, 1, 1);
    set_offsets(0, 0, 0, 0);
}

void Control::set_centered(Vec2 s) {
    set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    // The half is floored and the rest goes to the far side, so odd sizes survive: 101 gives
    // offsets -50 and 51. Growing both ways then keeps the control centred if its minimum is
    // larger.
    const float hx = std::floor(s.x / 2), hy = std::floor(s.y / 2);
    set_offsets(-hx, -hy, s.x - hx, s.y - hy);
    grow_h = grow_v = Grow::both;
}

// Edges are rounded one by one, not position and width, so neighbours anchored at the same point
// meet without a gap: 0.5 of a parent 101 wide is 51 for both.
void Control::apply_anchors() {
    const Rect2 pr = parent_rect();
    float l = whole(_anchor[SIDE_LEFT] * pr.w + _offset[SIDE_LEFT]);
    float t = whole(_anchor[SIDE_TOP] * pr.h + _offset[SIDE_TOP]);
    float r = whole(_anchor[SIDE_RIGHT] * pr.w + _offset[SIDE_RIGHT]);
    float b = whole(_anchor[SIDE_BOTTOM] * pr.h + _offset[SIDE_BOTTOM]);
    const Vec2 m = minimum_size();
    // Widens a span shorter than the minimum. For 10 to 30 with a minimum of 35, 15 are needed:
    // end gives 10 to 45, begin -5 to 30, both 3 to 38.
    auto grow = [](float& lo, float& hi, float min, Grow g) {
        if (hi - lo >= min) return;
        const float need = min - (hi - lo);
        if (g == Grow::begin) lo -= need;
        else if (g == Grow::both) lo -= std::floor(need / 2);
        hi = lo + min;
    };
    grow(l, r, m.x, grow_h);
    grow(t, b, m.y, grow_v);
    set_rect_direct({l, t}, {r - l, b - t});
}

// The common end of anchored and container placement. Neither can make a control smaller than its
// minimum size.
void Control::set_rect_direct(Vec2 pos, Vec2 size) {
    const Vec2 m = minimum_size();
    pos = {whole(pos.x), whole(pos.y)};
    size = {std::max(whole(size.x), m.x), std::max(whole(size.y), m.y)};
    _pos = pos;
    // Children are positioned relative to this control, so a pure move needs no new layout and
    // emits no resized.
    if (size == _size) return;
    _size = size;
    layout_now();
    // After placing children, so that what it changes (a wrapped height) queues a new layout.
    size_changed();
    resized.emit();
}

void Control::layout_now() {
    // Placing children can lead back here; the guard stops that recursion. The dirty flag is
    // cleared before the work, so a change made during the pass can queue another one.
    if (_in_layout) return;
    _in_layout = true;
    _layout_dirty = false;
    if (_container) {
        sort_children();
    } else {
        // Hidden children are placed too, unlike in containers, where each_child_control skips
        // them.
        for (size_t i = 0; i < child_count(); ++i)
            if (auto* c = dynamic_cast<Control*>(child(i)); c && !c->is_queued_for_deletion()) c->apply_anchors();
    }
    _in_layout = false;
}

// SIZE_FILL wins over the shrink flags, and SIZE_EXPAND has no effect here. A child with minimum
// 31 centred in a span of 100 starting at 10 lands at 10 + floor(69 / 2) = 44. The length is cut
// to the span for positioning, but set_rect_direct raises it to the minimum again, so a child may
// stick out of `r`.
void Control::fit_child(Control* c, const Rect2& r) {
    const Vec2 m = c->minimum_size();
    auto axis = [](int flags, float start, float len, float min, float& out_pos, float& out_len) {
        if (flags & SIZE_FILL) {
            out_pos = start;
            out_len = len;
            return;
        }
        out_len = std::min(min, len);
        if (flags & SIZE_SHRINK_CENTER) out_pos = start + std::floor((len - out_len) / 2);
        else if (flags & SIZE_SHRINK_END) out_pos = start + len - out_len;
        else out_pos = start;
    };
    float x, y, w, h;
    axis(c->_flags_h, r.x, r.w, m.x, x, w);
    axis(c->_flags_v, r.y, r.h, m.y, y, h);
    c->set_rect_direct({x, y}, {w, h});
}

// Rounds the edges, not the size: 10.4 to 20.6 becomes 10 to 21. The result is intersected with
// the clip in force, so a nested scope can only narrow it; with no overlap the size is held at 0
// rather than going negative.
Control::ClipScope::ClipScope(Canvas& c, const Rect2& local) : canvas(c) {
    had = c.clip(old);
    const Rect2 b = c.transform().bounds(local);
    int x0 = int(std::floor(b.x + 0.5f)), y0 = int(std::floor(b.y + 0.5f));
    int x1 = int(std::floor(b.right() + 0.5f)), y1 = int(std::floor(b.bottom() + 0.5f));
    if (had) {
        x0 = std::max(x0, old.x), y0 = std::max(y0, old.y);
        x1 = std::min(x1, old.x + old.w), y1 = std::min(y1, old.y + old.h);
    }
    const Recti r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    c.set_clip(&r);
}

Control::ClipScope::~ClipScope() { canvas.set_clip(had ? &old : nullptr); }

Xform2D Control::local_transform() const {
    if (_scale == Vec2{1, 1}) return Xform2D::translate(_pos);
    // The translation keeps the pivot in place while scaling. With position 100, pivot 20 and
    // scale 2 it is 100 + 20 - 40 = 80, so local 20 maps to 120, just as it does unscaled.
    return {_scale.x, 0, 0, _scale.y, _pos.x + _pivot.x - _pivot.x * _scale.x, _pos.y + _pivot.y - _pivot.y * _scale.y};
}

bool Control::clip_rect(Rect2& r) const {
    if (!clip_contents) return false;
    r = local_rect();
    return true;
}

void Control::set_scale(Vec2 s) { _scale = s; }
void Control::set_pivot(Vec2 p) { _pivot = p; }

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == _custom_min) return;
    _custom_min = s;
    update_minimum_size();
}

// Rounded up so that content never loses a fraction: a computed 41.3 against a custom 40 gives 42.
// The cache holds until _min_valid is cleared, so whatever changes the measurement must call
// update_minimum_size.
Vec2 Control::minimum_size() {
    if (!_min_valid) {
        const Vec2 m = compute_minimum_size();
        _min_cache = {std::ceil(std::max(m.x, _custom_min.x)), std::ceil(std::max(m.y, _custom_min.y))};
        _min_valid = true;
    }
    return _min_cache;
}

void Control::update_minimum_size() {
    _min_valid = false;
    minimum_size_changed.emit();
    queue_layout();
    if (Control* p = parent_control()) {
        p->child_changed(this);
        // Only a container's own minimum depends on its children, so the climb ends at the first
        // parent that is not one.
        if (p->_container) p->update_minimum_size();
    }
}

// Flags change how the parent shares out its space, not this control's minimum, so only the parent
// is laid out again.
void Control::set_size_flags_h(int f) {
    _flags_h = f;
    if (Control* p = parent_control()) p->queue_layout();
}

void Control::set_size_flags_v(int f) {
    _flags_v = f;
    if (Control* p = parent_control()) p->queue_layout();
}

void Control::set_stretch_ratio(float r) {
    _stretch = std::max(0.f, r);
    if (Control* p = parent_control()) p->queue_layout();
}

// The life is kept beside the pointer so that the getter returns null once the target's life has
// expired. Passing null clears the link.
void Control::set_focus_neighbor(Side s, Control* c) { _neighbors[s] = {c, c ? c->life() : Life{}}; }
Control* Control::focus_neighbor(Side s) const { return _neighbors[s].get(); }
void Control::set_focus_next(Control* c) { _next = {c, c ? c->life() : Life{}}; }
void Control::set_focus_previous(Control* c) { _prev = {c, c ? c->life() : Life{}}; }
Control* Control::focus_next() const { return _next.get(); }
Control* Control::focus_previous() const { return _prev.get(); }

bool Control::has_focus() const {
    UiRoot* r = ui_root();
    return r && r->focused() == this;
}

void Control::grab_focus() {
    if (UiRoot* r = ui_root()) r->set_focus(this);
}

void Control::release_focus() {
    if (UiRoot* r = ui_root(); r && r->focused() == this) r->set_focus(nullptr);
}

bool Control::is_hovered() const {
    UiRoot* r = ui_root();
    return r && r->hovered() == this;
}

void Control::add_input_helper(Life life, Helper fn) {
    // Helpers whose life has expired are dropped when a new one is added, which keeps the list
    // from growing with dead entries.
    std::erase_if(_helpers, [](const auto& h) { return h.first.expired(); });
    _helpers.emplace_back(std::move(life), std::move(fn));
}

// ---- theme ----

namespace {
// Looks in the control's own overrides first (stored under an empty type), then in the themes from
// this control up through its ancestors, then in the default theme. Each theme is searched along
// the whole type chain before the next, so a base type's entry in a near theme beats an exact
// match in a farther one.
template <class T, class Get>
const T* theme_lookup(const Control* self, const Theme* overrides, std::string_view name, Get get) {
    if (overrides)
        if (const T* v = get(*overrides, std::string_view(), name)) return v;
    const Theme& fallback = *Theme::default_theme();
    auto search = [&](const Theme& th) -> const T* {
        std::string_view t = self->theme_type.empty() ? self->type_name() : std::string_view(self->theme_type);
        // The depth limit also ends a chain of base types that loops.
        for (int depth = 0; depth < 6 && !t.empty(); ++depth) {
            if (const T* v = get(th, t, name)) return v;
            std::string_view next = th.type_base(t);
            if (next.empty()) next = fallback.type_base(t);
            // A theme_type without a base in either theme continues with the class's own type, so
            // a custom type needs to define only what differs.
            if (depth == 0 && !self->theme_type.empty() && next.empty()) next = self->type_name();
            t = next;
        }
        return nullptr;
    };
    for (const Node* n = self; n; n = n->parent())
        if (auto* c = dynamic_cast<const Control*>(n); c && c->theme)
            if (const T* v = search(*c->theme)) return v;
    return search(fallback);
}
}  // namespace

const StyleBox& Control::get_theme_style(std::string_view name) const {
    // Static, so the returned reference stays valid when no theme has the style.
    static const StyleBox empty;
    const StyleBox* b = theme_lookup<StyleBox>(this, _overrides.get(), name,
                                               [](const Theme& t, std::string_view ty, std::string_view n) { return t.style(ty, n); });
    return b ? *b : empty;
}

Color Control::get_theme_color(std::string_view name, Color fallback) const {
    const Color* c = theme_lookup<Color>(this, _overrides.get(), name,
                                         [](const Theme& t, std::string_view ty, std::string_view n) { return t.color(ty, n); });
    return c ? *c : fallback;
}

int Control::get_theme_constant(std::string_view name, int fallback) const {
    const int* v = theme_lookup<int>(this, _overrides.get(), name,
                                     [](const Theme& t, std::string_view ty, std::string_view n) { return t.constant(ty, n); });
    return v ? *v : fallback;
}

int Control::get_theme_font_size(std::string_view name) const {
    if (const int* v = theme_lookup<int>(this, _overrides.get(), name,
                                         [](const Theme& t, std::string_view ty, std::string_view n) { return t.font_size(ty, n); }))
        return *v;
    // A named entry in any searched theme, the default one included, comes before these general
    // sizes. Then the nearest theme with a positive default size decides, and 14 is the last
    // resort.
    for (const Node* n = this; n; n = n->parent())
        if (auto* c = dynamic_cast<const Control*>(n); c && c->theme && c->theme->default_font_size > 0)
            return c->theme->default_font_size;
    const int d = Theme::default_theme()->default_font_size;
    return d > 0 ? d : 14;
}

Font* Control::get_theme_font(std::string_view name) const {
    if (const FontRef* f = theme_lookup<FontRef>(this, _overrides.get(), name, [](const Theme& t, std::string_view ty, std::string_view n) {
            const FontRef* none = nullptr;
            return t.font(ty, n) ? &t.font_ref(ty, n) : none;
        }))
        return f->get();
    for (const Node* n = this; n; n = n->parent())
        if (auto* c = dynamic_cast<const Control*>(n); c && c->theme && c->theme->default_font) return c->theme->default_font.get();
    return Theme::default_theme()->default_font.get();
}

void Control::add_theme_style_override(std::string_view name, const StyleBox& b) {
    if (!_overrides) _overrides = std::make_unique<Theme>();
    _overrides->set_style("", name, b);
    theme_changed();
}
// Unlike the other overrides, a colour leaves cached minimum sizes and the layout as they are.
void Control::add_theme_color_override(std::string_view name, Color c) {
    if (!_overrides) _overrides = std::make_unique<Theme>();
    _overrides->set_color("", name, c);
}
void Control::add_theme_constant_override(std::string_view name, int v) {
    if (!_overrides) _overrides = std::make_unique<Theme>();
    _overrides->set_constant("", name, v);
    theme_changed();
}
void Control::add_theme_font_size_override(std::string_view name, int v) {
    if (!_overrides) _overrides = std::make_unique<Theme>();
    _overrides->set_font_size("", name, v);
    theme_changed();
}
void Control::add_theme_font_override(std::string_view name, FontRef f) {
    if (!_overrides) _overrides = std::make_unique<Theme>();
    _overrides->set_font("", name, std::move(f));
    theme_changed();
}

void Control::theme_changed() {
    // Everything inside may measure differently now.
    std::vector<Node*> stack{this};
    // Descendants look their entries up through this control, so the whole subtree is visited,
    // including controls below plain nodes. Their caches are cleared directly; the signal and the
    // climb to the parents happen once, for this control.
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* c = dynamic_cast<Control*>(n)) {
            c->_min_valid = false;
            c->queue_layout();
        }
        for (auto& ch : n->children()) stack.push_back(ch.get());
    }
    update_minimum_size();
}

// ---- tree hooks ----

void Control::queue_layout() {
    // One entry in the queue is enough until layout_now clears the flag.
    if (_layout_dirty) return;
    _layout_dirty = true;
    if (UiRoot* r = ui_root()) r->queue(this);
}

void Control::enter_tree() {
    _min_valid = false;
    // A flag set outside the tree never reached a queue, and would make queue_layout return early
    // here. The minimum is dropped as well, since the new ancestors may bring other themes.
    _layout_dirty = false;
    queue_layout();
}

void Control::exit_tree() {
    if (UiRoot* r = ui_root()) r->forget(this);
}

void Control::visibility_changed() {
    if (Control* p = parent_control()) {
        p->child_changed(this);
        // Containers measure only visible children, so showing or hiding one changes their
        // minimum.
        if (p->_container) p->update_minimum_size();
    }
    if (visible()) queue_layout();
}

void Control::children_changed() {
    if (_container) update_minimum_size();
    queue_layout();
}

}  // namespace eng

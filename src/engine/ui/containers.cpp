/*
 * Lays out child controls in a box, grid, flow, margin, centred, panel or scrolling area. In the
 * layout classes compute_minimum_size() works upward from the children's minimum sizes, and
 * sort_children() then places the children in the size actually given, so both must use the same
 * separations and margins. ScrollBar holds a clamped value and reports changes by signal. Scroll
 * keeps whole-pixel offsets that its bars, the wheel, dragging and the glide in process() all
 * change, and place_content() turns them into the content's position.
 */
#include "engine/ui/containers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.hpp"

namespace eng {

namespace {
// Splits `total` pixels by weights into whole pixels that add up exactly.
void share(int total, const std::vector<float>& weights, std::vector<int>& out) {
    // The output gets one entry per weight even when there is nothing to split, so callers can
    // index it without a check.
    out.assign(weights.size(), 0);
    float sum = 0;
    for (float w : weights) sum += w;
    if (sum <= 0 || total <= 0) return;
    float acc = 0;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        acc += weights[i];
        // Rounding the running total rather than each share keeps the sum exact: 10 over three
        // equal weights gives 3, 4 and 3.
        const int upto = int(std::floor(float(total) * acc / sum + 0.5f));
        out[i] = upto - given;
        given = upto;
    }
}
}  // namespace

// ---- Box ----

int Box::separation() const { return get_theme_constant("separation", 4); }

Vec2 Box::compute_minimum_size() {
    float along = 0, across = 0;
    int n = 0;
    each_child_control([&](Control* c) {
        const Vec2 m = c->minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
        ++n;
    });
    if (n > 1) along += float(separation() * (n - 1));
    return _vertical ? Vec2{across, along} : Vec2{along, across};
}

void Box::sort_children() {
    std::vector<Control*> kids;
    each_child_control([&](Control* c) { kids.push_back(c); });
    if (kids.empty()) return;
    const int sep = separation();
    const int length = int(_vertical ? size().y : size().x);
    const int cross = int(_vertical ? size().x : size().y);
    std::vector<int> mins(kids.size()), sizes(kids.size());
    std::vector<bool> stretch(kids.size());
    int total_min = sep * int(kids.size() - 1);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Vec2 m = kids[i]->minimum_size();
        mins[i] = int(_vertical ? m.y : m.x);
        total_min += mins[i];
        const int flags = _vertical ? kids[i]->size_flags_v() : kids[i]->size_flags_h();
        stretch[i] = (flags & SIZE_EXPAND) != 0;
        sizes[i] = mins[i];
    }
    // Expanding children share the room left over, but never drop below their minimum: one
    // that would is held at its minimum and the rest share again.
    int avail = std::max(0, length - total_min);
    // Expanding children put their minimums back into the pool, because the shares below are whole
    // sizes and not additions. With no separation, length 100 and minimums 70 and 10, the pool is
    // 20 + 80 = 100; an even split gives 50 each, so the first is held at 70 and the second gets
    // 30.
    for (size_t i = 0; i < kids.size(); ++i)
        if (stretch[i]) avail += mins[i];
    bool any = std::any_of(stretch.begin(), stretch.end(), [](bool b) { return b; });
    std::vector<float> weights;
    std::vector<int> parts;
    // Each repeat takes at least one child out of the sharing, so the number of children bounds
    // the passes.
    for (int guard = 0; any && guard < int(kids.size()) + 1; ++guard) {
        weights.assign(kids.size(), 0.f);
        // The floor on the ratio keeps the sum of the weights above zero even when the ratios are
        // 0; share() would otherwise hand out nothing.
        for (size_t i = 0; i < kids.size(); ++i)
            if (stretch[i]) weights[i] = std::max(0.0001f, kids[i]->stretch_ratio());
        share(avail, weights, parts);
        bool again = false;
        for (size_t i = 0; i < kids.size(); ++i)
            if (stretch[i] && parts[i] < mins[i]) {
                stretch[i] = false;
                avail -= mins[i];
                again = true;
            }
        if (!again) {
            for (size_t i = 0; i < kids.size(); ++i)
                if (stretch[i]) sizes[i] = parts[i];
            break;
        }
        any = std::any_of(stretch.begin(), stretch.end(), [](bool b) { return b; });
    }
    int used = sep * int(kids.size() - 1);
    for (int s : sizes) used += s;
    int pos = 0;
    // Alignment matters only when no child expands. The flags are read again because stretch has
    // been cleared for children held at their minimum. With length 100 and 60 used, center starts
    // at 20 and end at 40.
    if (!std::any_of(kids.begin(), kids.end(), [&](Control* c) { return ((_vertical ? c->size_flags_v() : c->size_flags_h()) & SIZE_EXPAND) != 0; })) {
        const int spare = std::max(0, length - used);
        if (alignment == BoxAlign::center) pos = spare / 2;
        else if (alignment == BoxAlign::end) pos = spare;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        const Rect2 r = _vertical ? Rect2{0, float(pos), float(cross), float(sizes[i])}
                                  : Rect2{float(pos), 0, float(sizes[i]), float(cross)};
        fit_child(kids[i], r);
        pos += sizes[i] + sep;
    }
}

// ---- Grid ----

void Grid::set_columns(int c) {
    // measure() divides by the column count, so it must stay at least 1.
    _columns = std::max(1, c);
    update_minimum_size();
}

// Puts child i into column i % nc and row i / nc and keeps the largest minimum of each. One
// expanding child makes its whole column or row expand. Children are appended to kids, so it must
// come in empty.
void Grid::measure(std::vector<Control*>& kids, std::vector<int>& cols, std::vector<int>& rows, std::vector<bool>& col_x,
                   std::vector<bool>& row_x) {
    each_child_control([&](Control* c) { kids.push_back(c); });
    // The row count rounds up: 7 children in 3 columns need 3 rows.
    const size_t nc = size_t(_columns), nr = (kids.size() + nc - 1) / nc;
    cols.assign(nc, 0);
    rows.assign(nr, 0);
    col_x.assign(nc, false);
    row_x.assign(nr, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Vec2 m = kids[i]->minimum_size();
        const size_t c = i % nc, r = i / nc;
        cols[c] = std::max(cols[c], int(m.x));
        rows[r] = std::max(rows[r], int(m.y));
        if (kids[i]->size_flags_h() & SIZE_EXPAND) col_x[c] = true;
        if (kids[i]->size_flags_v() & SIZE_EXPAND) row_x[r] = true;
    }
    // Columns that no child reaches are dropped so that they add no separation: 2 children in 4
    // columns leave 2 columns and one gap.
    if (kids.size() < nc) cols.resize(kids.size()), col_x.resize(kids.size());
}

Vec2 Grid::compute_minimum_size() {
    std::vector<Control*> kids;
    std::vector<int> cols, rows;
    std::vector<bool> cx, rx;
    measure(kids, cols, rows, cx, rx);
    int w = 0, h = 0;
    for (int c : cols) w += c;
    for (int r : rows) h += r;
    if (cols.size() > 1) w += get_theme_constant("h_separation", 4) * int(cols.size() - 1);
    if (rows.size() > 1) h += get_theme_constant("v_separation", 4) * int(rows.size() - 1);
    return {float(w), float(h)};
}

void Grid::sort_children() {
    std::vector<Control*> kids;
    std::vector<int> cols, rows;
    std::vector<bool> cx, rx;
    measure(kids, cols, rows, cx, rx);
    if (kids.empty()) return;
    const int hs = get_theme_constant("h_separation", 4), vs = get_theme_constant("v_separation", 4);
    auto spread = [](std::vector<int>& lens, const std::vector<bool>& grow, int room) {
        int used = 0;
        for (int l : lens) used += l;
        // Only the room beyond the minimums is split, equally among the growing lines, so no line
        // shrinks: 20 and 30, both growing, become 45 and 55 in a room of 100. If none grows,
        // share() returns zeros and the lines keep their minimums.
        const int extra = room - used;
        if (extra <= 0) return;
        std::vector<float> w(lens.size());
        for (size_t i = 0; i < lens.size(); ++i) w[i] = grow[i] ? 1.f : 0.f;
        std::vector<int> parts;
        share(extra, w, parts);
        for (size_t i = 0; i < lens.size(); ++i) lens[i] += parts[i];
    };
    spread(cols, cx, int(size().x) - hs * int(cols.size() - 1));
    spread(rows, rx, int(size().y) - vs * int(rows.size() - 1));
    std::vector<int> xs(cols.size()), ys(rows.size());
    for (size_t i = 1; i < cols.size(); ++i) xs[i] = xs[i - 1] + cols[i - 1] + hs;
    for (size_t i = 1; i < rows.size(); ++i) ys[i] = ys[i - 1] + rows[i - 1] + vs;
    const size_t nc = size_t(_columns);
    for (size_t i = 0; i < kids.size(); ++i) {
        const size_t c = i % nc, r = i / nc;
        fit_child(kids[i], {float(xs[c]), float(ys[r]), float(cols[c]), float(rows[r])});
    }
}

// ---- Flow ----

int Flow::wrapped_height(float width) {
    const int hs = get_theme_constant("h_separation", 4), vs = get_theme_constant("v_separation", 4);
    int x = 0, y = 0, row = 0;
    bool any = false;
    each_child_control([&](Control* c) {
        const Vec2 m = c->minimum_size();
        // x already includes the gap after the previous child. At width 100 and gap 4, two
        // children 40 wide bring x to 88, and 88 + 40 wraps the third. Testing x > 0 stops an
        // oversized first child from leaving an empty row above it.
        if (x > 0 && float(x) + m.x > width) {
            y += row + vs;
            x = 0;
            row = 0;
        }
        x += int(m.x) + hs;
        row = std::max(row, int(m.y));
        any = true;
    });
    return any ? y + row : 0;
}

Vec2 Flow::compute_minimum_size() {
    float w = 0;
    each_child_control([&](Control* c) { w = std::max(w, c->minimum_size().x); });
    // The height depends on the width the flow has now, so it is remembered for size_changed() to
    // compare with. Before the flow has a useful width, the widest child stands in for it.
    _height = wrapped_height(std::max(size().x, w));
    return {w, float(_height)};
}

// A resize asks for a new minimum size only when the rows wrap to another height; a change of
// width alone leaves the reported height valid.
void Flow::size_changed() {
    if (wrapped_height(size().x) != _height) update_minimum_size();
}

void Flow::sort_children() {
    const int hs = get_theme_constant("h_separation", 4), vs = get_theme_constant("v_separation", 4);
    const float width = size().x;
    std::vector<Control*> kids;
    each_child_control([&](Control* c) { kids.push_back(c); });
    size_t i = 0;
    int y = 0;
    while (i < kids.size()) {
        // One row: as many as fit (at least one), then placed with the row's height.
        size_t end = i;
        int x = 0, row = 0;
        while (end < kids.size()) {
            const Vec2 m = kids[end]->minimum_size();
            // Rows must break where wrapped_height() breaks them, or the children would not match
            // the height the flow reported.
            if (end > i && float(x) + m.x > width) break;
            x += int(m.x) + hs;
            row = std::max(row, int(m.y));
            ++end;
        }
        x = 0;
        for (size_t k = i; k < end; ++k) {
            const Vec2 m = kids[k]->minimum_size();
            fit_child(kids[k], {float(x), float(y), m.x, float(row)});
            x += int(m.x) + hs;
        }
        y += row + vs;
        i = end;
    }
}

// ---- Margin, Center, Panel ----

void Margin::set_margins(int l, int t, int r, int b) {
    add_theme_constant_override("margin_left", l);
    add_theme_constant_override("margin_top", t);
    add_theme_constant_override("margin_right", r);
    add_theme_constant_override("margin_bottom", b);
}

Vec2 Margin::compute_minimum_size() {
    Vec2 m;
    each_child_control([&](Control* c) {
        const Vec2 s = c->minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    });
    return {m.x + float(get_theme_constant("margin_left") + get_theme_constant("margin_right")),
            m.y + float(get_theme_constant("margin_top") + get_theme_constant("margin_bottom"))};
}

void Margin::sort_children() {
    const float l = float(get_theme_constant("margin_left")), t = float(get_theme_constant("margin_top"));
    const float r = float(get_theme_constant("margin_right")), b = float(get_theme_constant("margin_bottom"));
    // Margins larger than the control give an empty rectangle instead of a negative size. Every
    // child gets this same rectangle, so several children overlap.
    const Rect2 inner{l, t, std::max(0.f, size().x - l - r), std::max(0.f, size().y - t - b)};
    each_child_control([&](Control* c) { fit_child(c, inner); });
}

Vec2 Center::compute_minimum_size() {
    Vec2 m;
    each_child_control([&](Control* c) {
        const Vec2 s = c->minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    });
    return m;
}

void Center::sort_children() {
    each_child_control([&](Control* c) {
        const Vec2 m = c->minimum_size();
        // The child gets exactly its minimum size. Flooring keeps the offset whole, and a child
        // too big for the container sticks out on both sides: size 50 and minimum 61 give -6.
        c->set_rect_direct({std::floor((size().x - m.x) / 2), std::floor((size().y - m.y) / 2)}, m);
    });
}

Vec2 Panel::compute_minimum_size() {
    Vec2 m;
    each_child_control([&](Control* c) {
        const Vec2 s = c->minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    });
    // Adds the space the style needs around the content; sort_children() takes it off again
    // through content(), so both must read the same style.
    return m + get_theme_style("panel").min_size();
}

void Panel::sort_children() {
    const Rect2 inner = get_theme_style("panel").content(local_rect());
    each_child_control([&](Control* c) { fit_child(c, inner); });
}

void Panel::draw(Canvas& c) { get_theme_style("panel").draw(c, local_rect()); }

// ---- ScrollBar ----

ScrollBar::ScrollBar(bool vertical, std::string name) : Control(std::move(name)), _vertical(vertical) {}

Vec2 ScrollBar::compute_minimum_size() {
    const int t = get_theme_constant("thickness", 6);
    return _vertical ? Vec2{float(t), float(t * 2)} : Vec2{float(t * 2), float(t)};
}

void ScrollBar::set_range(double mn, double mx, double page) {
    _min = mn;
    _max = std::max(mn, mx);
    _page = std::max(0.0, page);
    // The old value goes through set_value() only after the new limits are stored, so a smaller
    // range can move it and emit value_changed.
    set_value(_value);
}

void ScrollBar::set_value(double v) {
    // Snapping counts from _min and comes before the clamp, so the far end can be reached even off
    // the step grid: with range 0 to 100, page 30 and step 20, 75 snaps to 80 and ends at 70.
    if (step > 0) v = _min + std::round((v - _min) / step) * step;
    v = std::clamp(v, _min, std::max(_min, _max - _page));
    // Staying silent on an unchanged value ends the exchange with Scroll, whose setters call this
    // and whose handlers answer the signal.
    if (v == _value) return;
    _value = v;
    value_changed.emit(v);
}

Rect2 ScrollBar::grabber_rect() const {
    const float len = _vertical ? size().y : size().x;
    const double range = _max - _min;
    // When everything fits, the grabber fills the bar; this also keeps the divisions below away
    // from zero.
    if (range <= 0 || _page >= range) return _vertical ? Rect2{0, 0, size().x, len} : Rect2{0, 0, len, size().y};
    // For a bar 100 long, range 400 and page 100 the grabber is 25 long. Value 150 is half of the
    // 300 that can be scrolled, so the grabber starts at half of the 75 free pixels, floored to
    // 37.
    const float g = std::max(8.f, std::floor(float(double(len) * _page / range)));
    const float at = std::floor(float((_value - _min) / (range - _page)) * (len - g));
    return _vertical ? Rect2{0, at, size().x, g} : Rect2{at, 0, g, size().y};
}

void ScrollBar::draw(Canvas& c) {
    get_theme_style("scroll").draw(c, local_rect());
    const char* name = _dragging ? "grabber_pressed" : (is_hovered() ? "grabber_highlight" : "grabber");
    get_theme_style(name).draw(c, grabber_rect());
}

bool ScrollBar::gui_input(const InputEvent& e, Vec2 local) {
    const float along = _vertical ? local.y : local.x;
    const Rect2 g = grabber_rect();
    const float len = _vertical ? size().y : size().x;
    const float glen = _vertical ? g.h : g.w, gat = _vertical ? g.y : g.x;
    if (is_pointer_press(e)) {
        if (along >= gat && along < gat + glen) {
            _dragging = true;
            // Remembering where the grabber was caught keeps it from jumping to the pointer on the
            // first motion.
            _grab_offset = along - gat;
        } else {
            // A press beside the grabber moves one page towards the pointer and starts no drag.
            set_value(_value + (along < gat ? -_page : _page));
        }
        return true;
    }
    if (is_pointer_release(e)) {
        _dragging = false;
        return true;
    }
    if (is_pointer_motion(e) && _dragging) {
        const float room = len - glen;
        // The inverse of grabber_rect(): 37.5 of 75 free pixels over a scrollable 300 gives 150. A
        // grabber that fills the bar leaves no room, and the value stays.
        if (room > 0) set_value(_min + double((along - _grab_offset) / room) * (_max - _min - _page));
        return true;
    }
    if (e.kind == InputKind::mouse_wheel) {
        set_value(_value - double(e.wheel_y) * std::max(16.0, _page / 8));
        return true;
    }
    return false;
}

// ---- Scroll ----

Scroll::Scroll(std::string name) : Container(std::move(name)) {
    mouse_filter = MouseFilter::pass;
    clip_contents = true;
    _hbar = add<ScrollBar>(false, "HBar");
    _vbar = add<ScrollBar>(true, "VBar");
    // content() skips internal children, so without this mark a visible bar could be taken for the
    // content.
    _hbar->set_internal(true);
    _vbar->set_internal(true);
    _hbar->set_visible(false);
    _vbar->set_visible(false);
    // A bar moved by the user changes the offset here. The fractional position follows it, so a
    // later drag or glide continues from the same place.
    _hbar->value_changed.connect(life(), [this](double v) {
        _off_x = int(v);
        _fx = float(_off_x);
        place_content();
    });
    _vbar->value_changed.connect(life(), [this](double v) {
        _off_y = int(v);
        _fy = float(_off_y);
        place_content();
    });
    // The drag sees the events of everything inside before they do.
    add_input_helper(life(), [this](Control&, const InputEvent& e, Vec2 local) { return drag(e, local); });
}

// Only the first child that passes these tests is scrolled; null when there is none, which the
// callers check.
Control* Scroll::content() const {
    for (size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible() && !c->internal() && !c->is_queued_for_deletion())
            return c;
    return nullptr;
}

Vec2 Scroll::compute_minimum_size() {
    Vec2 m;
    Control* c = content();
    const Vec2 cm = c ? c->minimum_size() : Vec2{};
    // An axis that cannot scroll must be large enough for the whole content. A bar's thickness
    // counts only in always mode, since an automatic bar may stay hidden.
    if (horizontal == ScrollMode::disabled) m.x = cm.x;
    if (vertical == ScrollMode::disabled) m.y = cm.y;
    if (vertical == ScrollMode::always) m.x += _vbar->minimum_size().x;
    if (horizontal == ScrollMode::always) m.y += _hbar->minimum_size().y;
    return m + get_theme_style("panel").min_size();
}

// The largest offset that still fills the view: content 500 wide in a view of 200 allows 0 to 300,
// and content that fits allows only 0.
int Scroll::h_limit() const { return std::max(0, int(_content_size.x - _view.w)); }
int Scroll::v_limit() const { return std::max(0, int(_content_size.y - _view.h)); }

void Scroll::set_h_scroll(int v) {
    v = std::clamp(v, 0, h_limit());
    // The fractional position is set to the whole pixel even when the offset does not change;
    // process() depends on knowing this and restores its own fraction.
    _fx = float(v);
    if (v == _off_x) return;
    // The offset is stored before the bar is told, so the handler that set_value() may trigger
    // finds it already current.
    _off_x = v;
    _hbar->set_value(v);
    place_content();
}

void Scroll::set_v_scroll(int v) {
    v = std::clamp(v, 0, v_limit());
    _fy = float(v);
    if (v == _off_y) return;
    _off_y = v;
    _vbar->set_value(v);
    place_content();
}

void Scroll::place_content() {
    if (Control* c = content()) c->set_rect_direct({_view.x - float(_off_x), _view.y - float(_off_y)}, _content_size);
}

void Scroll::sort_children() {
    const Rect2 outer = get_theme_style("panel").content(local_rect());
    Control* c = content();
    const Vec2 cm = c ? c->minimum_size() : Vec2{};
    Rect2 view = outer;
    const float vw = _vbar->minimum_size().x, hh = _hbar->minimum_size().y;
    // Each bar takes room from the other axis. With a 100 by 100 area, bars 6 thick and content
    // 120 by 95, the horizontal bar shows first and cuts the height to 94, which then calls for
    // the vertical bar too. No third check is needed, as a narrower view cannot make the
    // horizontal bar unnecessary.
    bool vshow = vertical == ScrollMode::always || (vertical == ScrollMode::automatic && cm.y > view.h);
    if (vshow) view.w = std::max(0.f, view.w - vw);
    bool hshow = horizontal == ScrollMode::always || (horizontal == ScrollMode::automatic && cm.x > view.w);
    if (hshow) {
        view.h = std::max(0.f, view.h - hh);
        if (!vshow && vertical == ScrollMode::automatic && cm.y > view.h) {
            vshow = true;
            view.w = std::max(0.f, view.w - vw);
        }
    }
    _view = view;
    // Content smaller than the view is stretched to it, except that without SIZE_FILL it keeps its
    // minimum width. A disabled axis takes the view's size and so has nothing to scroll.
    _content_size = {horizontal == ScrollMode::disabled ? view.w : std::max(cm.x, view.w),
                     vertical == ScrollMode::disabled ? view.h : std::max(cm.y, view.h)};
    if (c && !(c->size_flags_h() & SIZE_FILL) && horizontal != ScrollMode::disabled) _content_size.x = cm.x;
    // The limits come from _view and _content_size, so both must be set before the offsets are
    // clamped to them.
    _off_x = std::clamp(_off_x, 0, h_limit());
    _off_y = std::clamp(_off_y, 0, v_limit());
    _fx = float(_off_x);
    _fy = float(_off_y);
    _vbar->set_visible(vshow);
    _hbar->set_visible(hshow);
    // Ranges go in before values, because set_value() clamps to the range the bar holds at that
    // moment.
    _vbar->set_range(0, _content_size.y, view.h);
    _hbar->set_range(0, _content_size.x, view.w);
    _vbar->set_value(_off_y);
    _hbar->set_value(_off_x);
    if (vshow) _vbar->set_rect_direct({view.right(), view.y}, {vw, view.h});
    if (hshow) _hbar->set_rect_direct({view.x, view.bottom()}, {view.w, hh});
    place_content();
}

bool Scroll::clip_rect(Rect2& r) const {
    if (!clip_contents) return false;
    r = _view;
    return true;
}

void Scroll::draw(Canvas& c) { get_theme_style("panel").draw(c, local_rect()); }

void Scroll::ensure_control_visible(Control* c) {
    Control* inner = content();
    // Null, or a control that is not inside the content, is ignored.
    if (!c || !inner || !inner->is_ancestor_of(c)) return;
    // The control's rectangle in this scroll area's space.
    const Xform2D to_me = global_transform().inverse() * c->global_transform();
    const Rect2 r = to_me.bounds(c->local_rect());
    // Scrolls no further than needed. A bottom edge at 130.2 in a view ending at 100 adds 31,
    // rounded up so that no fraction stays hidden. A control that starts above the view is brought
    // to its top edge, even if it is also too tall.
    if (r.y < _view.y) set_v_scroll(_off_y - int(_view.y - r.y));
    else if (r.bottom() > _view.bottom()) set_v_scroll(_off_y + int(std::ceil(r.bottom() - _view.bottom())));
    if (r.x < _view.x) set_h_scroll(_off_x - int(_view.x - r.x));
    else if (r.right() > _view.right()) set_h_scroll(_off_x + int(std::ceil(r.right() - _view.right())));
}

bool Scroll::drag(const InputEvent& e, Vec2 local) {
    const bool touch = e.kind == InputKind::touch || e.kind == InputKind::touch_drag;
    if (!touch && !drag_with_mouse) return false;
    const bool press = is_pointer_press(e), release = is_pointer_release(e), motion = is_pointer_motion(e);
    if (press) {
        // Presses outside the view, such as those on the bars, never start a drag.
        if (!_view.contains(local)) return false;
        _tracking = true;
        _dragging = false;
        _start = _last = local;
        _last_ms = e.time_ms;
        // A new press stops a glide that is still running.
        _vel = {};
        return false;  // the press itself belongs to what is under it
    }
    if (!_tracking) return false;
    if (motion) {
        const bool can_x = horizontal != ScrollMode::disabled && h_limit() > 0;
        const bool can_y = vertical != ScrollMode::disabled && v_limit() > 0;
        if (!_dragging) {
            const float slop = float(UiRoot::of(tree()) ? UiRoot::of(tree())->touch_slop() : 8);
            const Vec2 d = local - _start;
            // Only movement along an axis that can scroll counts towards the threshold, so a
            // sideways swipe in a vertical list stays with the child under it.
            if ((can_y && std::abs(d.y) > slop) || (can_x && std::abs(d.x) > slop)) {
                _dragging = true;
                if (UiRoot* r = ui_root()) r->take_pointer(this);
            } else {
                return false;
            }
        }
        // _last stays at the press point until the threshold is passed, so the first step also
        // covers that distance and the content catches up with the pointer.
        const Vec2 step = local - _last;
        // At least one millisecond is assumed, so two events with the same time do not divide by
        // zero.
        const float dt = std::max(0.001f, float(e.time_ms - _last_ms) / 1000.f);
        _last = local;
        _last_ms = e.time_ms;
        if (can_x) set_h_scroll(int(std::lround(_fx - step.x)));
        if (can_y) set_v_scroll(int(std::lround(_fy - step.y)));
        // The offset runs against the pointer: moving up 12 pixels in 16 ms scrolls 12 further and
        // gives a speed of 750 pixels per second.
        _vel = {can_x ? -step.x / dt : 0.f, can_y ? -step.y / dt : 0.f};
        return true;
    }
    if (release) {
        _tracking = false;
        // The speed is kept after a drag, and process() glides on with it once _tracking is off; a
        // plain tap clears it below.
        if (_dragging) {
            _dragging = false;
            return true;  // the release of a drag picks nothing
        }
        _vel = {};
    }
    return false;
}

bool Scroll::gui_input(const InputEvent& e, Vec2) {
    if (e.kind == InputKind::mouse_wheel) {
        const int step = get_theme_constant("wheel_step", 24);
        const int before_x = _off_x, before_y = _off_y;
        // The vertical axis comes first; with no vertical wheel movement, or with that axis
        // disabled, the wheel scrolls sideways. At a step of 24, wheel_y = -2 moves the offset by
        // 48.
        if (vertical != ScrollMode::disabled && e.wheel_y != 0) set_v_scroll(_off_y - int(std::lround(e.wheel_y * float(step))));
        else if (horizontal != ScrollMode::disabled) set_h_scroll(_off_x - int(std::lround((e.wheel_x + e.wheel_y) * float(step))));
        // At the end of the range nothing moves and the event is reported as unhandled.
        return _off_x != before_x || _off_y != before_y;
    }
    return false;
}

void Scroll::process(double dt) {
    if (_tracking || (_vel.x == 0 && _vel.y == 0)) return;
    if (_vel.length() < stop_speed) {
        _vel = {};
        return;
    }
    const float fdt = float(dt);
    _fx = std::clamp(_fx + _vel.x * fdt, 0.f, float(h_limit()));
    _fy = std::clamp(_fy + _vel.y * fdt, 0.f, float(v_limit()));
    // The setters round _fx and _fy to whole pixels, so the exact positions are saved and put
    // back. Otherwise a glide of 20 pixels per second at 60 frames, a third of a pixel each, would
    // round back to the same place every time.
    const float kx = _fx, ky = _fy;
    set_h_scroll(int(std::lround(kx)));
    set_v_scroll(int(std::lround(ky)));
    _fx = kx;
    _fy = ky;
    // Reaching an edge stops that axis alone; the other keeps gliding.
    if (_vel.x != 0 && (_fx <= 0 || _fx >= float(h_limit()))) _vel.x = 0;
    if (_vel.y != 0 && (_fy <= 0 || _fy >= float(v_limit()))) _vel.y = 0;
    // Capping the loss at 1 lets a long frame stop the glide but not reverse it.
    _vel = _vel * (1.f - std::min(1.f, friction * fdt));
}

}  // namespace eng

/*
 * Draws flat boxes with borders and round corners, and stores the named styles, colours, numbers
 * and fonts that describe widgets. StyleBox::draw() turns a box into whole-pixel rectangles by
 * working out spans for each row and joining equal rows. Theme keeps one set of items per type
 * name: setters create the set on demand, while getters look at exactly that type and return null
 * or an empty value when nothing is there. from_palette() fills a whole theme through those
 * setters, and the shared default theme is built from it on first use.
 */
#include "engine/ui/theme.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

StyleBox StyleBox::flat(Color fill, Color border, int margin, int border_width, int corner) {
    StyleBox b;
    b.fill = fill;
    b.border = border;
    b.corner = corner;
    b.set_border_width(border_width);
    b.set_margin(margin);
    return b;
}

// Negative widths become 0, so the drawing code can subtract borders without growing the box.
StyleBox& StyleBox::set_border_width(int w) {
    border_left = border_top = border_right = border_bottom = std::max(0, w);
    return *this;
}

StyleBox& StyleBox::set_margin(int m) { return set_margins(m, m, m, m); }

StyleBox& StyleBox::set_margins(int l, int t, int r, int b) {
    margin_left = l;
    margin_top = t;
    margin_right = r;
    margin_bottom = b;
    return *this;
}

// The size stops at 0 but the origin still moves by the full margin: a 10x10 box at 0,0 with
// margins of 6 gives an empty rectangle at 6,6.
Rect2 StyleBox::content(const Rect2& r) const {
    return {r.x + float(margin_left), r.y + float(margin_top), std::max(0.f, r.w - float(margin_left + margin_right)),
            std::max(0.f, r.h - float(margin_top + margin_bottom))};
}

namespace {
// How far a row of a box with round corners starts inside its edge.
int corner_inset(int radius, int row, int height) {
    if (radius <= 0) return 0;
    // Distance to the nearer of the top and bottom edges, which makes the lower corners mirror the
    // upper ones.
    const int from_edge = std::min(row, height - 1 - row);
    if (from_edge >= radius) return 0;
    // Measures from the middle of the pixel row to the circle's centre, then rounds the half chord
    // to whole pixels. For radius 4 the insets from the edge inwards are 2, 1, 0, 0.
    const float d = float(radius) - float(from_edge) - 0.5f;
    return radius - int(std::floor(std::sqrt(std::max(0.f, float(radius * radius) - d * d)) + 0.5f));
}
}  // namespace

void StyleBox::draw(Canvas& canvas, const Rect2& rf) const {
    if (invisible()) return;
    const int x = int(std::lround(rf.x)), y = int(std::lround(rf.y));
    // Both edges are rounded and the size is taken from them, so boxes that share an edge meet
    // without a gap. With x 0.4 and width 10.2 the box covers 0 to 11, and a neighbour starting at
    // 10.6 begins at 11.
    const int w = int(std::lround(rf.x + rf.w)) - x, h = int(std::lround(rf.y + rf.h)) - y;
    if (w <= 0 || h <= 0) return;
    // A transparent border takes no room: its widths count as 0 below and the fill reaches the
    // outer edge.
    const bool show_border = border.a > 0 && has_border();
    const int bl = show_border ? border_left : 0, bt = show_border ? border_top : 0;
    const int br = show_border ? border_right : 0, bb = show_border ? border_bottom : 0;
    // Limited to half the shorter side, so opposite corners never overlap.
    const int r = std::clamp(corner, 0, std::min(w, h) / 2);
    const int iw = w - bl - br, ih = h - bt - bb;
    // The inner corner shrinks by the thickest border side: a corner of 4 with a border of 1
    // leaves 3.
    const int ir = std::max(0, r - std::max({bl, bt, br, bb}));
    // Rows with the same spans are drawn as one rectangle.
    struct Spans {
        int o0, o1, i0, i1;  // outer and inner span; i0 == i1: no inner part
        bool operator==(const Spans&) const = default;
    };
    // Gives the horizontal spans of one row, relative to the box. Rows inside the top or bottom
    // border have no inner part. For a 10x10 box with corner 4 and border 1, row 0 is border from
    // 2 to 8, row 1 spans 1 to 9 with fill from 2 to 8, and row 2 spans 0 to 10 with fill from 1
    // to 9.
    auto spans = [&](int row) {
        const int oi = corner_inset(r, row, h);
        Spans s{oi, w - oi, 0, 0};
        if (row >= bt && row < h - bb && iw > 0) {
            const int ii = corner_inset(ir, row - bt, ih);
            s.i0 = bl + ii;
            // Keeps the end from falling before the start when the insets use up the whole inner
            // width.
            s.i1 = std::max(s.i0, bl + iw - ii);
        }
        return s;
    };
    auto emit = [&](const Spans& s, int row0, int rows) {
        const float fy = float(y + row0), fh = float(rows);
        // Fill and border strips sit side by side and do not overlap, so a translucent colour is
        // not blended twice and no fill shows through a translucent border.
        if (s.i1 > s.i0) {
            if (fill.a > 0) canvas.draw_rect({float(x + s.i0), fy, float(s.i1 - s.i0), fh}, fill);
            if (show_border) {
                if (s.i0 > s.o0) canvas.draw_rect({float(x + s.o0), fy, float(s.i0 - s.o0), fh}, border);
                if (s.o1 > s.i1) canvas.draw_rect({float(x + s.i1), fy, float(s.o1 - s.i1), fh}, border);
            }
        } else {
            const Color c = show_border ? border : fill;
            if (c.a > 0 && s.o1 > s.o0) canvas.draw_rect({float(x + s.o0), fy, float(s.o1 - s.o0), fh}, c);
        }
    };
    Spans run = spans(0);
    int start = 0;
    // Runs one step past the last row so that the final run is emitted as well; the -1 spans only
    // stand in for that step and are not drawn. The 10x10 box above needs five runs: rows 0, 1, 2
    // to 7, 8 and 9.
    for (int row = 1; row <= h; ++row) {
        Spans s = row < h ? spans(row) : Spans{-1, -1, -1, -1};
        if (row < h && s == run) continue;
        emit(run, start, row - start);
        run = s;
        start = row;
    }
}

// Creates the type's entry when it is missing, so only writers use it. The map compares string
// views directly, and a std::string is built only for an insertion.
Theme::Items& Theme::items(std::string_view type) {
    auto it = _types.find(type);
    if (it == _types.end()) it = _types.emplace(std::string(type), Items{}).first;
    return it->second;
}

// The read-only counterpart of items(): asking for an unknown type adds nothing.
const Theme::Items* Theme::find(std::string_view type) const {
    auto it = _types.find(type);
    return it == _types.end() ? nullptr : &it->second;
}

// Setting a name again overwrites the value in place, so a pointer handed out earlier by a getter
// then shows the new value.
void Theme::set_style(std::string_view t, std::string_view n, const StyleBox& b) { items(t).styles[std::string(n)] = b; }
void Theme::set_color(std::string_view t, std::string_view n, Color c) { items(t).colors[std::string(n)] = c; }
void Theme::set_constant(std::string_view t, std::string_view n, int v) { items(t).constants[std::string(n)] = v; }
void Theme::set_font_size(std::string_view t, std::string_view n, int v) { items(t).font_sizes[std::string(n)] = v; }
void Theme::set_font(std::string_view t, std::string_view n, FontRef f) { items(t).fonts[std::string(n)] = std::move(f); }
// A type has a single base, and a later call replaces it. The name is only stored; the base type
// need not exist yet.
void Theme::set_type_base(std::string_view t, std::string_view base) { items(t).base = std::string(base); }

template <class M>
static auto* lookup(const M& m, std::string_view name) {
    // Returns a pointer into the map, so a stored 0 or a transparent colour can be told apart from
    // an item that is not set.
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

// Looks at this type alone and does not follow type_base(); a caller that wants inherited items
// has to walk the bases itself. The same holds for the getters below.
const StyleBox* Theme::style(std::string_view t, std::string_view n) const {
    const Items* i = find(t);
    return i ? lookup(i->styles, n) : nullptr;
}
const Color* Theme::color(std::string_view t, std::string_view n) const {
    const Items* i = find(t);
    return i ? lookup(i->colors, n) : nullptr;
}
const int* Theme::constant(std::string_view t, std::string_view n) const {
    const Items* i = find(t);
    return i ? lookup(i->constants, n) : nullptr;
}
const int* Theme::font_size(std::string_view t, std::string_view n) const {
    const Items* i = find(t);
    return i ? lookup(i->font_sizes, n) : nullptr;
}
Font* Theme::font(std::string_view t, std::string_view n) const {
    const Items* i = find(t);
    if (!i) return nullptr;
    auto* f = lookup(i->fonts, n);
    // A stored null font gives the same result as no entry.
    return f ? f->get() : nullptr;
}
const FontRef& Theme::font_ref(std::string_view t, std::string_view n) const {
    // A static empty reference gives the function something lasting to return when there is no
    // entry.
    static const FontRef none;
    const Items* i = find(t);
    if (!i) return none;
    auto* f = lookup(i->fonts, n);
    return f ? *f : none;
}
// The view points into the stored string, so it must not be kept across a change of that base. It
// is empty for an unknown type as well as for one without a base.
std::string_view Theme::type_base(std::string_view t) const {
    const Items* i = find(t);
    return i ? std::string_view(i->base) : std::string_view();
}

// Copies item by item, so names the other theme lacks keep their present values and nothing is
// removed.
void Theme::merge(const Theme& o) {
    for (const auto& [type, src] : o._types) {
        Items& dst = items(type);
        for (auto& [k, v] : src.styles) dst.styles[k] = v;
        for (auto& [k, v] : src.colors) dst.colors[k] = v;
        for (auto& [k, v] : src.constants) dst.constants[k] = v;
        for (auto& [k, v] : src.font_sizes) dst.font_sizes[k] = v;
        for (auto& [k, v] : src.fonts) dst.fonts[k] = v;
        // Empty or unset values do not overwrite: a base survives an empty one, and a default size
        // of 14 survives a 0.
        if (!src.base.empty()) dst.base = src.base;
    }
    if (o.default_font) default_font = o.default_font;
    if (o.default_font_size > 0) default_font_size = o.default_font_size;
}

namespace {
std::shared_ptr<Theme>& default_slot() {
    // Built at the first call rather than at program start, then shared by the getter and the
    // setter below.
    static std::shared_ptr<Theme> t = Theme::make_builtin();
    return t;
}
}  // namespace

std::shared_ptr<Theme> Theme::default_theme() { return default_slot(); }
// Null restores the built-in look, so this call never leaves the slot empty. Whoever still holds
// the previous theme keeps it alive through the shared pointer.
void Theme::set_default_theme(std::shared_ptr<Theme> t) { default_slot() = t ? std::move(t) : make_builtin(); }

std::shared_ptr<Theme> Theme::make_builtin() { return from_palette(ThemePalette{}); }

std::shared_ptr<Theme> Theme::from_palette(const ThemePalette& p) {
    auto t = std::make_shared<Theme>();
    t->default_font_size = p.font_size;
    const Color text = p.text, muted = p.muted, accent = p.accent, white = Color::white(), clear{0, 0, 0, 0};
    const Color panel = p.panel, panel_border = p.panel_border;
    const Color button = p.button, hover = p.button_hover, pressed = p.button_pressed, edge = p.button_border;
    const Color list = p.list, selected = p.list_selected, list_hover = p.list_hover, fill = p.slider_fill;
    const int corner = std::max(0, p.corner);
    // A fully transparent border colour forces the width to 0, whatever bw says. Padding is kept
    // either way, so states with and without a border can reserve the same room.
    auto box = [&](Color f, Color b, int pad, int bw) { return StyleBox::flat(f, b, pad, b.a > 0 ? bw : 0, corner); };

    t->set_constant("Control", "touch_slop", 8);
    t->set_color("Label", "font_color", text);
    t->set_color("Label", "font_outline_color", Color::black());
    t->set_color("Label", "font_shadow_color", clear);
    t->set_constant("Label", "line_spacing", 0);
    // These types hold only what differs from a button; the rest is meant to be found through
    // their base.
    for (const char* bt : {"CheckButton", "OptionButton", "MenuButton"}) t->set_type_base(bt, "Button");
    // All five button boxes use a padding of 6, so the content rectangle stays the same from state
    // to state.
    t->set_style("Button", "normal", box(button, edge, 6, 1));
    t->set_style("Button", "hover", box(hover, edge, 6, 1));
    t->set_style("Button", "pressed", box(pressed, accent, 6, 1));
    // No fill, only an accent ring, so whatever lies beneath stays visible.
    t->set_style("Button", "focus", box(clear, accent, 6, 1));
    t->set_style("Button", "disabled", box(pressed, clear, 6, 0));
    t->set_color("Button", "font_color", text);
    t->set_color("Button", "font_hover_color", white);
    t->set_color("Button", "font_focus_color", white);
    t->set_color("Button", "font_pressed_color", accent);
    t->set_color("Button", "font_disabled_color", muted);
    t->set_constant("Button", "h_separation", 4);
    t->set_constant("CheckButton", "check_size", 10);
    t->set_color("CheckButton", "check_color", accent);
    t->set_style("CheckButton", "check_box", box(list, edge, 0, 1));
    t->set_style("ItemList", "panel", box(list, edge, 4, 1));
    t->set_style("ItemList", "focus", box(clear, accent, 4, 1));
    t->set_style("ItemList", "selected", box(selected, clear, 2, 0));
    t->set_style("ItemList", "selected_focus", box(selected, accent, 2, 1));
    t->set_style("ItemList", "hovered", box(list_hover, clear, 2, 0));
    t->set_style("ItemList", "cursor", box(clear, accent, 2, 1));
    // Draws nothing, but still carries the margin of 2 that the other row boxes have.
    t->set_style("ItemList", "cursor_unfocused", box(clear, clear, 2, 0));
    t->set_style("ItemList", "row", box(clear, clear, 2, 0));
    t->set_color("ItemList", "font_color", text);
    t->set_color("ItemList", "font_selected_color", white);
    t->set_color("ItemList", "font_hovered_color", white);
    t->set_color("ItemList", "font_disabled_color", muted);
    t->set_constant("ItemList", "v_separation", 4);
    t->set_constant("ItemList", "h_separation", 4);
    // The palette width is raised to at least 0, and box() drops it altogether if the border
    // colour is transparent.
    t->set_style("Panel", "panel", box(panel, panel_border, 0, std::max(0, p.panel_border_w)));
    t->set_style("LineEdit", "normal", box(p.field, edge, 4, 1));
    t->set_style("LineEdit", "focus", box(p.field, accent, 4, 1));
    t->set_color("LineEdit", "font_color", text);
    t->set_color("LineEdit", "font_placeholder_color", muted);
    t->set_color("LineEdit", "caret_color", accent);
    t->set_color("LineEdit", "selection_color", selected);
    StyleBox track = box(p.slider, clear, 0, 0);
    // With margins only above and below, the track's minimum size is 0 wide and 4 high.
    track.set_margins(0, 2, 0, 2);
    t->set_style("Slider", "slider", track);
    // set_style() stores a copy, so the same box can be recoloured for the next entry without
    // changing the one before; margins and corner stay equal across all three.
    track.fill = fill;
    t->set_style("Slider", "grabber_area", track);
    track.fill = accent;
    t->set_style("Slider", "grabber_area_highlight", track);
    // Calls flat() directly to get a corner of 1 in place of the palette's.
    t->set_style("Slider", "grabber", StyleBox::flat(text, clear, 0, 0, 1));
    t->set_constant("Slider", "grabber_width", 4);
    t->set_constant("Slider", "height", 10);
    t->set_style("ScrollBar", "scroll", box(list, clear, 4, 0));
    t->set_style("ScrollBar", "grabber", box(edge, clear, 0, 0));
    t->set_style("ScrollBar", "grabber_highlight", box(fill, clear, 0, 0));
    t->set_style("ScrollBar", "grabber_pressed", box(accent, clear, 0, 0));
    t->set_constant("ScrollBar", "thickness", 6);
    t->set_constant("Scroll", "wheel_step", 24);
    t->set_style("ProgressBar", "background", box(list, edge, 1, 1));
    t->set_style("ProgressBar", "fill", box(fill, clear, 0, 0));
    t->set_color("ProgressBar", "font_color", text);
    t->set_style("Tooltip", "panel", box(panel, panel_border, 4, 1));
    t->set_color("Tooltip", "font_color", text);
    t->set_style("PopupMenu", "panel", box(panel, panel_border, 4, 1));
    t->set_style("PopupMenu", "hover", box(selected, clear, 2, 0));
    t->set_color("PopupMenu", "font_color", text);
    t->set_color("PopupMenu", "font_hover_color", white);
    t->set_color("PopupMenu", "font_disabled_color", muted);
    t->set_constant("PopupMenu", "v_separation", 2);
    // Each container type gets all three names, so a lookup of any of them finds a value.
    for (const char* c : {"Box", "Flow", "Grid"}) {
        t->set_constant(c, "separation", 4);
        t->set_constant(c, "h_separation", 4);
        t->set_constant(c, "v_separation", 4);
    }
    // Explicit zeros make these lookups succeed with 0 instead of returning null.
    for (const char* c : {"margin_left", "margin_top", "margin_right", "margin_bottom"}) t->set_constant("Margin", c, 0);
    return t;
}

}  // namespace eng

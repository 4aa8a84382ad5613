/*
 * Implements the stock controls, from labels and buttons to text fields, lists and pop-up menus. A
 * control reports a minimum size for layout and paints itself in draw with styles, colours and
 * constants from the theme; the interactive ones also take events in gui_input. The answer of
 * gui_input matters to UiRoot: a press answered with true leaves the pointer with that control, so
 * it gets the motion and the release too. Setters store the new state before they emit a signal,
 * and several methods hold a life token across a signal because a handler may delete the control.
 */
#include "engine/ui/widgets.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

namespace eng {

namespace {
const char* const ELLIPSIS = "\xE2\x80\xA6";  // …
// Center is floored to a whole pixel. The result is negative when w exceeds the area, for example
// -5 for area 10 and w 20, so callers clamp it to keep the start of the text visible.
float align_x(HAlign a, float area, float w) {
    if (a == HAlign::center) return std::floor((area - w) / 2);
    if (a == HAlign::right) return area - w;
    return 0;
}
}  // namespace

// ---- Label ----

Label::Label(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    mouse_filter = MouseFilter::ignore;
}

// The lines are rebuilt before the minimum size is updated, because that size is computed from
// them. Unchanged text returns early and causes no layout.
void Label::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    _lines_width = -1;
    relines();
    update_minimum_size();
}

void Label::set_font_size(int s) {
    font_size = s;
    _lines_width = -1;
    relines();
    update_minimum_size();
}

void Label::set_autowrap(bool on) {
    _autowrap = on;
    _lines_width = -1;
    relines();
    update_minimum_size();
}

void Label::set_clip_text(bool on) {
    _clip = on;
    _lines_width = -1;
    relines();
    update_minimum_size();
}

void Label::set_max_lines(int n) {
    _max_lines = std::max(0, n);
    _lines_width = -1;
    relines();
    update_minimum_size();
}

int Label::effective_font_size() const { return font_size > 0 ? font_size : get_theme_font_size(); }

// Gives the text of one line as it is drawn, with the ellipsis added, since that is not part of
// _text. An index past the end gives an empty string.
std::string Label::line(size_t i) const {
    if (i >= _lines.size()) return {};
    std::string s = _text.substr(_lines[i].start, _lines[i].len);
    if (_lines[i].ellipsis) s += ELLIPSIS;
    return s;
}

void Label::relines() {
    Font* f = get_theme_font();
    const int fs = effective_font_size();
    // The outline takes outline_size on both sides, so the text has that much less room.
    const float width = size().x - float(2 * outline_size);
    _lines_width = size().x;
    _lines.clear();
    const std::string_view text = _text;
    // Before the first layout the width may be 0. Lines are then neither wrapped nor shortened,
    // which avoids breaking the text into single letters.
    const bool limit = (_autowrap || _clip) && width > 0;
    // A line is stored as a byte range of _text, not as a copy, so the lines must be rebuilt
    // whenever _text changes.
    auto add = [&](size_t start, size_t len) {
        _lines.push_back({start, len, text_width(f, text.substr(start, len), fs), false});
    };
    size_t p = 0;
    // The test is <= so that empty text still gives one empty line, and text ending in a newline
    // gives an empty last line: "a\n" makes two lines.
    while (p <= text.size()) {
        size_t nl = text.find('\n', p);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view para = text.substr(p, nl - p);
        if (_autowrap && limit && text_width(f, para, fs) > int(width)) {
            // Break at spaces; a word wider than the line is broken between letters.
            size_t a = 0;
            while (a < para.size()) {
                size_t best = 0;  // bytes of the line
                size_t i = a;
                // Takes as many whole words as fit. For "aa bb cc" with room for five letters,
                // best grows from 2 to 5, "aa bb cc" is too wide, and the line is "aa bb"; the
                // next one starts at "cc".
                while (i < para.size()) {
                    size_t sp = para.find(' ', i);
                    if (sp == std::string_view::npos) sp = para.size();
                    if (text_width(f, para.substr(a, sp - a), fs) > int(width)) break;
                    best = sp - a;
                    i = sp + 1;
                }
                if (best == 0) {
                    // Not even one word fits, so the word itself is cut. Without a font the letter
                    // width is estimated as 5/7 of the font size: size 14 counts 10 per byte, so
                    // width 55 gives 5.
                    best = f ? f->fit(para.substr(a), fs, int(width)) : size_t(std::max(1, int(width) / std::max(1, fs * 5 / 7)));
                    // At least one whole letter is taken, even if it is too wide. This keeps a
                    // multi-byte letter together and makes sure the loop moves forward.
                    best = std::max(best, utf8::letter_len(para, a));
                }
                add(p + a, best);
                a += best;
                while (a < para.size() && para[a] == ' ') ++a;
            }
            if (para.empty()) add(p, 0);
        } else {
            add(p, para.size());
        }
        if (nl >= text.size()) break;
        p = nl + 1;
    }
    bool cut = false;
    if (_max_lines > 0 && _lines.size() > size_t(_max_lines)) {
        _lines.resize(size_t(_max_lines));
        cut = true;
    }
    if (limit && (_clip || cut)) {
        const int ew = text_width(f, ELLIPSIS, fs);
        for (size_t i = 0; i < _lines.size(); ++i) {
            Line& l = _lines[i];
            // The last line kept gets an ellipsis even when it fits, to show that lines after it
            // were dropped.
            const bool last_cut = cut && i + 1 == _lines.size();
            if (l.width <= int(width) && !last_cut) continue;
            // In a label that wraps without clipping, the lines before the last keep their text as
            // it is.
            if (!_clip && !last_cut) continue;
            const std::string_view s = text.substr(l.start, l.len);
            // Room for the ellipsis is set aside first: with width 100 and an ellipsis of 10, the
            // text gets 90. Trailing spaces are then dropped so the ellipsis follows a word
            // directly.
            size_t keep = f ? f->fit(s, fs, std::max(0, int(width) - ew)) : 0;
            while (keep > 0 && s[keep - 1] == ' ') --keep;
            l.len = keep;
            // The stored width includes the ellipsis, because draw aligns the line by it.
            l.width = text_width(f, s.substr(0, keep), fs) + ew;
            l.ellipsis = true;
        }
    }
}

Vec2 Label::compute_minimum_size() {
    if (_lines_width != size().x || _lines.empty()) relines();
    Font* f = get_theme_font();
    const int fs = effective_font_size();
    const int lh = line_height(f, fs) + get_theme_constant("line_spacing", 0);
    float w = 0;
    size_t n = _lines.size();
    // A label that wraps or clips adapts to the width it is given, so it asks for no text width of
    // its own.
    if (!_autowrap && !_clip)
        for (const Line& l : _lines) w = std::max(w, float(l.width));
    if (!_autowrap && _max_lines > 0) n = std::min(n, size_t(_max_lines));
    // Spacing counts between lines only: three lines of height 10 with spacing 2 need 3 * 12 - 2 =
    // 34. An empty label still takes the height of one line.
    return {w + float(2 * outline_size), float(int(std::max<size_t>(1, n)) * lh - get_theme_constant("line_spacing", 0) + 2 * outline_size)};
}

void Label::size_changed() {
    if (!_autowrap && !_clip) return;
    const size_t before = _lines.size();
    relines();
    // Only a new line count changes the height, so no further layout is asked for when the text
    // merely breaks at other places.
    if (_autowrap && _lines.size() != before) update_minimum_size();
}

void Label::draw(Canvas& c) {
    Font* f = get_theme_font();
    if (!f || _lines.empty()) return;
    if (_lines_width != size().x && (_autowrap || _clip)) relines();
    const int fs = effective_font_size();
    const int spacing = get_theme_constant("line_spacing", 0);
    const int lh = f->height(fs) + spacing;
    const Color col = color ? *color : get_theme_color("font_color");
    const Color oc = outline_color ? *outline_color : get_theme_color("font_outline_color", Color::black());
    const Color sc = shadow_color ? *shadow_color : get_theme_color("font_shadow_color", Color{0, 0, 0, 0});
    const float total = float(int(_lines.size()) * lh - spacing);
    float y = float(outline_size);
    if (v_align == VAlign::center) y = std::floor((size().y - total) / 2);
    else if (v_align == VAlign::bottom) y = size().y - total - float(outline_size);
    const std::string_view text = _text;
    for (const Line& l : _lines) {
        // Text wider than the label starts at the left edge, so its beginning stays visible
        // whatever the alignment.
        const float x = std::max(float(outline_size), align_x(h_align, size().x, float(l.width)));
        const std::string_view s = text.substr(l.start, l.len);
        // Pass 0 draws the shadow, shifted and without outline; pass 1 draws the text over it. A
        // shadow colour with alpha 0 skips the first pass.
        for (int pass = 0; pass < 2; ++pass) {
            const Vec2 at = pass == 0 ? Vec2{x, y} + shadow_offset : Vec2{x, y};
            if (pass == 0 && sc.a <= 0) continue;
            const Color tc = pass == 0 ? sc : col;
            f->draw(c, s, at, fs, tc, pass == 1 ? outline_size : 0, oc);
            if (l.ellipsis) f->draw(c, ELLIPSIS, {at.x + float(f->width(s, fs)), at.y}, fs, tc, pass == 1 ? outline_size : 0, oc);
        }
        y += float(lh);
    }
}

// ---- ButtonGroup ----

Button* ButtonGroup::pressed_button() const {
    for (auto& [b, life] : _members)
        if (!life.expired() && b->button_pressed()) return b;
    return nullptr;
}

// Returns a new vector in the order of joining. Entries of deleted buttons are left out here but
// stay in _members until a set_group call that leaves the group sweeps them out.
std::vector<Button*> ButtonGroup::buttons() const {
    std::vector<Button*> out;
    for (auto& [b, life] : _members)
        if (!life.expired()) out.push_back(b);
    return out;
}

// ---- Button ----

Button::Button(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    focus_mode = FocusMode::all;
}

void Button::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    update_minimum_size();
}

void Button::set_icon(TextureRegion r) {
    icon = std::move(r);
    update_minimum_size();
}

// Dropping _held here means that a release arriving later does not activate the button; button_up
// is not emitted in that case.
void Button::set_disabled(bool d) {
    _disabled = d;
    if (d) _held = false;
    if (d && has_focus()) release_focus();
}

// Leaves the old group before joining the new one. Joining turns toggle_mode on, and leaving does
// not turn it off again. The pressed state is not touched.
void Button::set_group(std::shared_ptr<ButtonGroup> g) {
    if (_group) std::erase_if(_group->_members, [this](const auto& m) { return m.first == this || m.second.expired(); });
    _group = std::move(g);
    if (_group) {
        toggle_mode = true;
        _group->_members.emplace_back(this, life());
    }
}

// Works in toggle mode only. The others in the group go off first and emit toggled(false), then
// this button emits toggled(true); _on is already set by then, so handlers see the new state.
void Button::set_pressed(bool on) {
    if (!toggle_mode || on == _on) return;
    _on = on;
    const Life me = life();
    if (on && _group)
        for (Button* b : _group->buttons())
            if (b != this && b->_on) {
                b->_on = false;
                b->toggled.emit(false);
            }
    if (!me.expired()) toggled.emit(on);
}

// Applies the group's rule silently. Unlike set_pressed, it does not ask for toggle mode.
void Button::set_pressed_no_signal(bool on) {
    _on = on;
    if (on && _group)
        for (Button* b : _group->buttons())
            if (b != this) b->_on = false;
}

// The first match decides, so disabled hides the rest. A held button that the pointer has left no
// longer looks pressed, which shows that letting go there does nothing.
Button::DrawState Button::draw_state() const {
    if (_disabled) return DrawState::disabled;
    if ((_held && _inside) || (toggle_mode && _on && _toggle_look)) return DrawState::pressed;
    if (is_hovered()) return DrawState::hover;
    return DrawState::normal;
}

void Button::activate() {
    const Life me = life();
    if (toggle_mode) {
        // In a group that does not allow unpressing, a second click on the active button leaves it
        // on, yet pressed is still emitted below. When the state does change, toggled comes before
        // pressed.
        if (!(_on && _group && !_group->allow_unpress)) set_pressed(!_on);
    }
    if (!me.expired()) pressed.emit();
}

bool Button::gui_input(const InputEvent& e, Vec2 local) {
    if (_disabled) return false;
    if (is_pointer_press(e)) {
        _held = _inside = true;
        button_down.emit();
        return true;
    }
    if (is_pointer_motion(e)) {
        // The pointer is captured, so motion also arrives from outside the button; _inside follows
        // it and turns true again on return.
        if (_held) _inside = has_point(local);
        return _held;
    }
    if (is_pointer_release(e)) {
        if (!_held) return false;
        _held = false;
        // Worked out before button_up goes out, since a handler may move or delete the button. For
        // the pointer button_up comes before pressed; for ui_accept below it comes last.
        const bool in = has_point(local);
        const Life me = life();
        button_up.emit();
        if (in && !me.expired()) activate();
        return true;
    }
    if (e.is_action_pressed("ui_accept")) {
        const Life me = life();
        button_down.emit();
        if (!me.expired()) activate();
        if (!me.expired()) button_up.emit();
        return true;
    }
    return false;
}

// The gesture went to another control, so button_up balances the earlier button_down but nothing
// is activated.
void Button::pointer_cancelled() {
    if (!_held) return;
    _held = false;
    button_up.emit();
}

Vec2 Button::compute_minimum_size() {
    const StyleBox& s = get_theme_style("normal");
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    float w = 0, h = 0;
    if (!_text.empty()) {
        w = float(text_width(f, _text, fs));
        h = float(line_height(f, fs));
    }
    if (icon.texture) {
        const Recti r = icon.resolved();
        // The gap is added only between an icon and a text: icon 16, gap 4 and text 30 ask for 50,
        // an icon alone for 16.
        w += float(r.w) + (_text.empty() ? 0.f : float(get_theme_constant("h_separation", 4)));
        h = std::max(h, float(r.h));
    }
    // Room for parts a derived button draws beside the text, such as the box of CheckButton.
    const Vec2 extra = extra_size();
    return Vec2{w + extra.x, std::max(h, extra.y)} + s.min_size();
}

void Button::draw_text(Canvas& c, const Rect2& area) {
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    const DrawState st = draw_state();
    Color col;
    switch (st) {
        case DrawState::disabled: col = get_theme_color("font_disabled_color"); break;
        case DrawState::pressed: col = get_theme_color("font_pressed_color"); break;
        case DrawState::hover: col = get_theme_color("font_hover_color"); break;
        // The focus colour appears only in the normal state; hover, pressed and disabled take
        // precedence.
        default: col = has_focus() ? get_theme_color("font_focus_color") : get_theme_color("font_color"); break;
    }
    float w = 0;
    const int tw = _text.empty() ? 0 : text_width(f, _text, fs);
    const int sep = get_theme_constant("h_separation", 4);
    Recti ir;
    if (icon.texture) {
        ir = icon.resolved();
        w += float(ir.w) + (tw ? float(sep) : 0.f);
    }
    w += float(tw);
    // Icon, gap and text are aligned as one block. If the block is too wide it starts at the left
    // edge.
    float x = area.x + std::max(0.f, align_x(text_align, area.w, w));
    if (icon.texture) {
        c.draw_texture(*icon.texture, ir, {x, area.y + std::floor((area.h - float(ir.h)) / 2), float(ir.w), float(ir.h)},
                       st == DrawState::disabled ? Color{1, 1, 1, 0.5f} : Color::white());
        x += float(ir.w + sep);
    }
    if (tw && f) f->draw(c, _text, {x, area.y + std::floor((area.h - float(f->height(fs))) / 2)}, fs, col);
}

void Button::draw(Canvas& c) {
    // Indexed by DrawState, so the names must stay in the order of that enum.
    static constexpr const char* names[] = {"normal", "hover", "pressed", "disabled"};
    const StyleBox& s = get_theme_style(names[int(draw_state())]);
    s.draw(c, local_rect());
    if (has_focus() && !_disabled) get_theme_style("focus").draw(c, local_rect());
    draw_text(c, s.content(local_rect()));
}

// ---- CheckButton ----

CheckButton::CheckButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    toggle_mode = true;
    _toggle_look = false;  // the box shows the state
    text_align = HAlign::left;
}

Vec2 CheckButton::extra_size() {
    const int box = get_theme_constant("check_size", 10);
    // The gap is reserved only when there is a text to keep away from the box.
    return {float(box + (_text.empty() ? 0 : get_theme_constant("h_separation", 4))), float(box)};
}

void CheckButton::draw(Canvas& c) {
    static constexpr const char* names[] = {"normal", "hover", "pressed", "disabled"};
    const StyleBox& s = get_theme_style(names[int(draw_state())]);
    s.draw(c, local_rect());
    if (has_focus() && !_disabled) get_theme_style("focus").draw(c, local_rect());
    const Rect2 area = s.content(local_rect());
    const float box = float(get_theme_constant("check_size", 10));
    const Rect2 br{area.x, area.y + std::floor((area.h - box) / 2), box, box};
    get_theme_style("check_box").draw(c, br);
    // The mark is inset by 2 on each side, so a box of 10 shows a mark of 6 by 6.
    if (_on) c.draw_rect({br.x + 2, br.y + 2, box - 4, box - 4}, get_theme_color("check_color"));
    const float skip = box + float(get_theme_constant("h_separation", 4));
    draw_text(c, {area.x + skip, area.y, std::max(0.f, area.w - skip), area.h});
}

// ---- Slider ----

Slider::Slider(std::string name) : Control(std::move(name)) { focus_mode = FocusMode::all; }

// Steps count from min_value, not from 0. With min 1, max 10 and step 4, 6 becomes 5, and 10
// becomes 9 because 2.25 steps round to 2. The final clamp orders the bounds itself, so min_value
// may be above max_value.
double Slider::snap(double v) const {
    if (step > 0) v = min_value + std::round((v - min_value) / step) * step;
    return std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
}

// Compared after snapping, so small drags within one step emit nothing.
void Slider::set_value(double v) {
    v = snap(v);
    if (v == _value) return;
    _value = v;
    value_changed.emit(v);
}

void Slider::set_value_no_signal(double v) { _value = snap(v); }

// The inverse of the placement in draw, putting the grabber's centre under x. With width 104 and a
// grabber of 4, x = 52 gives (52 - 2) / 100, the middle of the range. The max of 1 prevents a
// division by zero in a very narrow slider.
double Slider::from_x(float x) const {
    const float gw = float(get_theme_constant("grabber_width", 4));
    const float room = std::max(1.f, size().x - gw);
    const double t = std::clamp(double((x - gw / 2) / room), 0.0, 1.0);
    return min_value + t * (max_value - min_value);
}

Vec2 Slider::compute_minimum_size() {
    const float h = float(get_theme_constant("height", 10));
    return {std::max(h * 2, 16.f), std::max(h, get_theme_style("slider").min_size().y)};
}

bool Slider::gui_input(const InputEvent& e, Vec2 local) {
    if (!editable) return false;
    if (is_pointer_press(e)) {
        _dragging = true;
        set_value(from_x(local.x));
        return true;
    }
    if (is_pointer_motion(e) && _dragging) {
        set_value(from_x(local.x));
        return true;
    }
    if (is_pointer_release(e) && _dragging) {
        _dragging = false;
        return true;
    }
    // A slider without steps moves by a twentieth of its range per key press, so 5 for a range of
    // 0 to 100.
    const double s = step > 0 ? step : (max_value - min_value) / 20;
    // The key counts as used even at the end of the range, so holding it does not jump the focus
    // to a neighbour.
    if (e.is_action_pressed("ui_left", true)) {
        set_value(_value - s);
        return true;
    }
    if (e.is_action_pressed("ui_right", true)) {
        set_value(_value + s);
        return true;
    }
    return false;
}

void Slider::draw(Canvas& c) {
    const float gw = float(get_theme_constant("grabber_width", 4));
    const double range = max_value - min_value;
    // An empty range puts the grabber at the left instead of dividing by zero.
    const float t = range != 0 ? float((_value - min_value) / range) : 0.f;
    const float gx = std::floor(t * (size().x - gw));
    const StyleBox& track = get_theme_style("slider");
    const float th = std::max(2.f, track.min_size().y);
    const float ty = std::floor((size().y - th) / 2);
    track.draw(c, {0, ty, size().x, th});
    const bool hot = _dragging || is_hovered() || has_focus();
    get_theme_style(hot ? "grabber_area_highlight" : "grabber_area").draw(c, {0, ty, gx + gw / 2, th});
    get_theme_style("grabber").draw(c, {gx, 0, gw, size().y});
}

// ---- LineEdit ----

LineEdit::LineEdit(std::string name) : Control(std::move(name)) { focus_mode = FocusMode::all; }

// Puts the caret at the end and shows the text from its start. It does not emit text_changed; only
// edits by the user and insert_text do. Setting the same text again keeps caret and selection.
void LineEdit::set_text(std::string t) {
    if (max_length > 0) t = utf8::truncate(t, max_length);
    if (t == _text) return;
    _text = std::move(t);
    _caret = _sel = utf8::length(_text);
    _scroll = 0;
}

void LineEdit::set_caret(size_t letters) { _caret = _sel = std::min(letters, utf8::length(_text)); }

std::string LineEdit::selected_text() const {
    const size_t a = std::min(_sel, _caret), b = std::max(_sel, _caret);
    return utf8::substr(_text, a, b - a);
}

// Positions here and in _sel, _caret and _scroll count letters, not bytes, and are converted with
// utf8::byte_offset where _text is cut. from may lie after to; the caret goes to to.
void LineEdit::select(size_t from, size_t to) {
    const size_t n = utf8::length(_text);
    _sel = std::min(from, n);
    _caret = std::min(to, n);
}

void LineEdit::select_all() { select(0, utf8::length(_text)); }

void LineEdit::erase_selection() {
    if (!has_selection()) return;
    const size_t a = std::min(_sel, _caret), b = std::max(_sel, _caret);
    const size_t ba = utf8::byte_offset(_text, a), bb = utf8::byte_offset(_text, b);
    _text.erase(ba, bb - ba);
    _caret = _sel = a;
}

void LineEdit::changed() { text_changed.emit(_text); }

void LineEdit::insert_text(std::string_view s) {
    std::string clean;
    for (size_t i = 0; i < s.size();) {
        const size_t len = std::max<size_t>(1, utf8::letter_len(s, i));
        // Control characters are dropped, so pasted line breaks vanish and "a\nb" becomes "ab".
        // Bytes of longer letters are kept together.
        if (!(len == 1 && (uint8_t(s[i]) < 32 || s[i] == 127))) clean.append(s.substr(i, len));
        i += len;
    }
    const bool had = has_selection();
    // The selection goes before the room is counted, so replaced letters free their places: with
    // max_length 5, "hello" and two letters selected, have is 3 and two new letters fit.
    erase_selection();
    if (max_length > 0) {
        const size_t have = utf8::length(_text);
        clean = utf8::truncate(clean, have >= max_length ? 0 : max_length - have);
    }
    if (clean.empty()) {
        // Nothing was left to insert, but removing the selection already changed the text, so
        // listeners must still be told.
        if (had) changed();
        return;
    }
    _text.insert(utf8::byte_offset(_text, _caret), clean);
    _caret = _sel = _caret + utf8::length(clean);
    changed();
}

// Counts from the first visible letter, so a point left of it gives _scroll. The middle of a
// letter decides the side: for one from 4 to 12, x = 7 puts the caret before it and x = 9 after
// it.
size_t LineEdit::letter_at(float x) {
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    const StyleBox& s = get_theme_style("normal");
    float pos = float(s.margin_left);
    const size_t n = utf8::length(_text);
    size_t i = size_t(_scroll);
    size_t b = utf8::byte_offset(_text, i);
    while (i < n) {
        const size_t len = utf8::letter_len(_text, b);
        const float w = float(text_width(f, std::string_view(_text).substr(b, len), fs));
        if (x < pos + w / 2) break;
        pos += w;
        b += len;
        ++i;
    }
    return i;
}

bool LineEdit::gui_input(const InputEvent& e, Vec2 local) {
    if (is_pointer_press(e)) {
        set_caret(letter_at(local.x));
        _drag_select = true;
        return true;
    }
    if (is_pointer_motion(e) && _drag_select) {
        // Only the caret moves; _sel stays where the press set it and forms the other end of the
        // selection.
        _caret = letter_at(local.x);
        return true;
    }
    if (is_pointer_release(e)) {
        _drag_select = false;
        return true;
    }
    // Pointer events above work without focus, keys and text do not.
    if (!has_focus()) return false;
    if (e.kind == InputKind::text) {
        if (editable) insert_text(e.text);
        return true;
    }
    if (e.kind != InputKind::key) return false;
    if (!e.pressed) {
        // Releases of the keys this field works; those that move on (focus, closing) pass.
        return !(e.key == SDLK_ESCAPE || e.key == SDLK_TAB || e.key == SDLK_UP || e.key == SDLK_DOWN ||
                 (e.key >= SDLK_F1 && e.key <= SDLK_F12));
    }
    const bool shift = e.mods & KMOD_SHIFT, ctrl = e.mods & KMOD_CTRL;
    const size_t n = utf8::length(_text);
    // With shift held the anchor _sel stays, so the move extends the selection; without it both
    // ends meet and the selection is gone.
    auto move = [&](size_t to) {
        _caret = to;
        if (!shift) _sel = to;
    };
    switch (e.key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            text_submitted.emit(_text);
            return true;
        case SDLK_BACKSPACE:
            if (!editable) return true;
            // Without a selection the letter before the caret is selected first, so one erase path
            // serves both cases. At the start of the text nothing happens, but the key still
            // counts as used.
            if (!has_selection() && _caret > 0) _sel = _caret - 1;
            if (has_selection()) {
                erase_selection();
                changed();
            }
            return true;
        case SDLK_DELETE:
            if (!editable) return true;
            if (!has_selection() && _caret < n) _sel = _caret + 1;
            if (has_selection()) {
                erase_selection();
                changed();
            }
            return true;
        case SDLK_LEFT:
            // With a selection and no shift, the first press only goes to its left end and does
            // not step further.
            if (has_selection() && !shift) move(std::min(_sel, _caret));
            else move(_caret > 0 ? _caret - 1 : 0);
            return true;
        case SDLK_RIGHT:
            if (has_selection() && !shift) move(std::max(_sel, _caret));
            else move(std::min(n, _caret + 1));
            return true;
        case SDLK_HOME: move(0); return true;
        case SDLK_END: move(n); return true;
        default: break;
    }
    if (ctrl && e.key == SDLK_a) {
        select_all();
        return true;
    }
    if (ctrl && (e.key == SDLK_c || e.key == SDLK_x) && has_selection()) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(selected_text().c_str());
        // In a field that is not editable, cut works as copy.
        if (e.key == SDLK_x && editable) {
            erase_selection();
            changed();
        }
        return true;
    }
    if (ctrl && e.key == SDLK_v && editable) {
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
            char* t = SDL_GetClipboardText();
            if (t) {
                insert_text(t);
                // SDL allocated this string, so it has to be released with SDL_free.
                SDL_free(t);
            }
        }
        return true;
    }
    // Letters arrive as text; their keys must not also work game actions.
    return !ctrl && e.key >= 32 && e.key < 127;
}

Vec2 LineEdit::compute_minimum_size() {
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    return Vec2{float(line_height(f, fs) * 3), float(line_height(f, fs))} + get_theme_style("normal").min_size();
}

void LineEdit::draw(Canvas& c) {
    const bool focus = has_focus();
    const StyleBox& s = get_theme_style(focus ? "focus" : "normal");
    s.draw(c, local_rect());
    Font* f = get_theme_font();
    if (!f) return;
    const int fs = get_theme_font_size();
    const Rect2 area = s.content(local_rect());
    const float ty = area.y + std::floor((area.h - float(f->height(fs))) / 2);
    if (_text.empty()) {
        if (!placeholder.empty()) {
            ClipScope clip(c, area);
            f->draw(c, placeholder, {area.x, ty}, fs, get_theme_color("font_placeholder_color"));
        }
    }
    // Keep the caret in view.
    if (_caret < size_t(_scroll)) _scroll = int(_caret);
    const std::string_view t = _text;
    auto width_between = [&](size_t a, size_t b) {
        const size_t ba = utf8::byte_offset(t, a), bb = utf8::byte_offset(t, b);
        return text_width(f, t.substr(ba, bb - ba), fs);
    };
    while (size_t(_scroll) < _caret && width_between(size_t(_scroll), _caret) > int(area.w) - 1) ++_scroll;
    const size_t first = utf8::byte_offset(t, size_t(_scroll));
    const std::string_view shown = t.substr(first, f->fit(t.substr(first), fs, int(area.w)));
    if (has_selection()) {
        // The part scrolled out on the left is cut off, and x1 below limits the right side to the
        // field.
        const size_t a = std::max(std::min(_sel, _caret), size_t(_scroll)), b = std::max(_sel, _caret);
        if (b > a) {
            const float x0 = area.x + float(width_between(size_t(_scroll), a));
            const float x1 = std::min(area.right(), area.x + float(width_between(size_t(_scroll), b)));
            c.draw_rect({x0, ty, std::max(0.f, x1 - x0), float(f->height(fs))}, get_theme_color("selection_color"));
        }
    }
    f->draw(c, shown, {area.x, ty}, fs, get_theme_color("font_color"));
    if (focus) {
        const float cx = area.x + float(width_between(size_t(_scroll), _caret));
        // With the caret behind a text that fills the field, it is kept on the last pixel column
        // inside.
        c.draw_rect({std::min(cx, area.right() - 1), ty, 1, float(f->height(fs))}, get_theme_color("caret_color"));
    }
}

// ---- ItemList ----

ItemList::ItemList(std::string name) : Control(std::move(name)) {
    focus_mode = FocusMode::all;
    _vbar = add<ScrollBar>(true, "VBar");
    _vbar->set_internal(true);
    _vbar->set_visible(false);
    // Leaving the list sends no further motion, so the highlight has to be cleared by this signal.
    mouse_exited.connect(life(), [this] { _hover = -1; });
}

int ItemList::add_item(std::string text, TextureRegion icon, bool selectable) {
    _items.push_back({std::move(text), std::move(icon), false, selectable});
    update_minimum_size();
    place_bar();
    return int(_items.size()) - 1;
}

void ItemList::clear() {
    _items.clear();
    // All of these are row numbers with -1 for none; kept as they were, they would point past the
    // end of the empty list.
    _selected = _cursor = _hover = _press_row = -1;
    update_minimum_size();
    place_bar();
}

void ItemList::set_item_text(size_t i, std::string t) {
    if (i >= _items.size()) return;
    _items[i].text = std::move(t);
    update_minimum_size();
}

void ItemList::set_item_disabled(size_t i, bool d) {
    if (i < _items.size()) _items[i].disabled = d;
}

// Sets the selection without a signal and without moving the keyboard cursor. An index out of
// range clears it.
void ItemList::select(int index) { _selected = index >= 0 && size_t(index) < _items.size() ? index : -1; }

void ItemList::set_auto_height(bool on) {
    auto_height = on;
    update_minimum_size();
    place_bar();
}

// Rows share one height, so a single tall icon makes each row taller. This scans the items on each
// call.
int ItemList::row_height() const {
    Font* f = get_theme_font();
    float h = float(line_height(f, get_theme_font_size()));
    for (const Item& it : _items)
        if (it.icon.texture) h = std::max(h, float(it.icon.resolved().h));
    return int(h + get_theme_style("row").min_size().y);
}

Rect2 ItemList::row_rect(size_t i) const {
    const Rect2 area = get_theme_style("panel").content(local_rect());
    const float bar = _vbar->visible() ? _vbar->size().x : 0.f;
    const int step = row_height() + get_theme_constant("v_separation", 4);
    // The scroll value shifts the rows up: with height 12 and gap 4, row 3 lies at 48, and
    // scrolled by 20 it is drawn at 28 below the top of the area.
    return {area.x, area.y + float(int(i) * step) - float(_vbar->value()), std::max(0.f, area.w - bar), float(row_height())};
}

int ItemList::row_at(Vec2 local) const {
    const Rect2 area = get_theme_style("panel").content(local_rect());
    // Rows scrolled out of the area still have rects, so this test keeps them from being hit. Gaps
    // between rows and the bar's column give -1 as well.
    if (!area.contains(local)) return -1;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Rect2 r = row_rect(i);
        if (local.y >= r.y && local.y < r.bottom() && local.x < r.right()) return int(i);
    }
    return -1;
}

Vec2 ItemList::compute_minimum_size() {
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    const StyleBox& row = get_theme_style("row");
    float w = 0;
    for (const Item& it : _items) {
        float iw = float(text_width(f, it.text, fs));
        if (it.icon.texture) iw += float(it.icon.resolved().w + get_theme_constant("h_separation", 4));
        w = std::max(w, iw);
    }
    w += row.min_size().x;
    const int rh = row_height(), sep = get_theme_constant("v_separation", 4);
    // A list that scrolls asks for just one row and reserves the bar's width, shown or not, so its
    // minimum width stays the same when the bar appears.
    const size_t n = auto_height ? _items.size() : std::min<size_t>(1, _items.size());
    const float h = n ? float(int(n) * rh + int(n - 1) * sep) : float(rh);
    if (!auto_height) w += _vbar->minimum_size().x;
    return Vec2{w, h} + get_theme_style("panel").min_size();
}

void ItemList::size_changed() { place_bar(); }

void ItemList::place_bar() {
    const Rect2 area = get_theme_style("panel").content(local_rect());
    const int rh = row_height(), sep = get_theme_constant("v_separation", 4);
    // Gaps lie between rows only: five rows of 12 with gap 4 make 60 + 16 = 76. The bar shows when
    // this exceeds the area's height.
    const float total = _items.empty() ? 0.f : float(int(_items.size()) * rh + int(_items.size() - 1) * sep);
    const bool show = !auto_height && total > area.h;
    _vbar->set_visible(show);
    _vbar->set_range(0, total, area.h);
    if (show) {
        const float bw = _vbar->minimum_size().x;
        _vbar->set_rect_direct({area.right() - bw, area.y}, {bw, area.h});
    }
}

// Moves the keyboard cursor without selecting, and scrolls just far enough to bring its row fully
// into view.
void ItemList::cursor_to(int row) {
    if (_items.empty()) return;
    _cursor = std::clamp(row, 0, int(_items.size()) - 1);
    const Rect2 area = get_theme_style("panel").content(local_rect());
    const Rect2 r = row_rect(size_t(_cursor));
    if (r.y < area.y) _vbar->set_value(_vbar->value() - double(area.y - r.y));
    else if (r.bottom() > area.bottom()) _vbar->set_value(_vbar->value() + double(r.bottom() - area.bottom()));
}

// Accepts -1 from row_at and does nothing for it, nor for rows that are disabled or not
// selectable. Picking the selected row again emits both signals again.
void ItemList::pick(int row) {
    if (row < 0 || size_t(row) >= _items.size()) return;
    const Item& it = _items[size_t(row)];
    if (it.disabled || !it.selectable) return;
    _selected = _cursor = row;
    const Life me = life();
    item_selected.emit(row);
    if (!me.expired()) item_clicked.emit(row);
}

bool ItemList::gui_input(const InputEvent& e, Vec2 local) {
    if (is_pointer_press(e)) {
        _press_row = row_at(local);
        return true;
    }
    if (is_pointer_motion(e)) {
        _hover = row_at(local);
        return _press_row >= 0;
    }
    if (is_pointer_release(e)) {
        const int row = row_at(local);
        // Press and release must be on the same row, so dragging away cancels the click.
        if (_press_row >= 0 && row == _press_row) {
            const Life me = life();
            pick(row);
            // pick may have refused the row, so a double click activates it only if it really is
            // selected.
            if (!me.expired() && e.clicks >= 2 && _selected == row) item_activated.emit(row);
        }
        _press_row = -1;
        return true;
    }
    // One wheel step scrolls three rows. Without a visible bar the event is not used and goes on
    // to a scrolling parent.
    if (e.kind == InputKind::mouse_wheel && _vbar->visible()) {
        _vbar->set_value(_vbar->value() - double(e.wheel_y) * double(row_height() * 3));
        return true;
    }
    if (e.is_action_pressed("ui_up", true) && !_items.empty()) {
        // On the first row the key is passed on, so UiRoot can move the focus out of the list.
        // With no cursor yet, up starts at row 0.
        if (_cursor <= 0 && _cursor != -1) return false;
        cursor_to(_cursor < 0 ? 0 : _cursor - 1);
        return true;
    }
    if (e.is_action_pressed("ui_down", true) && !_items.empty()) {
        if (_cursor >= int(_items.size()) - 1) return false;
        cursor_to(_cursor + 1);
        return true;
    }
    if (e.is_action_pressed("ui_accept") && _cursor >= 0) {
        // Read before pick changes the selection: the first accept selects the row, another one on
        // the same row activates it.
        const bool again = _selected == _cursor;
        const Life me = life();
        pick(_cursor);
        if (!me.expired() && again) item_activated.emit(_cursor);
        return true;
    }
    return false;
}

void ItemList::draw(Canvas& c) {
    const StyleBox& panel = get_theme_style("panel");
    panel.draw(c, local_rect());
    const bool focus = has_focus();
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    const Rect2 area = panel.content(local_rect());
    {
        ClipScope clip(c, area);
        const StyleBox& row = get_theme_style("row");
        for (size_t i = 0; i < _items.size(); ++i) {
            const Rect2 r = row_rect(i);
            // Rows above the area are skipped and the first one below ends the loop, as rows are
            // in order from top to bottom.
            if (r.bottom() <= area.y) continue;
            if (r.y >= area.bottom()) break;
            const Item& it = _items[i];
            const bool sel = int(i) == _selected, hov = int(i) == _hover;
            if (sel) get_theme_style(focus ? "selected_focus" : "selected").draw(c, r);
            else if (hov && !it.disabled) get_theme_style("hovered").draw(c, r);
            if (int(i) == _cursor && !sel) get_theme_style(focus ? "cursor" : "cursor_unfocused").draw(c, r);
            const Rect2 in = row.content(r);
            float x = in.x;
            if (it.icon.texture && it.icon.texture->sdl()) {
                const Recti ir = it.icon.resolved();
                c.draw_texture(*it.icon.texture, ir, {x, in.y + std::floor((in.h - float(ir.h)) / 2), float(ir.w), float(ir.h)});
                x += float(ir.w + get_theme_constant("h_separation", 4));
            }
            if (f && !it.text.empty()) {
                const Color col = it.disabled ? get_theme_color("font_disabled_color")
                                  : sel       ? get_theme_color("font_selected_color")
                                  : hov       ? get_theme_color("font_hovered_color")
                                              : get_theme_color("font_color");
                f->draw(c, it.text, {x, in.y + std::floor((in.h - float(f->height(fs))) / 2)}, fs, col);
            }
        }
    }
    // Drawn after the clip scope has ended, so the focus frame is not cut to the content area.
    if (focus) get_theme_style("focus").draw(c, local_rect());
}

// ---- TextureRect ----

TextureRect::TextureRect(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::pass; }

void TextureRect::set_texture(TextureRegion t) {
    texture = std::move(t);
    update_minimum_size();
}

Vec2 TextureRect::compute_minimum_size() {
    // With expand set the picture follows the size it is given and asks for none.
    if (expand || !texture.texture) return {};
    const Recti r = texture.resolved();
    return {float(r.w), float(r.h)};
}

void TextureRect::draw(Canvas& c) {
    // Pictures kept on the CPU upload on their first draw, so no uploaded texture is asked for.
    if (!texture.texture) return;
    const Recti src = texture.resolved();
    if (src.w <= 0 || src.h <= 0) return;
    const Vec2 s = size();
    const float tw = float(src.w), th = float(src.h);
    switch (stretch) {
        case StretchMode::scale: c.draw_texture(*texture.texture, src, local_rect(), tint, flip_h, flip_v); break;
        case StretchMode::tile: {
            ClipScope clip(c, local_rect());
            // The size test above matters here: with tw or th at 0 these loops would not end.
            // Tiles that stick out at the right and bottom are cut by the clip.
            for (float y = 0; y < s.y; y += th)
                for (float x = 0; x < s.x; x += tw) c.draw_texture(*texture.texture, src, {x, y, tw, th}, tint, flip_h, flip_v);
            break;
        }
        case StretchMode::keep: c.draw_texture(*texture.texture, src, {0, 0, tw, th}, tint, flip_h, flip_v); break;
        case StretchMode::keep_centered:
            c.draw_texture(*texture.texture, src, {std::floor((s.x - tw) / 2), std::floor((s.y - th) / 2), tw, th}, tint, flip_h, flip_v);
            break;
        case StretchMode::keep_aspect:
        case StretchMode::keep_aspect_centered: {
            // The smaller factor fits the whole picture in: 100 by 50 in a rect of 60 by 60 gives
            // 0.6, so 60 by 30, and centred it starts at y = 15.
            const float k = std::min(s.x / tw, s.y / th);
            const float w = std::floor(tw * k), h = std::floor(th * k);
            const bool mid = stretch == StretchMode::keep_aspect_centered;
            c.draw_texture(*texture.texture, src, {mid ? std::floor((s.x - w) / 2) : 0, mid ? std::floor((s.y - h) / 2) : 0, w, h},
                           tint, flip_h, flip_v);
            break;
        }
        case StretchMode::keep_aspect_covered: {
            // The larger factor fills the rect, so part of the picture is cut away: 100 by 50 in
            // 60 by 60 gives 1.2, which shows the middle 50 by 50 of the source, from x = 25 on.
            const float k = std::max(s.x / tw, s.y / th);
            const int sw = std::max(1, int(std::lround(s.x / k))), sh = std::max(1, int(std::lround(s.y / k)));
            const Recti part{src.x + (src.w - sw) / 2, src.y + (src.h - sh) / 2, std::min(sw, src.w), std::min(sh, src.h)};
            c.draw_texture(*texture.texture, part, local_rect(), tint, flip_h, flip_v);
            break;
        }
    }
}

// ---- ProgressBar ----

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::pass; }

void ProgressBar::set_value(double v) { _value = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value)); }

double ProgressBar::ratio() const {
    const double range = max_value - min_value;
    // Clamped once more because min_value and max_value can change after set_value. A range that
    // is empty or reversed counts as 0.
    return range > 0 ? std::clamp((_value - min_value) / range, 0.0, 1.0) : 0.0;
}

Vec2 ProgressBar::compute_minimum_size() {
    Vec2 m = get_theme_style("background").min_size();
    if (show_percentage) m.y += float(line_height(get_theme_font(), get_theme_font_size()));
    return {std::max(m.x, 8.f), std::max(m.y, 4.f)};
}

void ProgressBar::draw(Canvas& c) {
    const StyleBox& bg = get_theme_style("background");
    bg.draw(c, local_rect());
    const Rect2 in = bg.content(local_rect());
    const float w = std::floor(float(ratio()) * in.w);
    if (w > 0) get_theme_style("fill").draw(c, {in.x, in.y, w, in.h});
    if (show_percentage)
        if (Font* f = get_theme_font()) {
            const int fs = get_theme_font_size();
            // Rounded to the nearest whole percent: 25 in a range of 0 to 200 is 12.5 and shows
            // 13%.
            const std::string t = strf("%d%%", int(std::lround(ratio() * 100)));
            const float tw = float(f->width(t, fs));
            f->draw(c, t, {std::floor((size().x - tw) / 2), std::floor((size().y - float(f->height(fs))) / 2)}, fs,
                    get_theme_color("font_color"));
        }
}

void ColorBox::draw(Canvas& c) {
    if (color.a > 0) c.draw_rect(local_rect(), color);
}

// ---- PopupMenu ----

PopupMenu::PopupMenu(std::string name) : Control(std::move(name)) {
    focus_mode = FocusMode::all;
    set_visible(false);
}

void PopupMenu::add_item(std::string text, int id, bool disabled) {
    // A negative id is replaced by the item's index. Separators take up an index too, so an item
    // added after one item and one separator gets 2.
    _items.push_back({std::move(text), id < 0 ? int(_items.size()) : id, disabled, false});
    update_minimum_size();
}

void PopupMenu::add_separator() {
    _items.push_back({{}, -1, true, true});
    update_minimum_size();
}

void PopupMenu::clear() {
    _items.clear();
    _hover = -1;
    update_minimum_size();
}

int PopupMenu::item_height() const {
    return line_height(get_theme_font(), get_theme_font_size()) + int(get_theme_style("hover").min_size().y);
}

Vec2 PopupMenu::compute_minimum_size() {
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    float w = 0, h = 0;
    const int sep = get_theme_constant("v_separation", 2);
    for (size_t i = 0; i < _items.size(); ++i) {
        w = std::max(w, float(text_width(f, _items[i].text, fs)));
        // A separator takes twice the gap plus its line of 1. With items of 12 and gap 2, item,
        // separator and item need 12 + 2 + 5 + 2 + 12 = 33. item_rect repeats this sum and has to
        // stay in step with it.
        h += _items[i].separator ? float(sep * 2 + 1) : float(item_height());
        if (i + 1 < _items.size()) h += float(sep);
    }
    return Vec2{w + get_theme_style("hover").min_size().x, h} + get_theme_style("panel").min_size();
}

Rect2 PopupMenu::item_rect(size_t i) const {
    const Rect2 area = get_theme_style("panel").content(local_rect());
    const int sep = get_theme_constant("v_separation", 2);
    float y = area.y;
    for (size_t k = 0; k < i && k < _items.size(); ++k) y += (_items[k].separator ? float(sep * 2 + 1) : float(item_height())) + float(sep);
    const float h = i < _items.size() && _items[i].separator ? float(sep * 2 + 1) : float(item_height());
    return {area.x, y, area.w, h};
}

// Disabled items are reported too, so callers test for them; separators and gaps give -1.
int PopupMenu::entry_at(Vec2 local) const {
    for (size_t i = 0; i < _items.size(); ++i)
        if (!_items[i].separator && item_rect(i).contains(local)) return int(i);
    return -1;
}

void PopupMenu::popup(Vec2 at) {
    UiRoot* root = ui_root();
    // In the overlay the menu is drawn above the screens and is not clipped by the control that
    // opened it.
    if (root && parent() != root->overlay()) reparent(root->overlay());
    _open = true;
    set_visible(true);
    const Vec2 m = minimum_size();
    const Vec2 canvas = tree() ? tree()->canvas_size() : Vec2{640, 360};
    set_anchors(0, 0, 0, 0);
    // Moved back inside the canvas when it would stick out at the right or bottom; a menu larger
    // than the canvas starts at 0.
    set_rect({std::clamp(at.x, 0.f, std::max(0.f, canvas.x - m.x)), std::clamp(at.y, 0.f, std::max(0.f, canvas.y - m.y)), m.x, m.y});
    _hover = -1;
    // With no highlight set, this goes to the first item that can be chosen, so ui_accept works at
    // once.
    step(1);
    if (root) {
        const Life me = life();
        // A press outside closes the menu and is consumed. The token is captured because the modal
        // entry may outlast the menu.
        root->push_modal(this, true, [this, me] {
            if (!me.expired()) close();
        });
        grab_focus();
    }
}

void PopupMenu::close() {
    // Makes a second call harmless, for example from a handler of closed, so that signal goes out
    // once per opening.
    if (!_open) return;
    _open = false;
    set_visible(false);
    if (UiRoot* r = ui_root()) {
        r->pop_modal(this);
        release_focus();
    }
    closed.emit();
}

void PopupMenu::step(int dir) {
    const int n = int(_items.size());
    for (int k = 1; k <= n; ++k) {
        // Without a highlight, counting starts just outside the list. For n = 4: down gives (-1 +
        // 1 + 8) % 4 = 0, and up gives (4 - 1 + 8) % 4 = 3. The 2n keeps the sum from being
        // negative, since % keeps the sign in C++.
        const int i = ((_hover < 0 ? (dir > 0 ? -1 : n) : _hover) + dir * k % n + n * 2) % n;
        if (!_items[size_t(i)].disabled && !_items[size_t(i)].separator) {
            _hover = i;
            return;
        }
    }
}

// An entry that cannot be chosen leaves the menu open. Otherwise the order is closed, id_pressed,
// index_pressed, with the id read beforehand because a handler of closed may change the items.
void PopupMenu::choose(int i) {
    if (i < 0 || size_t(i) >= _items.size() || _items[size_t(i)].disabled || _items[size_t(i)].separator) return;
    const int id = _items[size_t(i)].id;
    const Life me = life();
    close();
    if (me.expired()) return;
    id_pressed.emit(id);
    if (!me.expired()) index_pressed.emit(i);
}

bool PopupMenu::gui_input(const InputEvent& e, Vec2 local) {
    if (is_pointer_motion(e) || is_pointer_press(e)) {
        const int i = entry_at(local);
        // Moving over a gap, a separator or a disabled item keeps the last highlight.
        if (i >= 0 && !_items[size_t(i)].disabled) _hover = i;
        return true;
    }
    if (is_pointer_release(e)) {
        // The press need not have been on the same item, so one can press, slide to another item
        // and let go there.
        choose(entry_at(local));
        return true;
    }
    if (e.is_action_pressed("ui_up", true)) {
        step(-1);
        return true;
    }
    if (e.is_action_pressed("ui_down", true)) {
        step(1);
        return true;
    }
    if (e.is_action_pressed("ui_accept")) {
        choose(_hover);
        return true;
    }
    if (e.is_action_pressed("ui_cancel")) {
        close();
        return true;
    }
    // Other keys and actions are swallowed, so they cause no focus movement while the menu is
    // open.
    return e.kind == InputKind::key || e.kind == InputKind::action;
}

void PopupMenu::draw(Canvas& c) {
    get_theme_style("panel").draw(c, local_rect());
    Font* f = get_theme_font();
    const int fs = get_theme_font_size();
    const StyleBox& hover = get_theme_style("hover");
    for (size_t i = 0; i < _items.size(); ++i) {
        const Rect2 r = item_rect(i);
        if (_items[i].separator) {
            c.draw_rect({r.x, r.y + std::floor(r.h / 2), r.w, 1}, get_theme_color("font_disabled_color"));
            continue;
        }
        if (int(i) == _hover) hover.draw(c, r);
        if (!f) continue;
        const Color col = _items[i].disabled ? get_theme_color("font_disabled_color")
                          : int(i) == _hover ? get_theme_color("font_hover_color")
                                             : get_theme_color("font_color");
        const Rect2 in = hover.content(r);
        f->draw(c, _items[i].text, {in.x, in.y}, fs, col);
    }
}

}  // namespace eng

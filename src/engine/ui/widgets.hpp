#pragma once
// The widgets screens are made of.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/ui/containers.hpp"

namespace eng {

enum class HAlign : uint8_t { left, center, right };
enum class VAlign : uint8_t { top, center, bottom };

// Text in the theme's font: alignment, wrapping at the width, an ellipsis where it is cut.
class Label : public Control {
public:
    explicit Label(std::string text = {}, std::string name = {});
    const std::string& text() const { return _text; }
    void set_text(std::string t);
    int font_size = 0;                 // 0: the theme's
    std::optional<Color> color;        // none: the theme's font_color
    int outline_size = 0;
    std::optional<Color> outline_color;
    std::optional<Color> shadow_color;
    Vec2 shadow_offset{1, 1};
    HAlign h_align = HAlign::left;
    VAlign v_align = VAlign::top;
    void set_font_size(int s);
    void set_autowrap(bool on);
    void set_clip_text(bool on);  // one line cut to the width with "…"
    void set_max_lines(int n);    // 0: every line
    bool autowrap() const { return _autowrap; }
    // The lines as shown now (after wrapping, cutting and the ellipsis).
    size_t line_count() const { return _lines.size(); }
    std::string line(size_t i) const;
    int effective_font_size() const;
    std::string_view type_name() const override { return "Label"; }
    void draw(Canvas& c) override;

protected:
    Vec2 compute_minimum_size() override;
    void size_changed() override;

private:
    struct Line {
        size_t start, len;
        int width;
        bool ellipsis;
    };
    void relines();
    std::string _text;
    bool _autowrap = false, _clip = false;
    int _max_lines = 0;
    std::vector<Line> _lines;
    float _lines_width = -1;
};

// Exclusive toggles: pressing one lets the others go.
class ButtonGroup {
public:
    bool allow_unpress = false;
    class Button* pressed_button() const;
    std::vector<class Button*> buttons() const;

private:
    friend class Button;
    std::vector<std::pair<class Button*, Life>> _members;
};

class Button : public Control {
public:
    explicit Button(std::string text = {}, std::string name = {});
    const std::string& text() const { return _text; }
    void set_text(std::string t);
    TextureRegion icon;
    void set_icon(TextureRegion r);
    HAlign text_align = HAlign::center;
    bool toggle_mode = false;
    bool disabled() const { return _disabled; }
    void set_disabled(bool d);
    bool is_disabled() const override { return _disabled; }
    // The toggle's state.
    bool button_pressed() const { return _on; }
    void set_pressed(bool on);            // fires toggled
    void set_pressed_no_signal(bool on);  // just marks it
    void set_group(std::shared_ptr<ButtonGroup> g);
    const std::shared_ptr<ButtonGroup>& group() const { return _group; }
    // Held down by the pointer right now, and the pointer still over it.
    bool is_held() const { return _held && _inside; }

    enum class DrawState { normal, hover, pressed, disabled };
    DrawState draw_state() const;

    Signal<> pressed;        // a release inside, Enter, or the pad's accept
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

    std::string_view type_name() const override { return "Button"; }
    void draw(Canvas& c) override;
    bool gui_input(const InputEvent& e, Vec2 local) override;
    void pointer_cancelled() override;

protected:
    Vec2 compute_minimum_size() override;
    void activate();
    virtual Vec2 extra_size() { return {}; }  // room a subclass draws in (the check box)
    void draw_text(Canvas& c, const Rect2& area);
    std::string _text;
    bool _disabled = false, _on = false, _held = false, _inside = false;
    bool _toggle_look = true;  // a toggle that is on looks pressed
    std::shared_ptr<ButtonGroup> _group;
};

// A toggle with a box that shows its state, text to its right.
class CheckButton : public Button {
public:
    explicit CheckButton(std::string text = {}, std::string name = {});
    std::string_view type_name() const override { return "CheckButton"; }
    void draw(Canvas& c) override;

protected:
    Vec2 extra_size() override;
};

// A horizontal slider: the pointer sets the value, left and right step it.
class Slider : public Control {
public:
    explicit Slider(std::string name = {});
    double min_value = 0, max_value = 100, step = 1;
    double value() const { return _value; }
    void set_value(double v);  // snapped and clamped; fires value_changed when it changed
    void set_value_no_signal(double v);
    bool editable = true;
    Signal<double> value_changed;
    std::string_view type_name() const override { return "Slider"; }
    void draw(Canvas& c) override;
    bool gui_input(const InputEvent& e, Vec2 local) override;

protected:
    Vec2 compute_minimum_size() override;

private:
    double snap(double v) const;
    double from_x(float x) const;
    double _value = 0;
    bool _dragging = false;
};

// One line of editable text.
class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = {});
    const std::string& text() const { return _text; }
    void set_text(std::string t);  // cut to max_length letters; the caret goes to the end
    std::string placeholder;
    size_t max_length = 0;  // in letters; 0: no limit
    bool editable = true;
    size_t caret() const { return _caret; }  // in letters
    void set_caret(size_t letters);
    bool has_selection() const { return _sel != _caret; }
    std::string selected_text() const;
    void select(size_t from, size_t to);
    void select_all();
    void insert_text(std::string_view s);  // at the caret, replacing the selection
    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;
    std::string_view type_name() const override { return "LineEdit"; }
    void draw(Canvas& c) override;
    bool gui_input(const InputEvent& e, Vec2 local) override;
    bool wants_text_input() const override { return editable; }

protected:
    Vec2 compute_minimum_size() override;

private:
    void erase_selection();
    size_t letter_at(float x);
    void changed();
    std::string _text;
    size_t _caret = 0, _sel = 0;  // letters; the selection runs between _sel and _caret
    int _scroll = 0;
    bool _drag_select = false;
};

// Rows of text with optional icons; one selected row.
class ItemList : public Control {
public:
    explicit ItemList(std::string name = {});
    struct Item {
        std::string text;
        TextureRegion icon;
        bool disabled = false;
        bool selectable = true;
        std::optional<Color> color;  // the text's own colour while neither selected nor disabled
    };
    int add_item(std::string text, TextureRegion icon = {}, bool selectable = true);
    void clear();
    size_t item_count() const { return _items.size(); }
    const Item& item(size_t i) const { return _items[i]; }
    void set_item_text(size_t i, std::string t);
    void set_item_disabled(size_t i, bool d);
    void set_item_color(size_t i, std::optional<Color> c);
    int selected() const { return _selected; }
    void select(int index);  // -1 clears; fires nothing
    int cursor() const { return _cursor; }
    // Minimum height holds every row (inside a scroll area); otherwise the list scrolls itself.
    bool auto_height = false;
    void set_auto_height(bool on);
    ScrollBar* v_bar() const { return _vbar; }
    int row_at(Vec2 local) const;  // -1 when none
    Rect2 row_rect(size_t i) const;
    int row_height() const;

    Signal<int> item_selected;   // a row picked by a tap, click, or Enter
    Signal<int> item_activated;  // a double click, or Enter on the selected row
    Signal<int> item_clicked;

    std::string_view type_name() const override { return "ItemList"; }
    void draw(Canvas& c) override;
    bool gui_input(const InputEvent& e, Vec2 local) override;
    void pointer_cancelled() override { _press_row = -1; }

protected:
    Vec2 compute_minimum_size() override;
    void size_changed() override;

private:
    void place_bar();
    void pick(int row);
    void cursor_to(int row);
    std::vector<Item> _items;
    int _selected = -1, _cursor = -1, _hover = -1, _press_row = -1;
    ScrollBar* _vbar;
};

enum class StretchMode : uint8_t { scale, tile, keep, keep_centered, keep_aspect, keep_aspect_centered, keep_aspect_covered };

// A texture drawn nearest-neighbour into the rectangle.
class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = {});
    TextureRegion texture;
    void set_texture(TextureRegion t);
    StretchMode stretch = StretchMode::scale;
    bool expand = false;  // ignore the texture's size for the minimum size
    bool flip_h = false, flip_v = false;
    Color tint = Color::white();
    std::string_view type_name() const override { return "TextureRect"; }
    void draw(Canvas& c) override;

protected:
    Vec2 compute_minimum_size() override;
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = {});
    double min_value = 0, max_value = 100;
    double value() const { return _value; }
    void set_value(double v);
    bool show_percentage = false;
    double ratio() const;
    std::string_view type_name() const override { return "ProgressBar"; }
    void draw(Canvas& c) override;

protected:
    Vec2 compute_minimum_size() override;

private:
    double _value = 0;
};

// A plain colour; it stops the pointer unless its mouse filter says otherwise.
class ColorBox : public Control {
public:
    explicit ColorBox(Color c = Color::white(), std::string name = {}) : Control(std::move(name)), color(c) {}
    Color color;
    std::string_view type_name() const override { return "ColorBox"; }
    void draw(Canvas& c) override;
};

// A list of entries shown above everything; a pick or a press outside closes it.
class PopupMenu : public Control {
public:
    explicit PopupMenu(std::string name = {});
    void add_item(std::string text, int id = -1, bool disabled = false);
    void add_separator();
    void clear();
    size_t item_count() const { return _items.size(); }
    // Moves into the UI root's overlay and opens at `at` (canvas pixels), kept on the canvas.
    void popup(Vec2 at);
    void close();
    bool is_open() const { return visible() && _open; }
    int hovered_index() const { return _hover; }
    Rect2 item_rect(size_t i) const;
    Signal<int> id_pressed;
    Signal<int> index_pressed;
    Signal<> closed;
    std::string_view type_name() const override { return "PopupMenu"; }
    void draw(Canvas& c) override;
    bool gui_input(const InputEvent& e, Vec2 local) override;

protected:
    Vec2 compute_minimum_size() override;

private:
    struct Entry {
        std::string text;
        int id;
        bool disabled;
        bool separator;
    };
    int entry_at(Vec2 local) const;
    int item_height() const;
    void choose(int i);
    void step(int dir);
    std::vector<Entry> _items;
    int _hover = -1;
    bool _open = false;
};

}  // namespace eng

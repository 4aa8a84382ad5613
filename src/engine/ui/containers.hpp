#pragma once
// Containers place their visible children; positions and sizes stay whole pixels.
#include "engine/ui/control.hpp"

namespace eng {

class Container : public Control {
public:
    explicit Container(std::string name = {}) : Control(std::move(name)) {
        _container = true;
        mouse_filter = MouseFilter::pass;
    }
    std::string_view type_name() const override { return "Container"; }
};

enum class BoxAlign : uint8_t { begin, center, end };

// A row (HBox) or column (VBox): children at their minimum along the axis, `separation`
// between them; expanding children share what is left by their stretch ratios.
class Box : public Container {
public:
    Box(bool vertical, std::string name = {}) : Container(std::move(name)), _vertical(vertical) {}
    bool vertical() const { return _vertical; }
    BoxAlign alignment = BoxAlign::begin;
    void set_alignment(BoxAlign a) {
        alignment = a;
        queue_layout();
    }
    std::string_view type_name() const override { return _vertical ? "VBox" : "HBox"; }

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;

private:
    int separation() const;
    bool _vertical;
};

class VBox : public Box {
public:
    explicit VBox(std::string name = {}) : Box(true, std::move(name)) {}
};
class HBox : public Box {
public:
    explicit HBox(std::string name = {}) : Box(false, std::move(name)) {}
};

// Children in `columns` columns, row by row; a column (row) expands when a child in it does.
class Grid : public Container {
public:
    explicit Grid(int columns = 1, std::string name = {}) : Container(std::move(name)), _columns(std::max(1, columns)) {}
    int columns() const { return _columns; }
    void set_columns(int c);
    std::string_view type_name() const override { return "Grid"; }

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;

private:
    void measure(std::vector<Control*>& kids, std::vector<int>& cols, std::vector<int>& rows,
                 std::vector<bool>& col_x, std::vector<bool>& row_x);
    int _columns;
};

// Children left to right in rows that wrap at the width; the height follows the wrapping.
class Flow : public Container {
public:
    explicit Flow(std::string name = {}) : Container(std::move(name)) {}
    std::string_view type_name() const override { return "Flow"; }

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;
    void size_changed() override;

private:
    int wrapped_height(float width);
    int _height = 0;
};

// Children inset by the theme's margin_left/top/right/bottom.
class Margin : public Container {
public:
    explicit Margin(std::string name = {}) : Container(std::move(name)) {}
    void set_margins(int left, int top, int right, int bottom);
    std::string_view type_name() const override { return "Margin"; }

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;
};

// Children at their minimum size in the middle.
class Center : public Container {
public:
    explicit Center(std::string name = {}) : Container(std::move(name)) {}
    std::string_view type_name() const override { return "Center"; }

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;
};

// A style box behind children that fill its content rectangle (inside the style's margins).
class Panel : public Container {
public:
    explicit Panel(std::string name = {}) : Container(std::move(name)) { mouse_filter = MouseFilter::stop; }
    std::string_view type_name() const override { return "Panel"; }
    void draw(Canvas& c) override;

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;
};

// A value in [min, max] with a page; the grabber is dragged or the track clicked.
class ScrollBar : public Control {
public:
    explicit ScrollBar(bool vertical, std::string name = {});
    bool vertical() const { return _vertical; }
    double min_value() const { return _min; }
    double max_value() const { return _max; }
    double page() const { return _page; }
    double value() const { return _value; }
    void set_range(double min, double max, double page);
    void set_value(double v);  // clamped to [min, max - page]
    double step = 0;           // 0: any value
    Signal<double> value_changed;
    std::string_view type_name() const override { return "ScrollBar"; }
    void draw(Canvas& c) override;
    bool gui_input(const InputEvent& e, Vec2 local) override;

protected:
    Vec2 compute_minimum_size() override;

private:
    Rect2 grabber_rect() const;
    bool _vertical;
    double _min = 0, _max = 0, _page = 0, _value = 0;
    bool _dragging = false;
    float _grab_offset = 0;
};

enum class ScrollMode : uint8_t { disabled, automatic, always, never };  // never: scrolls without a bar

// A clipped view onto a larger child: wheel, bars, and dragging (touch always, the mouse when
// drag_with_mouse) with a slop, so a drag cancels the press of the child under it, then a fling.
class Scroll : public Container {
public:
    explicit Scroll(std::string name = {});
    ScrollMode horizontal = ScrollMode::disabled;
    ScrollMode vertical = ScrollMode::automatic;
    bool drag_with_mouse = false;
    float friction = 6;      // share of the fling speed lost per second
    float stop_speed = 5;    // px/s below which a fling stops

    int h_scroll() const { return _off_x; }
    int v_scroll() const { return _off_y; }
    void set_h_scroll(int v);
    void set_v_scroll(int v);
    int h_limit() const;
    int v_limit() const;
    ScrollBar* h_bar() const { return _hbar; }
    ScrollBar* v_bar() const { return _vbar; }
    bool dragging() const { return _dragging; }
    Vec2 fling_velocity() const { return _vel; }
    // Scrolls so that a control inside is fully in view.
    void ensure_control_visible(Control* c);

    std::string_view type_name() const override { return "Scroll"; }
    void draw(Canvas& c) override;
    bool clip_rect(Rect2& r) const override;
    // The bars sit beside the view they scroll, outside its clip.
    bool clip_exempt(const Node* child) const override { return child == _hbar || child == _vbar; }
    bool gui_input(const InputEvent& e, Vec2 local) override;
    void process(double dt) override;

protected:
    Vec2 compute_minimum_size() override;
    void sort_children() override;

private:
    bool drag(const InputEvent& e, Vec2 local);
    void place_content();
    Control* content() const;
    Rect2 view_rect() const { return _view; }
    ScrollBar* _hbar;
    ScrollBar* _vbar;
    int _off_x = 0, _off_y = 0;
    Vec2 _content_size;
    Rect2 _view;
    // Dragging.
    bool _tracking = false, _dragging = false;
    Vec2 _start, _last;
    float _fx = 0, _fy = 0;  // the kept position, fractions included
    int64_t _last_ms = 0;
    Vec2 _vel;
};

}  // namespace eng

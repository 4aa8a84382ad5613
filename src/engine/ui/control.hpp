#pragma once
// The base of every widget: a rectangle in whole canvas pixels placed by anchors and offsets (or
// by its container), with a minimum size, size flags, pointer and focus behaviour and a theme.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "engine/ui/theme.hpp"

namespace eng {

class UiRoot;

enum class MouseFilter : uint8_t { stop, pass, ignore };
enum class FocusMode : uint8_t { none, click, all };
enum class Grow : uint8_t { end, begin, both };  // where a control too small for its minimum grows
enum Side : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

// Size flags: shrink to the start unless one of these says otherwise.
enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

// Pointer events as the controls read them (mouse or the first finger).
bool is_pointer_press(const InputEvent& e);    // left button or touch down
bool is_pointer_release(const InputEvent& e);  // left button or touch up
bool is_pointer_motion(const InputEvent& e);

class Control : public CanvasItem {
public:
    explicit Control(std::string name = {});
    ~Control() override;

    // --- Rectangle ----------------------------------------------------------------------
    Vec2 position() const { return _pos; }  // in the parent control
    Vec2 size() const { return _size; }
    Rect2 rect() const { return {_pos.x, _pos.y, _size.x, _size.y}; }
    Rect2 local_rect() const { return {0, 0, _size.x, _size.y}; }
    // The rectangle on the canvas (after scale and every parent).
    Rect2 global_rect() const;
    // Keep the anchors and move the offsets so that the rectangle becomes this.
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(const Rect2& r);

    float anchor(Side s) const { return _anchor[s]; }
    float offset(Side s) const { return _offset[s]; }
    void set_anchor(Side s, float v);
    void set_offset(Side s, float v);
    void set_anchors(float left, float top, float right, float bottom);
    void set_offsets(float left, float top, float right, float bottom);
    // Anchors at the parent's corners and no offsets: the control fills its parent.
    void set_full_rect();
    // Anchored at the parent's centre, offsets around it by half the size.
    void set_centered(Vec2 size);
    Grow grow_h = Grow::end, grow_v = Grow::end;

    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 s);
    Vec2 pivot() const { return _pivot; }
    void set_pivot(Vec2 p);
    Xform2D local_transform() const override;
    bool clip_rect(Rect2& r) const override;

    // --- Minimum size and flags ---------------------------------------------------------
    Vec2 custom_minimum_size() const { return _custom_min; }
    void set_custom_minimum_size(Vec2 s);
    Vec2 minimum_size();  // the larger of the custom and the computed one, whole pixels
    void update_minimum_size();
    int size_flags_h() const { return _flags_h; }
    int size_flags_v() const { return _flags_v; }
    void set_size_flags_h(int f);
    void set_size_flags_v(int f);
    float stretch_ratio() const { return _stretch; }
    void set_stretch_ratio(float r);

    // --- Pointer, focus, tooltip --------------------------------------------------------
    MouseFilter mouse_filter = MouseFilter::stop;
    FocusMode focus_mode = FocusMode::none;
    std::string tooltip_text;
    bool clip_contents = false;
    void set_focus_neighbor(Side s, Control* c);
    Control* focus_neighbor(Side s) const;
    void set_focus_next(Control* c);
    void set_focus_previous(Control* c);
    Control* focus_next() const;
    Control* focus_previous() const;
    bool has_focus() const;
    void grab_focus();
    void release_focus();
    bool is_hovered() const;
    // A point in local coordinates that this control takes (the rectangle by default).
    virtual bool has_point(Vec2 local) const { return local_rect().contains(local); }
    virtual bool is_disabled() const { return false; }
    virtual bool wants_text_input() const { return false; }

    // Events routed here, in local coordinates. True consumes the event.
    virtual bool gui_input(const InputEvent&, Vec2 /*local*/) { return false; }
    // A pointer press that this control took was taken over (a drag started scrolling).
    virtual void pointer_cancelled() {}
    // A screen's own handler, tried after gui_input.
    std::function<bool(const InputEvent&, Vec2)> on_gui_input;
    // A helper sees the events of this control and every control inside it first, outermost
    // helper first; returning true consumes the event.
    using Helper = std::function<bool(Control& owner, const InputEvent&, Vec2 local)>;
    void add_input_helper(Life life, Helper fn);

    // --- Theme --------------------------------------------------------------------------
    ThemeRef theme;
    std::string theme_type;  // a type to look up before the class's own
    virtual std::string_view type_name() const { return "Control"; }
    const StyleBox& get_theme_style(std::string_view name) const;
    Color get_theme_color(std::string_view name, Color fallback = Color::white()) const;
    int get_theme_constant(std::string_view name, int fallback = 0) const;
    int get_theme_font_size(std::string_view name = "font_size") const;
    Font* get_theme_font(std::string_view name = "font") const;
    void add_theme_style_override(std::string_view name, const StyleBox& b);
    void add_theme_color_override(std::string_view name, Color c);
    void add_theme_constant_override(std::string_view name, int v);
    void add_theme_font_size_override(std::string_view name, int v);
    void add_theme_font_override(std::string_view name, FontRef f);
    // Themes and overrides changed: sizes and looks are worked out again.
    void theme_changed();

    Signal<> minimum_size_changed;
    Signal<> resized;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    // --- Layout -------------------------------------------------------------------------
    // Lays this control out again before the next drawing.
    void queue_layout();
    bool is_container() const { return _container; }
    void set_internal(bool v) { _internal = v; }
    // Containers place children with this: the rectangle, grown to the minimum size.
    void set_rect_direct(Vec2 pos, Vec2 size);
    // Internal parts (a scroll area's bars) that containers do not place as content.
    bool internal() const { return _internal; }
    UiRoot* ui_root() const;
    Control* parent_control() const;

    void enter_tree() override;
    void exit_tree() override;
    void visibility_changed() override;
    void children_changed() override;

protected:
    virtual Vec2 compute_minimum_size() { return {}; }
    // After the size changed (before children are placed).
    virtual void size_changed() {}
    // Containers place their children here.
    virtual void sort_children() {}
    // A child's minimum size or visibility changed.
    virtual void child_changed(Control*) {}
    // Places a child inside `r` following its size flags.
    void fit_child(Control* c, const Rect2& r);
    // Draws inside `local` only (intersected with the clip in force), until the scope ends.
    struct ClipScope {
        ClipScope(Canvas& c, const Rect2& local);
        ~ClipScope();
        Canvas& canvas;
        Recti old;
        bool had;
    };
    // Controls placed by this one: the visible, non-internal control children.
    template <class F>
    void each_child_control(F&& fn) {
        for (size_t i = 0; i < child_count(); ++i) {
            auto* c = dynamic_cast<Control*>(child(i));
            if (c && c->visible() && !c->_internal && !c->is_queued_for_deletion()) fn(c);
        }
    }
    bool _container = false;
    bool _internal = false;

private:
    friend class UiRoot;
    Rect2 parent_rect() const;
    void apply_anchors();
    void layout_now();
    void set_offsets_from(Vec2 pos, Vec2 size);
    struct Ref {
        Control* c = nullptr;
        Life life;
        Control* get() const { return c && !life.expired() ? c : nullptr; }
    };

    Vec2 _pos, _size;
    float _anchor[4] = {0, 0, 0, 0};
    float _offset[4] = {0, 0, 0, 0};
    Vec2 _scale{1, 1}, _pivot;
    Vec2 _custom_min, _min_cache;
    bool _min_valid = false;
    bool _layout_dirty = false;
    bool _in_layout = false;
    int _flags_h = SIZE_FILL, _flags_v = SIZE_FILL;
    float _stretch = 1;
    Ref _neighbors[4], _next, _prev;
    std::vector<std::pair<Life, Helper>> _helpers;
    std::unique_ptr<Theme> _overrides;
};

}  // namespace eng

#pragma once
// Routes input to the controls of one scene tree and runs their layout before drawing. Pointer
// events go to the topmost control under the point (reverse draw order); one control is hovered,
// one holds the pointer (captured: it keeps getting motion and the release) and one has the
// keyboard focus. The mouse and the first finger are one pointer; other fingers go on to the
// game. A modal stack confines input to the top screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/control.hpp"

namespace eng {

class Panel;
class Label;

class UiRoot {
public:
    explicit UiRoot(SceneTree& tree);
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    static UiRoot* of(const SceneTree* tree);
    SceneTree& tree() const { return _tree; }

    // The control pass; true consumes the event.
    bool handle(const InputEvent& e);
    // Lays out what changed (the tree calls this before drawing).
    void layout();
    int last_layout_count() const { return _laid_out; }

    Control* hovered() const { return _hovered.get(); }
    Control* captured() const { return _captured.get(); }
    Control* focused() const;
    void set_focus(Control* c);
    // Directional focus: the neighbour set for that side, else the nearest control that way.
    bool move_focus(Side dir);
    bool focus_step(bool forward);  // Tab order
    // The first control under `root` (null: the top screen) that takes full focus.
    Control* first_focusable(Control* root = nullptr) const;

    // A modal screen: pointer and keys stay inside it. `trap`: nothing goes past it to the game;
    // `on_outside` runs on a press outside it (and consumes that press).
    void push_modal(Control* c, bool trap = true, std::function<void()> on_outside = {});
    void pop_modal(Control* c);
    Control* top_modal() const;

    // A helper takes over the current press for `owner` (a drag started): the control that held
    // the pointer hears pointer_cancelled and the owner gets the rest of the gesture.
    void take_pointer(Control* owner);
    Control* control_at(Vec2 canvas_point);
    int touch_slop() const;

    // The layer above every screen where pop-ups and the tooltip live.
    CanvasLayer* overlay() const { return _overlay; }
    double tooltip_delay = 0.6;
    Control* tooltip() const;  // the tooltip panel, visible while shown
    void tick(double dt);      // tooltip timing; the overlay calls it every frame

    // Starting and stopping the platform's text input (SDL's by default, when a display runs).
    std::function<void(bool on)> text_input_hook;

private:
    friend class Control;
    struct Ref {
        Control* c = nullptr;
        Life life;
        Control* get() const { return c && !life.expired() ? c : nullptr; }
        void set(Control* n) {
            c = n;
            life = n ? n->life() : Life{};
        }
    };
    struct Modal {
        Ref ref;
        bool trap;
        std::function<void()> on_outside;
    };
    struct Hit {
        Control* c;
        Xform2D inv;
        Rect2 clip;
        bool clipped;
        int layer;
        int z;
        uint32_t seq;
    };
    void queue(Control* c);
    void forget(Control* c);
    bool pointer(const InputEvent& e);
    bool keys(const InputEvent& e);
    bool keys_inner(const InputEvent& e);
    bool deliver(Control* target, const InputEvent& e, Vec2 p, bool pointer);
    void set_hover(Control* c);
    Control* hit(Vec2 p);
    // `outer`: the clip for the children that `n`'s own clip leaves out.
    void collect(Node* n, const Xform2D& xf, const Rect2* clip, int layer, int z, const Rect2* outer = nullptr);
    bool in_scope(const Control* c) const;
    bool focusable(const Control* c) const;
    void focusables(std::vector<Control*>& out) const;
    void queue_top_levels(Node* n);

    SceneTree& _tree;
    Ref _hovered, _captured, _focused;
    int _capture_button = 0;
    bool _touch_down = false;
    bool _eat_release = false;
    std::vector<std::string> _taken;
    std::vector<Modal> _modals;
    std::vector<std::pair<Control*, Life>> _dirty, _work;
    std::vector<Hit> _hits;
    std::vector<Control*> _chain;
    uint32_t _seq = 0;
    int _laid_out = 0;
    CanvasLayer* _overlay = nullptr;
    Life _overlay_life;
    Panel* _tip = nullptr;
    Label* _tip_label = nullptr;
    double _hover_time = 0;
    Vec2 _pointer;
    Connection _before_draw, _resized;
};

}  // namespace eng

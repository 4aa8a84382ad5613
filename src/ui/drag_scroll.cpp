/*
 * Turns presses and drags on a list into scrolling with a fling. attach() routes the list's events
 * into handle(), which moves the list during a drag and leaves the last speed behind; process()
 * calls tick(), which carries that speed on once the pointer is up. Both move the list through
 * _scroll.
 */
#include "ui/drag_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.hpp"

namespace {

// A list's vertical bar as a scroll target.
class BarTarget : public ScrollTarget {
public:
    explicit BarTarget(eng::ItemList* list) : _list(list) {}
    double offset_x() const override { return 0; }
    // Counted from the bar's minimum, so 0 is the top whatever range the bar has.
    double offset_y() const override { return bar() ? bar()->value() - bar()->min_value() : 0; }
    void set_offset(int, int y) override {
        if (eng::ScrollBar* b = bar()) b->set_value(b->min_value() + y);
    }
    double limit_x() const override { return 0; }
    double limit_y() const override {
        const eng::ScrollBar* b = bar();
        // The last offset that still fills the page: a range of 0 to 500 with a page of 200 gives
        // 300, and a list shorter than its page gives 0.
        return b ? std::max(0.0, b->max_value() - b->page() - b->min_value()) : 0;
    }

private:
    eng::ScrollBar* bar() const { return _list->v_bar(); }
    eng::ItemList* _list;  // the parent: it outlives this helper
};

}  // namespace

DragScroll* DragScroll::attach(eng::ItemList* list) {
    if (!list) return nullptr;
    auto* d = static_cast<DragScroll*>(list->add_child(std::make_unique<DragScroll>()));
    d->_bound = std::make_unique<BarTarget>(list);
    list->add_input_helper(d->life(), [d](eng::Control&, const eng::InputEvent& e, eng::Vec2) {
        return d->handle(e, d->_frame_dt, *d->_bound);
    });
    return d;
}

void DragScroll::process(double dt) {
    _frame_dt = dt;
    if (_bound) tick(dt, *_bound);
}

DragScroll::Kind DragScroll::_classify(const eng::InputEvent& e) const {
    using K = eng::InputKind;
    if (e.kind == K::touch) return e.pressed ? Kind::press : Kind::release;
    // A touch repeated as a mouse event is left out, or one finger would press twice.
    if (e.kind == K::mouse_button && e.button == 1 && !e.from_touch) return e.pressed ? Kind::press : Kind::release;
    if (e.kind == K::touch_drag) return Kind::drag;
    if (e.kind == K::mouse_motion && !e.from_touch && _down) return Kind::drag;
    return Kind::none;
}

// If something else moved the list, its real offset replaces the kept one. A kept 12.4 against a
// list at 12 rounds the same, so the fraction survives.
void DragScroll::_scroll(double dy, ScrollTarget& list) {
    // The kept position is fractional, so a slow fling still creeps instead of rounding to 0.
    if (std::lround(_pos) != std::lround(list.offset_y())) _pos = list.offset_y();
    _pos = std::clamp(_pos + dy, 0.0, list.limit_y());
    list.set_offset(int(std::lround(list.offset_x())), int(std::lround(_pos)));
}

bool DragScroll::handle(const eng::InputEvent& e, double dt, ScrollTarget& list) {
    switch (_classify(e)) {
    case Kind::press:
        _down = true;
        _dragging = false;
        _start = {e.x, e.y};
        _last_y = e.y;
        _speed = 0;
        return false;  // the press is the list's
    case Kind::drag: {
        if (!_down) return false;
        if (!_dragging && std::abs(double(e.y) - _start.y) > SLOP) _dragging = true;
        if (!_dragging) return false;
        // _last_y is still the press position on the first drag past the slop, so the list catches
        // up: from 100 to 90 scrolls by the full 10.
        const double dy = _last_y - e.y;
        _scroll(dy, list);
        // The lower bound keeps a frame time of 0 from dividing by zero.
        _speed = dy / std::max(dt, 0.001);
        _last_y = e.y;
        return true;
    }
    case Kind::release: {
        if (!_down) return false;
        _down = false;
        const bool dragged = _dragging;
        _dragging = false;
        // A press that never became a drag starts no fling, and its release goes on to the list.
        if (!dragged) _speed = 0;
        return dragged;
    }
    case Kind::none:
        break;
    }
    return false;
}

void DragScroll::tick(double dt, ScrollTarget& list) {
    // The speed's size decides, so an upward fling moves too.
    if (_down || !(std::abs(_speed) >= MIN_SPEED)) {
        if (!_down) _speed = 0;
        return;
    }
    _scroll(_speed * dt, list);
    // At 60 frames a second a frame takes off a tenth, so 600 becomes 540. The cap at 1 stops a
    // long frame from turning the speed around.
    _speed -= _speed * std::min(1.0, FRICTION * dt);
}

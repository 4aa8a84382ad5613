#include "ui/drag_scroll.hpp"

#include <algorithm>
#include <cmath>

DragScroll::Kind DragScroll::_classify(const eng::InputEvent& e) const {
    using K = eng::InputKind;
    if (e.kind == K::touch) return e.pressed ? Kind::press : Kind::release;
    if (e.kind == K::mouse_button && e.button == 1 && !e.from_touch) return e.pressed ? Kind::press : Kind::release;
    if (e.kind == K::touch_drag) return Kind::drag;
    if (e.kind == K::mouse_motion && !e.from_touch && _down) return Kind::drag;
    return Kind::none;
}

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
        const double dy = _last_y - e.y;
        _scroll(dy, list);
        _speed = dy / std::max(dt, 0.001);
        _last_y = e.y;
        return true;
    }
    case Kind::release: {
        if (!_down) return false;
        _down = false;
        const bool dragged = _dragging;
        _dragging = false;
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
    _speed -= _speed * std::min(1.0, FRICTION * dt);
}

/*
 * Turns a held pointer into scrolling and its release into a fling that slows down. A gesture runs
 * from begin() through move() to end() or cancel(), while tick() drives the fling between
 * gestures. Both dragging and flinging go through _scroll_by(), which keeps the position within
 * the area's limits.
 */
#include "ui/tap_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/containers.hpp"

double ScrollAreaTarget::offset_x() const { return _area->h_scroll(); }
double ScrollAreaTarget::offset_y() const { return _area->v_scroll(); }
void ScrollAreaTarget::set_offset(int x, int y) {
    _area->set_h_scroll(x);
    _area->set_v_scroll(y);
}
// An axis the area never scrolls has no bar: the tracker keeps its own position there.
double ScrollAreaTarget::limit_x() const {
    return _area->horizontal == eng::ScrollMode::disabled ? NO_BAR_LIMIT : _area->h_limit();
}
double ScrollAreaTarget::limit_y() const {
    return _area->vertical == eng::ScrollMode::disabled ? NO_BAR_LIMIT : _area->v_limit();
}

void TapScroll::begin(int id, eng::Vec2 point, double now_s) {
    _held = true;
    _moved = false;
    _pointer = id;
    _press = _last = point;
    _vx = _vy = 0;
    _hold = 0;
    _samples.assign(1, {now_s, point});
    // Read afresh because the area may have been scrolled by other means since the last gesture.
    _px = _area.offset_x();
    _py = _area.offset_y();
}

bool TapScroll::move(eng::Vec2 point, double now_s) {
    if (!_held) return false;
    // Once past SLOP the gesture remains a drag, even if the pointer returns to where it was
    // pressed.
    if (!_moved && (point - _press).length() > SLOP) _moved = true;
    _samples.emplace_back(now_s, point);
    while (_samples.size() > 2 && now_s - _samples.front().first > SAMPLE_S) _samples.pop_front();
    // Negated so the content follows the pointer: dragging up raises the offset.
    if (_moved) _scroll_by(-(double(point.x) - _last.x), -(double(point.y) - _last.y));
    _last = point;
    return _moved;
}

// True means the press never became a drag, so it counts as a tap; false means a drag or no held
// pointer.
bool TapScroll::end(eng::Vec2 point, double now_s) {
    if (!_held) return false;
    _held = false;
    _pointer = NO_POINTER;
    if (!_moved) {
        _vx = _vy = 0;
        return true;
    }
    if (_samples.size() >= 2) {
        const auto& [t0, p0] = _samples.front();
        // Speed is averaged from the oldest sample kept: 30 units to the left in 0.1 s give `_vx`
        // = 300. A span of a millisecond or less starts no fling.
        const double span = now_s - t0;
        if (span > 0.001) {
            _vx = -(double(point.x) - p0.x) / span;
            _vy = -(double(point.y) - p0.y) / span;
        }
    }
    return false;
}

void TapScroll::cancel() {
    _held = false;
    _moved = false;
    _pointer = NO_POINTER;
    _vx = _vy = 0;
    _hold = 0;
    _samples.clear();
}

bool TapScroll::tick(double dt) {
    if (_held) {
        if (!_moved) _hold += dt;
        return false;
    }
    if (std::hypot(_vx, _vy) < STOP_SPEED) {
        _vx = _vy = 0;
        return false;
    }
    _scroll_by(_vx * dt, _vy * dt);
    // Exponential decay makes the slowdown independent of frame rate: two ticks of dt / 2 leave
    // the same speed as one of dt.
    const double keep = std::exp(-FRICTION * dt);
    _vx *= keep;
    _vy *= keep;
    return true;
}

void TapScroll::_scroll_by(double dx, double dy) {
    const double lx = _area.limit_x(), ly = _area.limit_y();
    // The position keeps its fraction and only the offset is rounded; otherwise steps of 0.4 would
    // round away each time and slow scrolling would stall.
    _px = std::clamp(_px + dx, 0.0, lx);
    _py = std::clamp(_py + dy, 0.0, ly);
    _area.set_offset(int(std::lround(_px)), int(std::lround(_py)));
    // A fling stops dead at an edge instead of pressing on.
    if (dx != 0 && (_px <= 0 || _px >= lx)) _vx = 0;
    if (dy != 0 && (_py <= 0 || _py >= ly)) _vy = 0;
}

#pragma once
// Telling a tap from a drag on a scrolling area: scrolls while dragging, measures a long press
// and flings after a drag. The caller feeds it (and filters out mouse events made from touches).
#include <deque>
#include <utility>

#include "engine/util/math2d.hpp"
#include "ui/scroll_target.hpp"

namespace eng {
class Scroll;
}

// A scroll area of the toolkit as the tracker's target.
class ScrollAreaTarget : public ScrollTarget {
public:
    explicit ScrollAreaTarget(eng::Scroll* area) : _area(area) {}
    double offset_x() const override;
    double offset_y() const override;
    void set_offset(int x, int y) override;
    double limit_x() const override;
    double limit_y() const override;

private:
    eng::Scroll* _area;
};

class TapScroll {
public:
    static constexpr double SLOP = 8.0;
    static constexpr double FRICTION = 4.5;
    static constexpr double STOP_SPEED = 12.0;
    static constexpr double SAMPLE_S = 0.08;
    static constexpr int NO_POINTER = -2;

    explicit TapScroll(ScrollTarget& area) : _area(area) {}

    // id: the touch index, or -1 for the mouse.
    void begin(int id, eng::Vec2 point, double now_s);
    // True once the press has become a drag.
    bool move(eng::Vec2 point, double now_s);
    // True when the press was a tap.
    bool end(eng::Vec2 point, double now_s);
    void cancel();
    // Every frame; true while a fling scrolls.
    bool tick(double dt);

    double hold_time() const { return _held && !_moved ? _hold : 0.0; }
    int pointer() const { return _pointer; }
    bool held() const { return _held; }
    bool moved() const { return _moved; }
    eng::Vec2 velocity() const { return {float(_vx), float(_vy)}; }

private:
    void _scroll_by(double dx, double dy);

    ScrollTarget& _area;
    bool _held = false, _moved = false;
    int _pointer = NO_POINTER;
    eng::Vec2 _press, _last;
    double _px = 0, _py = 0;  // the kept scroll position
    double _vx = 0, _vy = 0;
    std::deque<std::pair<double, eng::Vec2>> _samples;
    double _hold = 0;
};

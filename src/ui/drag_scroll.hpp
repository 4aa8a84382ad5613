#pragma once
// Scrolling a plain item list by dragging, with a fling that slows by itself. The list sees the
// press; once the pointer has gone past the slop the gesture is a drag and the list sees nothing
// more of it, not even the release.
#include <memory>

#include "engine/input/event.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/math2d.hpp"
#include "ui/scroll_target.hpp"

namespace eng {
class ItemList;
}

class DragScroll : public eng::Node {
public:
    DragScroll() : eng::Node("DragScroll") {}
    // Makes the helper a child of the list (it lives and dies with it) and routes every input
    // event of the list through it.
    static DragScroll* attach(eng::ItemList* list);

    static constexpr double SLOP = 8.0;
    static constexpr double FRICTION = 6.0;
    static constexpr double MIN_SPEED = 5.0;  // px/s; a slower fling stops

    // One input event of the list; dt is the frame's time. True consumes it.
    bool handle(const eng::InputEvent& e, double dt, ScrollTarget& list);
    // Every frame: the fling.
    void tick(double dt, ScrollTarget& list);

    void process(double dt) override;

    bool down() const { return _down; }
    bool dragging() const { return _dragging; }
    double speed() const { return _speed; }

private:
    enum class Kind { none, press, release, drag };
    Kind _classify(const eng::InputEvent& e) const;
    void _scroll(double dy, ScrollTarget& list);

    bool _down = false, _dragging = false;
    eng::Vec2 _start;
    double _last_y = 0, _speed = 0, _pos = 0;
    double _frame_dt = 1.0 / 60;
    std::unique_ptr<ScrollTarget> _bound;  // the list's bar, when attached
};

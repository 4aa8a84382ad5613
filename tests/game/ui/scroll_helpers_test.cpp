/*
 * Checks the three pointer helpers behind scrolling screens: Backdrop decides whether a press
 * beside a card closes it, DragScroll turns a drag on a list into scrolling, and TapScroll tells
 * taps from drags and flings on both axes. Most tests feed hand-made events or positions with
 * explicit times into a ScrollModel, so speeds and offsets can be worked out exactly. The last
 * three attach the helpers to real widgets and send input through UiFixture. DragScroll and
 * TapScroll share one course: a press, moves that may cross an 8 px slop, a release, then tick()
 * once a frame until the fling ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_fixture.hpp"
#include "ui/backdrop.hpp"
#include "ui/drag_scroll.hpp"
#include "ui/tap_scroll.hpp"

namespace {

using K = eng::InputKind;

// Builds one pointer event. The defaults describe an unpressed left button that does not come from
// a touch, so motion events need only a position.
eng::InputEvent ev(K kind, float x, float y, bool pressed = false, bool from_touch = false, int button = 1) {
    eng::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.pressed = pressed;
    e.from_touch = from_touch;
    e.button = button;
    return e;
}

// The card is grown by 8 px on each side before the test, to x 92..308 and y 92..208. A press at x
// 305 is therefore still on it and one at 309 is off; the corner press at (91, 209) is outside on
// both axes.
TEST(Backdrop, PressesOutsideTheGrownCardClose) {
    const eng::Rect2 card{100, 100, 200, 100};  // right 300, bottom 200
    struct Case {
        eng::InputEvent e;
        bool closes;
        const char* what;
    };
    const Case cases[] = {
        {ev(K::touch, 305, 150, true), false, "5 px right of the card"},
        {ev(K::touch, 309, 150, true), true, "9 px right of the card"},
        {ev(K::mouse_button, 150, 95, true), false, "5 px above"},
        {ev(K::mouse_button, 150, 91, true), true, "9 px above"},
        {ev(K::mouse_button, 91, 209, true), true, "9 px off a corner"},
        {ev(K::mouse_button, 150, 150, true), false, "on the card"},
        {ev(K::touch, 10, 10, false), false, "a lift is no press"},
        {ev(K::mouse_button, 10, 10, true, false, 3), false, "right button"},
        {ev(K::mouse_button, 10, 10, true, true), false, "a click made from a touch"},
        {ev(K::mouse_motion, 10, 10), false, "motion"},
    };
    for (const auto& c : cases) EXPECT_EQ(Backdrop::closes(c.e, card), c.closes) << c.what;
}

TEST(Backdrop, ATouchClosesOnceNotAgainByItsEmulatedClick) {
    const eng::Rect2 card{100, 100, 200, 100};
    int closed = 0;
    // One finger tap as it arrives: touch down, the click made from it, touch up, the click's
    // release. Only the first may close, or a screen opened by the closing could be shut by the
    // same tap.
    for (const auto& e : {ev(K::touch, 20, 20, true), ev(K::mouse_button, 20, 20, true, true),
                          ev(K::touch, 20, 20, false), ev(K::mouse_button, 20, 20, false, true)})
        if (Backdrop::closes(e, card)) ++closed;
    EXPECT_EQ(closed, 1);
}

// A list 1000 px tall in a 200 px view: the bar goes 0..800.
ScrollModel list_model() {
    ScrollModel m;
    m.max_y = 1000;
    m.page_y = 200;
    return m;
}

// Offsets of exactly 8 px either way do not start a drag; it takes more than that. handle()
// returns false throughout, so the list still receives both press and release and can pick a row.
TEST(DragScroll, EightPixelsIsStillAClick) {
    ScrollModel list = list_model();
    DragScroll d;
    EXPECT_FALSE(d.handle(ev(K::touch, 50, 100, true), 0.016, list));  // the list keeps the press
    EXPECT_FALSE(d.handle(ev(K::touch_drag, 50, 108), 0.016, list));
    EXPECT_FALSE(d.handle(ev(K::touch_drag, 50, 92), 0.016, list));
    EXPECT_FALSE(d.dragging());
    EXPECT_FALSE(d.handle(ev(K::touch, 50, 92, false), 0.016, list));  // its release is a click
    EXPECT_EQ(list.y, 0);
    EXPECT_EQ(d.speed(), 0);
}

TEST(DragScroll, ADragScrollsEatsTheReleaseAndFlingsBothWays) {
    for (int dir : {1, -1}) {
        ScrollModel list = list_model();
        list.y = 400;
        DragScroll d;
        const float y0 = 300;
        d.handle(ev(K::mouse_button, 50, y0, true), 0.016, list);
        // Finger up (dir 1) scrolls down the list; the first 9 px step crosses the slop.
        EXPECT_TRUE(d.handle(ev(K::mouse_motion, 50, y0 - dir * 9), 0.016, list));
        // The whole 9 px step counts once the slop is crossed, with nothing held back for the slop
        // itself.
        EXPECT_EQ(list.y, 400 + dir * 9);
        EXPECT_TRUE(d.handle(ev(K::mouse_motion, 50, y0 - dir * 19), 0.02, list));
        EXPECT_EQ(list.y, 400 + dir * 19);
        // The speed comes from the last step alone: 10 px in 0.02 s is 500 px/s, signed by
        // direction.
        EXPECT_NEAR(d.speed(), dir * 10 / 0.02, 1e-6);
        // Returning true keeps the release from the list, which would otherwise take the end of a
        // drag as a click.
        EXPECT_TRUE(d.handle(ev(K::mouse_button, 50, y0 - dir * 19, false), 0.016, list));
        EXPECT_FALSE(d.down());
        // The fling carries on in the drag's direction and slows down.
        const int before = list.y;
        d.tick(0.016, list);
        // Multiplying by dir makes one check serve both directions: the list must move on the way
        // it was going.
        EXPECT_EQ(dir * (list.y - before) > 0, true) << dir;
        EXPECT_LT(std::abs(d.speed()), 500.0);
        // 600 frames are 9.6 s of simulated time, ample for the fling to fade to an exact zero.
        for (int i = 0; i < 600; ++i) d.tick(0.016, list);
        EXPECT_EQ(d.speed(), 0);
    }
}

TEST(DragScroll, FlingStopsBelowFiveAndAtTheBarsEnds) {
    ScrollModel list = list_model();
    list.y = 790;
    DragScroll d;
    d.handle(ev(K::touch, 0, 300, true), 0.016, list);
    d.handle(ev(K::touch_drag, 0, 280), 0.016, list);  // 20 px up: to 800, bounded
    EXPECT_EQ(list.y, 800);
    d.handle(ev(K::touch, 0, 280, false), 0.016, list);
    for (int i = 0; i < 20; ++i) d.tick(0.016, list);
    EXPECT_EQ(list.y, 800);  // never past the end

    ScrollModel slow = list_model();
    slow.y = 100;
    DragScroll s;
    s.handle(ev(K::touch, 0, 300, true), 0.016, slow);
    // Moves 10.001 px in a full second, so the drag begins at only about 10 px/s.
    s.handle(ev(K::touch_drag, 0, 290.0f - 0.001f), 1.0, slow);  // crosses the slop slowly
    ASSERT_TRUE(s.dragging());
    s.handle(ev(K::touch_drag, 0, 286), 1.0, slow);  // about 4 px/s
    s.handle(ev(K::touch, 0, 286, false), 0.016, slow);
    const int at = slow.y;
    // The last step was 3.999 px in 1 s, under the limit of 5, so the first tick ends the fling
    // without moving the list.
    s.tick(0.016, slow);
    EXPECT_EQ(slow.y, at);
    EXPECT_EQ(s.speed(), 0);
}

TEST(DragScroll, IgnoresMouseMadeFromTouchAndStrayMotion) {
    ScrollModel list = list_model();
    DragScroll d;
    EXPECT_FALSE(d.handle(ev(K::mouse_motion, 0, 100), 0.016, list));  // not down
    EXPECT_FALSE(d.handle(ev(K::mouse_button, 0, 100, true, true), 0.016, list));
    EXPECT_FALSE(d.down());
    d.handle(ev(K::touch, 0, 100, true), 0.016, list);
    // The finger is down and 60 px would be well past the slop, so only the from_touch mark keeps
    // this motion from scrolling.
    EXPECT_FALSE(d.handle(ev(K::mouse_motion, 0, 40, false, true), 0.016, list));
    EXPECT_EQ(list.y, 0);
}

// An area 600 wide with a bar 0..400 across and 0..800 down.
ScrollModel area_model() {
    ScrollModel m;
    m.max_x = 1000;
    m.page_x = 600;
    m.max_y = 1000;
    m.page_y = 200;
    return m;
}

// The slop is measured from the press, and 7 px stays inside it. end() returns true for a tap,
// after which the pointer and hold time are reset.
TEST(TapScroll, AWanderWithinTheSlopIsATapAndKeepsHolding) {
    ScrollModel area = area_model();
    TapScroll t(area);
    t.begin(0, {100, 100}, 0.0);
    EXPECT_EQ(t.pointer(), 0);
    t.tick(0.1);
    EXPECT_FALSE(t.move({107, 100}, 0.1));
    t.tick(0.1);
    EXPECT_FALSE(t.move({100, 100}, 0.2));
    t.tick(0.3);
    // The hold time is the sum of the ticks, 0.1 + 0.1 + 0.3, not the difference between the times
    // passed to move().
    EXPECT_NEAR(t.hold_time(), 0.5, 1e-9);
    EXPECT_EQ(area.x, 0);
    EXPECT_TRUE(t.end({100, 100}, 0.5));
    EXPECT_EQ(t.pointer(), TapScroll::NO_POINTER);
    EXPECT_EQ(t.hold_time(), 0);
    EXPECT_FALSE(t.tick(0.016));  // no fling after a tap
}

TEST(TapScroll, AReturnedDragIsNoTapAndFlingsOnItsLastSamples) {
    ScrollModel area = area_model();
    area.y = 300;
    TapScroll t(area);
    t.begin(-1, {100, 300}, 0.0);
    EXPECT_FALSE(t.move({100, 295}, 0.05));
    EXPECT_TRUE(t.move({100, 291}, 0.10));  // 9 px away: a drag from now on
    // Only the step that crossed the slop counts, 295 to 291, so 300 becomes 304 and not 309.
    // Crossing it also sets the hold time to 0.
    EXPECT_EQ(area.y, 304);                 // the content follows the finger from here
    EXPECT_EQ(t.hold_time(), 0);
    EXPECT_TRUE(t.move({100, 296}, 0.20));
    EXPECT_TRUE(t.move({100, 300}, 0.25));
    // The finger comes back 5 px and then 4 px: 304 - 5 - 4 = 295. It ends where it started, yet
    // it stays a drag, so end() reports no tap.
    EXPECT_EQ(area.y, 295);  // the steps before the drag began do not count
    // Samples older than 0.08 s are gone, but two always stay: (0.20, 296) and (0.25, 300).
    EXPECT_FALSE(t.end({100, 300}, 0.26));
    // The divisor runs from the oldest kept sample to the release, 0.26 - 0.20 = 0.06 s, which
    // gives about -66.7 px/s.
    EXPECT_NEAR(t.velocity().y, -(300.0 - 296.0) / 0.06, 1e-3);
    EXPECT_NEAR(t.velocity().x, 0, 1e-6);
    EXPECT_TRUE(t.tick(0.016));
    EXPECT_EQ(area.y, 294);  // 66.7 px/s for one frame
}

TEST(TapScroll, AFlingStopsDeadAtTheEndWhileTheOtherAxisGoesOn) {
    ScrollModel area = area_model();
    area.x = 100;
    area.y = 790;
    TapScroll t(area);
    t.begin(0, {300, 300}, 0.0);
    // This step crosses the slop and already brings y from 790 to its end at 800; the later moves
    // only add sideways travel and speed.
    t.move({290, 290}, 0.02);
    t.move({270, 270}, 0.04);  // up and left: the content moves down and right
    EXPECT_FALSE(t.end({260, 260}, 0.05));
    EXPECT_GT(t.velocity().y, 0);
    EXPECT_GT(t.velocity().x, 0);
    t.tick(0.016);
    EXPECT_EQ(area.y, 800);
    // Each axis stops by itself: reaching the end clears the y speed but leaves x flinging.
    EXPECT_EQ(t.velocity().y, 0);  // no rebound
    EXPECT_GT(t.velocity().x, 0);
    const int x = area.x;
    EXPECT_TRUE(t.tick(0.016));
    EXPECT_GT(area.x, x);
    EXPECT_EQ(area.y, 800);
    // The frame cap makes a fling that never ends fail the test instead of hanging it.
    int frames = 0;
    while (t.tick(0.016) && frames < 10000) ++frames;
    EXPECT_LT(frames, 10000);
    EXPECT_EQ(t.velocity().x, 0);
    EXPECT_LE(area.x, 400);
}

TEST(TapScroll, CancelForgetsThePressWithoutTapOrFling) {
    ScrollModel area = area_model();
    TapScroll t(area);
    t.begin(1, {100, 300}, 0.0);
    // 100 px is well into a drag, so without the cancel a release here would start a fling.
    t.move({100, 200}, 0.05);
    t.cancel();
    EXPECT_FALSE(t.held());
    EXPECT_FALSE(t.end({100, 100}, 0.1));  // ignored: nothing held
    EXPECT_FALSE(t.tick(0.016));
    EXPECT_EQ(t.pointer(), TapScroll::NO_POINTER);
    // Without bars an axis scrolls freely.
    ScrollModel free;
    free.max_y = -1;
    TapScroll f(free);
    f.begin(0, {0, 500}, 0);
    // With max_y at -1 the position is not bounded: the finger's 400 px pass through in full.
    f.move({0, 100}, 0.1);
    EXPECT_EQ(free.y, 400);
}


TEST(Backdrop, AttachedToAScreenClosesOnTheDimOnly) {
    test::UiFixture ui(320, 180);
    auto* root = ui.add<eng::Control>("Screen");
    root->set_full_rect();
    auto* dim = root->add<eng::ColorBox>(eng::Color(0, 0, 0, 0.5f), "Dim");
    dim->set_full_rect();
    auto* card = root->add<eng::Panel>("Card");
    card->set_rect({100, 50, 120, 80});
    auto* inside = card->add<eng::Button>("Ok");
    int closed = 0, pressed = 0;
    inside->pressed.connect(inside->life(), [&] { ++pressed; });
    Backdrop::attach(root, card, [&] { ++closed; });
    ui.layout();
    // The dim itself takes no mouse input, so presses over it are left for the handler that
    // attach() set up for the screen.
    EXPECT_EQ(dim->mouse_filter, eng::MouseFilter::ignore);
    ui.touch(100 + 120 + 5, 90, true);  // within the 8 px grace
    ui.touch(100 + 120 + 5, 90, false);
    EXPECT_EQ(closed, 0);
    // A press on a button inside the card reaches that button and must not count as a press on the
    // backdrop.
    ui.click(ui.centre(inside).x, ui.centre(inside).y);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(closed, 0);
    ui.touch(10, 10, true);
    ui.mouse(10, 10, true, 1, true);  // the click SDL makes from that touch
    ui.touch(10, 10, false);
    ui.mouse(10, 10, false, 1, true);
    EXPECT_EQ(closed, 1);
    ui.click(300, 170);
    EXPECT_EQ(closed, 2);
}

TEST(DragScroll, AttachedToAListDragsWithoutPicking) {
    test::UiFixture ui(320, 180);
    auto* list = ui.add<eng::ItemList>("List");
    list->set_rect({10, 10, 200, 80});
    for (int i = 0; i < 40; ++i) list->add_item("Row " + std::to_string(i));
    DragScroll* d = DragScroll::attach(list);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent(), list);
    ui.layout();
    ASSERT_TRUE(list->v_bar() && list->v_bar()->visible());
    int picked = -1;
    list->item_selected.connect(list->life(), [&](int i) { picked = i; });
    ui.touch(50, 70, true);
    ui.drag(50, 60);
    // The moves from 70 to 60 to 40 add up to 30 px. The first already crosses the slop and counts
    // in full, hence a bar value of 30.
    ui.drag(50, 40);
    ui.touch(50, 40, false);
    EXPECT_EQ(picked, -1);
    EXPECT_EQ(list->v_bar()->value(), 30);
    const double at = list->v_bar()->value();
    ui.frame(0.016);  // the fling goes on
    EXPECT_GT(list->v_bar()->value(), at);
    // A tap still picks.
    for (int i = 0; i < 300; ++i) ui.frame(0.016);
    // The 300 frames before this let the fling run out, so the press meets a list at rest and its
    // release picks a row.
    ui.touch(50, 20, true);
    ui.touch(50, 20, false);
    EXPECT_GE(picked, 0);
}

TEST(TapScroll, MovesAToolkitScrollArea) {
    test::UiFixture ui(320, 180);
    auto* area = ui.add<eng::Scroll>("Area");
    area->set_rect({0, 0, 200, 100});
    auto* column = area->add<eng::VBox>();
    for (int i = 0; i < 20; ++i) column->add<eng::Label>("Line " + std::to_string(i));
    ui.layout();
    ASSERT_GT(area->v_limit(), 0);
    // The adapter lets the same TapScroll drive a real Scroll widget instead of a ScrollModel;
    // both it and the area must outlive t.
    ScrollAreaTarget target(area);
    TapScroll t(target);
    t.begin(0, {50, 90}, 0);
    t.move({50, 80}, 0.02);
    t.move({50, 40}, 0.04);
    EXPECT_EQ(area->v_scroll(), 50);  // the whole step that crossed the slop counts
    EXPECT_EQ(area->h_scroll(), 0);
    EXPECT_FALSE(t.end({50, 40}, 0.05));
    int frames = 0;
    while (t.tick(0.016) && frames < 1000) ++frames;
    EXPECT_LT(frames, 1000);
    // A speed of 1000 px/s fading at 4.5 a second travels about 1000 / 4.5 = 222 px; added to the
    // 50 already scrolled, that is about 272, so 250 leaves a margin for frame steps.
    EXPECT_GT(area->v_scroll(), 250);  // 1000 px/s fading at 4.5 a second: about 220 px more
    EXPECT_LE(area->v_scroll(), area->v_limit());
}
}  // namespace

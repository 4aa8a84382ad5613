/*
 * Steps a scene tree by hand, so that each expected value follows from the sum of the step times.
 * A node makes a tween, the test chains tweeners and callbacks onto it and connects its signals,
 * and tree.step then writes values into captured locals. The easing curves are checked on their
 * own, without a tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"

namespace {

using eng::Ease;
using eng::Trans;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    const Trans trans[] = {Trans::linear, Trans::sine, Trans::quad, Trans::cubic, Trans::back, Trans::elastic};
    const Ease eases[] = {Ease::in, Ease::out, Ease::in_out, Ease::out_in};
    for (Trans t : trans)
        for (Ease e : eases) {
            EXPECT_NEAR(eng::ease(0, t, e), 0, 1e-9) << int(t) << "/" << int(e);
            EXPECT_NEAR(eng::ease(1, t, e), 1, 1e-9) << int(t) << "/" << int(e);
        }
    struct Case {
        Trans t;
        Ease e;
        double at, want;
    };
    // Worked by hand: quad out at 0.5 is 1 - 0.5^2 = 0.75, and sine out at 1/3 is sin 30° = 0.5.
    // The two-part modes halve the curve: quad out_in at 0.25 is half of out(0.5), 0.375, and
    // cubic in_out at 0.25 is half of 0.5^3, 0.0625.
    const Case cases[] = {
        {Trans::quad, Ease::in, 0.5, 0.25},        {Trans::quad, Ease::out, 0.5, 0.75},
        {Trans::cubic, Ease::in, 0.5, 0.125},      {Trans::cubic, Ease::in_out, 0.25, 0.0625},
        {Trans::sine, Ease::out, 1.0 / 3, 0.5},    {Trans::linear, Ease::out_in, 0.3, 0.3},
        {Trans::quad, Ease::out_in, 0.25, 0.375},  {Trans::quad, Ease::in_out, 0.75, 0.875},
    };
    for (const Case& c : cases) EXPECT_NEAR(eng::ease(c.at, c.t, c.e), c.want, 1e-9) << int(c.t) << "/" << int(c.e);
    EXPECT_LT(eng::ease(0.2, Trans::back, Ease::in), 0);       // backs off first
    EXPECT_GT(eng::ease(0.8, Trans::back, Ease::out), 1);      // overshoots
    bool over = false;
    // Looks for one sample above 1 anywhere, so the check does not depend on where the swing
    // peaks.
    for (double x = 0.05; x < 1; x += 0.05) over |= eng::ease(x, Trans::elastic, Ease::out) > 1;
    EXPECT_TRUE(over);
}

TEST(Tween, SequenceParallelDelayAndCallbacks) {
    eng::SceneTree tree;
    auto* n = tree.root()->add<eng::Node>("n");
    // -1 lies outside both tweened ranges, so it shows that a setter has not run yet.
    float x = -1, y = -1;
    eng::Vec2 pos;
    std::vector<double> calls;
    int finished = 0;
    auto tw = n->create_tween();
    // parallel() joins the next tweener to the step before it; the other calls start a new step.
    // The timeline is x and pos until 1 s, a callback, y until 1.5 s, then the last callback.
    tw->tween([&](float v) { x = v; }, 0.f, 10.f, 1.0)
        .parallel()
        .tween([&](eng::Vec2 v) { pos = v; }, eng::Vec2{0, 0}, eng::Vec2{4, 8}, 0.5)
        .delay(0.5)  // the pair ends together at 1 s
        .callback([&] { calls.push_back(tree.time()); })
        .tween([&](float v) { y = v; }, 100.f, 200.f, 0.5)
        .trans(Trans::quad)
        .ease(Ease::in)
        .callback([&] { calls.push_back(tree.time()); });
    tw->finished.connect([&] { ++finished; }).release();

    tree.step(0.25);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(pos, eng::Vec2(0, 0));  // still in its delay
    EXPECT_EQ(y, -1.f);               // not started
    // At 0.75 s pos is 0.25 s into its own 0.5 s run, so half way: 2 of 4.
    tree.step(0.5);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_FLOAT_EQ(pos.x, 2.f);
    tree.step(0.5);  // 1.25 s: the first step is over, 0.25 s went into the next
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(pos, eng::Vec2(4, 8));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(y, 125.f);  // quad in at half way: 100 + 100 * 0.25
    // 2.25 s is well past the end at 1.5 s, yet y must land on exactly 200 and not run beyond it.
    tree.step(1.0);
    EXPECT_EQ(y, 200.f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->is_valid());
    EXPECT_EQ(tree.tween_count(), 0u);
}

TEST(Tween, LoopsFromCurrentValueAndKill) {
    eng::SceneTree tree;
    auto* n = tree.root()->add<eng::Node>("n");
    int ticks = 0, loops = 0, finished = 0;
    auto tw = n->create_tween();
    // One loop takes 0.1 s, so three end at 0.3 s; the 20 steps cover 1 s and would expose a
    // fourth.
    tw->interval(0.1).callback([&] { ++ticks; }).set_loops(3);
    tw->loop_finished.connect([&](int) { ++loops; }).release();
    tw->finished.connect([&] { ++finished; }).release();
    for (int i = 0; i < 20; ++i) tree.step(0.05);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(finished, 1);

    double value = 5;
    auto from_now = n->create_tween();
    from_now->tween_from_current([&] { return value; }, [&](double v) { value = v; }, 9.0, 1.0);
    value = 7;  // changed before the tween starts: it starts from here
    // Half way from 7 to 9 is 8; a start value read when the tween was built would give 7.
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(value, 8.0);

    // Killed from its own callback: nothing after it runs, no `finished`.
    int after_kill = 0;
    finished = 0;
    auto forever = n->create_tween();
    forever->callback([&] { forever->kill(); }).callback([&] { ++after_kill; }).set_loops();
    forever->finished.connect([&] { ++finished; }).release();
    tree.step(0.1);
    EXPECT_EQ(after_kill, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(forever->is_valid());

    // Endless loops that take no time wait for the next frame rather than spinning.
    int spins = 0;
    // No handle is kept here, and the tween must run all the same.
    n->create_tween()->callback([&] { ++spins; }).set_loops();
    tree.step(0.1);
    tree.step(0.1);
    EXPECT_EQ(spins, 2);
}

TEST(Tween, OwnerFreedEndsSilentlyEvenFromItsOwnCallback) {
    eng::SceneTree tree;
    auto* n = tree.root()->add<eng::Node>("n");
    auto life = n->life();
    int later = 0, finished = 0;
    float v = 0;
    auto tw = n->create_tween();
    tw->callback([&] { n->queue_free(); })
        .parallel()
        .tween([&](float f) { v = f; }, 0.f, 1.f, 0.5)
        .callback([&] { ++later; });
    tw->finished.connect([&] { ++finished; }).release();
    tree.step(0.1);
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(v, 0.f);  // the parallel tweener after the freeing callback never ran
    // Another second is longer than the 0.5 s tweener, so the later callback would have had time
    // to run.
    for (int i = 0; i < 10; ++i) tree.step(0.1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(tw->is_valid());

    // A tween held past its owner's death stays inert.
    auto* m = tree.root()->add<eng::Node>("m");
    auto held = m->create_tween();
    held->tween([&](float f) { v = f; }, 0.f, 1.f, 1.0);
    m->queue_free();
    tree.step(0.5);
    EXPECT_FALSE(held->is_valid());
    EXPECT_EQ(held->advance(1.0), false);
}

}  // namespace

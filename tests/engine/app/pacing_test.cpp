#include "engine/app/pacing.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Pacing, FramePeriodFromVsyncCapAndDisplayRate) {
    struct Case {
        const char* what;
        eng::PaceInput in;
        double want_hz;  // 0: no wait
    };
    const Case cases[] = {
        {"no vsync, no cap: the display's rate", {false, 0, 60, false}, 60},
        {"no vsync at 144 Hz", {false, 0, 144, false}, 144},
        {"vsync holds the loop", {true, 0, 60, false}, 0},
        {"battery saver over vsync", {true, 30, 144, false}, 30},
        {"battery saver without vsync", {false, 30, 60, false}, 30},
        {"out of focus", {false, 15, 60, false}, 15},
        {"out of focus with vsync", {true, 15, 60, false}, 15},
        {"unknown display rate", {false, 0, 0, false}, 60},
        {"broken display rate", {false, 0, std::nan(""), false}, 60},
        {"a bad cap is no cap", {false, -5, 75, false}, 75},
        {"unpaced beats everything", {false, 30, 60, true}, 0},
        {"unpaced without vsync", {false, 0, 60, true}, 0},
    };
    for (const auto& c : cases) {
        const double p = eng::frame_period(c.in);
        if (c.want_hz == 0) EXPECT_EQ(p, 0) << c.what;
        else EXPECT_NEAR(p, 1.0 / c.want_hz, 1e-12) << c.what;
    }
}

TEST(Pacing, VsyncWatchJudgesEachRunOfFrames) {
    const double period = 1.0 / 60;
    eng::VsyncWatch w;
    EXPECT_FALSE(w.seen());  // until measured, the loop sleeps
    // Present returns at once: a millisecond a frame.
    for (int i = 0; i < eng::VsyncWatch::FRAMES; ++i) w.frame(0.001, period);
    EXPECT_FALSE(w.seen());
    // Present waits for the display: the run is judged only when it is complete.
    for (int i = 0; i < eng::VsyncWatch::FRAMES - 1; ++i) {
        w.frame(period * 0.98, period);
        EXPECT_FALSE(w.seen());
    }
    w.frame(period, period);
    EXPECT_TRUE(w.seen());
    // One quick frame in a run of held ones does not flip it; a minimised window (all quick) does.
    w.frame(0.0005, period);
    for (int i = 1; i < eng::VsyncWatch::FRAMES; ++i) w.frame(period, period);
    EXPECT_TRUE(w.seen());
    for (int i = 0; i < eng::VsyncWatch::FRAMES; ++i) w.frame(0.002, period);
    EXPECT_FALSE(w.seen());
    // Slow frames need no sleep either.
    for (int i = 0; i < eng::VsyncWatch::FRAMES; ++i) w.frame(0.030, period);
    EXPECT_TRUE(w.seen());
    // Nonsense timings are ignored.
    w.frame(std::nan(""), period);
    w.frame(0.001, 0);
    EXPECT_TRUE(w.seen());
}

}  // namespace

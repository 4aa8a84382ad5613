/*
 * Checks the arithmetic that fits the game to a window and picks its zoom. A window gets a
 * whole-number scale and a canvas of the window size divided by it; the camera zoom is then the
 * chosen zoom divided by that same scale. PCs and phones have separate zoom steps, defaults and
 * settings keys, so deciding which kind of device this is comes before reading a saved zoom.
 */
#include "core/view.hpp"

#include <gtest/gtest.h>

#include "core/services.hpp"
#include "core/settings.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(View, ScaleAndCanvasForAWindow) {
    struct Case {
        eng::Vec2i win;
        int k;
        eng::Vec2i canvas;
    };
    // The scale is how many times 640x360 fits whole into the window on its tighter side, and at
    // least 1. 1920x360 fits three times across but once down, so it stays at 1. Odd sizes round
    // down: 1281 / 2 gives 640. An empty window still gets a canvas of 1x1.
    const Case cases[] = {
        {{800, 600}, 1, {800, 600}},   {{500, 300}, 1, {500, 300}},   {{1280, 720}, 2, {640, 360}},
        {{1920, 1080}, 3, {640, 360}}, {{1366, 768}, 2, {683, 384}},  {{1920, 360}, 1, {1920, 360}},
        {{60, 600}, 1, {60, 600}},     {{2560, 1440}, 4, {640, 360}}, {{1281, 1000}, 2, {640, 500}},
        {{0, 0}, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(View::integer_scale(c.win), c.k) << c.win.x << "x" << c.win.y;
        EXPECT_EQ(View::fitted_size(c.win), c.canvas) << c.win.x << "x" << c.win.y;
    }
}

TEST(View, FitKeepsTheCanvasWithoutADisplayOrForATinyWindow) {
    // The start value can't be a real size, so finding it again later proves that a false result
    // left the output untouched.
    eng::Vec2i out{-1, -1};
    EXPECT_TRUE(View::fit_changes(true, {800, 600}, {640, 360}, out));
    EXPECT_EQ(out, (eng::Vec2i{800, 600}));
    out = {-1, -1};
    EXPECT_FALSE(View::fit_changes(false, {800, 600}, {640, 360}, out));
    // One side under 64 is enough to refuse, whether the width here or the height in the next
    // check; 64x64 below is just accepted.
    EXPECT_FALSE(View::fit_changes(true, {60, 600}, {640, 360}, out));
    EXPECT_FALSE(View::fit_changes(true, {1280, 63}, {640, 360}, out));
    // This window is fitted to 640x360, which is already the current canvas, so there is nothing
    // to change.
    EXPECT_FALSE(View::fit_changes(true, {1280, 720}, {640, 360}, out));
    EXPECT_EQ(out, (eng::Vec2i{-1, -1}));
    EXPECT_TRUE(View::fit_changes(true, {64, 64}, {640, 360}, out));
    EXPECT_EQ(out, (eng::Vec2i{64, 64}));
}

TEST(View, ZoomStepsLandOnRealSteps) {
    struct Case {
        bool pc;
        double z;
        int dir;
        double want;
    };
    // A zoom between two steps acts as the lower one before it moves: 4.5 counts as 4, so up gives
    // 5 and down gives 3. Likewise 7 counts as 6 and goes to 8 or 5. Values beyond either end stay
    // at the end step.
    const Case cases[] = {
        {true, 5, 1, 6},   {true, 5, -1, 4},  {true, 8, 1, 8},     {true, 4.5, 1, 5},   {true, 4.5, -1, 3},
        {true, 7, 1, 8},   {true, 7, -1, 5},  {true, 3, -1, 3},    {true, 100, 1, 8},   {true, -4, -1, 3},
        {false, 2.5, 1, 3}, {false, 2.5, -1, 1.5}, {false, 2, 1, 3}, {false, 1.5, -1, 1.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(View::step(c.z, c.dir, c.pc), c.want) << (c.pc ? "pc " : "phone ") << c.z << " " << c.dir;
}

TEST(View, DeviceKindKeysAndCameraZoom) {
    EXPECT_TRUE(View::is_pc(true, true));
    EXPECT_FALSE(View::is_pc(true, false));  // headless counts as a phone
    EXPECT_FALSE(View::is_pc(false, true));
    EXPECT_EQ(View::zoom_key(true), "zoom_pc");
    EXPECT_EQ(View::zoom_key(false), "zoom");
    EXPECT_DOUBLE_EQ(View::default_zoom(true), 5.0);
    EXPECT_DOUBLE_EQ(View::default_zoom(false), 2.0);
    EXPECT_EQ(View::zooms(false), (std::vector<double>{1.5, 2, 3}));
    // The window scale already enlarges the canvas, so it is divided out: 6 at scale 2 gives 3,
    // and 5 at scale 3 gives 5/3.
    EXPECT_DOUBLE_EQ(View::cam_zoom(6, {1280, 720}), 3.0);
    EXPECT_DOUBLE_EQ(View::cam_zoom(5, {1920, 1080}), 5.0 / 3);
    EXPECT_DOUBLE_EQ(View::cam_zoom(5, {800, 600}), 5.0);
}

TEST(View, ThisRunIsAPcOnlyOnADesktopWithADisplay) {
    test::TempDir dir;
    // The callbacks below capture these by reference, so changing one alters the answer of the
    // same Services object. They are declared first so that they outlive it.
    bool display = true, phone = false;
    Services s(eng::Args{}, eng::Paths{}, nullptr, [&] { return display; });
    s.is_mobile = [&] { return phone; };
    s.settings = std::make_unique<Settings>(dir.path());
    // Only the phone key is written. The PC reading must therefore give its default of 5, and the
    // value 3 appears once the run counts as a phone.
    s.settings->set_value("zoom", 3.0);
    EXPECT_TRUE(View::is_pc(s));
    EXPECT_DOUBLE_EQ(View::saved_zoom(s), 5.0);
    display = false;  // headless counts as a phone
    EXPECT_FALSE(View::is_pc(s));
    EXPECT_DOUBLE_EQ(View::saved_zoom(s), 3.0);
    // The display is back, so being mobile is now the only reason left for a false result.
    display = true;
    phone = true;
    EXPECT_FALSE(View::is_pc(s));
}

TEST(View, SavedZoomIsAFiniteNumberAboveZero) {
    test::TempDir dir;
    Settings s(dir.path());
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, true), 5.0);
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, false), 2.0);
    s.set_value("zoom_pc", 7.0);
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, true), 7.0);  // off the steps, but a real zoom
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, false), 2.0);
    // A whole number stored as an integer is as good as a double.
    s.set_value("zoom", int64_t(3));
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, false), 3.0);
    // Each of these must fall back to the default; true is not read as 1.
    const std::vector<SettingValue> bad = {0.0, -3.0, std::string("big"), true, int64_t(0)};
    for (const auto& v : bad) {
        s.set_value("zoom_pc", v);
        EXPECT_DOUBLE_EQ(View::saved_zoom(s, true), 5.0) << v.index();
    }
    // Through the file: a hand-edited text and a zero read as the default.
    s.load_text("[settings]\nzoom_pc=\"wide\"\nzoom=0.0\n");
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, true), 5.0);
    // The loaded zero has replaced the 3 stored earlier, so the phone zoom is back at its default.
    EXPECT_DOUBLE_EQ(View::saved_zoom(s, false), 2.0);
}

}  // namespace

/*
 * Draws through eng::Canvas onto a small offscreen target, reads the pixels back and compares them
 * with positions and colours worked out by hand. Transform and clip are state on the canvas: they
 * stay in force until reset, so the tests put them back before going on. Where a software canvas
 * has a shortcut of its own, the same scene is also drawn by SDL alone and the two pictures must
 * be equal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/canvas.hpp"
#include "support/offscreen.hpp"

namespace {

using eng::Color;
using eng::Rgba8;
using eng::Vec2;

using test::near;

// Alpha is ignored, so the black ground left by clear counts as unlit although it is opaque.
bool lit(Rgba8 p) { return p.r > 0 || p.g > 0 || p.b > 0; }

TEST(Canvas, ShapesCoverTheirPixelsWithAlpha) {
    test::Offscreen off(64, 48);
    ASSERT_TRUE(off.ok());
    eng::Canvas& cv = off.canvas;
    cv.clear(Color::black());
    // Covers columns 2 to 5 and rows 2 to 4; the far edges are exclusive, which is why (5, 4) is
    // red below but (6, 2) and (2, 5) are dark.
    cv.draw_rect({2, 2, 4, 3}, Color(1, 0, 0));
    cv.draw_rect({10, 2, 4, 4}, Color(1, 1, 1, 0.5f));
    cv.draw_rect({20, 2, 6, 6}, Color(0, 1, 0), false);
    cv.draw_triangle({30, 0}, {40, 0}, {30, 10}, Color(0, 0, 1));
    cv.draw_circle({50, 10}, 5, Color(1, 1, 0));
    cv.draw_circle({10, 30}, 6, Color(1, 1, 1), false);
    const Vec2 ell[] = {{20, 20}, {30, 20}, {30, 25}, {25, 25}, {25, 30}, {20, 30}};  // an L, not convex
    cv.draw_polygon(ell, 6, Color(1, 0, 1));
    cv.draw_line({40, 40}, {49, 40}, Color(0, 1, 1));
    cv.draw_line({40, 44}, {49, 44}, Color(0, 1, 1), 3);
    cv.set_transform(eng::Xform2D::translate({30, 30}));
    // y grows downwards, so angles run clockwise from the right. The middle of the arc lies near
    // 30 + 5 * 0.707 = 33.5 on both axes, hence the neighbouring pixels tried below.
    cv.draw_arc({0, 0}, 5, 0, 3.14159f / 2, Color(1, 1, 1), 1);  // the lower right quarter
    cv.set_transform({});
    const eng::Image img = off.read();

    EXPECT_TRUE(near(img.get(2, 2), 255, 0, 0));
    EXPECT_TRUE(near(img.get(5, 4), 255, 0, 0));
    EXPECT_FALSE(lit(img.get(6, 2)));
    EXPECT_FALSE(lit(img.get(2, 5)));
    EXPECT_TRUE(near(img.get(11, 3), 128, 128, 128));
    EXPECT_TRUE(near(img.get(20, 2), 0, 255, 0));  // outline corners, hollow middle
    EXPECT_TRUE(near(img.get(25, 7), 0, 255, 0));
    EXPECT_FALSE(lit(img.get(22, 4)));
    EXPECT_TRUE(near(img.get(31, 1), 0, 0, 255));
    EXPECT_FALSE(lit(img.get(38, 8)));
    EXPECT_TRUE(near(img.get(50, 10), 255, 255, 0));
    EXPECT_FALSE(lit(img.get(50, 17)));
    EXPECT_FALSE(lit(img.get(10, 30)));             // an outline circle is hollow
    EXPECT_TRUE(lit(img.get(16, 30)) || lit(img.get(15, 30)));
    EXPECT_TRUE(near(img.get(22, 28), 255, 0, 255));  // in the L
    EXPECT_FALSE(lit(img.get(28, 28)));               // in its notch
    EXPECT_TRUE(near(img.get(45, 40), 0, 255, 255));
    EXPECT_TRUE(near(img.get(45, 43), 0, 255, 255));  // the thick line
    EXPECT_FALSE(lit(img.get(45, 47)));
    EXPECT_TRUE(lit(img.get(34, 33)) || lit(img.get(33, 33)) || lit(img.get(33, 34)));
    EXPECT_FALSE(lit(img.get(26, 26)));  // the arc's opposite quarter
}

TEST(Canvas, TexturesFlipSkewModulateAndBrighten) {
    test::Offscreen off(40, 20);
    ASSERT_TRUE(off.ok());
    eng::Canvas& cv = off.canvas;
    eng::Image two(2, 1, {255, 0, 0, 255});
    two.set(1, 0, {0, 0, 255, 255});
    auto tex = off.texture(two);
    auto gray = off.solid(4, 4, {100, 100, 100, 255});
    cv.clear(Color::black());
    cv.draw_texture(*tex, {}, {0, 0, 2, 1});
    cv.draw_texture(*tex, {}, {0, 2, 2, 1}, Color::white(), true);
    cv.set_transform(eng::Xform2D::translate({0, 4}) * eng::Xform2D::scaling({-1, 1}));
    // x from -2 to 0 maps to 2 to 0: the red pixel lands in column 1 and the blue one in column 0.
    cv.draw_texture(*tex, {}, {-2, 0, 2, 1});  // a negative scale mirrors too
    cv.set_transform({});
    cv.draw_texture(*gray, {}, {10, 0, 4, 4}, Color(0.5f, 0.5f, 0.5f));
    cv.draw_texture(*gray, {}, {16, 0, 4, 4}, Color(2, 2, 2));   // above 1: an added pass
    cv.draw_texture(*gray, {}, {22, 0, 4, 4}, Color(1, 3.5f, 1)); // several passes, clamped at white
    // Skewed by 45 degrees: the left edge leans, the bottom row slides left.
    cv.set_transform(eng::Xform2D::make({30, 8}, 0, {1, 1}, 0.785398f));
    cv.draw_texture(*gray, {}, {0, 0, 4, 8});
    cv.set_transform({});
    const eng::Image img = off.read();

    EXPECT_TRUE(near(img.get(0, 0), 255, 0, 0));
    EXPECT_TRUE(near(img.get(1, 0), 0, 0, 255));
    EXPECT_TRUE(near(img.get(0, 2), 0, 0, 255));
    EXPECT_TRUE(near(img.get(0, 4), 0, 0, 255));
    EXPECT_TRUE(near(img.get(11, 1), 50, 50, 50));
    EXPECT_TRUE(near(img.get(17, 1), 200, 200, 200));
    // Green would be 100 * 3.5 = 350 and stops at 255; red and blue stay 100.
    EXPECT_TRUE(near(img.get(23, 1), 100, 255, 100));
    EXPECT_TRUE(near(img.get(31, 8), 100, 100, 100));
    // The middle of row 12 is 4.5 below the origin, so the 4-wide texture has slid from 30 to 25.5
    // and ends at 29.5: column 27 is inside, 32 outside.
    EXPECT_TRUE(near(img.get(27, 12), 100, 100, 100, 3));
    EXPECT_FALSE(lit(img.get(32, 12)));  // slid away from under the top corner
}

// Scaled sprites written straight into a software canvas must match SDL's scaled blend pixel for
// pixel: up and down, between pixels, tinted and faded, with half-transparent pixels over a
// patterned ground, and boxes across the canvas's edge (which SDL draws).
TEST(Canvas, DirectScaledBlendMatchesSdl) {
    eng::Image sprite(13, 11, {0, 0, 0, 0});
    // Leaves every fourth diagonal clear, gives the four left columns an alpha of 90 to 190 and
    // makes the rest opaque, so one sprite covers skipped, blended and copied pixels.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            if ((x + y) % 4 != 0) sprite.set(x, y, {uint8_t(x * 19), uint8_t(y * 23), 77, uint8_t(x < 4 ? 90 + y * 10 : 255)});
    auto pixels = std::make_shared<const eng::Image>(sprite);
    struct Draw {
        eng::Rect2 dst;
        int src_x, src_w;  // a part of the sprite, or all of it (width 0)
        Color mod = Color::white();
    };
    // Boxes range from half size (6.5 x 5.5) over the sprite's own 13 x 11 to five times (65 x
    // 55); two cross the edge, one uses 7 columns of the source, and the last three are tinted or
    // faded.
    const Draw draws[] = {
        {{3.2f, 2.6f, 32.5f, 27.5f}, 0, 0},
        {{40, 5, 65, 55}, 0, 0},
        {{7.5f, 40.4f, 6.5f, 5.5f}, 0, 0},
        {{60, 30, 20, 9}, 2, 7},
        {{-10, 50, 40, 30}, 0, 0},
        {{100, 60, 39, 33}, 0, 0},
        {{20, 20, 13, 11}, 0, 0},
        {{30, 45, 26, 22}, 0, 0, Color(1, 1, 1, 0.45f)},
        {{70, 2, 33.3f, 28.1f}, 0, 0, Color(0.8f, 0.5f, 1, 0.7f)},
        {{5, 60, 19.5f, 16.5f}, 0, 0, Color(0.3f, 0.9f, 0.6f)},
    };
    test::Offscreen direct(120, 80), plain(120, 80);
    plain.canvas.set_target(plain.renderer(), 120, 80, nullptr);  // no pixels: SDL draws everything
    for (test::Offscreen* off : {&direct, &plain}) {
        eng::Image ground(120, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) ground.set(x, y, {uint8_t(x * 2), uint8_t(255 - y * 3), uint8_t((x ^ y) * 5), 255});
        off->canvas.draw_texture(*off->texture(ground), {}, {0, 0, 120, 80});
        const auto tex = eng::Texture::from_pixels(pixels);
        // A width of 0 asks for the whole sprite, so the height is set to 0 along with it; the
        // part uses all 11 rows.
        for (const Draw& d : draws) off->canvas.draw_texture(*tex, {d.src_x, 0, d.src_w, d.src_w ? 11 : 0}, d.dst, d.mod);
    }
    const eng::Image a = direct.read(), b = plain.read();
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.get(x, y) == b.get(x, y) ? 0 : 1;
    // No tolerance: a rounding that differs by one level in a single pixel fails.
    EXPECT_EQ(differ, 0);
}

TEST(Canvas, AShearMovesBandsOfRowsByWholePixels) {
    test::Offscreen off(20, 10);
    ASSERT_TRUE(off.ok());
    // A column of eight rows, red at the top and blue at the bottom, shorn half a pixel per row.
    eng::Image col(1, 8, {255, 0, 0, 255});
    col.set(0, 7, {0, 0, 255, 255});
    auto tex = off.texture(col);
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        off.canvas.clear(Color::black());
        // Maps (x, y) to (x + 0.5 y + 4, y + 1), so row i shows at y = 1 + i with its shift
        // counted from column 4.
        off.canvas.set_transform({1, 0, 0.5f, 1, 4, 1});
        off.canvas.draw_texture(*tex, {}, {0, 0, 1, 8}, Color::white(), false, flip);
        off.canvas.set_transform({});
        const eng::Image img = off.read();
        // Row i's middle shifts by 0.5 (i + 0.5), rounded: 0, 1, 1, 2, 2, 3, 3, 4.
        const int shift[8] = {0, 1, 1, 2, 2, 3, 3, 4};
        for (int i = 0; i < 8; ++i) {
            EXPECT_TRUE(lit(img.get(4 + shift[i], 1 + i))) << i;
            // Dark neighbours on both sides prove that the one-pixel column was moved whole and
            // not smeared over two pixels.
            EXPECT_FALSE(lit(img.get(3 + shift[i], 1 + i))) << i;
            EXPECT_FALSE(lit(img.get(5 + shift[i], 1 + i))) << i;
        }
        EXPECT_TRUE(near(img.get(4, 1), flip ? 0 : 255, 0, flip ? 255 : 0));
        EXPECT_TRUE(near(img.get(8, 8), flip ? 255 : 0, 0, flip ? 0 : 255));
    }
}

TEST(Canvas, TextGoesThroughTheInstalledRenderer) {
    struct Recorder : eng::TextRenderer {
        std::vector<std::string> drawn;
        // The view is only sure to last for the call, so the text is copied into a string.
        void draw_text(eng::Canvas&, std::string_view t, Vec2, int, Color) override { drawn.emplace_back(t); }
        Vec2 measure_text(std::string_view t, int size) override { return {float(t.size() * size), float(size)}; }
    };
    test::Offscreen off(8, 8);
    off.canvas.draw_text("dropped", {0, 0}, 8, Color::white());  // no renderer yet: nothing
    Recorder rec;
    off.canvas.set_text_renderer(&rec);
    off.canvas.draw_text("hello", {0, 0}, 8, Color::white());
    EXPECT_EQ(rec.drawn, std::vector<std::string>({"hello"}));
}

}  // namespace

namespace {

TEST(Canvas, ClipDropsDrawsOutside) {
    test::Offscreen off(20, 10);
    off.canvas.clear(eng::Color::black());
    // Columns 5 to 9 stay open: the red rectangle asks for all 20 but must leave 4 and 12 black.
    const eng::Recti clip{5, 0, 5, 10};
    off.canvas.set_clip(&clip);
    off.canvas.draw_rect({0, 0, 20, 10}, eng::Color(1, 0, 0));
    // Null lifts the clip; otherwise the green rectangle at 15 to 19 would be lost as well.
    off.canvas.set_clip(nullptr);
    off.canvas.draw_rect({15, 0, 5, 10}, eng::Color(0, 1, 0));
    const eng::Image img = off.read();
    EXPECT_EQ(img.get(4, 5).r, 0);
    EXPECT_EQ(img.get(7, 5).r, 255);
    EXPECT_EQ(img.get(12, 5).r, 0);
    EXPECT_EQ(img.get(17, 5).g, 255);
}

}  // namespace

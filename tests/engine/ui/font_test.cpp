#include <gtest/gtest.h>

#include <set>

#include "engine/render/canvas.hpp"
#include "engine/util/utf8.hpp"
#include "support/offscreen.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::Color;

TEST(Font, CoversLatin1AndTheExtraSigns) {
    auto f = test::game_font();
    ASSERT_TRUE(f);
    // A letter the font lacks would take .notdef's advance; every one must be drawn ink.
    std::vector<uint32_t> cps;
    for (uint32_t c = 0x21; c < 0x7f; ++c) cps.push_back(c);
    for (uint32_t c = 0xa1; c <= 0xff; ++c)
        if (c != 0xad) cps.push_back(c);
    for (uint32_t c : {0xb7u, 0x2014u, 0x2026u, 0x25c0u, 0x25b6u, 0x21bau}) cps.push_back(c);
    test::Offscreen off(64, 32);
    ASSERT_TRUE(off.ok());
    for (uint32_t cp : cps) {
        off.canvas.clear(Color::black());
        f->draw(off.canvas, eng::utf8::encode(cp), {2, 2}, 7, Color::white());
        const eng::Image img = off.read();
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ink += img.get(x, y).r > 0;
        EXPECT_GT(ink, 0) << "U+" << std::hex << cp;
        EXPECT_GT(f->advance(cp, 7), 0) << "U+" << std::hex << cp;
    }
    // Seven pixels to the em; a line holds marks over capitals and descenders.
    EXPECT_EQ(f->height(7), 10);
    EXPECT_EQ(f->height(14), 20);
    EXPECT_EQ(f->width("Hi", 14), 2 * f->width("Hi", 7));
    // The mono cut: every letter as wide as the next.
    auto m = test::mono_font();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->width("iiii", 14), m->width("MMMM", 14));
    EXPECT_EQ(m->width("é…", 7), 2 * m->advance('x', 7));
}

// At three times the pixel size every grid pixel is a 3x3 block of the size-7 picture, and no
// pixel is anything but ink or paper.
TEST(Font, WholeMultiplesOfThePixelSizeStayCrisp) {
    auto f = test::game_font();
    ASSERT_TRUE(f);
    const std::string text = "Quarrow: Ärger · 42 — ok…";
    test::Offscreen small(200, 16), big(600, 48);
    ASSERT_TRUE(small.ok() && big.ok());
    small.canvas.clear(Color::black());
    big.canvas.clear(Color::black());
    f->draw(small.canvas, text, {1, 1}, 7, Color(1, 0.8f, 0.4f));
    f->draw(big.canvas, text, {3, 3}, 21, Color(1, 0.8f, 0.4f));
    const eng::Image a = small.read(), b = big.read();
    int ink = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const eng::Rgba8 p = b.get(x, y), q = a.get(x / 3, y / 3);
            ASSERT_EQ(p.r, q.r) << x << "," << y;
            ASSERT_TRUE(p.r == 0 || (p.r == 255 && p.g == 204 && p.b == 102)) << x << "," << y;
            ink += p.r > 0;
        }
    EXPECT_GT(ink, 300);
    EXPECT_GT(f->cached_glyphs(), 10u);
}

// A renderer made where a gone one was (a canvas made again on a resize) must not inherit its
// glyphs, whose pictures went with it.
TEST(Font, GlyphsOfAGoneRendererAreMadeAgain) {
    auto f = test::game_font();
    ASSERT_TRUE(f);
    test::Offscreen off(60, 16);
    ASSERT_TRUE(off.ok());
    auto inked = [&] {
        off.canvas.clear(Color::black());
        f->draw(off.canvas, "Ok", {1, 1}, 7, Color::white());
        const eng::Image img = off.read();
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ink += img.get(x, y).r > 0;
        return ink;
    };
    const int before = inked();
    ASSERT_GT(before, 0);
    eng::forget_renderer(off.renderer());  // as if destroyed; the same address comes back
    EXPECT_EQ(inked(), before);
}

TEST(Font, TextSeamDrawsAndMeasuresLines) {
    eng::FontTextRenderer tr(test::game_font());
    EXPECT_EQ(tr.measure_text("ab\nabcd", 14).y, 40);
    EXPECT_EQ(tr.measure_text("ab\nabcd", 14).x, test::game_font()->width("abcd", 14));
    EXPECT_EQ(eng::Font::load("/nonexistent/font.ttf"), nullptr);
    // Without a font, layout still gets sizes.
    EXPECT_GT(eng::text_width(nullptr, "abc", 14), 0);
    EXPECT_GT(eng::line_height(nullptr, 14), 0);
}

}  // namespace

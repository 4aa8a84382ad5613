/*
 * Runs tables of good and bad colour texts through both parsers, the one that returns an optional
 * float colour and the one that fills an 8-bit colour and returns a bool. Colour mixing and the
 * six-digit output are checked beside them.
 */
#include <gtest/gtest.h>

#include "engine/util/color.hpp"

namespace {

TEST(HtmlColor, AcceptsTheFourFormsWithOrWithoutHash) {
    // Accepted texts have 3, 4, 6 or 8 hex digits after at most one hash. A short form doubles
    // each digit, so 8 becomes 0x88 = 8 * 17 = 136, and a missing alpha means opaque. Spaces are
    // not trimmed.
    const struct {
        const char* text;
        bool ok;
        eng::Rgba c;
    } cases[] = {
        {"#ffffff", true, {1, 1, 1, 1}},
        {"000000", true, {0, 0, 0, 1}},
        {"#f00", true, {1, 0, 0, 1}},
        {"0f08", true, {0, 1, 0, 8 * 17 / 255.0f}},
        {"#FF000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#aBcDeF", true, {0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1}},
        {"", false, {}},
        {"#", false, {}},
        {"#12", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"#fffffffff", false, {}},
        {"#ggg", false, {}},
        {"##fff", false, {}},
        {" #fff", false, {}},
        {"red", false, {}},
    };
    for (const auto& c : cases) {
        const auto got = eng::parse_html_color(c.text);
        EXPECT_EQ(got.has_value(), c.ok) << c.text;
        EXPECT_EQ(eng::is_html_color(c.text), c.ok) << c.text;
        // Both are tested so that a row which wrongly fails to parse is reported above without
        // reading an empty optional.
        if (got && c.ok) {
            EXPECT_FLOAT_EQ(got->r, c.c.r) << c.text;
            EXPECT_FLOAT_EQ(got->g, c.c.g) << c.text;
            EXPECT_FLOAT_EQ(got->b, c.c.b) << c.text;
            EXPECT_FLOAT_EQ(got->a, c.c.a) << c.text;
        }
    }
}

TEST(HtmlColor, MixClampsTheAmount) {
    const eng::Rgba white{}, black{0, 0, 0, 1};
    EXPECT_EQ(eng::mix(white, black, 0), white);
    EXPECT_EQ(eng::mix(white, black, -2), white);
    EXPECT_EQ(eng::mix(white, black, 5), black);
    // A quarter of the way from 1 to 0: 1 + (0 - 1) * 0.25 = 0.75. This relies on a default Rgba
    // having full green.
    EXPECT_FLOAT_EQ(eng::mix(white, black, 0.25).g, 0.75f);
}

TEST(HtmlColor, EightBitFormAndHex6) {
    struct Case { const char* text; bool ok; int r = 0, g = 0, b = 0, a = 0; } cases[] = {
        {"#ff8800", true, 255, 136, 0, 255}, {"ff8800", true, 255, 136, 0, 255},
        {"#F80", true, 255, 136, 0, 255},    {"#f808", true, 255, 136, 0, 136},
        {"#11223344", true, 17, 34, 51, 68}, {"abc", true, 170, 187, 204, 255},
        {"", false}, {"#", false}, {"#12345", false}, {"#ggg", false}, {" #fff", false},
        {"#fff ", false}, {"##fff", false}, {"#1234567", false}, {"blue", false},
    };
    for (const auto& c : cases) {
        // Starts with values that no accepted row yields for red, so a refused text that still
        // wrote a colour would show.
        eng::Rgba8 col{1, 2, 3, 4};
        EXPECT_EQ(eng::parse_html_color(c.text, col), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(col.r, c.r) << c.text;
            EXPECT_EQ(col.g, c.g) << c.text;
            EXPECT_EQ(col.b, c.b) << c.text;
            EXPECT_EQ(col.a, c.a) << c.text;
        } else {
            EXPECT_EQ(col.r, 1) << c.text;  // untouched
        }
    }
    // One-digit values are padded, so 10 gives 0a; alpha is left out, and there is no hash.
    EXPECT_EQ(eng::hex6({10, 171, 255, 0}), "0aabff");
}

}  // namespace

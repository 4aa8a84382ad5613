#include <gtest/gtest.h>

#include "engine/util/color.hpp"

namespace {

TEST(HtmlColor, AcceptsTheFourFormsWithOrWithoutHash) {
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
    EXPECT_FLOAT_EQ(eng::mix(white, black, 0.25).g, 0.75f);
}

}  // namespace

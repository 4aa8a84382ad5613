#include <gtest/gtest.h>

#include "engine/util/color.hpp"

namespace {

TEST(HtmlColor, AcceptedFormsAndRejects) {
    struct Case { const char* text; bool ok; int r = 0, g = 0, b = 0, a = 0; } cases[] = {
        {"#ff8800", true, 255, 136, 0, 255}, {"ff8800", true, 255, 136, 0, 255},
        {"#F80", true, 255, 136, 0, 255},    {"#f808", true, 255, 136, 0, 136},
        {"#11223344", true, 17, 34, 51, 68}, {"abc", true, 170, 187, 204, 255},
        {"", false}, {"#", false}, {"#12345", false}, {"#ggg", false}, {" #fff", false},
        {"#fff ", false}, {"##fff", false}, {"#1234567", false}, {"blue", false},
    };
    for (const auto& c : cases) {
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
    EXPECT_EQ(eng::hex6({10, 171, 255, 0}), "0aabff");
}

}  // namespace

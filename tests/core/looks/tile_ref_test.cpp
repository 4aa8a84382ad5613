// Tile refs: what counts as one, taking them apart, and the cell arithmetic.
#include <gtest/gtest.h>

#include "core/tile_ref.hpp"

using eng::Json;

TEST(TileRef, TellsRefsFromEverythingElse) {
    const std::pair<const char*, bool> cases[] = {
        {"[3, 4]", true},          {"[3.0, 4.0]", true},     {"[\"cliffs\", 1, 2]", true},
        {"[\"\", 1, 2]", false},   {"[1]", false},           {"[1, 2, 3]", false},
        {"[\"a\", \"b\", \"c\"]", false}, {"[true, 1]", false}, {"[\"a\", 1]", false},
        {"[1, 2, 3, 4]", false},   {"{\"col\": 1}", false},  {"7", false},
        {"[\"a\", 1, null]", false}, {"[]", false},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(TileRef::is_ref(Json::parse(text)), want) << text;
}

TEST(TileRef, PartsCutTowardZeroAndClamp) {
    const Json two = Json::parse("[3.0, 4.9]");
    EXPECT_EQ(TileRef::sheet_id(two), "");
    EXPECT_EQ(TileRef::coord(two), (eng::Vec2i{3, 4}));
    const Json three = Json::parse("[\"cliffs\", -1.7, 2]");
    EXPECT_EQ(TileRef::sheet_id(three), "cliffs");
    EXPECT_EQ(TileRef::col(three), -1);
    EXPECT_EQ(TileRef::row(three), 2);
    const Json huge = Json::parse("[1e300, -1e300]");
    EXPECT_EQ(TileRef::col(huge), INT32_MAX);
    EXPECT_EQ(TileRef::row(huge), INT32_MIN);
}

TEST(TileRef, MakeGivesTheFormOfItsSheetId) {
    EXPECT_EQ(TileRef::make("", 5, 6), Json::parse("[5, 6]"));
    EXPECT_EQ(TileRef::make("main", 5, 6), Json::parse("[\"main\", 5, 6]"));
    EXPECT_TRUE(TileRef::is_ref(TileRef::make("x", 0, 0)));
}

TEST(TileRef, CellsAndSheetSizes) {
    EXPECT_EQ(TileRef::cell_rect(2, 1, 1), (eng::Recti{34, 17, 16, 16}));  // x 34..49, y 17..32
    EXPECT_EQ(TileRef::cell_rect(2, 1, 0), (eng::Recti{32, 16, 16, 16}));
    struct Case { int w, h, gap; eng::Vec2i cells; };
    const Case cases[] = {
        {135, 16, 1, {8, 1}},   // eight cells of 16 and seven gaps of 1
        {128, 128, 0, {8, 8}},
        {127, 15, 0, {8, 1}},   // the numerator adds one whatever the gap
        {15, 14, 0, {1, 0}},
        {0, 0, 0, {0, 0}},
        {64, 64, -20, {4, 4}},  // a negative gap counts as none: no zero step
        {64, 64, INT32_MAX, {0, 0}},  // a huge gap never overflows the step
    };
    for (const Case& c : cases) EXPECT_EQ(TileRef::sheet_cells(c.w, c.h, c.gap), c.cells) << c.w << "x" << c.h;
    EXPECT_TRUE(TileRef::inside(7, 0, {8, 1}));
    EXPECT_FALSE(TileRef::inside(8, 0, {8, 1}));
    EXPECT_FALSE(TileRef::inside(-1, 0, {8, 1}));
}

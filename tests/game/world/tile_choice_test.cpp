// Which tile each cell shows: alternates, picks, retiles, sheets and floors.
#include <gtest/gtest.h>

#include "world/tile_choice.hpp"

namespace {

// A tile is [column, row] on the pack's main sheet or [sheet, column, row] on a named extra one.
// The floor "q" and the sheet "nope" are defined nowhere in these tables, which leads to the
// fallbacks, and crawler_alt lists the alternates of a ground tile.
const eng::Json LEGEND = eng::Json::parse(R"({
  ".": {"tile": {"vantle": [0, 0], "crawler": [0, 0], "crawler_alt": [[1, 0], [2, 0]]}},
  ":": {"tile": {"vantle": [2, 0], "crawler": [3, 0]}},
  "+": {"tile": {"vantle": [3, 0]}},
  "~": {"tile": {"vantle": [5, 0], "crawler": ["w", 0, 0]}},
  "T": {"tile": {"vantle": [0, 2]}, "node": "tree", "under": "."},
  "U": {"tile": {"vantle": [1, 3]}, "station": "furnace", "under": "+"},
  "X": {"tile": {"vantle": [1, 2]}, "decor": true, "under": "q"},
  "s": {"tile": {"vantle": ["big", 1, 1]}},
  "n": {"tile": {"vantle": ["nope", 2, 3]}}
})");

// Animation keys are sheet:column,row, with nothing before the colon for the main sheet. The
// second entry's frames and fps are unusable values that lead to the defaults.
const eng::Json TILESETS = eng::Json::parse(R"({
  "active": "vantle", "ground": "crawler",
  "vantle": {"sheet": "v.png", "gap": 1, "extra": {"big": "b.png"}},
  "crawler": {"sheet": "c.png", "extra": {"w": "w.png"},
              "anim": {"w:0,0": {"sep": [1, 0], "frames": 3, "fps": 2},
                       ":3,0": {"frames": 0, "fps": "fast"}}}
})");

// Keys of cells are map:column,row, and "ch" records the letter the pick was made for, so a pick
// lapses when the cell is asked for with another letter.
const eng::Json OVERRIDES = eng::Json::parse(R"({
  "legend": {"~": {"tile": {"vantle": [6, 0]}}},
  "cells": {
    "m:1,0": {"ch": ".", "tile": {"vantle": [9, 7]}},
    "m:2,0": {"ch": "T", "tile": {"vantle": [4, 4]}},
    "m:5,0": {"ch": ".", "tile": {"vantle": ["nope", 1, 1]}},
    "m:4,0": {"ch": ".", "tile": {"vantle": [40, 0]}},
    "other:0,0": {"ch": ".", "tile": {"vantle": [7, 7]}}
  }
})");

// Sheet sizes in tiles, which bound the picks: {9, 7} is in the last row of the 16 by 8 main
// sheet, while column 40 is off it.
eng::Vec2i cells_of(const std::string& pack, const std::string& sheet) {
    if (pack == "vantle") return sheet.empty() ? eng::Vec2i{16, 8} : eng::Vec2i{4, 4};
    if (pack == "crawler") return sheet.empty() ? eng::Vec2i{8, 8} : eng::Vec2i{3, 1};
    return {};
}

TileChoice two_packs(const eng::Json& ov = OVERRIDES, std::string indoor = "") {
    return TileChoice(LEGEND, TILESETS, ov, "m", std::move(indoor), cells_of);
}

// Needs at least one row and takes the width from the first, so the rows must be equally long.
MapRecord grid(std::vector<std::string> rows) {
    MapRecord m;
    m.h = int(rows.size());
    m.w = int(rows[0].size());
    for (const std::string& r : rows) {
        std::vector<std::string> row;
        for (char ch : r) row.emplace_back(1, ch);
        m.cells.push_back(row);
    }
    return m;
}

// The index stays within 0 to count - 1 for negative cells too, as {-1, 0} of 3 gives 1, and a
// count of 0 or less gives -1. The results are pinned because a different formula would change
// which alternate a cell shows.
TEST(TileChoiceTest, VariantIndexExamplesCountsAndLargeProducts) {
    struct Case {
        Cell c;
        int64_t count;
        int want;
    } cases[] = {
        {{1, 0}, 2, 1}, {{1, 0}, 3, 2}, {{1, 0}, 4, 1},   {{0, 1}, 2, 1},       {{0, 1}, 3, 2},
        {{0, 1}, 4, 3}, {{1, 1}, 2, 0}, {{1, 1}, 3, 0},   {{1, 1}, 4, 2},       {{3, 3}, 0, -1},
        {{3, 3}, -4, -1}, {{0, 0}, 1, 0}, {{100000, 70000}, 7, 3}, {{123456, 654321}, 101, 53},
        {{-1, 0}, 3, 1}, {{-7, 3}, 10, 2},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TileChoice::variant_index(k.c, k.count), k.want) << k.c.x << "," << k.c.y << " / " << k.count;
}

// Sources of the ground pack carry the prefix "g:", which keeps the two main sheets, both without
// a name, apart.
TEST(TileChoiceTest, SourcesOfTheActivePackThenTheGroundPack) {
    EXPECT_EQ(two_packs().sources(), (std::vector<std::string>{"", "big", "g:", "g:w"}));
    eng::Json one = TILESETS;
    // Without this key, cell {0, 1} of "." shows the active tile 0, 0; with it, the same cell
    // shows the ground alternate 2, 0.
    one.erase("ground");
    TileChoice single(LEGEND, one, OVERRIDES, "m", "", cells_of);
    EXPECT_FALSE(single.two_packs());
    EXPECT_EQ(single.sources(), (std::vector<std::string>{"", "big"}));
    // With one pack there are no ground tiles and no alternates: the active tile everywhere.
    EXPECT_EQ(single.cell_tile({0, 1}, "."), (TileSpot{"", 0, 0}));
    EXPECT_TRUE(single.ground_alts(".").empty());
}

// Two alternates and the base tile make three choices, so the number is variant_index(cell, 3):
// {1, 1} gives 0, the base, and {0, 1} gives 2, the second entry of crawler_alt. The retiled "~"
// is expected at 5, 0 from LEGEND, not at 6, 0 from OVERRIDES: here the override only marks the
// letter as retiled.
TEST(TileChoiceTest, AlternatesPicksAndRetiles) {
    const TileChoice t = two_packs();
    struct Case {
        Cell c;
        std::string letter;
        TileSpot want;
        const char* why;
    } cases[] = {
        {{1, 1}, ".", {"g:", 0, 0}, "pick 0 keeps the base ground tile"},
        {{2, 1}, ".", {"g:", 1, 0}, "pick 1 takes the first alternate"},
        {{0, 1}, ".", {"g:", 2, 0}, "pick 2 takes the second alternate"},
        {{1, 0}, ".", {"", 9, 7}, "a pick wins over the alternates"},
        {{2, 0}, ".", {"g:", 1, 0}, "a pick made for another letter does not apply"},
        {{5, 0}, ".", {"g:", 0, 0}, "a pick on a sheet the pack lacks: the ordinary tile"},
        {{4, 0}, ".", {"g:", 0, 0}, "a pick off its sheet's grid: the ordinary tile"},
        {{3, 3}, "~", {"", 5, 0}, "a retiled letter loses its ground tile"},
        {{3, 3}, ":", {"g:", 3, 0}, "no alternates: the ground tile"},
        {{3, 3}, "s", {"big", 1, 1}, "an extra sheet of the active pack"},
        {{3, 3}, "n", {"", 2, 3}, "a sheet the pack lacks falls back to the main sheet"},
    };
    for (const Case& k : cases) {
        auto got = t.cell_tile(k.c, k.letter);
        ASSERT_TRUE(got.has_value()) << k.why;
        EXPECT_EQ(*got, k.want) << k.why;
    }
    EXPECT_TRUE(t.retiled("~"));
    EXPECT_TRUE(t.ground_alts("~").empty());
    // Without the retile the water comes from the ground pack's extra sheet.
    eng::Json ov = OVERRIDES;
    // Only the retiled letters go; the cell picks stay, and none of them is on {3, 3}.
    ov.erase("legend");
    EXPECT_EQ(*two_packs(ov).cell_tile({3, 3}, "~"), (TileSpot{"g:w", 0, 0}));
    // The pick for the tree stands on the tree's own cell only.
    EXPECT_EQ(*t.pick({2, 0}, "T"), (TileSpot{"", 4, 4}));
    EXPECT_FALSE(t.pick({2, 0}, ".").has_value());
}

TEST(TileChoiceTest, PicksOfTheMapThatCanBeMade) {
    // Three of the five picks drop out: one names a sheet the pack lacks, one has column 40 on a
    // sheet 16 wide, and one belongs to another map.
    EXPECT_EQ(two_packs().pick_tiles(), (std::vector<TileSpot>{{"", 9, 7}, {"", 4, 4}}));
}

TEST(TileChoiceTest, FloorsUnderObjects) {
    const TileChoice t = two_packs();
    // The ":" rule on each side of the object, and not at the map's edge.
    EXPECT_EQ(t.floor_letter(grid({"...", ".T:", "..."}), {1, 1}, "T"), ":");
    EXPECT_EQ(t.floor_letter(grid({"...", ":T.", "..."}), {1, 1}, "T"), ":");
    EXPECT_EQ(t.floor_letter(grid({"...", ".T.", ".:."}), {1, 1}, "T"), ":");
    EXPECT_EQ(t.floor_letter(grid({".:.", ".T.", "..."}), {1, 1}, "T"), ":");
    EXPECT_EQ(t.floor_letter(grid({":..", ".T.", "..:"}), {1, 1}, "T"), ".") << "diagonals do not count";
    // In the corner two of the four neighbours lie outside the map and must be skipped, not read.
    EXPECT_EQ(t.floor_letter(grid({"T.", ".."}), {0, 0}, "T"), ".");
    // An object with its own under letter keeps it next to a path.
    EXPECT_EQ(t.floor_letter(grid({".U:"}), {1, 0}, "U"), "+");
    // A floor letter the legend lacks draws ".".
    EXPECT_EQ(t.floor_letter(grid({"X"}), {0, 0}, "X"), ".");
    // Indoors "." becomes the map's indoor floor; the ":" rule then no longer applies.
    const TileChoice indoor = two_packs(OVERRIDES, "+");
    EXPECT_EQ(indoor.floor_letter(grid({"T:"}), {0, 0}, "T"), "+");
    EXPECT_EQ(TileChoice::under_of(LEGEND["T"], LEGEND, "+"), "+");
    EXPECT_EQ(TileChoice::under_of(LEGEND["T"], LEGEND, "Q"), ".") << "an indoor letter the legend lacks";
    EXPECT_EQ(TileChoice::under_of(eng::Json::object(), LEGEND, ""), ".");
    EXPECT_EQ(TileChoice::indoor_floor(eng::Json::parse(R"({"indoor_floor": {"m": "+"}})"), "m"), "+");
    // A value of the wrong type gives no indoor floor instead of an error.
    EXPECT_EQ(TileChoice::indoor_floor(eng::Json::parse(R"({"indoor_floor": 3})"), "m"), "");
}

TEST(TileChoiceTest, AnimatedGroundTilesComeOnlyFromTheGroundPack) {
    const TileChoice t = two_packs();
    auto a = t.ground_anim({"g:w", 0, 0});
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->frames, 3);
    EXPECT_EQ(a->fps, 2);
    EXPECT_EQ(a->sep, 1);
    // The entry exists, so a value comes back, but its frames of 0 become 1 and its text for fps
    // becomes 4.
    auto bad = t.ground_anim({"g:", 3, 0});
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->frames, 1);
    EXPECT_EQ(bad->fps, 4);
    EXPECT_FALSE(t.ground_anim({"", 5, 0}).has_value());
    EXPECT_FALSE(t.ground_anim({"g:", 0, 0}).has_value());
}

TEST(TileChoiceTest, ObjectTileIsTheCellPickOrTheLetterTileOnThePackSheet) {
    const TileChoice t = two_packs();
    auto picked = t.object_tile({2, 0}, "T");
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->file, "v.png");
    // Tiles are 16 pixels with a gap of 1, so column 4 starts at 4 * 17 = 68; without the gap it
    // would be 64, inside the tile before.
    EXPECT_EQ(picked->region, (eng::Recti{4 * 17, 4 * 17, 16, 16}));
    auto plain = t.object_tile({6, 6}, "T");
    // There is no pick on {6, 6}, so the legend's [0, 2] applies and y is 2 * 17 = 34.
    EXPECT_EQ(plain->region, (eng::Recti{0, 2 * 17, 16, 16}));
    EXPECT_EQ(t.object_tile({6, 6}, "s")->file, "b.png");
    EXPECT_FALSE(t.object_tile({6, 6}, "?").has_value());
}

}  // namespace

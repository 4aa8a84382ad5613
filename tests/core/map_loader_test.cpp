/*
 * Feeds small text maps and one shared legend to the map parser, then checks the record it
 * returns: size, stored rows, spawn, doors and error texts. A table of texts covers line
 * splitting, row widths, code points and spawn rules, and a second map checks the lists filled
 * from legend entries. The last test drives the insertion-ordered cell container by itself, since
 * the door and solid checks depend on its order.
 */
#include <gtest/gtest.h>

#include "core/map_loader.hpp"

namespace {

using MapLoader::parse;

// Parsed on first use and shared by reference. It has no entry for a space, 'Z' or the two-byte
// letter of the column case, which the error cases need; "x" is 5 and no map, yet still counts as
// a known letter.
const eng::Json& legend() {
    static const eng::Json l = eng::Json::parse(R"({
        ".": {}, "#": {"solid": true}, "@": {"spawn": true}, "1": {"door": "1"}, "2": {"door": 2},
        "é": {}, "x": 5,
        "T": {"solid": true, "node": "tree"}, "g": {"zone": "field"}, "*": {"station": "fire", "solid": true},
        "n": {"npc": "guide"}, "p": {"plot": true}, "c": {"chest": true}, "d": {"door": "3", "zone": "field"}
    })");
    return l;
}

// Rows and columns inside error texts count from 1, while cells count from 0 with x first. A spawn
// of {-1, -1} means none was found.
struct Case {
    const char* what;
    std::string text;
    bool need_spawn;
    std::vector<std::string> errors;
    int w, h;
    // Lower than h when a row has the wrong width: that row is counted and reported but not
    // stored.
    size_t stored_rows;
    Cell spawn;
    std::vector<Cell> doors;  // in record order
};

TEST(MapLoaderParse, TableOfTexts) {
    // The first row that is not blank sets the width. In "@..\n.1. \n" it is 3, so the second row
    // with its trailing space is 4 wide, is dropped, and its door is never recorded.
    const std::vector<Case> cases = {
        {"line feeds", "@.1\n.#.\n", true, {}, 3, 2, 2, {0, 0}, {{2, 0}}},
        {"carriage returns vanish", "@.1\r\n.#.\r\n", true, {}, 3, 2, 2, {0, 0}, {{2, 0}}},
        {"a carriage return inside a row", "@.\r1\n.#.", true, {}, 3, 2, 2, {0, 0}, {{2, 0}}},
        {"blank lines anywhere are skipped", "\n \t\n@..\n\n   \n.1.\n\n", true, {}, 3, 2, 2, {0, 0}, {{1, 1}}},
        {"a trailing blank on one row", "@..\n.1. \n", true, {"row 2 has 4 chars, expected 3"}, 3, 2, 1, {0, 0}, {}},
        {"a trailing blank on every row is a letter",
         "@.. \n.1. \n",
         true,
         {"row 1 col 4: unknown letter ' '", "row 2 col 4: unknown letter ' '"},
         4, 2, 2, {0, 0}, {{1, 1}}},
        {"unknown letter", "@Z.\n", true, {"row 1 col 2: unknown letter 'Z'"}, 3, 1, 1, {0, 0}, {}},
        {"second spawn wins", "@.@\n", true, {"row 1 col 3: second spawn"}, 3, 1, 1, {2, 0}, {}},
        {"no spawn needed", "...\n", false, {}, 3, 1, 1, {-1, -1}, {}},
        {"no spawn", "..1\n", true, {"no spawn '@' in map"}, 3, 1, 1, {-1, -1}, {{2, 0}}},
        {"empty text", "", true, {"map is empty"}, 0, 0, 0, {-1, -1}, {}},
        {"only blank lines", "  \n\r\n\t\n", true, {"map is empty"}, 0, 0, 0, {-1, -1}, {}},
        {"a letter is a code point", "@é1\néé.\n", true, {}, 3, 2, 2, {0, 0}, {{2, 0}}},
        {"columns count code points", "éé\xc3\xbc@\n", true, {"row 1 col 3: unknown letter '\xc3\xbc'"}, 4, 1, 1, {3, 0}, {}},
        {"a malformed byte is a letter of its own", "@\xff\xc3.\n", true,
         {"row 1 col 2: unknown letter '\xff'", "row 1 col 3: unknown letter '\xc3'"}, 4, 1, 1, {0, 0}, {}},
        {"widths in code points", "@é\n..\n.\xc3\xa9\xc3\xa9\n", true, {"row 3 has 3 chars, expected 2"}, 2, 3, 2, {0, 0}, {}},
        {"doors row by row", "2.1\n1.@\n.2.\n", true, {}, 3, 3, 3, {2, 1}, {{0, 0}, {2, 0}, {0, 1}, {1, 2}}},
        {"an entry that is no map means nothing", "@x.\n", true, {}, 3, 1, 1, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapRecord m = parse(c.text, legend(), c.need_spawn);
        EXPECT_EQ(m.errors, c.errors);
        // An error does not empty the record: the size, spawn and doors found are still filled in
        // and compared.
        EXPECT_EQ(m.ok, c.errors.empty());
        EXPECT_EQ(m.w, c.w);
        EXPECT_EQ(m.h, c.h);
        EXPECT_EQ(m.cells.size(), c.stored_rows);
        EXPECT_EQ(m.spawn, c.spawn);
        std::vector<Cell> doors;
        // The container yields cells in insertion order, so this also checks that rows are read
        // top to bottom and each from left to right.
        for (const auto& [cell, digit] : m.doors) doors.push_back(cell);
        EXPECT_EQ(doors, c.doors);
        for (const auto& row : m.cells) EXPECT_EQ(int(row.size()), m.w);
    }
}

TEST(MapLoaderParse, EverythingOnTheMapInRowOrder) {
    const auto m = parse("T.g*\n@nTd\npc2.\n", legend(), true);
    // The message is only evaluated when the check fails, and then errors has an entry to read.
    ASSERT_TRUE(m.ok) << m.errors[0];
    EXPECT_EQ(m.cells[1][1], "n");
    EXPECT_EQ(m.letter_at({3, 1}), "d");
    // The map is 4 wide, so column 4 is one past the end and gives an empty letter.
    EXPECT_EQ(m.letter_at({4, 1}), "");

    std::vector<Cell> solid;
    for (const auto& [cell, on] : m.solid) solid.push_back(cell);
    // The station at {3, 0} is solid too, so it stands between the two trees.
    EXPECT_EQ(solid, (std::vector<Cell>{{0, 0}, {3, 0}, {2, 1}}));
    EXPECT_TRUE(m.solid.contains({2, 1}));
    EXPECT_FALSE(m.solid.contains({1, 0}));

    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.nodes[1].pos, (Cell{2, 1}));
    EXPECT_EQ(m.nodes[1].id, "tree");
    // A letter can be a door and a zone at once.
    EXPECT_EQ(m.zones.get({2, 0}), "field");
    EXPECT_EQ(m.zones.get({3, 1}), "field");
    EXPECT_EQ(m.zones.size(), 2u);
    EXPECT_EQ(m.doors.get({3, 1}), "3");
    EXPECT_EQ(m.doors.get({2, 2}), "2");  // a number in the legend is the digit as text
    ASSERT_EQ(m.stations.size(), 1u);
    EXPECT_EQ(m.stations[0].kind, "fire");
    ASSERT_EQ(m.npcs.size(), 1u);
    EXPECT_EQ(m.npcs[0].id, "guide");
    EXPECT_EQ(m.plots, (std::vector<Cell>{Cell{0, 2}}));
    EXPECT_EQ(m.chests, (std::vector<Cell>{Cell{1, 2}}));
}

TEST(MapLoaderParse, LegendThatIsNoMapKnowsNoLetter) {
    const auto m = parse("@.", eng::Json::array(), false);
    // Even '@' means nothing without a legend entry, yet the row is stored because its width is
    // right.
    EXPECT_EQ(m.errors, (std::vector<std::string>{"row 1 col 1: unknown letter '@'", "row 1 col 2: unknown letter '.'"}));
    EXPECT_EQ(m.cells[0], (std::vector<std::string>{"@", "."}));
}

TEST(CellMap, KeepsInsertionOrderThroughOverwriteAndErase) {
    CellMap<std::string> m;
    m.set({5, 0}, "a");
    m.set({0, 1}, "b");
    m.set({1, 0}, "c");
    m.set({5, 0}, "d");  // keeps its place
    ASSERT_TRUE(m.erase({0, 1}));
    EXPECT_FALSE(m.erase({0, 1}));
    m.set({0, 1}, "e");  // comes back at the end
    std::vector<std::string> order;
    for (const auto& [cell, v] : m) order.push_back(v);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "c", "e"}));
    EXPECT_EQ(m.get({1, 0}), "c");
    // A missing cell gives a null pointer, so test the result of find before reading through it.
    EXPECT_EQ(m.find({9, 9}), nullptr);
}

}  // namespace

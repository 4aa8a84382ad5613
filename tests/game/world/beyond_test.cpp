// The map border's letters and neighbours.
#include <gtest/gtest.h>

#include "world/beyond.hpp"

namespace {

using eng::Json;
using Beyond::Rows;

Rows rows(const std::string& text) { return Beyond::rows_of(text); }

}  // namespace

TEST(BeyondRows, DropTrailingBlanksAndBlankLinesAndCountLetters) {
    const Rows r = rows("ab \t\r\n\n  \nçd\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r[1], (std::vector<std::string>{"ç", "d"}));
}

TEST(BeyondLetter, MirrorsWithoutNeighbours) {
    const Rows own = rows("abc\ndef\n");
    const struct {
        int x, y;
        const char* want;
    } cases[] = {
        {-1, 0, "a"}, {-2, 0, "b"}, {-3, 1, "f"}, {-30, 1, "f"},  // west, clamped far out
        {3, 0, "c"},  {4, 1, "e"},                                // east
        {1, -1, "b"}, {1, -2, "e"}, {0, 2, "d"},  {2, 3, "c"},    // north and south
        {-1, -1, "a"}, {3, 2, "f"},                               // corners
    };
    for (const auto& k : cases) EXPECT_EQ(Beyond::letter_at(k.x, k.y, 3, 2, own, {}), k.want) << k.x << "," << k.y;
}

TEST(BeyondLetter, ShortRowsAndALiveRecordPastTheStoredRowsReadDots) {
    // Row 1 is short; the live record is 4 wide and 3 high after an edit.
    const Rows own = rows("abcd\nef\n");
    EXPECT_EQ(Beyond::letter_at(4, 1, 4, 2, own, {}), ".");  // mirrors to (3, 1), past "ef"
    EXPECT_EQ(Beyond::letter_at(1, 3, 4, 3, own, {}), ".");  // mirrors to row 2, not stored
    EXPECT_EQ(Beyond::letter_at(1, -1, 4, 3, own, {}), "b");
}

TEST(BeyondLetter, NeighboursContinueTheMapCentredAndClamped) {
    const Rows own = rows("abcd\nefgh\nijkl\nmnop\n");  // 4 x 4
    std::map<std::string, Rows> sides;
    sides["n"] = rows("xy\nzw\n");            // narrower: d = 1
    sides["s"] = rows("123456\n789abc\n");    // wider: d = -1
    sides["w"] = rows("pq\nrs\n");            // shorter: e = 1
    sides["e"] = rows("ç€\nñ√\n");            // multi-byte letters
    const struct {
        int x, y;
        const char* want;
    } cases[] = {
        {1, -1, "z"}, {2, -1, "w"}, {0, -1, "z"}, {3, -2, "y"},  // north: last rows, clamped columns
        {0, 4, "2"},  {3, 5, "b"},                               // south: the middle of the wider map
        {-1, 1, "q"}, {-2, 2, "r"}, {-1, 0, "q"}, {-1, 3, "s"},  // west: clamped rows
        {4, 1, "ç"},  {5, 2, "√"},                               // east
        {-1, -1, "a"}, {4, 4, "p"},                              // corners mirror the map itself
    };
    for (const auto& k : cases) EXPECT_EQ(Beyond::letter_at(k.x, k.y, 4, 4, own, sides), k.want) << k.x << "," << k.y;
}

TEST(BeyondNeighbours, FileOrderLaterWinsIndoorAndBadEntriesOut) {
    const Json maps = Json::parse(R"({"starter": "..", "town": "..", "cave": "..", "plaza": "..", "east": "..", "west": ".."})");
    const Json day = Json::parse(R"({"indoor_bg": {"cave": "#000"}})");
    const Json wm = Json::parse(R"({"where": {"starter": [0, 0], "town": [0, -1], "plaza": [0, -1],
        "cave": [1, 0], "east": [1, 0.0], "ghost": [0, 1], "bad": "x", "west": [-1, 0, 3]}})");
    const auto n = Beyond::neighbours("starter", wm, maps, day);
    EXPECT_EQ(n.at("n"), "plaza");  // a later map on the same place wins
    EXPECT_EQ(n.at("e"), "east");   // the indoor cave is no neighbour
    EXPECT_FALSE(n.contains("s"));  // ghost is no map
    EXPECT_FALSE(n.contains("w"));  // not a pair
    // A world map that is a list, or a map it does not place: no neighbours.
    EXPECT_TRUE(Beyond::neighbours("starter", Json::array({1, 2}), maps, day).empty());
    EXPECT_TRUE(Beyond::neighbours("nowhere", wm, maps, day).empty());
    EXPECT_FALSE(Beyond::outdoor("cave", maps, day));
    EXPECT_TRUE(Beyond::outdoor("town", maps, day));
}

// Zones as the player reads them: names, level bands, danger and the maps they lie on.
#include <gtest/gtest.h>

#include "core/areas.hpp"

namespace {

using eng::Json;
using Strings = std::vector<std::string>;

// Danger depends on how far the zone's lowest level lies above the lead: 12 against 10 gives 2 and
// index 2, 15 against 10 gives 5 and index 3. The upper level plays no part in these results.
TEST(AreasTest, DangerAgainstTheLeadLevel) {
    const struct {
        const char* levels;
        int level;
        int index;
    } cases[] = {
        {"[3, 8]", 10, 0}, {"[8, 12]", 10, 1}, {"[12, 20]", 10, 2}, {"[15, 20]", 10, 3},
        {"[14, 20]", 10, 2}, {"[1, 1]", 1, 1}, {"[6, 9]", 1, 3},
    };
    for (const auto& c : cases) {
        const Json zone{{"levels", Json::parse(c.levels)}};
        EXPECT_EQ(Areas::danger_index(zone, c.level), c.index) << c.levels << " at " << c.level;
        // Word and colour must come from the same row of `DANGER`, or a banner could pair one with
        // the other's neighbour.
        EXPECT_EQ(Areas::danger_word(zone, c.level), Areas::DANGER[size_t(c.index)].word);
        EXPECT_EQ(Areas::danger_color(zone, c.level), Areas::DANGER[size_t(c.index)].color);
    }
    EXPECT_EQ(Areas::danger_word(Json::object(), 1), "Fair") << "no levels reads [1, 1]";
    EXPECT_EQ(Areas::level_text(Json::object()), "Lv 1-1");
}

// Underscores become spaces and a capital starts a new word, so "ABC" falls into three. In "élan"
// the first character is outside ASCII and stays as it is; the "l" after it is not capitalised in
// its place.
TEST(AreasTest, CapitalisingTouchesOnlyAsciiLetters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"dark_wood", "Dark Wood"}, {"darkWood", "Dark Wood"}, {"ABC", "A B C"},
        {"", ""},                   {"élan_vital", "élan Vital"}, {"tall grass", "Tall Grass"},
    };
    for (const auto& c : cases) EXPECT_EQ(Areas::title_case(c.in), c.out) << c.in;
}

// Two letters share "meadow", and the first one's name wins. "deep" has a letter that no map uses.
const Json LEGEND = Json::parse(R"({
  ".": {}, "g": {"zone": "meadow", "name": "green_meadow"}, "h": {"zone": "meadow", "name": "other"},
  "c": {"zone": "cave"}, "d": {"zone": "deep"}
})");
// "bad" is not text and is skipped. "town" stands first here but comes out after "field" and
// "grotto", since map ids are sorted.
const Json MAPS = Json::parse(R"({"town": "gg\n.c\n", "grotto": "c.\n", "field": "hg\nxx\n", "bad": 4})");

TEST(AreasTest, ZoneMapsListEachMapOnceInIdOrder) {
    const auto on = Areas::zone_maps(MAPS, LEGEND);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on.at("meadow"), (Strings{"field", "town"})) << "a map with unknown letters still counts";
    EXPECT_EQ(on.at("cave"), (Strings{"grotto", "town"}));
    EXPECT_EQ(Areas::zone_name("meadow", LEGEND), "Green Meadow");
    EXPECT_EQ(Areas::zone_name("cave", LEGEND), "Cave") << "an entry without a name uses the zone id";
    EXPECT_EQ(Areas::zone_name("lost_lake", LEGEND), "Lost Lake");
}

// "cave" and "meadow" tie on lowest level 2, so the shown names decide: "Cave" before "Green
// Meadow". "_bosses" is dropped for its underscore, and the 4 among the monsters because it is not
// text.
TEST(AreasTest, RowsSortByLowestLevelThenName) {
    const Json enc = Json::parse(R"({
      "meadow": {"levels": [2, 5], "monsters": ["slime", 4, "bat"]},
      "deep": {"levels": [9, 12]},
      "_bosses": {"levels": [1, 1]},
      "cave": {"levels": [2, 4]},
      "swamp": {"levels": [1, 3]}
    })");
    const auto rows = Areas::rows(enc, LEGEND, MAPS, 3);
    Strings order;
    for (const auto& r : rows) order.push_back(r.zone);
    EXPECT_EQ(order, (Strings{"swamp", "cave", "meadow", "deep"}));
    const Areas::Row& m = rows[2];
    EXPECT_EQ(m.name, "Green Meadow");
    EXPECT_EQ(m.level_text, "Lv 2-5");
    EXPECT_EQ(m.monsters, (Strings{"slime", "bat"}));
    EXPECT_EQ(m.maps, (Strings{"field", "town"}));
    EXPECT_EQ(m.danger, "Fair");
    EXPECT_EQ(rows[3].maps, Strings{}) << "a zone on no map";
    // Lowest level 9 against a lead of 3 is a gap of 6, past the border of 5.
    EXPECT_EQ(rows[3].danger, "Deadly");
    EXPECT_EQ(rows[0].name, "Swamp");
    // A table of the wrong type gives no rows.
    EXPECT_TRUE(Areas::rows(Json::array(), LEGEND, MAPS, 1).empty());
}

}  // namespace

// Map letters' colours, the links doors make between maps, and a map's level band.
#include <gtest/gtest.h>

#include "core/world_map.hpp"

namespace {

using eng::Json;
namespace WM = WorldMap;

// Both the colour test and the band test read this legend. Many letters carry several properties
// at once, such as "1" with a door and an npc or "k" with a zone, a solid and a surface, so a row
// fails if two rules swap places. The zone names must match the keys of the band test's encounter
// tables.
const Json LEGEND = Json::parse(R"({
  ".": {"surface": "grass"},
  ":": {"surface": "dirt"},
  "+": {"surface": "stone"},
  "=": {"surface": "wood"},
  "~": {"solid": true},
  "#": {"solid": true, "surface": "stone"},
  "@": {"spawn": true},
  "g": {"zone": "meadow", "surface": "grass"},
  "y": {"zone": "thicket", "surface": "grass"},
  "q": {"zone": "bare"},
  "T": {"solid": true, "node": "tree", "under": "."},
  "O": {"solid": true, "node": "oak"},
  "P": {"solid": true, "node": "reed", "under": "g"},
  "C": {"solid": true, "node": "copper_rock", "under": "#"},
  "w": {"solid": true, "node": "fishing_spot", "under": "~"},
  "s": {"solid": true, "station": "fire", "under": "~"},
  "N": {"npc": "nell", "solid": true, "station": "board"},
  "F": {"plot": true, "surface": "dirt", "zone": "meadow"},
  "k": {"zone": "meadow", "solid": true, "surface": "dirt"},
  "h": {"solid": true, "surface": "dirt"},
  "1": {"door": "1", "npc": "nell"},
  "r": {"under": "~", "zone": "meadow"}
})");

// The rows fix which rule wins when several could hold: door over person, person over station,
// station over water, plot over zone, water over node and zone, zone over wall, and wall over
// path. Ground is what remains when nothing matches.
TEST(WorldMapTest, ColourIsTheFirstRuleThatHolds) {
    const struct {
        const char* letter;
        eng::Color color;
        const char* why;
    } cases[] = {
        {"1", WM::DOOR, "a digit with a legend entry is still a door"},
        {"7", WM::DOOR, "a digit the legend lacks"},
        {"N", WM::PERSON, "a solid npc on a station"},
        {"s", WM::STATION, "a station over water"},
        {"F", WM::PLOT, "a plot that is also a zone"},
        {"~", WM::WATER, "the water letter"},
        {"w", WM::WATER, "a node over water"},
        {"r", WM::WATER, "a zone over water"},
        {"T", WM::TREE, "a node on grass"},
        {"O", WM::TREE, "a node with no under"},
        {"P", WM::TREE, "a node on tall grass"},
        {"C", WM::ROCK, "a node on a wall"},
        {"g", WM::ZONE, "a zone"},
        {"k", WM::ZONE, "a solid zone"},
        {"#", WM::WALL, "solid stone"},
        {"h", WM::WALL, "solid dirt"},
        {":", WM::PATH, "dirt"},
        {"+", WM::PATH, "stone"},
        {"=", WM::PATH, "the bridge letter"},
        {".", WM::GROUND, "grass"},
        {"@", WM::GROUND, "no surface"},
        {"Z", WM::GROUND, "a letter the legend lacks"},
        {"", WM::GROUND, "no letter"},
    };
    for (const auto& c : cases) EXPECT_EQ(WM::color_for(c.letter, LEGEND), c.color) << c.letter << ": " << c.why;
    // With a null legend "~" is still water, so the letter alone is enough for that rule, while
    // "T" needs its entry to be a tree.
    EXPECT_EQ(WM::color_for("~", Json()), WM::WATER) << "no legend at all";
    EXPECT_EQ(WM::color_for("T", Json()), WM::GROUND);
}

TEST(WorldMapTest, LinksTakeTheMapOfEachSide) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // A map's name is the text before the first colon, so "visit:9:x" gives "visit" and ":4" gives
    // an empty name, which still makes a link. The bare string, the missing or numeric "b" and the
    // inner array are skipped without stopping the walk.
    const Json doors = Json::parse(R"([
      {"a": "starter:1", "b": "town:1"},
      "starter:2",
      {"a": "starter:2"},
      {"a": "starter:2", "b": 5},
      {"a": "town:2", "b": "starter:2"},
      {"a": "home", "b": "visit:9:x"},
      {"a": "", "b": ":4"},
      [1, 2]
    ])");
    // The comparison covers order and direction: starter to town and town to starter are two
    // links, in the order of their doors.
    EXPECT_EQ(WM::links(doors), (Pairs{{"starter", "town"}, {"town", "starter"}, {"home", "visit"}, {"", ""}}));
    EXPECT_TRUE(WM::links(Json::object()).empty());
    EXPECT_TRUE(WM::links(Json()).empty());
}

TEST(WorldMapTest, BandOverTheZonesOfTheMap) {
    // The band runs from the lowest level to the highest over the map's zones. With meadow at 1 to
    // 3 and thicket written as 6, 3, a map holding both gives "Lv 1-6".
    const Json enc = Json::parse(R"({
      "meadow": {"levels": [1, 3]},
      "thicket": {"levels": [6, 3]},
      "bare": {"table": []}
    })");
    // A levels value counts only as a pair of numbers: one entry, a string or a boolean drops that
    // zone, yet 2.0 is taken and printed as 2. The pair 0, 0 gives no band.
    const struct {
        const char* text;
        Json encounters;
        const char* band;
    } cases[] = {
        {"...\n.T.\n", enc, ""},                         // no zones
        {"qqq\n", enc, ""},                              // a zone without levels
        {"g..\n", enc, "Lv 1-3"},                        // no spawn needed
        {"g.y\nyyg\n", enc, "Lv 1-6"},                   // several zones, one written backwards
        {"y.\n", Json::parse(R"({"thicket": {"levels": [4]}})"), ""},
        {"y.\n", Json::parse(R"({"thicket": {"levels": [4, "9"]}})"), ""},
        {"y.\n", Json::parse(R"({"thicket": {"levels": [true, 9]}})"), ""},
        {"g.y\n", Json::parse(R"({"meadow": {"levels": "1-3"}, "thicket": {"levels": [2.0, 5]}})"), "Lv 2-5"},
        {"g\n", Json::parse(R"({"meadow": {"levels": [0, 0]}})"), ""},
        {"g.y\n", Json(), ""},                           // no encounter table
        {"", enc, ""},
        {"g.\n.Z\n", enc, "Lv 1-3"},                     // an unknown letter does not stop the band
    };
    for (const auto& c : cases) EXPECT_EQ(WM::band(c.text, LEGEND, c.encounters), c.band) << c.text;
}

}  // namespace

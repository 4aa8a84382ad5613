// The secrets rules: finding, chests, hints, hidden maps and the load checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/secrets.hpp"

namespace {

using eng::Json;
using Strings = std::vector<std::string>;

// The rows are picked for edge cases: two secrets share the value "grotto", one value is a number,
// and "one" gives no `n`. Two walls lead to door 3 in the cave, one key has a second colon, and
// one wall lies on another map.
const Json TABLE = Json::parse(R"({
  "list": [
    {"id": "grotto", "name": "The grotto", "hint": "Behind the wall.", "check": {"kind": "visited", "value": "grotto"}},
    {"id": "cave_too", "name": "A cave", "check": {"kind": "visited", "value": "cave"}},
    {"id": "again", "name": "Again", "check": {"kind": "visited", "value": "grotto"}},
    {"id": "ruby", "name": "Red", "check": {"kind": "item", "value": "ruby"}},
    {"id": "seven", "name": "Seven", "check": {"kind": "item", "value": 7}},
    {"id": "cap", "name": "Cap", "check": {"kind": "caught", "value": "budcap"}},
    {"id": "one", "name": "One", "check": {"kind": "chests"}},
    {"id": "three", "name": "Three", "check": {"kind": "chests", "n": 3}}
  ],
  "walls": {
    "cave:5,5": {"door": "3"},
    "cave:9,9": {"door": "3"},
    "cave:1:5,5": {"door": "3"},
    "field:5,5": {"door": "3"}
  },
  "hint": {"near": 1}
})");

TEST(SecretsTest, MatchingComparesValuesAsTextAndCountsChests) {
    // One event can find several secrets, and they come back in the order of the list.
    EXPECT_EQ(Secrets::matching(TABLE, "visited", "grotto"), (Strings{"grotto", "again"}));
    EXPECT_EQ(Secrets::matching(TABLE, "item", "7"), Strings{"seven"});
    // The table holds the number 7, and both the text and the number match it.
    EXPECT_EQ(Secrets::matching(TABLE, "item", 7), Strings{"seven"});
    // Letter case counts, so "Ruby" does not find "ruby".
    EXPECT_EQ(Secrets::matching(TABLE, "item", "Ruby"), Strings{});
    EXPECT_EQ(Secrets::matching(TABLE, "caught", "budcap"), Strings{"cap"});
    // For chests the value is a count that has to reach `n`, and a missing `n` counts as 1. Two
    // chests satisfy "one" but not "three"; three chests satisfy both.
    EXPECT_EQ(Secrets::matching(TABLE, "chests", 2), Strings{"one"});
    EXPECT_EQ(Secrets::matching(TABLE, "chests", 3), (Strings{"one", "three"}));
    EXPECT_EQ(Secrets::matching(Json::object(), "chests", 3), Strings{});
}

TEST(SecretsTest, RowsAndCounterShowOnlyWhatWasFound) {
    const Json found = Json::parse(R"({"grotto": true, "gone": true})");
    const auto rows = Secrets::rows(TABLE, found);
    // There is a row for each listed secret, found or not, so the list shows how many are left.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].id, "grotto");
    EXPECT_EQ(rows[0].name, "The grotto");
    EXPECT_EQ(rows[0].hint, "Behind the wall.");
    EXPECT_TRUE(rows[0].found);
    EXPECT_EQ(rows[3].id, "ruby");
    // The table's name "Red" stays hidden until the secret is found.
    EXPECT_EQ(rows[3].name, "???");
    EXPECT_EQ(rows[3].hint, "");
    EXPECT_FALSE(rows[3].found);
    EXPECT_EQ(Secrets::counter_text(TABLE, found), "Secrets found 1/8") << "an id not in the list counts nothing";
    EXPECT_EQ(Secrets::counter_text(Json::object(), found), "Secrets found 0/0");
}

TEST(SecretsTest, WallsNearUseTheLargerDistanceAndSkipJunkKeys) {
    const Json none = Json::object();
    // Distance is the larger of the x and y gaps. With `near` at 1, cell 6,6 reaches the wall at
    // 5,5 although it is diagonal, and 7,5 is two away. Prospecting reaches 4: from 9,5 both walls
    // are exactly 4 away, while 0,0 is 5 from the nearer one.
    const struct {
        Cell at;
        bool prospect;
        size_t near;
    } cases[] = {
        {{6, 6}, false, 1}, {{4, 4}, false, 1}, {{6, 4}, false, 1}, {{7, 5}, false, 0},
        {{9, 5}, true, 2},  {{1, 1}, true, 1},  {{0, 0}, true, 0},  {{13, 13}, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Secrets::walls_near(TABLE, "cave", c.at, none, c.prospect).size(), c.near)
            << c.at.x << "," << c.at.y << (c.prospect ? " prospecting" : "");
    const Json opened = Json::parse(R"({"cave:5,5": true})");
    // Both walls are in prospecting range of 6,6, at distances 1 and 3, but the opened one is no
    // longer reported.
    EXPECT_EQ(Secrets::walls_near(TABLE, "cave", {6, 6}, opened, true), (std::vector<Cell>{{9, 9}}));
    // Door 3 shows once both of its real walls are open. The key with two colons also names door 3
    // and is never opened, so counting it would keep the door hidden.
    EXPECT_FALSE(Secrets::door_hidden(TABLE, "cave", "3", Json::parse(R"({"cave:5,5": true, "cave:9,9": true})")))
        << "a key with a second colon is no wall";
}

TEST(SecretsTest, SecretMapsStayHiddenUntilVisited) {
    // Two secrets check a visit to the grotto, yet the map is listed once, at its first place.
    EXPECT_EQ(Secrets::secret_maps(TABLE), (Strings{"grotto", "cave"}));
    const Json visited = Json::parse(R"({"cave": true})");
    EXPECT_FALSE(Secrets::map_shown(TABLE, "grotto", visited));
    EXPECT_TRUE(Secrets::map_shown(TABLE, "cave", visited));
    // A map no secret mentions is shown without having been visited.
    EXPECT_TRUE(Secrets::map_shown(TABLE, "town", visited));
    const Json layout = Json::parse(R"({"town": [0, 0], "grotto": [1, 0], "cave": {"x": 2}})");
    // Layout entries pass through untouched whatever their form, an array for one map and an
    // object for the other. Only unvisited secret maps are left out.
    EXPECT_EQ(Secrets::visible_layout(TABLE, layout, visited), Json::parse(R"({"town": [0, 0], "cave": {"x": 2}})"));
    // A layout that is not a map gives an empty one.
    EXPECT_EQ(Secrets::visible_layout(TABLE, Json::array(), visited), Json::object());

    EXPECT_TRUE(Secrets::hides_zone(TABLE, {"grotto"}, visited));
    EXPECT_FALSE(Secrets::hides_zone(TABLE, {"grotto", "town"}, visited)) << "one shown map lists it";
    EXPECT_FALSE(Secrets::hides_zone(TABLE, {}, visited)) << "a zone on no map still shows";
    EXPECT_FALSE(Secrets::hides_zone(TABLE, {"grotto"}, Json::parse(R"({"grotto": true})")));

    EXPECT_TRUE(Secrets::hides_monster(TABLE, "budcap", Json::object()));
    // The last argument holds found secrets, so the key is the secret's id "cap" and not the
    // monster's id.
    EXPECT_FALSE(Secrets::hides_monster(TABLE, "budcap", Json::parse(R"({"cap": true})")));
    EXPECT_FALSE(Secrets::hides_monster(TABLE, "slime", Json::object()));
}

TEST(SecretsTest, ChestRewardRefusesOpenedAndUnknownChests) {
    const Json t = Json::parse(R"({"chests": {"town:1,1": {"name": "Stash", "item": "gem", "n": 0, "coins": 5}}})");
    const Json r = Secrets::chest_reward(t, Json::object(), "town", {1, 1});
    // The table says 0 pieces of the item and the reward gives 1.
    EXPECT_EQ(r, Json::parse(R"({"ok": true, "name": "Stash", "item": "gem", "n": 1, "coins": 5})"));
    // An opened chest is recognised by its "map:x,y" key, the same form the table uses.
    EXPECT_EQ(Secrets::chest_reward(t, Json::parse(R"({"town:1,1": true})"), "town", {1, 1})["why"], "The chest is empty.");
    EXPECT_EQ(Secrets::chest_reward(t, Json::object(), "town", {2, 1})["why"], "The chest will not open.");
}

// ---------------------------------------------------------------- validate

const Json MAPS = Json::parse(R"({"cave": "..C.\n\n.K3.\r\n", "town": "é.K\n"})");
// The validator reads meaning from these letters: C is the one with a cracked wall node, K the one
// with a chest, and 3 the one with a door. The accented letter is there because it takes more than
// one byte in UTF-8.
const Json LEGEND = Json::parse(R"({
  ".": {}, "#": {}, "3": {"door": "3"},
  "C": {"node": "cracked_wall"}, "K": {"chest": true, "opens_to": "."}, "é": {}
})");
const Json ITEMS = Json::parse(R"({"gem": {}})");
const Json MONSTERS = Json::parse(R"({"slime": {}})");
// Door 3 of the cave has a pair here, which the wall tests need. The last case of
// EachRuleGivesItsText passes an empty list instead.
const Json DOORS = Json::parse(R"([{"a": "cave:3", "b": "town:1"}])");

// Runs the validator on one secrets table while maps, legend, items, monsters and doors stay the
// same, so a message can only come from the text given.
Strings check(const std::string& text) {
    return Secrets::validate(Json::parse(text), MAPS, LEGEND, ITEMS, MONSTERS, DOORS);
}

TEST(SecretsValidateTest, SoundTablesGiveNothing) {
    EXPECT_EQ(check("{}"), Strings{});
    // Two chests are listed, so asking for `n` of 2 is just within the limit. The wall stands on
    // the C at column 2 of the first row.
    EXPECT_EQ(check(R"({
      "list": [{"id": "a", "name": "A", "check": {"kind": "visited", "value": "cave"}},
               {"id": "b", "name": "B", "check": {"kind": "chests", "n": 2}}],
      "walls": {"cave:2,0": {"level": 3, "door": "3", "look": "#"}},
      "chests": {"cave:1,1": {"coins": 4}, "town:2,0": {"item": "gem"}}
    })"),
              Strings{});
}

// Each table breaks a single rule, and the full list is compared, so an extra message fails the
// case as much as a missing one. A secret without an id leaves the end of its message blank.
TEST(SecretsValidateTest, EachRuleGivesItsText) {
    const struct {
        const char* table;
        const char* want;
    } cases[] = {
        {R"({"list": [{"name": "A", "check": {"kind": "item", "value": "gem"}}]})",
         "secrets.json: a secret has no id or repeats "},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "item", "value": "gem"}},
                      {"id": "a", "name": "B", "check": {"kind": "item", "value": "gem"}}]})",
         "secrets.json: a secret has no id or repeats a"},
        {R"({"list": [{"id": "a", "check": {"kind": "item", "value": "gem"}}]})", "secrets.json: a has no name"},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "visited", "value": "moon"}}]})",
         "secrets.json: a visited map moon does not exist"},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "item", "value": "rock"}}]})",
         "secrets.json: a item rock is not in items.json"},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "caught", "value": 5}}]})",
         "secrets.json: a monster 5 is not in monsters.json"},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "chests", "n": 0}}]})",
         "secrets.json: a chests n must be 1 to the number of chests"},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "chests"}}]})",
         "secrets.json: a chests n must be 1 to the number of chests"},
        {R"({"list": [{"id": "a", "name": "A", "check": {"kind": "talked"}}]})",
         "secrets.json: a check kind must be visited, item, caught or chests"},
        {R"({"chests": {"cave:1,01": {"coins": 1}}})", "secrets.json: chest cave:1,01 needs map:x,y"},
        {R"({"walls": {"cave:1,0": {"level": 3, "door": "3"}}})",
         "secrets.json: wall cave:1,0 is '.' on the map, not a cracked wall letter"},
        {R"({"walls": {"cave:2,0": {"level": 100, "door": "3"}}})", "secrets.json: wall cave:2,0 level must be 1-99"},
        {R"({"walls": {"cave:2,0": {"level": 3, "floor": "Z", "door": "3"}}})",
         "secrets.json: wall cave:2,0 floor and look must be map letters in legend.json"},
        {R"({"walls": {"cave:2,0": {"level": 3, "door": "4"}}})",
         "secrets.json: wall cave:2,0 door 4 is not a digit on that map"},
        {R"({"chests": {"cave:0,0": {"coins": 1}}})", "secrets.json: chest cave:0,0 is not a chest letter on the map"},
        {R"({"chests": {"cave:1,1": {"item": "rock"}}})", "secrets.json: chest cave:1,1 item rock is not in items.json"},
        {R"({"chests": {"cave:1,1": {"coins": 0}}})", "secrets.json: chest cave:1,1 gives nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.table), Strings{c.want}) << c.table;

    // An unknown map costs two messages, since the door digit is looked up on that same map.
    EXPECT_EQ(check(R"({"walls": {"moon:2,0": {"level": 3, "door": "3"}}})"),
              (Strings{"secrets.json: wall moon:2,0 names a map that does not exist (want map:x,y)",
                       "secrets.json: wall moon:2,0 door 3 is not a digit on that map"}))
        << "the door needs the wall's map";

    // The digit 3 is on the map, so the check gets past that rule and stops at the missing pair.
    const Json doors_without = Json::array();
    EXPECT_EQ(Secrets::validate(Json::parse(R"({"walls": {"cave:2,0": {"level": 3, "door": "3"}}})"), MAPS, LEGEND,
                                ITEMS, MONSTERS, doors_without),
              Strings{"secrets.json: wall cave:2,0 door 3 has no pair in doors.json"});
}

// The map is checked before the coordinates, so "moon:x" is reported for its map and not for its
// bad cell. A second colon counts towards the map name, which makes "cave:1:1,1" an unknown map.
TEST(SecretsValidateTest, BadCellsGiveTheirReasonInOrderAndStillCheckTheRest) {
    const struct {
        const char* key;
        const char* why;
    } cells[] = {
        {"cave", "names a map that does not exist (want map:x,y)"},
        {"cave:1:1,1", "names a map that does not exist (want map:x,y)"},
        {"moon:x", "names a map that does not exist (want map:x,y)"},
        {"cave:x,1", "needs map:x,y"},
        {"cave:1", "needs map:x,y"},
        {"cave:1,", "needs map:x,y"},
        {"cave:-1,0", "is outside the map"},
        {"cave:0,2", "is outside the map"},
        {"cave:4,1", "is outside the map"},
        {"town:3,0", "is outside the map"},
    };
    // The cave has two rows, because its blank line is skipped, so 0,2 is outside. Its second row
    // is four wide without the carriage return, so 4,1 is outside too.
    for (const auto& c : cells)
        EXPECT_EQ(check(std::string(R"({"chests": {")") + c.key + R"(": {"coins": 1}}})"),
                  Strings{std::string("secrets.json: chest ") + c.key + " " + c.why});
    // The chest letter is the third letter of the town's row but its fourth byte, and column 2 has
    // to find it.
    EXPECT_EQ(check(R"({"chests": {"town:2,0": {"coins": 1}}})"), Strings{})
        << "columns count letters, not bytes";

    // With no cell to look at, the test for a cracked wall letter is skipped, but the rules that
    // need no cell still run. The missing level fails the range and the missing door is printed as
    // null.
    EXPECT_EQ(check(R"({"walls": {"cave:9,9": {"floor": "Z"}}})"),
              (Strings{"secrets.json: wall cave:9,9 is outside the map", "secrets.json: wall cave:9,9 level must be 1-99",
                       "secrets.json: wall cave:9,9 floor and look must be map letters in legend.json",
                       "secrets.json: wall cave:9,9 door null is not a digit on that map"}));
}

}  // namespace

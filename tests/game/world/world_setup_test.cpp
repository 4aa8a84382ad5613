/*
 * Checks the decisions made before a world is built, by calling the WorldSetup functions on tiny
 * maps and hand-written JSON, with no scene running. They form a chain: a map is chosen, with
 * fall-backs, the choice is written into the game state, and the stored position then decides
 * where the player stands and whether doors are armed. Further tests cover the scratch character,
 * the background colour, saved timers and veins, the gift of a hoe and the boot timing lines.
 * Tests that need a game state make their own fixture, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/state_fixture.hpp"
#include "support/progression_tables.hpp"
#include "world/world_setup.hpp"

namespace {

using eng::Json;
using WorldSetup::MapChoice;

// Read once and kept for the whole run, so the tests can hold a reference to it.
const Json& legend() {
    static const Json l = test::shipped_table("legend.json");
    return l;
}

// The smallest map that passes as "starter": a spawn at cell (1,1) and a door at (3,1) inside
// walls. GOOD_HOME has no spawn and still loads, since "starter" is the map that needs one.
const std::string GOOD_STARTER = "#####\n#@.1#\n#####\n";
const std::string GOOD_HOME = "....\n.9..\n";

// Missing, empty, uneven, unknown-lettered or non-text maps are all passed over. "visit" and
// "village" try "home" before "starter"; a broken "home" leads on to "starter". In the table
// fell_back is true just when the loaded id differs from the one asked for.
TEST(WorldSetup, MapChoiceFallsBackFromBrokenMaps) {
    struct Case {
        const char* asked;
        Json maps;
        const char* loads;
        bool fell_back;
    } cases[] = {
        {"town", {{"town", "#1#\n"}, {"starter", GOOD_STARTER}}, "town", false},
        {"nowhere", {{"starter", GOOD_STARTER}}, "starter", true},
        {"town", {{"town", ""}, {"starter", GOOD_STARTER}}, "starter", true},
        {"town", {{"town", "#1#\n#\n"}, {"starter", GOOD_STARTER}}, "starter", true},  // errors
        {"town", {{"town", 7}, {"starter", GOOD_STARTER}}, "starter", true},
        {"visit", {{"home", GOOD_HOME}, {"starter", GOOD_STARTER}}, "home", true},
        {"village", {{"village", "?"}, {"home", GOOD_HOME}, {"starter", GOOD_STARTER}}, "home", true},
        {"visit", {{"home", "#\n##\n"}, {"starter", GOOD_STARTER}}, "starter", true},
        {"home", {{"starter", GOOD_STARTER}}, "starter", true},
        {"starter", {{"starter", GOOD_STARTER}}, "starter", false},
    };
    for (const Case& c : cases) {
        const MapChoice m = WorldSetup::choose_map(c.maps, legend(), c.asked);
        EXPECT_TRUE(m.ok) << c.asked << " " << c.maps.dump();
        EXPECT_EQ(m.map_id, c.loads) << c.asked << " " << c.maps.dump();
        EXPECT_EQ(m.fell_back, c.fell_back) << c.asked;
        EXPECT_TRUE(m.map.ok);
    }
    // "starter" needs its spawn: without one not even the last fall-back loads.
    for (const Json& maps : {Json{{"starter", "#1#\n"}}, Json::object(), Json{{"starter", "#@\n###\n"}}}) {
        // Three ways to lose the last resort: no spawn, no maps at all, and rows of unequal width
        // (2 and 3). The result then carries errors instead of a map.
        const MapChoice m = WorldSetup::choose_map(maps, legend(), "town");
        EXPECT_FALSE(m.ok) << maps.dump();
        EXPECT_FALSE(m.errors.empty()) << maps.dump();
    }
}

TEST(WorldSetup, NoCharacterGivesAScratchGameNeverSaved) {
    test::StateFixture f;
    GameState& gs = f.gs();
    // Empty skills stand for "no character", which is the condition ensure_character acts on.
    ASSERT_TRUE(gs.skills_xp.empty());
    EXPECT_TRUE(WorldSetup::ensure_character(gs));
    EXPECT_FALSE(gs.autosave);
    EXPECT_FALSE(gs.skills_xp.empty());
    // A real character is left alone.
    gs.autosave = true;
    // An odd value that a new game would overwrite, so finding it again proves the character was
    // not replaced.
    gs.hp = 3;
    EXPECT_FALSE(WorldSetup::ensure_character(gs));
    EXPECT_TRUE(gs.autosave);
    EXPECT_EQ(gs.hp, 3);
}

TEST(WorldSetup, ChoiceGoesIntoTheStateAndMapArgLastWins) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.player_pos = {40, 40};
    // "town" is not there, so the choice falls back to "starter". The stored pixels belong to the
    // map asked for and would mean nothing here, so they are reset.
    WorldSetup::apply_choice(gs, WorldSetup::choose_map({{"starter", GOOD_STARTER}}, legend(), "town"));
    EXPECT_EQ(gs.map_id, "starter");
    EXPECT_EQ(gs.player_pos, PixelPos{});
    gs.player_pos = {40, 40};
    // Asked for and loaded are the same, so the stored position still fits and is kept.
    WorldSetup::apply_choice(gs, WorldSetup::choose_map({{"starter", GOOD_STARTER}}, legend(), "starter"));
    EXPECT_EQ(gs.player_pos, (PixelPos{40, 40}));

    EXPECT_EQ(WorldSetup::map_arg(eng::Args({"--headless", "--map=town", "--map=home"})), "home");
    EXPECT_EQ(WorldSetup::map_arg(eng::Args({"--map="})), "");
    // The name must be followed directly by "=", so a longer option that begins alike does not
    // count.
    EXPECT_EQ(WorldSetup::map_arg(eng::Args({"--mapx=town"})), "");
}

TEST(WorldSetup, ArmingAndPlacement) {
    const MapRecord with_spawn = MapLoader::parse("#####\n#@.1#\n#####\n", legend(), true);
    const MapRecord no_spawn = MapLoader::parse("#..#\n#.1#\n", legend(), false);
    const MapRecord bare = MapLoader::parse("#..#\n", legend(), false);
    // Cells are 16 pixels wide and positions are their centres: cell (3,1) gives 3 * 16 + 8 = 56
    // and 16 + 8 = 24. On with_spawn that is the door, (40,24) is floor and (8,8) the corner wall.
    // On no_spawn (40,24) is the door.
    const PixelPos door{56, 24}, free_cell{40, 24}, wall{8, 8};
    struct Case {
        const char* what;
        const MapRecord& map;
        PixelPos stored;
        bool arrived;
        PixelPos pos;
        bool armed;
    } cases[] = {
        {"by a door", with_spawn, door, true, door, false},
        {"reload on a door", with_spawn, door, false, door, false},
        {"free cell", with_spawn, free_cell, false, free_cell, true},
        {"no stored position", with_spawn, {}, false, {24, 24}, true},
        {"no spawn: on the first door", no_spawn, {}, false, {40, 24}, false},
        {"solid", with_spawn, wall, false, {24, 24}, false},
        {"outside", with_spawn, {400, 24}, false, {24, 24}, false},
        {"nothing to stand on", bare, {}, false, {-8, -8}, false},
    };
    for (const Case& c : cases) {
        // Arming is worked out first and handed to the placement, which may still take it back.
        // The table holds the final answer: a player on a door, or moved from a bad position to
        // the spawn, starts unarmed. With nowhere to stand the result is (-8,-8), the centre of
        // cell (-1,-1).
        const bool armed = WorldSetup::armed_at_start(c.map, c.stored, c.arrived);
        const WorldSetup::Placement p = WorldSetup::place_player(c.map, c.stored, armed);
        EXPECT_EQ(p.pos, c.pos) << c.what;
        EXPECT_EQ(p.door_armed, c.armed) << c.what;
    }
}

TEST(WorldSetup, ClearColour) {
    // The order tried is the map's own indoor colour, the ground pack's, the active pack's, then
    // black. The checks below take these away one after another.
    const Json tilesets = Json::parse(R"({"active": "a", "ground": "g", "a": {"bg": "#112233"}, "g": {"bg": "#445566"}})");
    const Json day = Json::parse(R"({"indoor_bg": {"cave": "#010203", "odd": "not a colour"}})");
    EXPECT_EQ(WorldSetup::clear_color(day, tilesets, "cave"), "#010203");
    EXPECT_EQ(WorldSetup::clear_color(day, tilesets, "town"), "#445566");
    // Text that is no colour counts as absent, so the ground pack decides.
    EXPECT_EQ(WorldSetup::clear_color(day, tilesets, "odd"), "#445566");
    Json no_ground = tilesets;
    no_ground.erase("g");
    EXPECT_EQ(WorldSetup::clear_color(day, no_ground, "town"), "#112233") << "no ground pack: the active one";
    no_ground["a"].erase("bg");
    EXPECT_EQ(WorldSetup::clear_color(Json::object(), no_ground, "town"), "#000000");
    // Values of the wrong JSON type are treated like empty tables and end in black.
    EXPECT_EQ(WorldSetup::clear_color(Json(3), Json("x"), "town"), "#000000");
}

TEST(WorldSetup, SavedTimersAndVeinsOfThisMap) {
    const Json timers = Json::parse(R"({"starter:1,2": 4.5, "town:1,2": 3, "starter:3,4": 0, "starter:03,4": 9,
                                       "starter:5": 9, ":1,1": 9, "starter:6,7": "x"})");
    const auto t = WorldSetup::timers_on_map(timers, "starter");
    // Three of the seven keys remain. "town:1,2" is another map's, "03,4" has a leading zero, "5"
    // lacks a second number and ":1,1" has no map name. The flag is true for time left, as with
    // 4.5; zero and text give false.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], (std::pair<Cell, bool>{{1, 2}, true}));
    EXPECT_EQ(t[1], (std::pair<Cell, bool>{{3, 4}, false}));
    EXPECT_EQ(t[2], (std::pair<Cell, bool>{{6, 7}, false}));
    EXPECT_TRUE(WorldSetup::timers_on_map(Json::array(), "starter").empty());
    const auto v = WorldSetup::veins_on_map(Json::parse(R"({"town:2,2": true, "starter:9,1": true, "bad": 1})"), "starter");
    EXPECT_EQ(v, (std::vector<Cell>{{9, 1}}));
}

TEST(WorldSetup, OneHoeInTwoBuilds) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    gs.inventory.erase("hoe");
    f.record();
    EXPECT_TRUE(WorldSetup::give_hoe(gs));
    EXPECT_EQ(eng::jint(gs.inventory, "hoe"), 1);
    EXPECT_NE(std::find(f.log.lines.begin(), f.log.lines.end(), "message A hoe turns up in your bag: farm plots use it."),
              f.log.lines.end());
    gs.inventory.erase("hoe");  // sold or dropped: no second gift
    EXPECT_FALSE(WorldSetup::give_hoe(gs));
    EXPECT_FALSE(gs.inventory.contains("hoe"));

    // A character that already holds one is marked without a gift.
    gs.stats.erase("hoe_given");
    gs.inventory["hoe"] = 1;
    EXPECT_FALSE(WorldSetup::give_hoe(gs));
    EXPECT_EQ(eng::jint(gs.stats, "hoe_given"), 1);
}

TEST(WorldSetup, BootTimesLines) {
    eng::FakeClock clock;
    WorldSetup::BootTimes on(clock, true), off(clock, false);
    std::vector<std::string> lines;
    int ms = 0;
    for (std::string_view label : WorldSetup::BootTimes::labels()) {
        // The step grows by 3 ms per label: 3, 6, 9 and so on, so a line's number tells which step
        // it measured.
        clock.advance_ms(ms += 3);
        const std::string l = on.mark(label);
        if (!l.empty()) lines.push_back(l);
        EXPECT_EQ(off.mark(label), "");
    }
    // The first mark gives no line, so 15 labels make 14. The first line shows 6 ms and the last
    // 15 * 3 = 45: time since the previous mark, not since the start, which would be 360 by then.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines.front(), "BOOT     6 ms  tiles");
    EXPECT_EQ(lines.back(), "BOOT    45 ms  timers/veins/secrets");
}

}  // namespace

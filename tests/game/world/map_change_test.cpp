/*
 * Checks how a character gets from one map to another through doors, from the step onto a door
 * cell to the reload. door_step decides from the cell, the map's door pairs and an armed flag what
 * a step does; resolve_change then finds the arrival cell, and change_map writes the arrival into
 * the game state, saves and reloads. The armed and changing flags belong to the caller and are
 * altered along the way, so the tests look at them as closely as at the results. The rest covers
 * the start position and the search for a free cell nearby.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/state_fixture.hpp"
#include "engine/util/log.hpp"
#include "support/progression_tables.hpp"
#include "world/map_change.hpp"

namespace {

using eng::Json;
using MapChange::DoorAction;

// The shipped legend with digit 2 added as a door, so that the small maps can use it. It is built
// once and lives until the program ends, which lets the tests hand out its address.
const Json& legend() {
    static const Json l = [] {
        Json j = test::shipped_table("legend.json");
        j["2"] = Json::parse(R"({"name": "door", "door": "2"})");
        return j;
    }();
    return l;
}

MapRecord parse(const std::string& text, bool spawn = false) {
    MapRecord r = MapLoader::parse(text, legend(), spawn);
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and this function has to
    // return a record. The error list is checked before its first entry is read.
    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    return r;
}

// a: door 1 at (1,0), door 9 at (3,0); b: door 1 twice, door 2, a spawn.
const char* A = "#1#9#\n#...#\n#####\n";
// Each end of a pair is written as map:digit. The last pair ends in "broken", which is no digit,
// so door 2 on b has a pair that cannot be followed.
const Json DOORS = Json::parse(R"([
    {"a": "a:1", "b": "b:1"}, {"a": "a:9", "b": "home:9"}, {"a": "b:2", "b": "a:broken"}])");

TEST(DoorStep, ArmsOffDoorsAndLeadsOnlyWhenArmed) {
    const MapRecord a = parse(A);
    MapChange::DoorContext ctx{"a", &DOORS};
    struct Step {
        Cell cell;
        bool armed_before;
        DoorAction::Kind kind;
        bool armed_after;
    } steps[] = {
        {{1, 1}, false, DoorAction::none, true},        // a cell without a door arms
        {{1, 0}, false, DoorAction::none, false},       // the arrival door leads nowhere
        {{1, 0}, true, DoorAction::change_map, true},   // armed: through
        {{2, 1}, true, DoorAction::none, true},
    };
    for (const Step& s : steps) {
        // A copy, because door_step takes the flag by reference and may change it.
        bool armed = s.armed_before;
        const DoorAction act = MapChange::door_step(a, s.cell, armed, ctx);
        EXPECT_EQ(act.kind, s.kind) << s.cell.x << "," << s.cell.y;
        EXPECT_EQ(armed, s.armed_after) << s.cell.x << "," << s.cell.y;
    }
    bool armed = true;
    EXPECT_EQ(MapChange::door_step(a, {1, 0}, armed, ctx), (DoorAction{DoorAction::change_map, "b", "1"}));

    // A turn-based battle stops the step; a door without a pair stays armed and does nothing.
    ctx.battle_running = true;
    // (1,1) has no door and would arm the flag, as in the first row above. That it stays false
    // shows the battle stops the step before arming.
    armed = false;
    EXPECT_EQ(MapChange::door_step(a, {1, 1}, armed, ctx).kind, DoorAction::none);
    EXPECT_FALSE(armed);
    ctx.battle_running = false;
    const MapRecord b = parse("#2#\n#.#\n");
    armed = true;
    ctx.map_id = "b";
    EXPECT_EQ(MapChange::door_step(b, {1, 0}, armed, ctx).kind, DoorAction::none) << "the pair's other side is broken";
    EXPECT_TRUE(armed);
    // The same map record under another id: pairs are looked up by the id in the context, and no
    // pair names c.
    ctx.map_id = "c";
    EXPECT_EQ(MapChange::door_step(b, {1, 0}, armed, ctx).kind, DoorAction::none) << "no pair";
    EXPECT_TRUE(armed);
}

TEST(DoorStep, IslandPortalsAndGuests) {
    const MapRecord island = parse("#9#1#\n#...#\n");
    // The first two pairs contradict the expected results on purpose: the table sends visit:9 to
    // starter and village:9 to b, but door 9 on those maps must lead to home and town instead.
    const Json pairs = Json::parse(R"([{"a": "visit:9", "b": "starter:1"}, {"a": "village:9", "b": "b:1"},
                                       {"a": "visit:1", "b": "town:1"}, {"a": "town:9", "b": "home:9"}])");
    struct Case {
        const char* map;
        Cell cell;
        bool guest;
        DoorAction act;
        bool armed_after;
    } cases[] = {
        {"visit", {1, 0}, false, {DoorAction::change_map, "home", "9"}, true},  // over the table's pair
        {"village", {1, 0}, false, {DoorAction::change_map, "town", "9"}, true},
        {"village", {1, 0}, true, {DoorAction::change_map, "town", "9"}, true},  // a guest leaves the village
        {"visit", {1, 0}, true, {DoorAction::request_enter, "", ""}, false},     // the portal home: ask the host
        {"town", {1, 0}, true, {DoorAction::request_enter, "", ""}, false},
        {"town", {1, 0}, false, {DoorAction::change_map, "home", "9"}, true},
        {"visit", {3, 0}, false, {DoorAction::change_map, "town", "1"}, true},   // other doors follow the table
    };
    for (const Case& c : cases) {
        MapChange::DoorContext ctx{c.map, &pairs, "9", c.guest};
        bool armed = true;
        EXPECT_EQ(MapChange::door_step(island, c.cell, armed, ctx), c.act) << c.map << (c.guest ? " guest" : "");
        EXPECT_EQ(armed, c.armed_after) << c.map;
    }
}

TEST(ChangeMap, ArrivesOnTheLastDoorOfTheDigit) {
    // Map b has door 1 at (1,0), (3,0) and (1,2). The other maps each fail in their own way: rows
    // of unequal length, no text at all, and a starter map without a spawn.
    const Json maps = {{"b", "#1.1#\n#...#\n#1..#\n"}, {"broken", "#1#\n#.\n"}, {"empty", ""}, {"starter", "#1#\n"}};
    auto t = MapChange::resolve_change(maps, legend(), "b", "1", false);
    ASSERT_EQ(t.kind, MapChange::ChangeTarget::go);
    EXPECT_EQ(t.arrival, (Cell{1, 2}));
    // The middle of a 16 pixel cell: 1 * 16 + 8 = 24 and 2 * 16 + 8 = 40.
    EXPECT_EQ(t.pos, (PixelPos{24, 40}));

    // An unknown or empty map is ignored without an error text. A map that has text but offers no
    // usable door gives an error naming the door and the map.
    struct Case {
        const char* target;
        const char* digit;
        bool changing;
        MapChange::ChangeTarget::Kind kind;
        const char* error;
    } cases[] = {
        {"b", "1", true, MapChange::ChangeTarget::ignored, ""},  // a second change while one runs
        {"nowhere", "1", false, MapChange::ChangeTarget::ignored, ""},
        {"empty", "1", false, MapChange::ChangeTarget::ignored, ""},
        {"b", "2", false, MapChange::ChangeTarget::missing_door, "door 2 not on map b"},
        {"broken", "1", false, MapChange::ChangeTarget::missing_door, "door 1 not on map broken"},
        {"starter", "1", false, MapChange::ChangeTarget::missing_door, "door 1 not on map starter"},  // no spawn
    };
    for (const Case& c : cases) {
        auto r = MapChange::resolve_change(maps, legend(), c.target, c.digit, c.changing);
        EXPECT_EQ(r.kind, c.kind) << c.target;
        EXPECT_EQ(r.error, c.error) << c.target;
    }
}

TEST(ChangeMap, ArrivalGoesIntoTheState) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    MapChange::arrive(gs, "town", {24, 40});
    EXPECT_EQ(gs.map_id, "town");
    EXPECT_EQ(gs.player_pos, (PixelPos{24, 40}));
    EXPECT_TRUE(gs.arrived_by_door);
    EXPECT_TRUE(gs.visited.contains("town"));
    MapChange::arrive(gs, "home", {8, 8});
    // Two arrivals were made and the counter stands at 1, so town does not count as an island
    // visit.
    EXPECT_EQ(eng::jint(gs.stats, "island_visits"), 1);
}

TEST(SpawnPos, SpawnThenFirstDoorThenOffTheMap) {
    // The spawn at (2,1) wins over the door beside it: 2 * 16 + 8 = 40, 1 * 16 + 8 = 24.
    EXPECT_EQ(MapChange::spawn_world_pos(parse("#..#\n#.@1\n")), (PixelPos{40, 24}));
    EXPECT_EQ(MapChange::spawn_world_pos(parse("#..1\n#1..\n")), (PixelPos{56, 8})) << "row-major";
    // With neither spawn nor door the result is the middle of cell (-1,-1), which lies off the
    // map.
    EXPECT_EQ(MapChange::spawn_world_pos(parse("#..#\n")), (PixelPos{-8, -8}));
    // Needs rounding down: -8 / 16 cut towards zero would give cell 0, which is on the map.
    EXPECT_EQ(MapChange::cell_of({-8, -8}), (Cell{-1, -1}));
    EXPECT_EQ(MapChange::cell_of({15.9, 16}), (Cell{0, 1}));
}

TEST(Unstick, RingsInRowOrder) {
    // Free only where listed: the search must take the first in its order.
    auto free_at = [](std::vector<Cell> free) {
        // nearest_free asks whether a cell is solid, so this answers true for cells that are not
        // in the list. The list is captured by copy because the parameter is gone once free_at
        // returns.
        return [free](Cell c) { return std::find(free.begin(), free.end(), c) == free.end(); };
    };
    const Cell at{5, 5};
    EXPECT_EQ(MapChange::nearest_free(at, free_at({{6, 6}, {4, 4}})), (Cell{4, 4})) << "top row first";
    EXPECT_EQ(MapChange::nearest_free(at, free_at({{6, 5}, {4, 5}})), (Cell{4, 5})) << "left before right";
    EXPECT_EQ(MapChange::nearest_free(at, free_at({{5, 3}, {6, 6}})), (Cell{6, 6})) << "nearer ring first";
    EXPECT_EQ(MapChange::nearest_free(at, free_at({{5, 5}})), std::nullopt) << "its own cell is not searched";
    // 16 - 5 = 11 is the last ring searched; the next line is one cell further out and finds
    // nothing.
    EXPECT_EQ(MapChange::nearest_free(at, free_at({{16, 5}})), (Cell{16, 5})) << "ring 11";
    EXPECT_EQ(MapChange::nearest_free(at, free_at({{17, 5}})), std::nullopt) << "no ring 12";
    // The order within ring 2, all free: every cell visited once, rows from the top.
    std::vector<Cell> seen;
    // Cells closer than ring 2 are reported solid, and so is ring 2 itself until the 20th call,
    // which answers free and ends the search.
    MapChange::nearest_free({0, 0}, [&](Cell c) {
        seen.push_back(c);
        return std::max(std::abs(c.x), std::abs(c.y)) < 2 || seen.size() < 20;
    });
    ASSERT_EQ(seen.size(), 20u);
    // Ring 1 fills indices 0 to 7, as the start cell is not asked about. The top row of ring 2
    // takes 8 to 12, the three middle rows give a left and a right cell each, 13 to 18, and the
    // bottom row begins at 19.
    EXPECT_EQ(seen[8], (Cell{-2, -2}));
    EXPECT_EQ(seen[13], (Cell{-2, -1}));
    EXPECT_EQ(seen[14], (Cell{2, -1}));
    EXPECT_EQ(seen[18], (Cell{2, 1}));
    EXPECT_EQ(seen[19], (Cell{-2, 2})) << "the bottom row last";
    // Over a map record: solid cells and cells off the map count as solid.
    const MapRecord m = parse("###\n#.#\n###\n");
    // The start is a corner wall. Its other seven neighbours are walls or off the map, which
    // leaves the single floor cell.
    EXPECT_EQ(MapChange::nearest_free({0, 0}, [&](Cell c) { return MapChange::solid_in(m, c); }), (Cell{1, 1}));
}

}  // namespace

namespace {

// The whole change over recording hooks, with and without a display.
TEST(ChangeMap, StateThenSaveThenReloadAndASecondCallIgnored) {
    for (bool display : {true, false}) {
        test::StateFixture f;
        GameState& gs = f.gs();
        gs.new_game();
        const Json maps = {{"b", "#1.1#\n#...#\n"}};
        bool changing = false, armed = true;
        std::string zone = "meadow";
        std::vector<std::string> calls;
        std::function<void()> pending;
        MapChange::ChangeEnv env;
        env.maps = &maps;
        env.legend = &legend();
        env.changing = &changing;
        env.door_armed = &armed;
        env.last_zone = &zone;
        env.has_display = display;
        // Records the state as it is when the save runs, so "save b by door" proves that the
        // arrival was written first.
        env.save_if_allowed = [&] { calls.push_back("save " + gs.map_id + (gs.arrived_by_door ? " by door" : "")); };
        env.play_sound = [&](std::string_view s) { calls.push_back("sound " + std::string(s)); };
        env.fade_out = [&](double s, std::function<void()> then) {
            calls.push_back("fade " + std::to_string(int(s * 100)));
            // Keeps the continuation instead of running it, so the test can act during the fade
            // and then end it by hand.
            pending = std::move(then);
        };
        env.reload = [&] { calls.push_back("reload"); };

        EXPECT_EQ(MapChange::change_map(gs, env, "b", "1"), MapChange::ChangeTarget::go);
        // The last door 1 on this map is at (3,0): 3 * 16 + 8 = 56.
        EXPECT_EQ(gs.player_pos, (PixelPos{56, 8}));
        EXPECT_TRUE(changing);
        // Disarmed, so that the door the character arrives on does not lead straight back.
        EXPECT_FALSE(armed);
        EXPECT_EQ(zone, "");
        if (display) {
            EXPECT_EQ(calls, (std::vector<std::string>{"save b by door", "sound door", "fade 12"}));
            // Calling an empty std::function throws, so the test stops here if no fade was
            // started.
            ASSERT_TRUE(pending);
            // A second door during the fade is ignored.
            EXPECT_EQ(MapChange::change_map(gs, env, "b", "1"), MapChange::ChangeTarget::ignored);
            pending();
            EXPECT_EQ(calls.back(), "reload");
            // Save, sound, fade and reload: the ignored second call added nothing.
            EXPECT_EQ(calls.size(), 4u);
        } else {
            EXPECT_EQ(calls, (std::vector<std::string>{"save b by door", "reload"})) << "no sound, no fade";
        }
    }
}

TEST(ChangeMap, MissingArrivalDoorIsLoggedAndChangesNothing) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    const Json maps = {{"b", "#1#\n"}};
    bool changing = false, armed = true;
    int reloads = 0;
    MapChange::ChangeEnv env;
    env.maps = &maps;
    env.legend = &legend();
    env.changing = &changing;
    env.door_armed = &armed;
    env.reload = [&] { ++reloads; };
    eng::LogCapture log;
    EXPECT_EQ(MapChange::change_map(gs, env, "b", "9"), MapChange::ChangeTarget::missing_door);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "door 9 not on map b");
    // Still the map a new game begins on. The flags below must be untouched too, or the character
    // could not use a door afterwards.
    EXPECT_EQ(gs.map_id, "starter");
    EXPECT_TRUE(armed);
    EXPECT_FALSE(changing);
    EXPECT_EQ(reloads, 0);
}

}  // namespace

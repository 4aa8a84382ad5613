// The save record: what apply restores from every key, the rules between keys, the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/char_look.hpp"
#include "core/characters.hpp"
#include "core/monster.hpp"
#include "core/traits.hpp"
#include "core/home_island.hpp"
#include "core/save/save_fixture.hpp"
#include "core/village.hpp"
#include "engine/util/log.hpp"

using eng::Json;
using test::NOW;

namespace {

// One case of the table below: `edit` changes part of a full, valid record, and `check` looks at
// the state after that record was applied. The callbacks are std::function and not plain function
// pointers because the home rows capture local strings.
struct Row {
    const char* name;
    std::function<void(Json&)> edit;
    std::function<void(const GameState&)> check;
};

// Each TEST_F gets a new object of this class, and with it its own data copy, user folder and
// clock, so no test sees another's state. The second base also lets the test bodies call s(), gs()
// and now() directly.
class SaveRecord : public ::testing::Test, public test::SaveFixture {
protected:
    // A fresh character's record, edited, applied.
    Json applied(const std::function<void(Json&)>& edit) {
        gs().new_game();
        // The record is stamped with the service clock's time before the edit runs, so a case that
        // wants time to have passed moves `saved_at` back itself.
        Json d = SaveLoad::to_dict(gs(), now());
        edit(d);
        // A second new game stands between writing and applying, so apply meets a new character
        // and not the very state the record came from.
        gs().new_game();
        return SaveLoad::apply(s(), d);
    }
};

TEST_F(SaveRecord, WritesTheKeysInOrder) {
    gs().new_game();
    const Json d = SaveLoad::to_dict(gs(), NOW);
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    // This order is not alphabetical, so the test passes only while the Json type iterates keys in
    // the order they were inserted and to_dict inserts them in this sequence. A new key needs a
    // place here and a higher count below.
    const std::vector<std::string> want = {
        "version",      "map_id",     "player_pos",   "inventory",     "skills_xp",     "party",
        "box",          "weapon",     "armor",        "node_timers",   "saved_at",      "quests",
        "talked",       "plots",      "tools",        "play_seconds",  "coins",         "tasks",
        "day_time",     "day_count",  "stats",        "hero",          "mp",            "hp",
        "look",         "single_sprite", "kit_given", "player_name",   "mode",          "run_id",
        "total_level",  "achievements", "title",      "visited",       "caught_ids",    "beaten_bosses",
        "found_items",  "caught_variants", "veins",   "stars",         "walls_open",    "chests_open",
        "secrets",      "perks",      "upgrades",     "prestige",      "eggs",          "traits_found",
        "bot_memory",   "bot_camp_mark", "home_map",  "home_code",     "village"};
    EXPECT_EQ(keys, want);
    EXPECT_EQ(keys.size(), 53u);
    EXPECT_EQ(d["saved_at"], NOW);
    // The stored map can differ from the live one: a save made on "visit" is written as "home", so
    // a load does not put the player back on "visit".
    gs().map_id = "visit";
    EXPECT_EQ(SaveLoad::to_dict(gs(), NOW)["map_id"], "home");
}

// A bad value under one key never fails the load here: it is dropped, clamped or replaced, and
// apply still reports ok. Shapes that do refuse the whole save are in
// RefusalsNameTheFaultAndChangeNothing.
TEST_F(SaveRecord, EachKeyIsCleaned) {
    const std::string shipped_home = HomeIsland::default_text(s().data->folders().data);
    std::string custom_home = shipped_home;
    // Turning one dot into a T gives a map of the same size that differs from the shipped one by a
    // single letter. This relies on the shipped text holding two dots side by side.
    custom_home[custom_home.find("..")] = 'T';
    const std::vector<Row> rows = {
        {"map unknown", [](Json& d) { d["map_id"] = "moon"; }, [](const GameState& g) { EXPECT_EQ(g.map_id, "starter"); }},
        {"map known", [](Json& d) { d["map_id"] = "town"; },
         [](const GameState& g) {
             EXPECT_EQ(g.map_id, "town");
             // The edit touched only `map_id`, so this entry was added by apply and not read from
             // the record.
             EXPECT_TRUE(g.visited.contains("town")) << "the current map is visited";
         }},
        {"position", [](Json& d) { d["player_pos"] = {40.5, 8}; },
         [](const GameState& g) { EXPECT_EQ(g.player_pos, (PixelPos{40.5, 8})); }},
        {"position missing", [](Json& d) { d.erase("player_pos"); },
         [](const GameState& g) { EXPECT_EQ(g.player_pos, (PixelPos{0, 0})); }},
        {"bag", [](Json& d) { d["inventory"] = {{"logs", 2.0}, {"ghost", 5}, {"copper_ore", 0}, {"iron_sword", -3}, {"axe", "4"}}; },
         [](const GameState& g) {
             // The count was written as 2.0: a whole number stored as a float still counts.
             EXPECT_EQ(g.inventory["logs"], 2);
             // Four ways to lose an entry: an unknown item, a count of zero, a negative count, and
             // a count given as text, which is not parsed even though "4" looks like a number.
             for (const char* k : {"ghost", "copper_ore", "iron_sword", "axe"}) EXPECT_FALSE(g.inventory.contains(k)) << k;
         }},
        {"skills", [](Json& d) { d["skills_xp"] = {{"mining", 500.9}, {"fishing", "x"}, {"old_skill", 3}}; },
         [](const GameState& g) {
             // Fractions are cut, not rounded: 500.9 gives 500.
             EXPECT_EQ(g.skills_xp["mining"], 500);
             // A value that is not a number becomes 0, but the key itself stays.
             EXPECT_EQ(g.skills_xp["fishing"], 0);
             EXPECT_EQ(g.skills_xp["old_skill"], 3) << "every key stays";
             // The edited record has no hitpoints and no magic. Apply fills in the missing skills,
             // and hitpoints starts at 1154 where magic starts at 0.
             EXPECT_EQ(g.skills_xp["hitpoints"], 1154);
             EXPECT_EQ(g.skills_xp["magic"], 0);
         }},
        {"weapon unknown", [](Json& d) { d["inventory"] = {{"copper_sword", 1}, {"iron_sword", 1}}; d["weapon"] = "laser"; },
         [](const GameState& g) { EXPECT_EQ(g.weapon, "iron_sword"); }},
        {"weapon kept", [](Json& d) { d["inventory"] = {{"iron_sword", 1}}; d["weapon"] = "copper_sword"; },
         [](const GameState& g) { EXPECT_EQ(g.weapon, "copper_sword"); }},
        {"armour", [](Json& d) { d["armor"] = {{"head", "copper_plate"}, {"body", "copper_plate"}, {"legs", "logs"}}; },
         [](const GameState& g) {
             // The slot matters as well as the item: the same copper_plate is refused on the head
             // and kept on the body. Refused slots become an empty string, so the three keys are
             // still there for readers.
             EXPECT_EQ(g.armor, Json({{"head", ""}, {"body", "copper_plate"}, {"legs", ""}}));
         }},
        {"timers", [](Json& d) {
             // Thirty seconds away are taken off each timer: 100 leaves 70.0, while 20 has run out
             // and its entry goes.
             d["saved_at"] = NOW - 30;
             // The other keys fail on form: "01" is not how the number 1 is written in a cell key,
             // and "12,4" names no map, which only version 1 records may do (see
             // VersionOneTimers). The town entry has a good key but a value that is not a number.
             d["node_timers"] = {{"starter:1,2", 100}, {"starter:3,4", 20}, {"starter:01,2", 100}, {"12,4", 100},
                                 {"town:5,5", "x"}};
         },
         [](const GameState& g) { EXPECT_EQ(g.node_timers, Json({{"starter:1,2", 70.0}})); }},
        {"quests", [](Json& d) { d["quests"] = {{"first_logs", {{"state", "done"}, {"x", 1}}}, {"ghost", {{"state", "done"}}}}; },
         [](const GameState& g) {
             // A quest is rebuilt from known fields: `state` is kept, the missing `count` becomes
             // 0, the extra `x` is gone, and so is the quest that does not exist.
             EXPECT_EQ(g.quests, Json({{"first_logs", {{"state", "done"}, {"count", 0}}}}));
         }},
        {"quest not a map", [](Json& d) { d["quests"] = {{"first_logs", 3}}; },
         [](const GameState& g) { EXPECT_TRUE(g.quests.empty()); }},
        {"talked", [](Json& d) { d["talked"] = {{"farmer", true}, {"ghost", true}}; },
         [](const GameState& g) { EXPECT_EQ(g.talked, Json({{"farmer", true}})); }},
        {"tools", [](Json& d) { d["tools"] = {{"axe", -4}, {"pickaxe", 12}, {"ghost", 3}}; },
         [](const GameState& g) { EXPECT_EQ(g.tools, Json({{"axe", 0}, {"pickaxe", 12}})); }},
        {"play time", [](Json& d) { d["play_seconds"] = -5; }, [](const GameState& g) { EXPECT_EQ(g.play_seconds, 0.0); }},
        {"coins", [](Json& d) { d["coins"] = -3; }, [](const GameState& g) { EXPECT_EQ(g.coins, 0); }},
        {"coins huge", [](Json& d) { d["coins"] = 1e300; },
         [](const GameState& g) { EXPECT_EQ(g.coins, std::numeric_limits<int64_t>::max()); }},
        {"tasks not a map", [](Json& d) { d["tasks"] = {1, 2}; }, [](const GameState& g) { EXPECT_EQ(g.tasks, Json::object()); }},
        {"day time wraps", [](Json& d) { d["day_time"] = 2.25; }, [](const GameState& g) { EXPECT_DOUBLE_EQ(g.day_time, 0.25); }},
        {"day time below 0", [](Json& d) { d["day_time"] = -0.25; }, [](const GameState& g) { EXPECT_DOUBLE_EQ(g.day_time, 0.75); }},
        {"day time missing", [](Json& d) { d.erase("day_time"); }, [](const GameState& g) { EXPECT_DOUBLE_EQ(g.day_time, 0.3); }},
        {"day count", [](Json& d) { d["day_count"] = 0; }, [](const GameState& g) { EXPECT_EQ(g.day_count, 1); }},
        {"stats", [](Json& d) { d["stats"] = {{"gathered", 12}}; },
         [](const GameState& g) { EXPECT_EQ(g.stats, Json({{"gathered", 12}})); }},
        {"hero retired", [](Json& d) { d["hero"] = "ranger"; }, [](const GameState& g) { EXPECT_EQ(g.hero, "scout"); }},
        {"hero unknown", [](Json& d) { d["hero"] = "wizard"; }, [](const GameState& g) { EXPECT_EQ(g.hero, ""); }},
        {"mana", [](Json& d) { d["mp"] = -1; }, [](const GameState& g) { EXPECT_EQ(g.mp, 0.0); }},
        {"mana missing", [](Json& d) { d.erase("mp"); }, [](const GameState& g) { EXPECT_EQ(g.mp, 12.0); }},
        {"hp low", [](Json& d) { d["hp"] = 0; }, [](const GameState& g) { EXPECT_EQ(g.hp, 1); }},
        {"hp high", [](Json& d) { d["hp"] = 9999; d["skills_xp"] = {{"hitpoints", 1358}}; },
         [](const GameState& g) { EXPECT_EQ(g.hp, 11) << "the maximum of the restored skills"; }},
        {"hp missing", [](Json& d) { d.erase("hp"); }, [](const GameState& g) { EXPECT_EQ(g.hp, g.max_hp()); }},
        {"look before version 5", [](Json& d) { d["version"] = 4; d["look"] = {{"hair", 2}}; },
         [](const GameState& g) { EXPECT_EQ(g.look, CharLook::default_look(g.data().character)); }},
        {"name before version 5", [](Json& d) { d["version"] = 4; d["player_name"] = "Zed"; },
         [](const GameState& g) { EXPECT_EQ(g.player_name, "Pickwen"); }},
        {"name cut", [](Json& d) { d["player_name"] = "Abcdefghijklmnopq"; },
         [](const GameState& g) { EXPECT_EQ(g.player_name, "Abcdefghijkl"); }},
        {"name not text", [](Json& d) { d["player_name"] = 5; }, [](const GameState& g) { EXPECT_EQ(g.player_name, "Pickwen"); }},
        {"sprite flag", [](Json& d) { d["single_sprite"] = "no"; }, [](const GameState& g) { EXPECT_TRUE(g.single_sprite); }},
        {"mode", [](Json& d) { d["mode"] = "HARDCORE"; }, [](const GameState& g) { EXPECT_EQ(g.mode, "adventurer"); }},
        {"run id kept", [](Json& d) { d["run_id"] = "123-456"; }, [](const GameState& g) { EXPECT_EQ(g.run_id, "123-456"); }},
        {"run id naming a path", [](Json& d) { d["run_id"] = "../../etc/x"; d["play_seconds"] = 100; },
         [](const GameState& g) {
             // The run id is what path_for turns into the save's path, so an id holding slashes is
             // replaced with a new valid one and the load goes on.
             EXPECT_TRUE(Characters::valid_id(g.run_id));
             // The new id begins with the moment the run must have started, now minus the play
             // time: 1700000000 - 100 = 1699999900, which is ten digits and a dash, hence the 11
             // characters compared.
             EXPECT_EQ(g.run_id.substr(0, 11), std::to_string(NOW - 100) + "-");
         }},
        {"awards and title", [](Json& d) { d["achievements"] = {{"miner", 40.5}, {"ghost", 1}}; d["title"] = "Digger"; },
         [](const GameState& g) {
             // The award's number loses its fraction, 40.5 to 40, and the unknown award is
             // dropped.
             EXPECT_EQ(g.achievements, Json({{"miner", 40}}));
             // The title stays because "miner" is earned and its reward in SAVE_DATA is "Digger".
             // The next row claims "Woodsman" without first_logs and loses it.
             EXPECT_EQ(g.title, "Digger");
         }},
        {"title of an award not earned", [](Json& d) { d["achievements"] = {{"miner", 1}}; d["title"] = "Woodsman"; },
         [](const GameState& g) { EXPECT_EQ(g.title, ""); }},
        {"visited", [](Json& d) { d["visited"] = {{"town", true}, {"moon", true}}; },
         [](const GameState& g) { EXPECT_EQ(g.visited, Json({{"town", true}, {"starter", true}})); }},
        {"caught", [](Json& d) { d["caught_ids"] = {{"puddlet", true}, {"dragon", true}}; },
         [](const GameState& g) { EXPECT_EQ(g.caught_ids, Json({{"puddlet", true}, {"sprigg", true}})); }},
        {"bosses", [](Json& d) { d["beaten_bosses"] = {{"Anything", 1}}; },
         [](const GameState& g) { EXPECT_EQ(g.beaten_bosses, Json({{"Anything", true}})); }},
        {"found", [](Json& d) { d["found_items"] = {{"copper_ore", true}, {"ghost", true}}; d["inventory"] = {{"logs", 1}}; },
         [](const GameState& g) {
             // The result joins two sources: known items from the record's own list, and whatever
             // lies in the bag, here logs.
             EXPECT_TRUE(g.found_items.contains("copper_ore"));
             EXPECT_TRUE(g.found_items.contains("logs"));
             EXPECT_FALSE(g.found_items.contains("ghost"));
         }},
        {"variants", [](Json& d) {
             // Only the first key survives: "golden" is not a variant that is kept, the dragon is
             // not a known monster, and "shiny" alone has no monster part.
             d["caught_variants"] = {{"sprigg:shiny", true}, {"sprigg:golden", true}, {"dragon:shiny", true}, {"shiny", true}};
             // A monster that is owned counts as caught, so this boxed giant adds "puddlet:giant"
             // although the record's list does not have it.
             d["box"] = {{{"id", "puddlet"}, {"level", 3}, {"variant", "giant"}}};
         },
         [](const GameState& g) {
             EXPECT_EQ(g.caught_variants, Json({{"sprigg:shiny", true}, {"puddlet:giant", true}}));
         }},
        {"veins", [](Json& d) { d["veins"] = {{"starter:1,1", true}, {"starter:2,2", false}, {"bad", true}}; },
         [](const GameState& g) { EXPECT_EQ(g.veins, Json({{"starter:1,1", true}})); }},
        {"stars", [](Json& d) { d["stars"] = {{"iron_sword", 9}, {"logs", 2}, {"axe", 0}, {"ghost", 1}, {"pickaxe", 1}}; },
         [](const GameState& g) { EXPECT_EQ(g.stars, Json({{"iron_sword", 3}, {"pickaxe", 1}})); }},
        {"secrets", [](Json& d) {
             // Opened walls, opened chests and found secrets are held against the secrets table in
             // SAVE_DATA, which lists wall 3,4, chest 5,6 and old_well for this purpose.
             d["walls_open"] = {{"starter:3,4", true}, {"starter:9,9", true}};
             d["chests_open"] = {{"starter:5,6", false}};
             d["secrets"] = {{"old_well", true}, {"new_well", true}};
         },
         [](const GameState& g) {
             EXPECT_EQ(g.walls_open, Json({{"starter:3,4", true}}));
             // The chest is in the table but was stored as false. These maps hold only true
             // entries, so a false one is removed instead of kept.
             EXPECT_EQ(g.chests_open, Json::object());
             EXPECT_EQ(g.secrets, Json({{"old_well", true}}));
         }},
        {"perks", [](Json& d) { d["perks"] = {{"woodcutting", {{"25", "wc_steady_swing"}, {"50", "wc_steady_swing"}}}}; },
         [](const GameState& g) { EXPECT_EQ(g.perks, Json({{"woodcutting", {{"25", "wc_steady_swing"}}}})); }},
        {"upgrades", [](Json& d) { d["upgrades"] = {{"pet_pen", 7}, {"ghost", 1}}; },
         [](const GameState& g) { EXPECT_EQ(g.upgrades, Json({{"pet_pen", 2}})); }},
        {"prestige", [](Json& d) { d["prestige"] = {{"mining", 2}, {"dancing", 2}, {"fishing", 0}}; },
         [](const GameState& g) { EXPECT_EQ(g.prestige, Json({{"mining", 2}})); }},
        {"eggs", [](Json& d) {
             // The first egg goes because it has no parents, and the plain number because it is
             // not a map.
             d["eggs"] = {{{"parents", Json::array()}}, 5,
                          {{"parents", {{{"id", "dragon"}}, {{"id", "sprigg"}, {"genes", {"hardy", "nope"}}}}},
                           {"progress", 400}, {"stuck", true}}};
         },
         [](const GameState& g) {
             // The third egg lives on with one parent after the unknown one is dropped. Its
             // unknown gene goes, missing parent fields are filled with empty text, progress 400
             // is cut to the need of 300, and the stray `stuck` key is not carried over.
             EXPECT_EQ(g.eggs, Json::parse(R"([{"parents": [{"id": "sprigg", "name": "", "type": "", "genes": ["hardy"],
                 "variant": ""}], "progress": 300, "need": 300}])"));
         }},
        {"camp mark", [](Json& d) { d["bot_camp_mark"] = -4; }, [](const GameState& g) { EXPECT_EQ(g.bot_camp_mark, 0); }},
        {"bot memory", [](Json& d) { d["bot_memory"] = {{"Tam", {{"score", 2}}}, {"Odd", 1}}; },
         [](const GameState& g) {
             // An entry whose value is not a map is dropped, and the other keeps its contents.
             EXPECT_EQ(g.bot_memory.size(), 1u);
             EXPECT_EQ(g.bot_memory["Tam"]["score"], 2);
         }},
        {"home shipped", [&](Json& d) { d["home_map"] = "\n" + shipped_home + "  "; },
         [](const GameState& g) { EXPECT_EQ(g.home_map, ""); }},
        {"home custom", [&](Json& d) { d["home_map"] = custom_home; },
         [&](const GameState& g) {
             // A text one letter away from the shipped island is kept exactly. The row above gives
             // the shipped text with blank space around it, which still counts as shipped and is
             // stored as empty.
             EXPECT_EQ(g.home_map, custom_home);
             EXPECT_EQ(g.data().home_text(), custom_home) << "the island's map text follows";
         }},
        {"home broken", [](Json& d) { d["home_map"] = "##\n##\n"; }, [](const GameState& g) { EXPECT_EQ(g.home_map, ""); }},
        {"home code", [](Json& d) { d["home_code"] = "ABC234"; }, [](const GameState& g) { EXPECT_EQ(g.home_code, "ABC234"); }},
        {"home code bad", [](Json& d) { d["home_code"] = "../x"; }, [](const GameState& g) { EXPECT_EQ(g.home_code, ""); }},
        {"village", [](Json& d) { d["village"] = {{"chest", {{"copper_ore", 3}, {"ghost", 1}}}}; },
         [](const GameState& g) {
             // Unknown items leave the chest, and the two sections the record lacks are added as
             // empty maps.
             EXPECT_EQ(g.village, Json({{"chest", {{"copper_ore", 3}}}, {"visitors", Json::object()}, {"signs", Json::object()}}));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The whole result is compared, so a successful load must carry no further key such as
        // `newer`. ASSERT ends the test here because the check below would otherwise judge a state
        // the record never reached.
        ASSERT_EQ(applied(r.edit), Json({{"ok", true}, {"error", ""}}));
        r.check(gs());
    }
}

TEST_F(SaveRecord, TaskBoardEntries) {
    // This entry has all nine fields with valid values, so it must come back unchanged.
    const Json good = {{"kind", "gather"}, {"item", "logs"}, {"monster", ""}, {"skill", "woodcutting"}, {"n", 5},
                       {"count", 2}, {"coins", 10}, {"xp", 20}, {"claimed", false}};
    // The same task with values out of range: 9 done of 5 is cut to 5, the target 5.0 is accepted
    // as a number, and -4 coins become 0.
    Json over = good;
    over["count"] = 9;
    over["n"] = 5.0;
    over["coins"] = -4;
    // Only the fields this kind needs are given, to show that the rest are filled with empty text,
    // zero and false.
    const Json beat = {{"kind", "beat"}, {"monster", "sprigg"}, {"n", 2}};
    applied([&](Json& d) {
        // Seven entries go in and three come out. The unknown monster, the unknown kind, the bare
        // number and the unknown item are dropped without failing the load.
        d["tasks"] = {{"rolls", 3},
                      {"list", {good, over, beat, {{"kind", "beat"}, {"monster", "dragon"}}, {{"kind", "dance"}}, 7,
                                {{"kind", "gather"}, {"item", "ghost"}}}}};
    });
    // This is a reference into the live state, so it must not be used after the next applied()
    // call, which replaces the tasks.
    const Json& list = gs().tasks["list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], good);
    EXPECT_EQ(list[1]["count"], 5) << "never above the target";
    EXPECT_EQ(list[1]["coins"], 0);
    EXPECT_EQ(list[2], Json({{"kind", "beat"}, {"item", ""}, {"monster", "sprigg"}, {"skill", ""}, {"n", 2}, {"count", 0},
                             {"coins", 0}, {"xp", 0}, {"claimed", false}}));
    EXPECT_EQ(gs().tasks["rolls"], 3);
    // Nothing left: the board is rolled anew.
    applied([&](Json& d) { d["tasks"] = {{"rolls", 3}, {"list", {{{"kind", "dance"}}}}}; });
    // The roll count goes along with the list: a board with no usable task is emptied as a whole,
    // not left with `rolls` at 3.
    EXPECT_EQ(gs().tasks, Json::object());
}

TEST_F(SaveRecord, NetKitAndHeroRules) {
    // With the kit marked as given, the net is the only item added to the bag.
    applied([](Json& d) { d["inventory"] = {{"logs", 1}}; d["kit_given"] = true; });
    EXPECT_EQ(gs().inventory, Json({{"logs", 1}, {"small_net", 1}})) << "every net node needs a net";

    applied([](Json& d) { d["inventory"] = {{"axe", 1}, {"small_net", 2}}; d["kit_given"] = false; });
    // The kit adds one axe to the one already held, which makes 2, plus a pickaxe and a rod. The
    // net is only supplied when missing, so 2 nets stay 2.
    EXPECT_EQ(gs().inventory, Json({{"axe", 2}, {"small_net", 2}, {"pickaxe", 1}, {"rod", 1}}));
    // The flag is now set, which keeps the next load of this character from adding the kit again.
    EXPECT_TRUE(gs().kit_given);
    EXPECT_TRUE(gs().found_items.contains("rod")) << "the kit counts as found";

    // Inputs for a record without a `hero` key, where the hero must be worked out. A null
    // `single_sprite` stands for a record that lacks that key too, and a non-empty `player_tile`
    // for data with its own player tile.
    struct HeroRow {
        Json single_sprite;
        const char* player_tile;
        const char* want;
    };
    // A missing flag counts as true and gives the default hero of heroes.json. Either a false flag
    // or an own player tile leaves the hero empty, and the tile wins even when the flag is true.
    for (const HeroRow& r : {HeroRow{nullptr, "", "adventurer"}, HeroRow{true, "", "adventurer"},
                             HeroRow{false, "", ""}, HeroRow{true, "own", ""}}) {
        // The overrides live in the services that all rows share, so they are emptied first, or
        // the tile of one row would reach the next.
        s().data->overrides = Json::object();
        if (*r.player_tile) s().data->overrides["player"] = {{"vantle", {1, 2}}};
        applied([&](Json& d) {
            d.erase("hero");
            if (r.single_sprite.is_null()) d.erase("single_sprite");
            else d["single_sprite"] = r.single_sprite;
        });
        EXPECT_EQ(gs().hero, r.want) << r.single_sprite << " " << r.player_tile;
    }
}

TEST_F(SaveRecord, MonstersAreCleanedIntoNewRecords) {
    gs().new_game();
    // Kept to compare with after the load: apply must put a new record in the party, not write
    // into the one already there.
    const MonsterPtr before = gs().party.at(0);
    Json d = SaveLoad::to_dict(gs(), now());
    Json high = d["party"][0];
    // Every field changed from here to the variant claims something the rules do not allow, so
    // apply has to derive name, moves and stats again from the monster's id and level.
    high["level"] = 150;
    high["name"] = "Hacked";
    high["moves"] = {"nuke"};
    high["atk"] = 9999;
    high["variant"] = "golden";
    Json giant = d["party"][0];
    giant["variant"] = "giant";
    giant["genes"] = {"not_a_trait"};
    // The unknown monster sits in the middle, so dropping it moves the giant from place 2 to place
    // 1.
    d["party"] = {high, {{"id", "dragon"}, {"level", 5}}, giant};
    SaveLoad::apply(s(), d);
    ASSERT_EQ(gs().party.size(), 2u);
    EXPECT_NE(gs().party[0], before);
    const MonsterRecord& m = *gs().party[0];
    EXPECT_EQ(m.level, 99);
    EXPECT_EQ(m.name, "Sprigg");
    EXPECT_FALSE(m.variant.has_value());
    EXPECT_NE(m.moves, std::vector<std::string>{"nuke"});
    // The expected attack is not written as a number: a copy is recalculated with the same tables,
    // so the test still holds when monster data changes.
    MonsterRecord want = m;
    Monster::recalc(want, {s().data->monsters, s().monster_rules->traits(), s().monster_rules->variants()});
    EXPECT_EQ(m.atk, want.atk) << "stats for level 99";
    EXPECT_LT(m.atk, 9999);
    const MonsterRecord& g = *gs().party[1];
    // The name is derived as well: a valid variant puts its word before the monster's name.
    EXPECT_EQ(g.name, "Giant Sprigg");
    // The stored gene is no known trait, and what replaces it must satisfy the same rule check the
    // game uses.
    EXPECT_TRUE(Traits::genes_ok(s().monster_rules->traits(), g.genes));
}

TEST_F(SaveRecord, PlotsAgainstNow) {
    applied([](Json& d) {
        // Times in the future are pulled back to now, here both NOW + 500 and NOW + 9. `watered`
        // is 1 and not true, so it reads as false, and -2 waters become 0.
        d["plots"] = {{"starter:4,4", {{"crop", "wheat"}, {"stage", 1.0}, {"stage_started_at", NOW + 500}, {"watered", 1},
                                       {"waters", -2}, {"weeds_since", NOW + 9}}},
                      {"starter:5,4", {{"crop", "wheat"}, {"stage_started_at", NOW - 50}}},
                      {"starter:6,4", {{"crop", "cactus"}}},
                      {"starter:7,4", 5},
                      {"nowhere", {{"crop", "wheat"}}}};
    });
    // A missing `last_touch` takes the start of the stage, as the second plot shows with NOW - 50.
    // `waters` and `weeds_since` appear only where the record had them. The unknown crop, the bare
    // number and the key without a cell are dropped.
    EXPECT_EQ(gs().plots, Json({{"starter:4,4", {{"crop", "wheat"}, {"stage", 1}, {"stage_started_at", NOW}, {"watered", false},
                                                 {"weeds", false}, {"last_touch", NOW}, {"waters", 0}, {"weeds_since", NOW}}},
                                {"starter:5,4", {{"crop", "wheat"}, {"stage", 0}, {"stage_started_at", NOW - 50},
                                                 {"watered", false}, {"weeds", false}, {"last_touch", NOW - 50}}}}));
}

// Version 1 keys have no map and are read as cells of "starter". After 30 seconds 100 leaves 70,
// and after 200 nothing is left.
TEST_F(SaveRecord, VersionOneTimers) {
    for (const auto& [ago, want] : std::vector<std::pair<int, Json>>{{30, {{"starter:12,4", 70.0}}}, {200, Json::object()}}) {
        // The init capture copies `ago` under its own name, since a structured binding cannot be
        // captured plainly before C++20.
        applied([ago = ago](Json& d) {
            d["version"] = 1;
            d["saved_at"] = NOW - ago;
            d["node_timers"] = {{"12,4", 100}};
        });
        EXPECT_EQ(gs().node_timers, want) << ago;
    }
}

TEST(SaveAway, Seconds) {
    struct Row {
        Json saved_at;
        double want;
    };
    // Fractions of a second count. A zero or negative stamp, one in the future, and one that is
    // not a number all mean no time away, so a damaged stamp cannot grant a huge absence.
    for (const Row& r : {Row{NOW - 90, 90}, Row{double(NOW) - 0.5, 0.5}, Row{0, 0}, Row{-5, 0}, Row{NOW + 10, 0},
                         Row{"yesterday", 0}, Row{true, 0}, Row{nullptr, 0}, Row{-1e300, 0}})
        EXPECT_DOUBLE_EQ(SaveLoad::away_seconds(r.saved_at, NOW), r.want) << r.saved_at;
    // The plain difference would be 3999999999 seconds, and the result stops at 3e9.
    EXPECT_DOUBLE_EQ(SaveLoad::away_seconds(1, 4000000000), 3e9);
}

TEST_F(SaveRecord, RefusalsNameTheFaultAndChangeNothing) {
    struct Row {
        std::function<void(Json&)> edit;
        const char* error;
        // Whether the result must have a `newer` key. Only its presence is tested, and only a
        // version above the supported one brings it.
        bool newer;
    };
    // A missing version is reported as -1 and a text one is quoted as it stands. Where two keys
    // are bad the message names one: `plots` before `tools`, and a party entry before `box`.
    const std::vector<Row> rows = {
        {[](Json& d) { d["version"] = 7; },
         "This save is from a newer version of the game (save version 7, this game reads up to 6). Update the game to "
         "play it. The file was left as it is.",
         true},
        {[](Json& d) { d["version"] = 0; }, "save version 0 not supported (want 6)", false},
        {[](Json& d) { d.erase("version"); }, "save version -1 not supported (want 6)", false},
        {[](Json& d) { d["version"] = "six"; }, "save version six not supported (want 6)", false},
        {[](Json& d) { d["player_pos"] = {1, 2, 3}; }, "save file is damaged (player_pos); started fresh", false},
        {[](Json& d) { d["player_pos"] = {1, "2"}; }, "save file is damaged (player_pos); started fresh", false},
        {[](Json& d) { d["inventory"] = {1}; }, "save file is damaged (inventory); started fresh", false},
        {[](Json& d) { d["plots"] = 3; d["tools"] = 3; }, "save file is damaged (plots); started fresh", false},
        {[](Json& d) { d["look"] = "x"; }, "save file is damaged (look); started fresh", false},
        {[](Json& d) { d["box"] = Json::object(); }, "save file is damaged (box); started fresh", false},
        {[](Json& d) { d["party"].push_back(4); d["box"] = 1; }, "save file is damaged (party entry); started fresh", false},
    };
    for (const Row& r : rows) {
        gs().new_game();
        Json d = SaveLoad::to_dict(gs(), NOW);
        // An odd amount of coins in the refused record makes a partial load visible: if apply had
        // begun to write before it refused, the state below could differ.
        d["coins"] = 500;
        r.edit(d);
        gs().new_game();
        // Both snapshots use the same NOW, so `saved_at` cannot make them differ.
        const Json before = SaveLoad::to_dict(gs(), NOW);
        const Json res = SaveLoad::apply(s(), d);
        EXPECT_EQ(res["error"], r.error);
        EXPECT_FALSE(res["ok"].get<bool>());
        EXPECT_EQ(res.contains("newer"), r.newer) << r.error;
        EXPECT_EQ(SaveLoad::to_dict(gs(), NOW), before) << r.error;
    }
}

// Loading what a load produced must change nothing. A rule that adds or cuts again on each pass,
// such as the starter kit or a clamp, would show up here.
TEST_F(SaveRecord, ACleanedSaveAppliesToItself) {
    applied([](Json& d) {
        d["inventory"] = {{"ghost", 2}, {"logs", 3}, {"iron_sword", 1}};
        d["weapon"] = "laser";
        d["party"].push_back({{"id", "puddlet"}, {"level", 150}, {"variant", "shiny"}});
        d["node_timers"] = {{"starter:1,1", 50}, {"x", 2}};
        d["tasks"] = {{"list", {{{"kind", "gather"}, {"item", "logs"}, {"n", 3}, {"count", 7}}}}};
        d["day_time"] = 3.5;
        d["hp"] = -2;
        d["stars"] = {{"iron_sword", 8}};
        // The first load hands out the kit, and the second must not, because the record written in
        // between has the flag set.
        d["kit_given"] = false;
    });
    // Stamped with the present time, so the second load counts no time away and the timers stay as
    // they are.
    const Json once = SaveLoad::to_dict(gs(), NOW);
    ASSERT_TRUE(SaveLoad::apply(s(), once)["ok"].get<bool>());
    EXPECT_EQ(SaveLoad::to_dict(gs(), NOW), once);
}

}  // namespace

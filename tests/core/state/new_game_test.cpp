/*
 * Checks what new_game resets and what it leaves, how it reads a start file, and three small
 * services of the state: cell keys, player names and looks. The main test first dirties the state
 * and the island texts, then compares field by field, so a forgotten reset shows up by name. The
 * start file test swaps in one start.json after another and builds a new fixture for each. The
 * remaining tests are tables of inputs with the exact result expected.
 */
#include <gtest/gtest.h>

#include "core/characters.hpp"
#include "core/game_state.hpp"
#include "core/monster.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "core/state/state_fixture.hpp"

using eng::Json;
using test::StateFixture;

namespace {

// Every field away from what new_game gives, the four it must leave alone included.
void dirty(GameState& g, Data& d) {
    // None of these values equals the one expected after the reset. A field that already held its
    // fresh value would pass even if new_game skipped it.
    g.map_id = "cave";
    g.player_pos = {40, 8};
    g.inventory = {{"ore", 3}};
    g.skills_xp = {{"mining", 5000}};
    g.party = {std::make_shared<MonsterRecord>()};
    g.box = {std::make_shared<MonsterRecord>()};
    g.weapon = "sword";
    // The extra cape slot must be gone afterwards: the armor is replaced as a whole, not merely
    // blanked slot by slot.
    g.armor = {{"head", "helm"}, {"body", ""}, {"legs", ""}, {"cape", "x"}};
    // Goes through pointers so that one loop can overwrite the state's own members. A new JSON
    // field that new_game should clear belongs in this list as well as in the table of expected
    // values.
    for (Json* j : {&g.node_timers, &g.quests, &g.plots, &g.tools, &g.talked, &g.stats, &g.tasks, &g.achievements,
                    &g.visited, &g.caught_ids, &g.beaten_bosses, &g.caught_variants, &g.found_items, &g.veins,
                    &g.perks, &g.upgrades, &g.prestige, &g.stars, &g.walls_open, &g.chests_open, &g.secrets,
                    &g.bot_memory, &g.traits_found, &g.visit, &g.village_live, &g.boost, &g.look})
        *j = {{"dirty", 1}};
    g.eggs = Json::array({1});
    // Kept out of the loop because it does not reset to an empty object: chest, visitors and signs
    // come back as three empty tables.
    g.village = {{"chest", {{"ore", 2}}}};
    g.hp = 3;
    g.coins = 999;
    g.mp = 1.5;
    g.hero = "knight";
    g.day_time = 0.9;
    g.day_count = 12;
    g.play_seconds = 500;
    g.single_sprite = false;
    g.kit_given = false;
    g.player_name = "Old";
    g.mode = "hardcore";
    g.run_id = "old_run";
    g.run_ended = true;
    g.title = "Miner";
    g.bot_camp_mark = 40;
    g.home_map = "~~~";
    g.home_code = "ABCD";
    g.secret_news = {"x"};
    // From here to _ach_busy the values must survive new_game; the last rows of the table expect
    // exactly these back.
    g.autosave = false;
    g.buying = true;
    g.arrived_by_door = true;
    g.reopen_editor = "map";
    g._egg_carry = 0.25;
    g._ach_busy = true;
    // These texts are held by Data, not by GameState, so new_game has to reach beyond its own
    // fields to clear them.
    d.set_visit_text("..\n..");
    d.set_village_text("..\n..");
    d.set_home_text("..\n..");
}

}  // namespace

TEST(NewGame, GivesAFreshCharacterFromTheShippedData) {
    StateFixture f;
    GameState& g = f.gs();
    dirty(g, f.data());
    g.new_game();

    // Hitpoints is the one skill that does not start from nothing: 1154 experience is level 10,
    // which matches the 10 hit points expected below, while 0 is level 1.
    const Json skills = {{"woodcutting", 0}, {"mining", 0}, {"fishing", 0}, {"cooking", 0}, {"smithing", 0},
                         {"farming", 0},     {"attack", 0}, {"magic", 0},   {"hitpoints", 1154}};
    const Json bag = {{"axe", 1}, {"pickaxe", 1}, {"rod", 1}, {"trait_lens", 1}, {"copper_snare", 2}};
    // The same keys as the bag: items of the starting kit count as found. The starter monster, in
    // contrast, leaves caught_ids empty.
    const Json found = {{"axe", true}, {"pickaxe", true}, {"rod", true}, {"trait_lens", true}, {"copper_snare", true}};
    const Json empty = Json::object();
    // Each row holds a field's name, its value after new_game and the value wanted. Turning
    // everything into Json lets strings, numbers, flags and tables share one loop, and the name is
    // printed when a row fails.
    const std::pair<const char*, std::pair<Json, Json>> rows[] = {
        {"map_id", {g.map_id, "starter"}},
        {"player_pos", {Json{g.player_pos.x, g.player_pos.y}, Json{0.0, 0.0}}},
        {"inventory", {g.inventory, bag}},
        {"skills_xp", {g.skills_xp, skills}},
        {"box", {Json(g.box.size()), 0}},
        {"weapon", {g.weapon, ""}},
        {"armor", {g.armor, {{"head", ""}, {"body", ""}, {"legs", ""}}}},
        {"node_timers", {g.node_timers, empty}},
        {"quests", {g.quests, empty}},
        {"plots", {g.plots, empty}},
        {"tools", {g.tools, empty}},
        {"talked", {g.talked, empty}},
        {"hp", {g.hp, 10}},
        {"coins", {g.coins, 0}},
        {"mp", {g.mp, 12.0}},
        {"hero", {g.hero, "adventurer"}},
        {"stats", {g.stats, empty}},
        {"day_time", {g.day_time, 0.3}},
        {"day_count", {g.day_count, 1}},
        {"tasks", {g.tasks, empty}},
        {"play_seconds", {g.play_seconds, 0.0}},
        {"look", {g.look, Json::parse(R"({"skin": 0, "pants": 0, "shirt": 0, "hair": 0,
              "colors": {"pants": "#5a6acf", "shirt": "#d84a4a", "hair": "#5a3420"}})")}},
        {"single_sprite", {g.single_sprite, true}},
        {"kit_given", {g.kit_given, true}},
        {"player_name", {g.player_name, "Pickwen"}},
        {"mode", {g.mode, "adventurer"}},
        {"run_ended", {g.run_ended, false}},
        {"achievements", {g.achievements, empty}},
        {"title", {g.title, ""}},
        {"visited", {g.visited, {{"starter", true}}}},
        {"caught_ids", {g.caught_ids, empty}},
        {"beaten_bosses", {g.beaten_bosses, empty}},
        {"caught_variants", {g.caught_variants, empty}},
        {"found_items", {g.found_items, found}},
        {"veins", {g.veins, empty}},
        {"perks", {g.perks, empty}},
        {"upgrades", {g.upgrades, empty}},
        {"prestige", {g.prestige, empty}},
        {"stars", {g.stars, empty}},
        {"walls_open", {g.walls_open, empty}},
        {"chests_open", {g.chests_open, empty}},
        {"secrets", {g.secrets, empty}},
        {"eggs", {g.eggs, Json::array()}},
        {"bot_memory", {g.bot_memory, empty}},
        {"bot_camp_mark", {g.bot_camp_mark, 0}},
        {"traits_found", {g.traits_found, empty}},
        {"home_map", {g.home_map, ""}},
        {"home_code", {g.home_code, ""}},
        {"visit", {g.visit, empty}},
        {"village", {g.village, {{"chest", empty}, {"visitors", empty}, {"signs", empty}}}},
        {"village_live", {g.village_live, empty}},
        {"secret_news", {Json(g.secret_news), Json::array()}},
        {"boost", {g.boost, empty}},
        // Left as they were.
        {"autosave", {g.autosave, false}},
        {"buying", {g.buying, true}},
        {"arrived_by_door", {g.arrived_by_door, true}},
        {"reopen_editor", {g.reopen_editor, "map"}},
        {"_egg_carry", {g._egg_carry, 0.25}},
        {"_ach_busy", {g._ach_busy, true}},
    };
    for (const auto& [field, v] : rows) EXPECT_EQ(v.first, v.second) << field;
    // A fresh id from the start of the run, and the run's active character.
    EXPECT_EQ(g.run_id.substr(0, 11), "1700000000-");
    // Only the part up to the dash is fixed by the fixture's clock. The rest is checked for form
    // and then by agreement with the active character.
    EXPECT_TRUE(Characters::valid_id(g.run_id));
    EXPECT_EQ(f.services().characters->active_id, g.run_id);

    ASSERT_EQ(g.party.size(), 1u);
    EXPECT_EQ(g.party[0]->id, "sprigg");
    EXPECT_EQ(g.party[0]->level, 5);
    // Compared with its own maximum instead of a number, so a change to the species' stats does
    // not break the test.
    EXPECT_EQ(g.party[0]->hp, g.party[0]->max_hp);
    for (auto s : GameState::SKILLS) EXPECT_EQ(g.skill_level(s), s == "hitpoints" ? 10 : 1) << s;
    EXPECT_EQ(g.max_hp(), 10);
    EXPECT_EQ(g.max_mp(), 12);

    // The island texts are back to none and the shipped home.
    EXPECT_FALSE(f.data().maps.contains("visit"));
    EXPECT_FALSE(f.data().maps.contains("village"));
    EXPECT_EQ(f.data().visit_text(), "");
    EXPECT_EQ(f.data().home_text(), "");
    // The home map itself still exists or not as shipped; all that matters is that the text set by
    // dirty is no longer in it.
    EXPECT_NE(f.data().maps.value("home", ""), "..\n..");

    // A scratch game writes nothing.
    EXPECT_TRUE(eng::list_dir(f.user_dir()).empty());
}

TEST(NewGame, StartFileOfAnyShapeGivesOnlyWhatExists) {
    struct Case {
        const char* start;
        const char* species;  // "" for an empty party
        int level;
        Json bag;
        // Lines logged during new_game alone, because the capture starts after the fixture has
        // loaded its data.
        size_t log_lines;
    };
    // The first case keeps only the rod: ghost is no known item, the axe has a count of 0 and the
    // pickaxe's count is text, which makes three entries left out and three lines. An unknown
    // monster costs one line but not the items. Items of the wrong shape, a level of 500 cut to
    // 99, a missing level read as 1 and a count of 1e30 held at the largest 64-bit value all pass
    // without a line.
    const Case cases[] = {
        {R"({"monster": "sprigg", "level": 3, "items": {"rod": 2, "ghost": 1, "axe": 0, "pickaxe": "x"}, "coins": 40})",
         "sprigg", 3, {{"rod", 2}}, 3},
        {R"({"monster": "nobody", "level": 3, "items": {"axe": 1}})", "", 0, {{"axe", 1}}, 1},
        {R"({"monster": "sprigg", "items": []})", "sprigg", 1, Json::object(), 0},
        {R"({"monster": "sprigg", "level": 500})", "sprigg", 99, Json::object(), 0},
        {R"({"monster": "", "items": {"axe": 1e30}})", "", 0, {{"axe", INT64_MAX}}, 0},
        {R"({"coins": -5})", "", 0, Json::object(), 0},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps one start file from leaking into the next, and it is
        // declared before the fixture that reads from it.
        test::TempDir dir;
        StateFixture f(StateFixture::shipped_copy(dir, {{"start.json", c.start}}));
        eng::LogCapture log;
        f.gs().new_game();
        EXPECT_EQ(log.lines().size(), c.log_lines) << c.start;
        if (std::string(c.species).empty()) {
            EXPECT_TRUE(f.gs().party.empty()) << c.start;
        } else {
            // ASSERT, not EXPECT, because the next lines index the first monster and would read
            // past the end of an empty party.
            ASSERT_EQ(f.gs().party.size(), 1u) << c.start;
            EXPECT_EQ(f.gs().party[0]->id, c.species);
            EXPECT_EQ(f.gs().party[0]->level, c.level) << c.start;
        }
        EXPECT_EQ(f.gs().inventory, c.bag) << c.start;
        // Derived from the expected bag, so an item that was left out must not be marked as found
        // either.
        Json found = Json::object();
        for (auto it = c.bag.begin(); it != c.bag.end(); ++it) found[it.key()] = true;
        EXPECT_EQ(f.gs().found_items, found) << c.start;
        // Checked for each case, though it is the last one, with -5 coins, that could bring the
        // purse below zero.
        EXPECT_GE(f.gs().coins, 0);
    }
}

TEST(CellKey, WritesAndReadsBackOnlyItsOwnForm) {
    EXPECT_EQ(GameState::timer_key("starter", {3, 12}), "starter:3,12");
    EXPECT_EQ(GameState::timer_key("cave", {-1, -20}), "cave:-1,-20");
    // The first entry spells out std::tuple to fix the element type for the rest. Both ends of the
    // 32-bit range are included because their sign and length are the hardest to read back.
    for (auto [map, x, y] : {std::tuple{"starter", 3, 12}, {"cave", -1, -20}, {"a_2", 0, 0},
                             {"m", INT32_MIN, INT32_MAX}}) {
        auto k = GameState::split_cell_key(GameState::timer_key(map, {x, y}));
        ASSERT_TRUE(k) << map;
        EXPECT_EQ(k->map, map);
        EXPECT_EQ(k->cell, (Cell{x, y}));
    }
    // Several of these would pass a lenient number parser: +3, 03 and -0 have a value but are not
    // how timer_key writes it. Refusing them leaves each cell a single spelling, so a key that
    // reads back always equals the one written. The others lack a part, carry an extra one or a
    // colon in the map name, or do not fit a 32-bit whole number.
    for (const char* bad : {"", "starter", "starter:3", "3,12", ":3,12", "a:b:3,12", "starter:3,12:", "starter:3,12,4",
                            "starter: 3,12", "starter:3, 12", "starter:+3,12", "starter:03,12", "starter:-0,1",
                            "starter:3,", "starter:,12", "starter:3x,12", "starter:99999999999,1", "starter:3.5,1"})
        EXPECT_FALSE(GameState::split_cell_key(bad)) << bad;
}

TEST(Names, CleanedTrimmedAndCutToTwelveLetters) {
    StateFixture f;
    // The limit counts letters, not bytes: the twelve accented letters take 24 bytes in UTF-8 and
    // all stay, while the thirteenth sign goes. The long name is trimmed first, cut to
    // "abcdefghijk " and trimmed again, which leaves eleven. A name with nothing left becomes the
    // default that new_game also gives.
    const std::pair<const char*, const char*> cases[] = {
        {"  Ada  ", "Ada"},
        {"   ", "Pickwen"},
        {"", "Pickwen"},
        {"  abcdefghijk lmnop  ", "abcdefghijk"},  // the cut leaves a blank at the end
        {"ÄÖÜäöüßéèêëî!", "ÄÖÜäöüßéèêëî"},
        {"\tTab\n", "Tab"},
    };
    for (auto [in, out] : cases) {
        f.gs().set_player_name(in);
        EXPECT_EQ(f.gs().player_name, out) << in;
    }
}

TEST(Looks, SetLookAndSingleSpriteAnnounceTheChange) {
    StateFixture f;
    f.record();
    // One valid choice, one index out of range and one layer that does not exist. Hair keeps its
    // 2, shirt falls back to 0, wings disappears, and the layers not named are filled in with 0.
    f.gs().set_look({{"hair", 2}, {"shirt", 9}, {"wings", 1}});
    // Cleaned against the shipped character table: known layers only, bad indexes to defaults.
    EXPECT_EQ(f.gs().look, Json::parse(R"({"skin": 0, "pants": 0, "shirt": 0, "hair": 2, "colors": {}})"));
    f.gs().set_single_sprite(false);
    EXPECT_FALSE(f.gs().single_sprite);
    // One signal per call; the layers corrected by set_look do not announce themselves separately.
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"look_changed", "look_changed"}));
}

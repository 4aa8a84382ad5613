/*
 * Checks what the end of a gather leaves behind: items, experience, regrowth timers, veins, extra
 * rolls and the walk to the next fishing spot. A test builds a fixture, edits its tables, bag or
 * perks, drives it with taps and frames, then compares game state and the order of log lines. The
 * edits have to be in place before the tap that uses them. A further tap counts once the cooldown
 * of the last one has run out, hence the waits of 0.31 s.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/util/log.hpp"
#include "interact_fixture.hpp"
#include "support/rng_probe.hpp"

using eng::Json;
using test::InteractFixture;
using Lines = std::vector<std::string>;

namespace {
const Cell TREE{1, 1}, ROCK{3, 1}, WALL{5, 1}, GHOST{7, 2};

// With automatic repeats on, frames that merely wait out a cooldown would tap as well.
void manual(InteractFixture& f) { f.settings.set_value("auto_gather", false); }
// Both bounds at 1 rule out a miss, but with a display the miss roll is still drawn, which the
// draw counts below rely on.
void sure(InteractFixture& f) { f.tune(R"({"hit_min": 1, "hit_max": 1})"); }

// One perk of a skill, picked.
void perk(InteractFixture& f, const std::string& skill, const std::string& key, double value) {
    Json& list = f.data.perks["list"];
    const std::string id = skill + "_" + key;
    list.push_back(Json{{"id", id}, {"skill", skill}, {"level", 25}, {"effect", Json{{key, value}}}});
    // The slot is 25 plus the new size: from an empty list the first perk goes under "26", the
    // second under "27". A fixed slot would let the second pick replace the first.
    f.gs.perks[skill][std::to_string(25 + int(list.size()))] = id;
}

// Level 1 and chance 1 make a vein certain wherever one is rolled, and the single gem makes its
// prize certain.
const char* GEM_UNLOCKS = R"({
    "list": [{"id": "gem_veins", "skill": "mining", "level": 1}],
    "gem_veins": {"chance": 1, "xp": 40, "gems": [{"item": "emerald"}]}})";

// Fishing spots in a row: the first at (0, 0), the player below it.
std::string spots(int gap) { return "F" + std::string(size_t(gap - 1), '.') + "F\n@" + std::string(size_t(gap), '.') + "\n"; }
}  // namespace

// The timer is respawn_s times what the cut leaves, but at least a tenth: 30 cut by 0.5 gives 15,
// while 8 cut by 0.95 gives 0.8 and not 0.4. A zero or negative time sets no timer, so the node
// stays ready.
TEST(InteractFinish, RegrowthTimeAndTheNodesThatNeverRunOut) {
    struct Case {
        double respawn, cut, timer;
    };
    for (const Case& k : {Case{8, 0, 8}, Case{8, 0.95, 0.8}, Case{30, 0.5, 15}, Case{0, 0, 0}, Case{-4, 0, 0}}) {
        InteractFixture f;
        manual(f);
        sure(f);
        f.gs.inventory["axe"] = 1;
        f.data.nodes["tree"]["respawn_s"] = k.respawn;
        if (k.cut > 0) perk(f, "woodcutting", "respawn_cut", k.cut);
        f.gather(TREE);
        EXPECT_NEAR(f.timer(TREE), k.timer, 1e-9) << k.respawn << " " << k.cut;
        const bool spent = k.timer > 0;
        EXPECT_EQ(f.count("depleted 1,1 on"), spent ? 1 : 0);
        EXPECT_EQ(f.drv->queued(), spent ? Cell{} : TREE);  // only a node still there is queued
        EXPECT_DOUBLE_EQ(f.drv->cooldown(), 0.3);
    }
}

// The number of catches is rolled between two bounds, a gather uses one up, and the regrowth timer
// starts when none is left. The lambda counts gathers until that timer appears, in a new fixture
// so that no count carries over.
TEST(InteractFinish, CatchesCountGathersBeforeTheSpotGreys) {
    auto gathers_until_grey = [](const char* catches, uint64_t seed, int plus = 0) {
        InteractFixture f(spots(3).c_str());
        manual(f);
        sure(f);
        f.player = {0, 1};
        f.gs.inventory["rod"] = 1;
        f.data.nodes["spot"]["catches"] = Json::parse(catches);
        if (plus) perk(f, "fishing", "catches_plus", plus);
        f.drv->rng.set_seed(seed);
        int n = 0;
        // The limit of 20 makes a spot that never greys fail the test instead of hanging it.
        while (f.timer({0, 0}) <= 0 && n < 20) {
            f.gather({0, 0});
            f.frames(0.31);
            ++n;
        }
        return n;
    };
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const int n = gathers_until_grey("[3, 5]", seed);
        EXPECT_GE(n, 3);
        EXPECT_LE(n, 5);
        EXPECT_EQ(gathers_until_grey("[5, 3]", seed), n) << seed;  // written backwards, the same
        seen.insert(n);
    }
    EXPECT_GE(seen.size(), 2u);
    // The perk adds to the roll: 3 + 2 = 5.
    const int more = gathers_until_grey("[3, 3]", 1, 2);
    EXPECT_EQ(more, 5);
    EXPECT_EQ(gathers_until_grey("[4]", 1), 1);          // a shorter list: one catch
    EXPECT_EQ(gathers_until_grey("[\"a\", 2]", 1) <= 2, true);  // a bad bound reads 1
    EXPECT_EQ(gathers_until_grey("[2.9, 2.2]", 1), 2);   // whole numbers

    // The count lives in the driver: a new world scene counts afresh from a new roll.
    InteractFixture f(spots(3).c_str());
    manual(f);
    sure(f);
    f.player = {0, 1};
    f.gs.inventory["rod"] = 1;
    f.data.nodes["spot"]["catches"] = Json::array({3, 3});
    f.gather({0, 0});
    f.frames(0.31);
    f.gather({0, 0});
    const std::string key = GameState::timer_key("test", {0, 0});
    EXPECT_EQ(f.drv->catches_left().at(key), 1);
    // The old driver goes at the end of a frame, so one has to pass before its replacement joins
    // the tree. Until f.drv is pointed at the new driver it must not be used.
    f.drv->queue_free();
    f.frame();
    auto d = std::make_unique<Interact>(f.gs, f.data, f.view, InteractOptions{&f.settings, &f.clock, true});
    f.drv = static_cast<Interact*>(f.tree.root()->add_child(std::move(d)));
    f.gather({0, 0});
    // A fresh 3 less this gather is 2. Had the old count survived, its last catch would be used up
    // here and the timer would run.
    EXPECT_EQ(f.drv->catches_left().at(key), 2);
    EXPECT_DOUBLE_EQ(f.timer({0, 0}), 0.0);
}

// Ten cells away still counts, eleven does not. The cell asked from is not an answer itself, so a
// lone F gives Cell{}, as does a node id the map does not hold.
TEST(InteractFinish, NextSpotIsTheNearestWithinTenCells) {
    struct Case {
        const char* map;
        Cell want;
    };
    // For (5, 0) and (5, 1) to tie, distance has to be the larger of the two axis differences,
    // here 5. By that measure (3, 1) is 3 away and wins.
    for (const Case& k : {Case{"F.........F\n", {10, 0}}, Case{"F..........F\n", {}},
                          Case{"F....F\n.....F\n", {5, 0}},   // a tie: the first in map order
                          Case{"F....F\n...F..\n", {3, 1}}, Case{"F\n", {}}}) {
        InteractFixture f(k.map);
        EXPECT_EQ(f.drv->next_spot({0, 0}, "spot"), k.want) << k.map;
        EXPECT_EQ(f.drv->next_spot({0, 0}, "tree"), Cell{}) << k.map;
    }
    InteractFixture f("F....F\n.....F\n");
    f.gs.node_timers[GameState::timer_key("test", {5, 0})] = 4.0;
    EXPECT_EQ(f.drv->next_spot({0, 0}, "spot"), (Cell{5, 1}));  // a regrowing spot is passed over
}

// Following needs a spot within ten cells, automatic repeats on and a walker that accepts. If one
// is lacking, the fish still move on but the player stays.
TEST(InteractFinish, FishMoveOnAndThePlayerFollows) {
    struct Case {
        int gap;
        bool auto_on, walker_ok;
        Lines said;
    };
    const std::string follow = "say The fish move on. You follow them.", moved = "say The fish move on.";
    for (const Case& k : {Case{10, true, true, {follow}}, Case{11, true, true, {moved}}, Case{10, true, false, {moved}},
                          Case{10, false, true, {moved}}}) {
        InteractFixture f(spots(k.gap).c_str());
        if (!k.auto_on) manual(f);
        sure(f);
        f.player = {0, 1};
        f.walker_ok = k.walker_ok;
        f.gs.inventory["rod"] = 1;
        // Without a catches list the first gather empties the spot, so a single tap is enough.
        f.data.nodes["spot"].erase("catches");
        f.tap({0, 0});
        EXPECT_EQ(f.count("finished 0,0 raw_fish"), 1);
        f.frame();  // the walk starts at the end of the frame
        EXPECT_EQ(f.lines({"say The fish"}), k.said) << k.gap;
        // walker_ok has no part here: the hook logs its line before it answers, so a refused walk
        // still leaves one.
        const bool tried = k.gap <= 10 && k.auto_on;
        EXPECT_EQ(f.count("go " + std::to_string(k.gap) + ",0"), tried ? 1 : 0) << k.gap;
    }
}

// Reaching an adjacent spot starts a new gather in the same driver. If that happened inside the
// finish, clearing the old target afterwards would wipe the new one.
TEST(InteractFinish, AnAdjacentNextSpotStartsItsGatherOnlyAfterTheOldOneFinished) {
    InteractFixture f("FF.\n@..\n");
    sure(f);
    f.player = {0, 1};
    f.gs.inventory["rod"] = 1;
    f.data.nodes["spot"].erase("catches");
    // The walker as it is: a walk cancels gathering, and a goal beside the player is reached at
    // once and acted on as a tap.
    f.walker_go = [&f](Cell c) {
        f.drv->cancel();
        f.log.push_back("hide bar");
        f.drv->try_interact(c);
        return true;
    };
    f.tap({0, 0});
    // The tap that acted also stops the walker (the world input does); nothing walks yet.
    EXPECT_EQ(f.count("go 1,0"), 0);
    f.frame();
    // The follow message comes last because its wording depends on the walker's answer, and this
    // walker starts the next gather before it answers.
    EXPECT_EQ(f.lines({"started", "finished", "go", "say You get", "say The fish"}),
              (Lines{"started 1", "say You get some Raw fish.", "finished 0,0 raw_fish", "go 1,0", "started 1",
                     "say The fish move on. You follow them."}));
    EXPECT_TRUE(f.drv->busy);
    EXPECT_EQ(f.drv->target().cell, (Cell{1, 0}));
    EXPECT_EQ(f.drv->target().key, GameState::timer_key("test", {1, 0}));
    EXPECT_GT(f.timer({0, 0}), 0);
    EXPECT_EQ(f.gs.inventory["raw_fish"], 1);

    // The new gather runs on its own to its end; the old spot still regrows, so none is next.
    f.frames(0.4);
    EXPECT_EQ(f.gs.inventory["raw_fish"], 2);
    EXPECT_EQ(f.count("say The fish move on."), 1);
    EXPECT_FALSE(f.drv->busy);
}

// A window hit gives half as much experience again: 25 * 1.5 = 37.5, rounded to 38. The double
// catch has chance 1, so the single log without a window hit shows that such a hit is needed for
// it.
TEST(InteractFinish, AWindowHitGivesMoreExperienceAndMayDoubleTheCatch) {
    for (bool window : {false, true}) {
        InteractFixture f;
        manual(f);
        sure(f);
        f.gs.inventory["axe"] = 1;
        perk(f, "woodcutting", "double_catch", 1.0);
        f.tap(TREE);
        if (window) {
            // The window opens after 2 s and lasts 0.65 s, so 2.1 s lands inside. The first tap
            // took one of the tree's three hits; the window's three cover the two left.
            f.frames(2.1);
            f.tap(TREE);  // three hits at once end it
        } else {
            f.frames(0.31);
            f.tap(TREE);
            f.frames(0.31);
            f.tap(TREE);
        }
        ASSERT_FALSE(f.drv->busy) << window;
        EXPECT_EQ(f.gs.skills_xp["woodcutting"], window ? 38 : 25);
        EXPECT_EQ(f.gs.inventory["logs"], window ? 2 : 1);
        EXPECT_EQ(f.count("say Double! Two Logs."), window ? 1 : 0);
    }
    InteractFixture f;
    manual(f);
    sure(f);
    f.gs.inventory["axe"] = 1;
    perk(f, "woodcutting", "extra_item", 1.0);
    f.data.nodes["tree"]["bonus"] = Json{{"item", "emerald"}, {"chance", 1.0}};
    f.gather(TREE);
    EXPECT_EQ(f.gs.inventory["logs"], 2);
    EXPECT_EQ(f.gs.inventory["emerald"], 1);
    EXPECT_EQ(f.lines({"say Lucky", "say You get"}), (Lines{"say Lucky! One more Logs.", "say You get some Logs."}));
}

// A vein spans two gathers. The first sets it and keeps the rock from running out; the second
// gives the gem, clears the mark and depletes the rock, with no new vein although the chance is 1.
TEST(InteractFinish, AVeinShowsThenCracksAndTheRockRunsOut) {
    InteractFixture f;
    manual(f);
    sure(f);
    f.gs.inventory["pickaxe"] = 1;
    f.data.unlocks = Json::parse(GEM_UNLOCKS);
    const std::string key = GameState::timer_key("test", ROCK);
    f.gather(ROCK);
    EXPECT_TRUE(f.gs.veins.contains(key));
    EXPECT_EQ(f.lines({"vein", "depleted", "say Gem"}),
              (Lines{"vein 3,1 on", "say Gem vein! Something sparkles in the rock. Mine it again."}));
    EXPECT_DOUBLE_EQ(f.timer(ROCK), 0.0);
    EXPECT_EQ(f.drv->queued(), ROCK);

    f.log.clear();
    f.frames(0.31);
    f.gather(ROCK);
    EXPECT_FALSE(f.gs.veins.contains(key));
    EXPECT_EQ(f.gs.inventory["emerald"], 1);
    EXPECT_EQ(f.gs.stats["gems_found"], 1);
    // The first gather gives 18, the gem 40 and the second gather 18, 76 in all.
    EXPECT_EQ(f.gs.skills_xp["mining"], 18 + 40 + 18);
    EXPECT_EQ(f.lines({"vein", "depleted", "say The vein"}),
              (Lines{"say The vein cracks open: an Emerald!", "vein 3,1 off", "depleted 3,1 on"}));

    // No gems to give: the vein still ends, and its glow with it.
    InteractFixture e;
    manual(e);
    sure(e);
    e.gs.inventory["pickaxe"] = 1;
    e.data.unlocks = Json::parse(R"({"gem_veins": {"gems": []}})");
    // With no unlock list a vein cannot be rolled, so it is put in by hand. The key from above
    // fits because both fixtures use the map id "test".
    e.gs.veins[key] = true;
    e.gather(ROCK);
    EXPECT_TRUE(e.gs.veins.empty());
    EXPECT_EQ(e.lines({"vein", "depleted", "say The vein"}), (Lines{"vein 3,1 off", "depleted 3,1 on"}));
    EXPECT_FALSE(e.gs.stats.contains("gems_found"));
}

// The wall is a mining node too and the vein chance is 1, so an empty vein table shows that
// opening a wall skips the roll.
TEST(InteractFinish, AHollowWallOpensWithoutAVeinRoll) {
    InteractFixture f;
    manual(f);
    sure(f);
    f.gs.inventory["pickaxe"] = 1;
    f.data.unlocks = Json::parse(GEM_UNLOCKS);
    f.gather(WALL);
    EXPECT_EQ(f.lines({"wall", "vein"}), Lines{"wall 5,1"});
    EXPECT_TRUE(f.gs.veins.empty());
}

TEST(InteractFinish, TreesFellAndDropNests) {
    InteractFixture f;
    manual(f);
    sure(f);
    f.gs.inventory["axe"] = 1;
    f.data.unlocks = Json::parse(R"({
        "list": [{"id": "fell", "skill": "woodcutting", "level": 1}, {"id": "bird_nests", "skill": "woodcutting", "level": 1}],
        "fell": {"chance": 1, "mult": 3}, "bird_nests": {"chance": 1}})");
    f.gather(TREE);
    EXPECT_EQ(f.gs.inventory["logs"], 3);
    EXPECT_EQ(f.gs.inventory["bird_nest"], 1);
    EXPECT_EQ(f.gs.stats["fells"], 1);
    EXPECT_EQ(f.lines({"say Fell", "say A bird"}),
              (Lines{"say Fell! Double logs.", "say A bird nest tumbles out of the tree."}));
}

// One draw more or less would shift the later rolls of a seeded run. A draw counts whatever its
// outcome, so the bonus with chance 0.0 is still one.
TEST(InteractFinish, RandomDrawsOnlyWhereTheRulesRoll) {
    struct Case {
        bool display, window;
        int draws;
    };
    // Start: the window clock. A plain tap with a display: the miss roll; a window tap: the next
    // window. The end: bonus, double catch (after a window hit), extra item, fell, nest.
    for (const Case& k : {Case{true, true, 8}, Case{true, false, 6}, Case{false, false, 3}}) {
        // With a window: clock, miss roll, next window and five at the end make 8. One plain hit
        // loses the next window and the double catch, leaving 6. Without a display there is no
        // miss roll and no unlock roll, so clock, bonus and extra item make 3.
        InteractFixture f(test::INTERACT_MAP, k.display);
        manual(f);
        sure(f);
        f.gs.inventory["axe"] = 1;
        f.data.nodes["tree"]["hits"] = k.window ? 2 : 1;
        f.data.nodes["tree"]["bonus"] = Json{{"item", "emerald"}, {"chance", 0.0}};
        perk(f, "woodcutting", "double_catch", 0.5);
        perk(f, "woodcutting", "extra_item", 0.5);
        f.data.unlocks = Json::parse(R"({
            "list": [{"id": "fell", "skill": "woodcutting", "level": 1}, {"id": "bird_nests", "skill": "woodcutting", "level": 1}]})");
        f.tap(TREE);
        if (k.window) {
            f.frames(2.1);
            f.tap(TREE);
        }
        ASSERT_FALSE(f.drv->busy);
        EXPECT_EQ(test::draws_taken(f.drv->rng, 3), k.draws) << k.display << k.window;
    }
}

// Bad values fall back or are rounded down, and unknown ids are logged and skipped while the rest
// of the gather goes on.
TEST(InteractFinish, BadContentGivesDefaultsOrIsSkipped) {
    eng::LogCapture logs;
    InteractFixture f;
    manual(f);
    f.player = {4, 2};
    f.gs.inventory["axe"] = 1;
    // A node with little more than its skill and item: one hit, no tool, never runs out.
    f.data.nodes["well"] = Json{{"skill", "woodcutting"}, {"item", "logs"}, {"hits", 2.7}, {"tap_s", 0}, {"xp", "x"}};
    sure(f);
    f.tap({5, 2});
    EXPECT_EQ(f.lines({"started"}), Lines{"started 2"});  // a fractional count of hits cuts down
    // The cooldown has a floor, so a tap_s of 0 does not allow taps without a pause.
    EXPECT_DOUBLE_EQ(f.drv->cooldown(), Interact::MIN_TAP_S);
    f.frames(0.06);
    f.tap({5, 2});
    EXPECT_FALSE(f.drv->busy);
    EXPECT_EQ(f.gs.inventory["logs"], 1);
    EXPECT_DOUBLE_EQ(f.timer({5, 2}), 0.0);

    // Unknown items are never handed to the bag: the node's, the bonus's, a missing bird nest.
    f.data.items.erase("bird_nest");
    f.data.nodes["tree"]["item"] = "mystery";
    f.data.nodes["tree"]["bonus"] = Json{{"item", "nothing_here"}, {"chance", 1.0}};
    f.data.unlocks = Json::parse(R"({"list": [{"id": "bird_nests", "skill": "woodcutting", "level": 1}],
                                     "bird_nests": {"chance": 1}})");
    logs.clear();
    f.log.clear();
    f.gather(TREE);
    EXPECT_FALSE(f.gs.inventory.contains("mystery"));
    EXPECT_FALSE(f.gs.inventory.contains("nothing_here"));
    EXPECT_FALSE(f.gs.inventory.contains("bird_nest"));
    EXPECT_EQ(f.count("say A bird nest tumbles out of the tree."), 0);
    EXPECT_EQ(logs.lines().size(), 3u);
    // The signal carries the id as the table has it, so a listener can't take it as proof that the
    // item reached the bag.
    EXPECT_EQ(f.lines({"finished"}), Lines{"finished 1,1 mystery"});

    // A node id the table does not know is not gathered, and said once in the log.
    logs.clear();
    f.log.clear();
    f.tap(GHOST);
    f.tap(GHOST);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(f.log.empty());
}

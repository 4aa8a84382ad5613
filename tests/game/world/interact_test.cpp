#include <gtest/gtest.h>

#include "interact_fixture.hpp"
#include "world/gather.hpp"

using eng::Json;
using test::InteractFixture;
using Lines = std::vector<std::string>;

namespace {
const Cell TREE{1, 1}, ROCK{3, 1}, WALL{5, 1}, HARPOON{7, 1}, WELL{5, 2}, GHOST{7, 2}, FARMER{1, 3}, PLOT{3, 3},
    CHEST{5, 3}, FIRE{7, 3}, ISLAND{1, 4}, WATER{3, 4}, GRASS{0, 0};

const Lines ACTS = {"talk", "fight", "plot", "fill", "station", "chest", "started", "say"};

void manual(InteractFixture& f) { f.settings.set_value("auto_gather", false); }
}  // namespace

TEST(Interact, DispatchTakesTheFirstRuleThatApplies) {
    struct Case {
        Cell cell;
        const char* setup;  // "wild", "bucket", "reply" or ""
        Lines acts;
    };
    for (const Case& k : {
             Case{FARMER, "", {"talk farmer"}},
             Case{PLOT, "wild", {"fight 3,3"}},  // a wild monster on a plot is fought
             Case{PLOT, "", {"plot 3,3"}},
             Case{PLOT, "reply", {"plot 3,3", "say The soil is dry."}},
             Case{WATER, "", {}},  // water without a bucket does nothing
             Case{WATER, "bucket", {"fill"}},
             Case{FIRE, "", {"station fire"}},
             Case{ISLAND, "", {"station island"}},
             Case{CHEST, "", {"chest 5,3"}},
             Case{TREE, "", {"started 3", "say You start chopping..."}},
             Case{GRASS, "", {}},
             Case{{40, 40}, "", {}},
         }) {
        InteractFixture f;
        f.gs.inventory["axe"] = 1;
        const std::string s = k.setup;
        if (s == "wild") f.wild_cell = k.cell;
        if (s == "bucket") f.gs.inventory["bucket"] = 1;
        if (s == "reply") f.plot_reply = "The soil is dry.";
        f.tap(k.cell);
        EXPECT_EQ(f.lines(ACTS), k.acts) << test::at(k.cell) << " " << s;
    }
}

TEST(Interact, VisitorsMayOnlyLookAndTalk) {
    const std::string no = "say Look, do not touch: this is Ada's island.";
    struct Case {
        Cell cell;
        Lines acts;
    };
    for (const Case& k : {Case{TREE, {no}}, Case{ROCK, {no}}, Case{CHEST, {no}}, Case{PLOT, {no}}, Case{FIRE, {no}},
                          Case{ISLAND, {"station island"}}, Case{FARMER, {"talk farmer"}}, Case{GRASS, {}},
                          Case{WATER, {}}}) {
        InteractFixture f;
        f.visiting = true;
        f.gs.visit = Json{{"owner", "Ada"}};
        f.gs.inventory["axe"] = 1;
        f.gs.inventory["bucket"] = 1;
        f.tap(k.cell);
        EXPECT_EQ(f.lines(ACTS), k.acts) << test::at(k.cell);
        EXPECT_FALSE(f.drv->busy);
    }
    InteractFixture f;
    f.visiting = true;
    f.tap(TREE);
    EXPECT_EQ(f.lines({"say"}), Lines{"say Look, do not touch: this is a friend's island."});
}

TEST(Interact, RefusalsRepeatOnlyAfterTheQuietTimeOrAnotherRefusal) {
    InteractFixture f;
    struct Step {
        int at_ms;
        const char* text;
        bool said;
    };
    for (const Step& s : {Step{0, "Nothing left here yet. Back in 5s.", true},
                          Step{1000, "Nothing left here yet. Back in 4s.", false},  // only the number differs
                          Step{2000, "You need Mining level 5.", true},
                          Step{2500, "Nothing left here yet. Back in 3s.", true},  // another came between
                          Step{5499, "Nothing left here yet. Back in 1s.", false},
                          Step{5500, "Nothing left here yet. Back in 1s.", true}}) {
        f.clock.advance_ms(s.at_ms - f.clock.ticks_ms());
        f.log.clear();
        f.drv->_say_no(s.text);
        EXPECT_EQ(f.log.size(), s.said ? 1u : 0u) << s.at_ms;
    }
    EXPECT_EQ(Interact::no_key("Back in 10s, x2!"), "Back in s, x!");

    // The regrowing tree tapped twice within 3 s says its countdown once, rounded up.
    InteractFixture g;
    g.gs.inventory["axe"] = 1;
    g.gs.node_timers[GameState::timer_key("test", TREE)] = 7.2;
    g.tap(TREE);
    g.clock.advance_ms(1500);
    g.tap(TREE);
    EXPECT_EQ(g.lines({"say", "started"}), Lines{"say Nothing left here yet. Back in 8s."});
    g.clock.advance_ms(1600);
    g.tap(TREE);
    EXPECT_EQ(g.count("say Nothing left here yet. Back in 8s."), 2);
}

TEST(Interact, RefusedGathersNameWhatIsMissing) {
    struct Case {
        Cell cell;
        const char* say;
    };
    for (const Case& k : {Case{ROCK, "say You need a pickaxe for that. Smith one at the anvil."},
                          Case{HARPOON, "say You need a harpoon for that. Smith one at the anvil."}}) {
        InteractFixture f;
        f.tap(k.cell);
        EXPECT_EQ(f.lines({"say", "started"}), Lines{k.say});
    }
    InteractFixture f;
    f.gs.inventory["axe"] = 1;
    f.data.nodes["tree"]["level"] = 12;
    f.tap(TREE);
    EXPECT_EQ(f.lines({"say", "started"}), Lines{"say You need Woodcutting level 12."});
    f.cw.node_level = [](Cell, const Json&) { return 1; };  // the secrets' level wins when there is one
    f.tap(TREE);
    EXPECT_TRUE(f.drv->busy);

    // A regrowing rock names what it holds once prospecting is open.
    InteractFixture p;
    p.gs.inventory["pickaxe"] = 1;
    p.data.unlocks = Json::parse(R"({"list": [{"id": "prospect", "skill": "mining", "level": 1}]})");
    p.gs.node_timers[GameState::timer_key("test", ROCK)] = 4.5;
    p.tap(ROCK);
    EXPECT_EQ(p.lines({"say"}), Lines{"say Copper rock: holds Copper ore. Back in 5s."});
}

TEST(Interact, OtherCellsAndRefusalsEndTheRunningGather) {
    InteractFixture f;
    manual(f);
    f.gs.inventory["axe"] = 1;
    f.gs.inventory["pickaxe"] = 1;
    f.tap(TREE);
    ASSERT_TRUE(f.drv->busy);
    EXPECT_EQ(f.in_hand, "axe");
    f.log.clear();
    f.tap(ROCK);  // another node: the first gather goes, its bar with it
    EXPECT_EQ(f.lines({"hide bar", "started"}), (Lines{"hide bar", "started 2"}));
    EXPECT_EQ(f.drv->target().cell, ROCK);
    EXPECT_EQ(f.in_hand, "pickaxe");

    // The rock was emptied by another route: the next tap on it ends the gather.
    f.gs.node_timers[GameState::timer_key("test", ROCK)] = 3.0;
    f.log.clear();
    f.frames(0.5);
    f.tap(ROCK);
    EXPECT_FALSE(f.drv->busy);
    EXPECT_TRUE(f.drv->target().empty());
    EXPECT_EQ(f.lines({"hide bar", "say"}), (Lines{"say Nothing left here yet. Back in 3s.", "hide bar"}));
    EXPECT_EQ(f.in_hand, "");

    f.drv->cancel();  // cancelling when idle changes nothing
    EXPECT_FALSE(f.drv->busy);
}

TEST(Interact, ShowToolOnlyOutsideAGather) {
    InteractFixture f;
    manual(f);
    f.gs.inventory["axe"] = 1;
    f.drv->show_tool("hoe");
    EXPECT_EQ(f.in_hand, "hoe");
    EXPECT_EQ(f.count("swing_anim"), 1);
    f.frames(0.55);
    EXPECT_EQ(f.in_hand, "hoe");
    f.frames(0.1);
    EXPECT_EQ(f.in_hand, "");
    f.drv->show_tool("no_such_item");
    EXPECT_EQ(f.in_hand, "");
    f.tap(TREE);
    f.drv->show_tool("rod");
    EXPECT_EQ(f.in_hand, "axe");
}

TEST(Interact, SignalsOfEachTapInOrder) {
    InteractFixture f;
    manual(f);
    f.gs.inventory["axe"] = 1;
    f.tune(R"({"hit_min": 1, "hit_max": 1})");
    // While `finished` runs the driver is idle but still names its target; it empties after.
    f.conns.push_back(f.drv->finished.connect([&f](Cell, const std::string&) {
        f.log.push_back(std::string("at finish busy=") + (f.drv->busy ? "1" : "0") + " target=" +
                        test::at(f.drv->target().cell));
    }));
    f.gather(TREE);
    EXPECT_EQ(f.count("at finish busy=0 target=1,1"), 1);
    const Lines want = {"started 3",   "hit 1,1",  "progress 0.33", "hit 1,1", "progress 0.67",
                        "hit 1,1",     "progress 1.00", "finished 1,1 logs"};
    EXPECT_EQ(f.lines({"started", "hit", "missed", "progress", "finished"}), want);
    // The hint once, the first time ever; the hit sound on every hit, the done sound at the end.
    EXPECT_EQ(f.lines({"say Tap", "say You start"}), Lines{"say Tap again to chop."});
    EXPECT_EQ(f.count("sound gather_hit_woodcutting"), 3);
    EXPECT_EQ(f.count("sound gather_done_woodcutting"), 1);
    EXPECT_EQ(f.gs.inventory["logs"], 1);
    EXPECT_EQ(f.lines({"say You get"}), Lines{"say You get some Logs."});
    EXPECT_EQ(f.lines({"depleted"}), Lines{"depleted 1,1 on"});
    EXPECT_DOUBLE_EQ(f.timer(TREE), 8.0);
    EXPECT_FALSE(f.drv->busy);
    EXPECT_TRUE(f.drv->target().empty());

    // Misses: the bar moves, then the miss; a swing without buzz and a floating "Miss".
    f.tune(R"({"hit_min": 0, "hit_max": 0})");
    f.gs.node_timers.clear();
    f.log.clear();
    f.frames(0.4);
    f.tap(TREE);
    EXPECT_EQ(f.lines({"started", "hit", "missed", "progress", "fx", "sound", "say"}),
              (Lines{"started 3", "say You start chopping...", "fx Miss", "sound swing quiet", "progress 0.00",
                     "missed 1,1"}));
    // A tap inside the cooldown counts for nothing.
    f.log.clear();
    f.tap(TREE);
    EXPECT_TRUE(f.log.empty());
}

TEST(Interact, TimingWindowsOpenCloseAndCountSeveralHits) {
    InteractFixture f;
    manual(f);
    f.gs.inventory["axe"] = 1;
    f.data.nodes["tree"]["hits"] = 40;
    f.tune(R"({"hit_min": 1, "hit_max": 1})");
    f.tap(TREE);
    EXPECT_DOUBLE_EQ(f.drv->moment_clock(), 2.0);
    const int total = f.drv->hits_total();
    EXPECT_EQ(f.drv->hits_left(), total - 1);
    f.frames(1.9);
    EXPECT_GT(f.drv->moment_clock(), 0);
    EXPECT_EQ(f.count("fx Now!"), 0);
    f.frames(0.2);
    EXPECT_LT(f.drv->moment_clock(), 0);
    EXPECT_EQ(f.count("fx Now!"), 1);
    f.tap(TREE);  // inside the window: three hits at once, never a miss, a fresh clock
    EXPECT_EQ(f.drv->hits_left(), total - 4);
    EXPECT_EQ(f.count("fx x3!"), 1);
    EXPECT_DOUBLE_EQ(f.drv->moment_clock(), 2.0);
    EXPECT_TRUE(f.drv->target().moment_xp);

    // A window that is let go closes after 0.65 s and the next one comes 2 s later.
    f.frames(2.2);
    ASSERT_LT(f.drv->moment_clock(), 0);
    f.frames(0.3);
    EXPECT_LT(f.drv->moment_clock(), 0);
    f.frames(0.3);
    EXPECT_GT(f.drv->moment_clock(), 1.5);
    EXPECT_EQ(f.drv->hits_left(), total - 4);

    // A perk widens the count.
    f.data.perks = Json::parse(R"({"list": [{"id": "p", "skill": "woodcutting", "level": 25,
                                             "effect": {"moment_hits": 2}}]})");
    f.gs.perks = Json::parse(R"({"woodcutting": {"25": "p"}})");
    EXPECT_EQ(f.drv->moment_hits("woodcutting"), 5);
    EXPECT_EQ(f.drv->moment_hits("mining"), 3);
}

TEST(Interact, AutomaticRepeatsNeverTakeAWindowButHeldOnesDo) {
    InteractFixture f;  // automatic repeats on
    f.gs.inventory["axe"] = 1;
    f.data.nodes["tree"]["hits"] = 40;
    f.tune(R"({"hit_min": 1, "hit_max": 1})");
    f.tap(TREE);
    f.frames(2.1);
    ASSERT_LT(f.drv->moment_clock(), 0);  // a window is open; the repeats tap on through it
    const int before = f.drv->hits_left();
    f.frames(0.7);
    EXPECT_GT(f.drv->moment_clock(), 0);
    EXPECT_LT(f.drv->hits_left(), before - 1);  // one hit a tap
    EXPECT_FALSE(f.drv->target().moment_xp);
    EXPECT_EQ(f.count("fx x3!"), 0);

    // Held from the start, the avatar's held tick taps instead, and takes the window.
    InteractFixture h;
    h.gs.inventory["axe"] = 1;
    h.data.nodes["tree"]["hits"] = 40;
    h.tune(R"({"hit_min": 1, "hit_max": 1})");
    h.tap(TREE);
    h.drv->held = true;
    for (int i = 0; i < 150 && !h.drv->target().moment_xp; ++i) {
        h.drv->held_tick(1.0 / 60);
        h.frame();
    }
    EXPECT_TRUE(h.drv->target().moment_xp);
    EXPECT_EQ(h.count("fx x3!"), 1);
}

TEST(Interact, HeldRepeatTapsEveryTapSecondsOnANearNode) {
    InteractFixture f;
    manual(f);
    f.gs.inventory["axe"] = 1;
    f.data.nodes["tree"]["hits"] = 40;
    f.data.nodes["tree"]["tap_s"] = 0.5;
    f.tune(R"({"hit_min": 1, "hit_max": 1, "moment_every_s": [99, 99]})");
    f.drv->held = true;
    f.drv->held_tick(1.0 / 60);  // the faced cell (the tree above) starts, as a fresh hold
    ASSERT_TRUE(f.drv->busy);
    int taps = f.drv->hits_total() - f.drv->hits_left();
    EXPECT_EQ(taps, 1);
    for (int i = 0; i < 120; ++i) {  // two seconds of fixed steps and frames
        f.drv->held_tick(1.0 / 60);
        f.frame();
    }
    taps = f.drv->hits_total() - f.drv->hits_left();
    EXPECT_GE(taps, 4);
    EXPECT_LE(taps, 5);

    // Let go: the countdown and the fresh mark return. A node two cells away is never held.
    f.drv->held = false;
    f.drv->held_tick(0.1);
    EXPECT_TRUE(f.drv->_fresh);
    f.drv->cancel();
    f.player = {3, 3};
    f.drv->touch_cell = TREE;
    f.drv->held_tick(1.0);
    EXPECT_FALSE(f.drv->busy);
}

TEST(Interact, BiteNodesCountOnlyWindowTapsAndNeverRepeat) {
    InteractFixture f;  // automatic repeats on
    f.gs.inventory["harpoon"] = 1;
    f.player = {6, 1};
    f.tap(HARPOON);
    ASSERT_TRUE(f.drv->busy);
    EXPECT_EQ(f.lines({"started", "hit", "missed", "progress", "fx", "sound"}),
              (Lines{"started 6", "fx Wait for the Bite", "sound swing quiet"}));
    f.log.clear();
    f.frames(1.5);  // no automatic repeat on a bite node
    EXPECT_EQ(f.lines({"hit", "missed", "progress", "fx"}), Lines{});
    f.frames(0.6);
    ASSERT_LT(f.drv->moment_clock(), 0);
    f.tap(HARPOON);
    EXPECT_EQ(f.drv->hits_left(), 3);
    f.frames(2.1);
    f.tap(HARPOON);
    EXPECT_FALSE(f.drv->busy);
    EXPECT_EQ(f.gs.stats["big_fish"], 1);
    EXPECT_EQ(f.gs.skills_xp["fishing"], 38);  // 25 and half again after a window hit
}

TEST(Interact, AutomaticRepeatStopsOffTheStartCellAndRestartsAnEndlessNode) {
    InteractFixture f;
    f.gs.inventory["axe"] = 1;
    f.data.nodes["tree"]["hits"] = 10;
    f.tap(TREE);
    f.frames(0.7);
    EXPECT_TRUE(f.drv->busy);
    f.player = {2, 2};
    f.frames(0.35);
    EXPECT_FALSE(f.drv->busy);
    EXPECT_EQ(f.count("hide bar"), 1);

    // The well never runs out: standing still, it is gathered again and again.
    InteractFixture w;
    w.player = {4, 2};
    w.tune(R"({"hit_min": 1, "hit_max": 1})");
    w.tap(WELL);
    w.frames(2.0);
    EXPECT_GE(w.count("finished 5,2 logs"), 3);
    EXPECT_EQ(w.count("started 1"), w.count("finished 5,2 logs") + (w.drv->busy ? 1 : 0));
    EXPECT_DOUBLE_EQ(w.timer(WELL), 0.0);
    EXPECT_EQ(w.lines({"depleted"}), Lines{});
    // Moving stops the queue: nothing starts again.
    w.drv->stop_auto();
    w.drv->cancel();
    const int n = w.count("started 1");
    w.frames(1.0);
    EXPECT_EQ(w.count("started 1"), n);
}

TEST(Interact, HeadlessEveryTapHitsAndNothingUnlocksByChance) {
    InteractFixture f(test::INTERACT_MAP, /*display=*/false);
    manual(f);
    EXPECT_TRUE(f.drv->sure_hits);
    EXPECT_FALSE(f.drv->unlock_rolls);
    f.gs.inventory["axe"] = 1;
    f.gs.inventory["pickaxe"] = 1;
    f.tune(R"({"hit_min": 0, "hit_max": 0})");
    f.data.nodes["tree"]["bonus"] = Json{{"item", "emerald"}, {"chance", 1.0}};
    f.data.unlocks = Json::parse(R"({
        "list": [{"id": "gem_veins", "skill": "mining", "level": 1}, {"id": "fell", "skill": "woodcutting", "level": 1},
                 {"id": "bird_nests", "skill": "woodcutting", "level": 1}],
        "gem_veins": {"chance": 1, "gems": [{"item": "emerald"}]}, "fell": {"chance": 1}, "bird_nests": {"chance": 1}})");
    f.gather(TREE, 3);
    EXPECT_EQ(f.count("missed 1,1"), 0);
    EXPECT_EQ(f.gs.inventory["logs"], 1);  // no fell
    EXPECT_EQ(f.gs.inventory["emerald"], 1);  // the bonus still rolls
    EXPECT_FALSE(f.gs.inventory.contains("bird_nest"));
    f.frames(0.4);
    f.gather(ROCK, 2);
    EXPECT_TRUE(f.gs.veins.empty());
    EXPECT_GT(f.timer(ROCK), 0);
}

TEST(Interact, PetHelpCutsTheHitsAndIsNamed) {
    InteractFixture f;
    f.gs.inventory["axe"] = 1;
    f.data.nodes["tree"]["hits"] = 10;
    f.view.h.pet_help_for = [](const std::string& skill) -> std::optional<double> {
        return skill == "woodcutting" ? 0.25 : 0.0;
    };
    f.view.h.pet_name = [] { return std::string("Pip"); };
    f.tap(TREE);
    EXPECT_EQ(f.lines({"started", "say"}), (Lines{"started 8", "say You start chopping... Pip helps."}));
    EXPECT_TRUE(f.drv->target().pet);

    InteractFixture off;
    off.gs.inventory["axe"] = 1;
    off.data.combat["pets_enabled"] = false;
    off.view.h.pet_help_for = [](const std::string&) -> std::optional<double> { return 0.5; };
    off.tap(TREE);
    EXPECT_EQ(off.lines({"started"}), Lines{"started 3"});
}

/*
 * Drives a BattlePlayback through whole battles without a window and checks its texts, menus,
 * timing, sounds and results. Rig owns the game state, the settings and the recorders, and start()
 * wires them into a fresh playback through its Env and two hooks. A test then picks menu rows by
 * label, lets play_out() run the queued events, and compares what was recorded. Actions are
 * refused while events are still playing, so a test has to play them out before the next pick can
 * count.
 */
#include "battle/battle_playback.hpp"

#include <gtest/gtest.h>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/rule_table.hpp"
#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "core/sound_sink.hpp"
#include "support/rng_probe.hpp"
#include "support/temp_dir.hpp"

using eng::Json;

namespace {

// The moves below are all of type stone, which has no entry here, so no attack in these tests
// finds its type in the table.
const Json TYPES = Json::parse(R"({"leaf": "water"})");
const Json MOVES = Json::parse(R"({
  "slam": {"name": "Slam", "type": "stone", "power": 40, "accuracy": 100},
  "poke": {"name": "Poke", "type": "stone", "power": 0, "accuracy": 100},
  "crush": {"name": "Crush", "type": "stone", "power": 200, "accuracy": 100}
})");
// The net is known here but is not in the rig's bag, and the axe is in the bag but is neither food
// nor a trap. Each one covers a different refusal.
const Json ITEMS = Json::parse(R"({
  "berry": {"name": "Berry", "kind": "food", "heal": 5},
  "snare": {"name": "Snare", "kind": "trap", "tier": 1},
  "net": {"name": "Net", "kind": "trap", "tier": 3},
  "axe": {"name": "Axe", "kind": "tool"}
})");
const Json COMBAT = Json::parse(R"({"catch_ring": {"low": 0.4, "high": 1.4}})");
// Fox and hare sit at the two ends of the catch rate, 0.0 and 1.0, so a test chooses its foe by
// whether the throw should fail or succeed.
const Json SPECIES = Json::parse(R"({
  "kit": {"name": "Kit", "type": "leaf", "moves": ["slam", "poke"]},
  "fox": {"name": "Fox", "type": "stone", "moves": ["poke"], "catch_rate": 0.0, "base_xp": 20},
  "hare": {"name": "Hare", "type": "stone", "moves": ["poke"], "catch_rate": 1.0, "base_xp": 20}
})");

// Keeps the names of the sounds in the order they were asked for and ignores the flag. The name is
// copied into a string because a string_view may not outlive the call.
struct Sounds : SoundSink {
    std::vector<std::string> played;
    void play(std::string_view e, bool) override { played.emplace_back(e); }
};

// The numbers are current health, full health and speed, in that order. The type follows from the
// id, leaf for "kit" and stone for any other, so a new leaf species needs a change here too.
// Attack and defence are equal on both sides, which leaves speed, health and moves to decide a
// fight.
MonsterPtr mon(const std::string& id, const std::string& name, int hp, int max_hp, int spd,
               std::vector<std::string> moves) {
    auto m = std::make_shared<MonsterRecord>();
    m->id = id;
    m->name = name;
    m->level = 5;
    m->hp = hp;
    m->max_hp = max_hp;
    m->atk = m->def = 50;
    m->spd = spd;
    m->type = id == "kit" ? "leaf" : "stone";
    m->moves = std::move(moves);
    return m;
}

// A battle over tiny tables, a party of one Kit and a bag of a berry and one snare.
struct Rig {
    // Members are built in the order they are declared and destroyed in reverse. The folder has to
    // come first because data, rules and settings take its path, and gs needs data and rules. pb
    // stays last so that it goes before the state and sounds its Env points to.
    test::TempDir tmp;
    Data data{DataFolders{tmp.path(), tmp.path(), tmp.path()}, false};
    MonsterRules rules{tmp.path()};
    GameState gs{data, rules, 1};
    Settings settings{tmp.path()};
    Sounds sounds;
    std::vector<Json> quests;
    std::vector<std::string> said, shown, closed;
    std::vector<eng::Connection> links;
    std::unique_ptr<BattlePlayback> pb;

    Rig() {
        // The item table is put in by hand, since the data folders are only an empty temporary
        // directory.
        data.items = ITEMS;
        // Kit lacks 10 health, so food is accepted, and its speed of 60 beats the fox's 10, so it
        // acts first.
        gs.party = {mon("kit", "Kit", 50, 60, 60, {"slam", "poke"})};
        gs.inventory = Json{{"berry", 1}, {"snare", 1}, {"axe", 1}};
        links.push_back(gs.message.connect([this](const std::string& m) { said.push_back(m); }));
    }

    // The hooks are set before setup() and begin() so that nothing shown or closed is missed. Env
    // holds plain pointers to the tables and to this rig, so the playback must not outlive it. The
    // returned reference is good until the next start(), which replaces pb.
    BattlePlayback& start(MonsterPtr enemy, uint64_t seed = 1) {
        BattlePlayback::Env e;
        e.state = &gs;
        e.types = &TYPES;
        e.moves = &MOVES;
        e.items = &ITEMS;
        e.combat = &COMBAT;
        e.monsters = &SPECIES;
        // Handed over as a function, so the playback can ask for the setting instead of keeping a
        // copy from the start.
        e.text_speed = [this] { return settings.get(SettingKeys::TEXT_SPEED); };
        e.sound = &sounds;
        e.quest_event = [this](const Json& q) { quests.push_back(q); };
        e.seed = seed;
        pb = std::make_unique<BattlePlayback>(std::move(e));
        pb->on_show = [this](const BattlePlayback::Show& s) { shown.push_back(s.text); };
        pb->on_closed = [this](const std::string& r) { closed.push_back(r); };
        EXPECT_TRUE(pb->setup(std::move(enemy)));
        pb->begin();
        return *pb;
    }
    // An unknown label gives a negative index, which must be caught before the cast: as a size_t,
    // -1 would become a huge row number. A test that ignores the result goes on with the menu
    // unchanged.
    bool pick(const std::string& label) {
        const int i = pb->row_index(label);
        return i >= 0 && pb->pick(size_t(i));
    }
    // Plays every queued event and the pause after the last.
    void play_out() {
        // The cap of 1000 steps of 0.05 s is 50 seconds of battle time. A playback that never
        // stops being busy then fails the checks that follow instead of hanging the run.
        for (int i = 0; i < 1000 && pb->busy(); ++i) pb->advance(0.05);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& r : pb->rows()) out.push_back(r.label);
        return out;
    }
};

MonsterPtr fox(int hp = 40, int spd = 10) { return mon("fox", "Fox", hp, 40, spd, {"poke"}); }

// The result is an index into the party, or -1 for an empty party or one with nobody standing.
// Null entries are passed over like fainted ones.
TEST(BattlePlayback, PickActiveIsTheFirstMonsterStillStanding) {
    const MonsterPtr up = mon("kit", "A", 3, 9, 1, {}), down = mon("kit", "B", 0, 9, 1, {});
    EXPECT_EQ(BattlePlayback::pick_active({}), -1);
    EXPECT_EQ(BattlePlayback::pick_active({down, nullptr}), -1);
    EXPECT_EQ(BattlePlayback::pick_active({down, up}), 1);
    EXPECT_EQ(BattlePlayback::pick_active({up, down}), 0);

    // With the whole party at 0 health setup() refuses the battle, and an Env with only the state
    // filled in is enough to find that out.
    Rig r;
    r.gs.party[0]->hp = 0;
    BattlePlayback::Env env;
    env.state = &r.gs;
    BattlePlayback pb(std::move(env));
    EXPECT_FALSE(pb.setup(fox()));
}

TEST(BattlePlayback, OpensWithTheWildMonsterAndTheActionMenu) {
    Rig r;
    BattlePlayback& pb = r.start(fox(25));
    EXPECT_EQ(pb.message(), "A wild Fox (Lv 5) appears!");
    EXPECT_EQ(r.labels(), (std::vector<std::string>{"Fight", "Trap", "Food", "Run"}));
    EXPECT_EQ(pb.enemy_label(), "Fox  Lv 5");
    EXPECT_EQ(pb.player_label(), "Kit  Lv 5   50/60");
    EXPECT_EQ(pb.enemy_bar().value, 25);
    EXPECT_EQ(pb.enemy_bar().max, 40);

    ASSERT_TRUE(r.pick("Fight"));
    EXPECT_EQ(pb.menu_title(), "Move:");
    EXPECT_EQ(r.labels(), (std::vector<std::string>{"Slam  (stone 40)", "Poke  (stone 0)", "Back"}));
    ASSERT_TRUE(r.pick("Back"));
    ASSERT_TRUE(r.pick("Trap"));
    EXPECT_EQ(pb.menu_title(), "Throw:");
    // The bag also holds a berry and an axe, so this shows that the menu lists items of its own
    // kind only. The number after the T is the tier from the item table.
    EXPECT_EQ(r.labels(), (std::vector<std::string>{"Snare x1  (T1)", "Back"}));
    r.pick("Back");
    ASSERT_TRUE(r.pick("Food"));
    EXPECT_EQ(r.labels(), (std::vector<std::string>{"Berry x1  (+5)", "Back"}));
}

// Food against a slow enemy: the berry, then the enemy's poke; the menu one event time later.
TEST(BattlePlayback, EventsPaceByTextSpeed) {
    struct Case {
        SettingValue stored;
        double each;
    };
    // Speeds 1, 2 and 3 give 0.9, 0.6 and 0.3 seconds an event. Numbers outside that range go to
    // the nearest end, so 0 plays like 1 and 7 like 3, and a value that is no number plays like 2.
    const Case cases[] = {{int64_t(1), 0.9}, {int64_t(2), 0.6}, {int64_t(3), 0.3},
                          {int64_t(0), 0.9}, {int64_t(7), 0.3}, {std::string("fast"), 0.6}};
    for (const Case& c : cases) {
        Rig r;
        r.settings.set_value(SettingKeys::TEXT_SPEED.name, c.stored);
        BattlePlayback& pb = r.start(fox());
        ASSERT_TRUE(pb.use_item("berry"));
        EXPECT_TRUE(pb.busy());
        EXPECT_FALSE(pb.menu_shown());
        const double dt = 0.01;
        pb.advance(dt);
        EXPECT_EQ(pb.message(), "Kit eats the Berry.") << c.each;
        // A value of -1 means not seen yet, so each time is taken once, at the first step where it
        // holds.
        double t = dt, second = -1, menu = -1;
        // The slowest case needs about 1.8 seconds for its two events, so 5 seconds only ends a
        // run that got stuck.
        while (t < 5 && menu < 0) {
            pb.advance(dt);
            t += dt;
            if (second < 0 && pb.message().starts_with("Fox used Poke!")) second = t;
            if (pb.menu_shown()) menu = t;
        }
        // Times count from the first step. At 0.6 s an event the poke is due near 0.6 and the menu
        // near 1.2. Each event may be off by one step of 0.01, hence one step of slack here and
        // two for the menu, and the 1e-9 absorbs the rounding of the summed steps.
        EXPECT_NEAR(second - dt, c.each, dt + 1e-9) << c.each;
        EXPECT_NEAR(menu - dt, 2 * c.each, 2 * dt + 1e-9) << c.each;
        EXPECT_EQ(pb.menu_title(), "");
    }
}

TEST(BattlePlayback, RefusedActionsSpendNothing) {
    Rig r;
    BattlePlayback& pb = r.start(fox());
    ASSERT_TRUE(pb.take_action(Json{{"kind", "move"}, {"move", "poke"}}));
    // Copied after the move was accepted, so the comparisons below cover the refused calls alone.
    const Json bag = r.gs.inventory;
    EXPECT_FALSE(pb.use_item("berry"));
    EXPECT_FALSE(pb.use_item("snare"));
    EXPECT_FALSE(pb.take_action(Json{{"kind", "run"}}));
    EXPECT_FALSE(pb.pick(0));
    EXPECT_EQ(r.gs.inventory, bag);
    // Without this the refusals below would come from the playback being busy and would say
    // nothing about full health.
    r.play_out();

    // Full health refuses the food; a tool or a missing item is no battle item.
    r.gs.party[0]->hp = 60;
    pb.open_food();
    EXPECT_FALSE(pb.use_item("berry"));
    EXPECT_EQ(pb.message(), "Kit is already full.");
    EXPECT_EQ(pb.menu_title(), "");
    // A refusal queues no event, so the enemy gets no turn out of it.
    EXPECT_FALSE(pb.busy());
    EXPECT_FALSE(pb.use_item("axe"));
    EXPECT_FALSE(pb.use_item("net"));
    EXPECT_EQ(r.gs.inventory, bag);
}

TEST(BattlePlayback, TheLastTrapIsSpentEvenWhenTheCatchFails) {
    Rig r;
    // A catch rate of 0 leaves the floor of 0.05: the first draw breaks free.
    const uint64_t seed = test::seed_where([](eng::Rng& g) { return g.randf() >= 0.05; });
    // The seed fits only while the catch roll is the first number drawn from the battle's
    // generator. An earlier draw anywhere in the battle would shift it and make the outcome a
    // matter of luck.
    BattlePlayback& pb = r.start(fox(), seed);
    std::vector<BattlePlayback::Show> shows;
    // Takes the place of the rig's hook in order to keep whole Show records, so r.shown gets
    // nothing from here on.
    pb.on_show = [&](const BattlePlayback::Show& s) { shows.push_back(s); };
    r.pick("Trap");
    ASSERT_TRUE(r.pick("Snare x1  (T1)"));
    // The trap is gone as soon as it is thrown, before the outcome is played. Its key is removed
    // from the bag, not left behind with a count of 0.
    EXPECT_FALSE(r.gs.inventory.contains("snare"));
    // No advance() has run since the pick, so the first event is shown within the pick itself.
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows[0].effect, BattlePlayback::Effect::throw_trap);
    EXPECT_EQ(shows[0].picture, "snare");
    EXPECT_EQ(r.sounds.played.front(), "trap_throw");
    r.play_out();
    ASSERT_GE(shows.size(), 2u);
    EXPECT_EQ(shows[1].text, "Fox broke free!");
    EXPECT_EQ(shows[1].effect, BattlePlayback::Effect::broke_free);
    EXPECT_FALSE(pb.ended());
    r.pick("Trap");
    // An empty list still has two rows, a disabled notice and Back. The notice cannot be picked.
    ASSERT_EQ(pb.rows().size(), 2u);
    EXPECT_EQ(pb.rows()[0].label, BattlePlayback::NO_TRAPS);
    EXPECT_FALSE(pb.rows()[0].enabled);
    EXPECT_FALSE(pb.pick(0));
    r.pick("Back");
    r.pick("Food");
    r.pick("Berry x1  (+5)");
    r.play_out();
    r.pick("Food");
    EXPECT_EQ(pb.rows()[0].label, BattlePlayback::NO_FOOD);
}

TEST(BattlePlayback, LosingGoesOnWithTheNextMonsterUntilNoneIsLeft) {
    Rig r;
    r.gs.party = {mon("kit", "Kit", 1, 60, 1, {"poke"}), mon("kit", "Bud", 1, 60, 1, {"poke"})};
    // Speed 99 against 1 lets Crush land before Poke, and with 1 health left each party member
    // falls in its first round.
    const MonsterPtr enemy = mon("fox", "Fox", 30, 40, 99, {"crush"});
    BattlePlayback& pb = r.start(enemy);
    // Remembered to show that the next monster's round goes on with the same generator. A new one
    // made from the seed would repeat the same draws.
    eng::Rng* rng = &pb.rng();
    r.pick("Fight");
    r.pick("Poke  (stone 0)");
    r.play_out();
    EXPECT_TRUE(r.closed.empty());
    EXPECT_EQ(pb.message(), "Go, Bud!");
    EXPECT_EQ(pb.active_idx(), 1);
    EXPECT_EQ(pb.active(), r.gs.party[1]);
    // Only the player's side changes: the enemy is the same record and keeps its 30 health.
    EXPECT_EQ(pb.state()->enemy, enemy);
    EXPECT_EQ(&pb.state()->rng, rng);
    EXPECT_EQ(pb.enemy_bar().value, 30);
    EXPECT_TRUE(pb.menu_shown());
    EXPECT_EQ(pb.menu_title(), "");

    r.pick("Fight");
    r.pick("Poke  (stone 0)");
    r.play_out();
    EXPECT_EQ(r.closed, std::vector<std::string>{"lose"});
    // This line arrives through the game state's message signal, not through on_show.
    EXPECT_EQ(r.said.back(), "You black out...");
    EXPECT_TRUE(pb.ended());
    EXPECT_FALSE(pb.menu_shown());
    EXPECT_FALSE(pb.take_action(Json{{"kind", "run"}}));
    // Time that passes after the end must not report the result a second time.
    pb.advance(1);
    EXPECT_EQ(r.closed.size(), 1u);
}

TEST(BattlePlayback, ACaughtChampionJoinsWithRankAndName) {
    Rig r;
    const uint64_t seed = test::seed_where([](eng::Rng& g) { return g.randf() < 0.9; });
    // It enters with 0 health to test the lower bound: the caught monster joins with 1, so it
    // never comes into the party fainted.
    MonsterPtr champ = mon("hare", "Mighty Hare", 0, 40, 10, {"poke"});
    champ->rank = "champion";
    BattlePlayback& pb = r.start(champ, seed);
    r.pick("Trap");
    r.pick("Snare x1  (T1)");
    r.play_out();
    EXPECT_EQ(r.shown.back(), "Gotcha! Mighty Hare was caught.");
    EXPECT_EQ(r.closed, std::vector<std::string>{"caught"});
    ASSERT_EQ(r.gs.party.size(), 2u);
    // The enemy's own record joins the party, not a copy, which is how rank and name come along.
    EXPECT_EQ(r.gs.party[1], champ);
    EXPECT_EQ(champ->rank_id(), "champion");
    EXPECT_EQ(champ->name, "Mighty Hare");
    EXPECT_EQ(champ->hp, 1);
    // The quest event carries the species id "hare", not the champion's display name, so a quest
    // for hares counts champions too.
    EXPECT_EQ(r.quests, std::vector<Json>{(Json{{"kind", "catch"}, {"monster", "hare"}})});
    EXPECT_EQ(pb.result(), "caught");
}

TEST(BattlePlayback, WinAndRunEndTheBattleOnce) {
    {
        Rig r;
        BattlePlayback& pb = r.start(fox(1));
        r.pick("Fight");
        r.pick("Slam  (stone 40)");
        r.play_out();
        EXPECT_EQ(r.closed, std::vector<std::string>{"win"});
        // Only the start and the end are compared, which leaves the damage figure open.
        EXPECT_TRUE(r.shown.front().starts_with("Kit used Slam! ")) << r.shown.front();
        EXPECT_TRUE(r.shown.front().ends_with(" damage.")) << r.shown.front();
        EXPECT_EQ(r.shown[1], "Fox fainted!");
        EXPECT_EQ(r.shown[2], "Kit gains 14 xp.");
        EXPECT_EQ(r.sounds.played.back(), "battle_win");
        EXPECT_EQ(r.quests, std::vector<Json>{(Json{{"kind", "beat"}, {"monster", "fox"}})});
        EXPECT_EQ(r.gs.party.size(), 1u);
        EXPECT_FALSE(pb.pick(0));
    }
    {
        // A new rig, so the sounds, quests and results of the won battle cannot leak into this
        // one.
        Rig r;
        const MonsterPtr enemy = fox(12);
        BattlePlayback& pb = r.start(enemy);
        r.pick("Run");
        r.play_out();
        EXPECT_EQ(pb.message(), "You got away.");
        EXPECT_EQ(r.closed, std::vector<std::string>{"ran"});
        EXPECT_EQ(enemy->hp, 12);
        EXPECT_TRUE(r.quests.empty());
    }
}

}  // namespace

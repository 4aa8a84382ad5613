/*
 * Plays turns of BattleState on small hand-made tables and compares the event lists, the monsters'
 * fields and the number of random draws with values worked out beforehand. A test builds a Battle,
 * makes two monsters, sets the fields that matter and passes them to BattleState with a weapon
 * tier, a seeded Rng and the tables. The battle works on the same records and the same Rng that
 * the test holds, so both can be read or changed between turns. Draw counts are checked because
 * one extra or missing draw shifts the later results of the same seed.
 */
#include <gtest/gtest.h>

#include "core/battle_state.hpp"
#include "monster_fixture.hpp"
#include "support/rng_probe.hpp"

using eng::Json;

namespace {

// Maps an attacking type to the one type it beats. That way round scores 1.5, the reverse 0.67,
// and a pair with no entry either way 1.0.
const Json TYPES = Json::parse(R"({"leaf": "water", "water": "ember", "ember": "leaf", "stone": "ember"})");
// Accuracy 100 cannot miss, which keeps the event counts fixed in tests that use Slam, Poke or
// Leaf. Poke's power 0 reaches the minimum damage, Flop's accuracy 1 makes a hit rare, and Wild's
// 80 gives both hits and misses over a run of seeds.
const Json MOVES = Json::parse(R"({
  "slam": {"name": "Slam", "type": "stone", "power": 40, "accuracy": 100},
  "poke": {"name": "Poke", "type": "stone", "power": 0, "accuracy": 100},
  "leaf": {"name": "Leaf", "type": "leaf", "power": 40, "accuracy": 100},
  "flop": {"name": "Flop", "type": "water", "power": 40, "accuracy": 1},
  "wild": {"name": "Wild", "type": "stone", "power": 35, "accuracy": 80}
})");
const Json ITEMS = Json::parse(R"({"berry": {"name": "Berry", "kind": "food", "heal": 5}})");
// A trap thrown in battle counts as ring quality 0.5, so these bounds give a factor of 0.4 + 0.5 x
// (1.4 - 0.4) = 0.9.
const Json COMBAT = Json::parse(R"({"catch_ring": {"low": 0.4, "high": 1.4}})");
// Fox is the enemy throughout, so it alone carries a catch rate and base experience. Cub evolves
// at level 10, which is below the level 12 that one win takes it to.
const Json SPECIES = Json::parse(R"({
  "kit": {"name": "Kit", "type": "leaf", "hp": 50, "atk": 50, "def": 50, "spd": 50, "moves": ["slam", "poke"]},
  "cub": {"name": "Cub", "type": "leaf", "hp": 50, "atk": 50, "def": 50, "spd": 50, "moves": ["slam"],
          "evolve": {"into": "bear", "level": 10}},
  "bear": {"name": "Bear", "type": "stone", "hp": 80, "atk": 80, "def": 80, "spd": 60, "moves": ["slam"]},
  "fox": {"name": "Fox", "type": "water", "hp": 40, "atk": 40, "def": 40, "spd": 40, "moves": ["slam"],
          "catch_rate": 0.5, "base_xp": 20}
})");

// The members build on one another: mon reads the rules in fx, and tables takes mon. C++
// initialises members in the order of declaration, so they must stay in this order.
struct Battle {
    test::MonsterFixture fx;
    MonTables mon{SPECIES, fx.rules.traits(), fx.rules.variants()};
    BattleTables tables{TYPES, MOVES, ITEMS, COMBAT, mon};

    // A record of the species at the level with fixed genes, made the game's way.
    MonsterPtr make(const std::string& id, int level) {
        // A private Rng with a fixed seed makes equal calls give equal records, and making
        // monsters takes no draws from the Rng of the battle under test.
        eng::Rng r(1);
        return Monster::make(id, level, {"brisk", "keen"}, mon, r);
    }
};

Json action(const char* text) { return Json::parse(text); }

TEST(BattleRules, TypeMultAndDamage) {
    EXPECT_DOUBLE_EQ(BattleState::type_mult("leaf", "water", TYPES), 1.5);
    EXPECT_DOUBLE_EQ(BattleState::type_mult("water", "leaf", TYPES), 0.67);
    EXPECT_DOUBLE_EQ(BattleState::type_mult("stone", "leaf", TYPES), 1.0);
    EXPECT_DOUBLE_EQ(BattleState::type_mult("stone", "ember", TYPES), 1.5);
    EXPECT_DOUBLE_EQ(BattleState::type_mult("ember", "stone", TYPES), 0.67);
    // A type the table lacks is neutral rather than an error.
    EXPECT_DOUBLE_EQ(BattleState::type_mult("ghost", "", TYPES), 1.0);

    struct Case { int level, power, atk, def; double mult, roll; int dmg; };
    // The base is cut to a whole number before the multiplier and the roll act on it. A base of 8
    // gives 8 x 1.5 = 12 and 8 x 0.67 = 5.36, cut to 5.
    const Case cases[] = {
        {5, 40, 20, 10, 1.0, 1.0, 8},   {5, 40, 20, 10, 1.5, 1.0, 12}, {5, 40, 20, 10, 0.67, 1.0, 5},
        {5, 40, 20, 0, 1.0, 1.0, 66},   // a defence of 0 divides by 1
        {5, 40, 20, 10, 1.0, 0.85, 6},  // 8 x 0.85 = 6.8, the fraction cut off
        {1, 0, 50, 50, 0.67, 0.85, 1},  // power 0 leaves the base 2
        {1, 0, 50, 50, 0.5, 0.85, 0},   // can be 0: the caller raises it
    };
    for (const auto& c : cases)
        EXPECT_EQ(BattleState::damage(c.level, c.power, c.atk, c.def, c.mult, c.roll), c.dmg) << c.power << " " << c.mult;
}

TEST(BattleTurn, ScriptedWinGivesExperienceLevelUpAndNoRevealEvent) {
    Battle b;
    auto kit = b.make("kit", 5);
    auto fox = b.make("fox", 4);
    // Speed 99 puts Kit first without a tie coin, and with 1 hp left Fox falls to Poke's single
    // point of damage, so the enemy never acts in this turn.
    kit->spd = 99;
    fox->hp = 1;
    eng::Rng rng(7);
    BattleState s(kit, fox, 0, rng, b.tables);
    const Json events = s.player_turn(action(R"({"kind": "move", "move": "poke"})"));
    // The jump from level 5 to 12 is told by a single levelup event that carries the final level,
    // not by one event per level gained.
    EXPECT_EQ(events, Json::parse(R"([
      {"kind": "move", "who": "player", "move": "Poke", "dmg": 1, "mult": 1.0, "target_hp": 0},
      {"kind": "faint", "who": "enemy", "name": "Fox"},
      {"kind": "xp", "amount": 11},
      {"kind": "levelup", "name": "Kit", "level": 12}])"));
    EXPECT_EQ(test::draws_taken(rng, 7), 2);  // faster: no coin; accuracy and damage roll
    EXPECT_TRUE(s.over);
    EXPECT_EQ(s.result, "win");
    EXPECT_EQ(kit->level, 12);
    EXPECT_EQ(kit->xp, 15);
    EXPECT_TRUE(kit->seen);                  // the genes show from level 10...
    EXPECT_TRUE(kit->just_revealed.value_or(false));  // ...and the pet hears of it, not the battle
    // Once the battle is over a turn returns an empty list whatever the action, and a later run
    // cannot overwrite the result.
    EXPECT_EQ(s.player_turn(action(R"({"kind": "move", "move": "poke"})")), Json::array());
    EXPECT_EQ(s.player_turn(action(R"({"kind": "run"})")), Json::array());
    EXPECT_EQ(s.result, "win");
}

TEST(BattleTurn, EvolutionOnTheWinIsAnEventAndLeavesNoMark) {
    Battle b;
    auto cub = b.make("cub", 5);
    auto fox = b.make("fox", 4);
    cub->spd = 99;
    fox->hp = 1;
    eng::Rng rng(3);
    BattleState s(cub, fox, 0, rng, b.tables);
    const Json events = s.player_turn(action(R"({"kind": "move", "move": "slam"})"));
    ASSERT_EQ(events.size(), 5u);
    // The evolution has already changed the record when the events are written, so the levelup
    // event names Bear although the evolve event comes after it.
    EXPECT_EQ(events[3], Json::parse(R"({"kind": "levelup", "name": "Bear", "level": 12})"));
    EXPECT_EQ(events[4], Json::parse(R"({"kind": "evolve", "was": "Cub", "now": "Bear"})"));
    EXPECT_EQ(cub->id, "bear");
    EXPECT_FALSE(cub->just_evolved.has_value());
}

TEST(BattleTurn, TieCoinOnlyOnEqualSpeed) {
    Battle b;
    // Both use accuracy-100 moves and survive: player 2 draws, enemy pick + 2 draws.
    for (int pspd : {60, 40, 50}) {
        for (bool low_coin : {true, false}) {
            // Finds a seed whose first draw falls on the wanted side of 0.5. That draw is the coin
            // only on a tie. At speeds 60 and 40 it goes to the first accuracy check instead, so
            // both seeds must give the same order there.
            const uint64_t seed = test::seed_where([&](eng::Rng& r) { return (r.randf() < 0.5) == low_coin; });
            auto kit = b.make("kit", 30);
            auto fox = b.make("fox", 30);
            kit->spd = pspd;
            fox->spd = 50;
            eng::Rng rng(seed);
            BattleState s(kit, fox, 0, rng, b.tables);
            const Json events = s.player_turn(action(R"({"kind": "move", "move": "slam"})"));
            ASSERT_EQ(events.size(), 2u);
            const bool tie = pspd == 50;
            const bool player_first = pspd > 50 || (tie && low_coin);
            EXPECT_EQ(events[0]["who"], player_first ? "player" : "enemy") << pspd << " " << low_coin;
            // Without a tie: accuracy and damage roll for the player, then pick, accuracy and roll
            // for the enemy, 5 in all. The coin makes it 6. The pick is drawn even though Fox
            // knows a single move.
            EXPECT_EQ(test::draws_taken(rng, seed), tie ? 6 : 5) << pspd;
            EXPECT_FALSE(s.over);
        }
    }
}

TEST(BattleTurn, MovesFollowTheScriptedDraws) {
    Battle b;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto kit = b.make("kit", 20);
        auto fox = b.make("fox", 20);
        kit->spd = 99;
        kit->moves = {"leaf"};
        fox->moves = {"wild"};
        // With 500 hp on both sides nobody faints, so a turn here has exactly two events.
        fox->hp = fox->max_hp = 500;
        kit->hp = kit->max_hp = 500;
        // The mirror starts from the same seed and repeats by hand the draws the battle should
        // make, in the same order, so the expected damage can be computed from them.
        eng::Rng rng(seed), mirror(seed);
        BattleState s(kit, fox, 2, rng, b.tables);
        const Json events = s.player_turn(action(R"({"kind": "move", "move": "leaf"})"));
        ASSERT_EQ(events.size(), 2u);

        // The player's leaf move: accuracy 100 never misses, 1.5 against water, weapon tier adds 5 x 2.
        mirror.randf();
        const int dmg = std::max(1, BattleState::damage(20, 40, kit->atk + 10, fox->def, 1.5, mirror.randf_range(0.85, 1.0)));
        EXPECT_EQ(events[0], (Json{{"kind", "move"}, {"who", "player"}, {"move", "Leaf"}, {"dmg", dmg}, {"mult", 1.5},
                                   {"target_hp", 500 - dmg}}));
        // The enemy picks its one move, then may miss (accuracy 80).
        mirror.index(1);
        // A miss ends the move before the damage roll, so the mirror must draw that roll in the
        // other branch only.
        if (mirror.randf() * 100 >= 80) {
            EXPECT_EQ(events[1], Json::parse(R"({"kind": "miss", "who": "enemy", "move": "Wild"})"));
        } else {
            const int edmg = std::max(1, BattleState::damage(20, 35, fox->atk, kit->def, 1.0, mirror.randf_range(0.85, 1.0)));
            EXPECT_EQ(events[1]["dmg"], edmg);
            EXPECT_EQ(events[1]["mult"], 1.0);
            EXPECT_EQ(kit->hp, 500 - edmg);
        }
        // Equal next values show that both generators took the same number of draws, whether or
        // not the enemy missed.
        EXPECT_EQ(rng.next_u64(), mirror.next_u64()) << seed;
    }
}

TEST(BattleTurn, PowerZeroDealsOneAndAMissDealsNothing) {
    Battle b;
    auto kit = b.make("kit", 50);
    auto fox = b.make("fox", 2);
    kit->spd = 99;
    kit->moves = {"poke", "flop"};
    // The defence keeps Fox alive through the rare Flop that hits. A knock-out would add events or
    // end the battle and break the count of one event per turn below.
    fox->def = 999;
    fox->moves = {};  // an enemy without moves passes
    eng::Rng rng(11);
    BattleState s(kit, fox, 0, rng, b.tables);
    const int hp = fox->hp;
    EXPECT_EQ(s.player_turn(action(R"({"kind": "move", "move": "poke"})"))[0]["dmg"], 1);
    EXPECT_EQ(fox->hp, hp - 1);
    // Only Poke's accuracy and damage roll are drawn: with an empty move list there is no enemy
    // pick either.
    EXPECT_EQ(test::draws_taken(rng, 11), 2);
    int misses = 0;
    for (int k = 0; k < 20; ++k) {
        const Json ev = s.player_turn(action(R"({"kind": "move", "move": "flop"})"));
        ASSERT_EQ(ev.size(), 1u);
        misses += ev[0]["kind"] == "miss";
    }
    EXPECT_GE(misses, 18);  // accuracy 1 in 100
}

TEST(BattleTurn, FirstKnockOutEndsTheTurnAndALossGivesNothing) {
    Battle b;
    auto kit = b.make("kit", 5);
    auto fox = b.make("fox", 40);
    // Fox at level 40 is the faster one, so it strikes first and Kit's chosen Slam never happens.
    // The hp in the event stops at 0 and does not go negative.
    kit->hp = 1;
    eng::Rng rng(5);
    BattleState s(kit, fox, 0, rng, b.tables);
    const Json events = s.player_turn(action(R"({"kind": "move", "move": "slam"})"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["who"], "enemy");
    EXPECT_EQ(events[0]["target_hp"], 0);
    EXPECT_EQ(events[1], Json::parse(R"({"kind": "faint", "who": "player", "name": "Kit"})"));
    EXPECT_EQ(s.result, "lose");
    EXPECT_EQ(kit->level, 5);
}

TEST(BattleTurn, TrapsFoodAndRunning) {
    Battle b;
    // Fox: catch rate 0.5, a tier-1 trap at quality 0.5: 0.45.
    const uint64_t catches = test::seed_where([](eng::Rng& r) { return r.randf() < 0.45; });
    const uint64_t breaks = test::seed_where([](eng::Rng& r) { return r.randf() >= 0.45; });
    {
        eng::Rng rng(catches);
        BattleState s(b.make("kit", 5), b.make("fox", 5), 0, rng, b.tables);
        EXPECT_EQ(s.player_turn(action(R"({"kind": "trap", "tier": 1})")),
                  Json::parse(R"([{"kind": "catch", "target": "Fox"}])"));
        EXPECT_EQ(s.result, "caught");
        EXPECT_EQ(test::draws_taken(rng, catches), 1);
    }
    {
        eng::Rng rng(breaks);
        BattleState s(b.make("kit", 5), b.make("fox", 5), 0, rng, b.tables);
        // A failed trap uses up the player's turn, so the enemy moves next. A catch ends the
        // battle at once with a single event and a single draw.
        const Json ev = s.player_turn(action(R"({"kind": "trap", "tier": 1})"));
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[0], Json::parse(R"({"kind": "catch_fail", "target": "Fox"})"));
        EXPECT_EQ(ev[1]["who"], "enemy");
        EXPECT_FALSE(s.over);
    }
    {
        // An unknown species has catch rate 0: the floor of 0.05.
        const uint64_t seed = test::seed_where([](eng::Rng& r) { double x = r.randf(); return x >= 0.05 && x < 0.45; });
        // The draw lies between 0.05 and 0.45. It fails against the floor, but would catch if the
        // lookup fell back to Fox's rate of 0.5, which a tier-3 trap raises even further.
        eng::Rng rng(seed);
        auto odd = b.make("fox", 5);
        odd->id = "nobody";
        BattleState s(b.make("kit", 5), odd, 0, rng, b.tables);
        EXPECT_EQ(s.player_turn(action(R"({"kind": "trap", "tier": 3})"))[0]["kind"], "catch_fail");
    }
    {
        eng::Rng rng(2);
        auto kit = b.make("kit", 5);
        kit->hp = kit->max_hp - 3;
        BattleState s(kit, b.make("fox", 5), 0, rng, b.tables);
        const Json ev = s.player_turn(action(R"({"kind": "food", "item": "berry"})"));
        EXPECT_EQ(ev[0], Json::parse(R"({"kind": "item", "who": "player", "text": "Kit eats the Berry."})"));
        EXPECT_EQ(ev[1]["who"], "enemy");
        // The enemy's hit lands after the healing, so its target_hp must agree with what Kit is
        // left with at the end of the turn.
        EXPECT_EQ(ev[1]["target_hp"], kit->hp);
    }
    {
        eng::Rng rng(2);
        auto kit = b.make("kit", 5);
        kit->hp = kit->max_hp - 3;
        auto fox = b.make("fox", 5);
        // With no enemy hit to follow, the healed value can be read directly. Berry heals 5 and
        // only 3 are missing, so the result must stop at max_hp.
        fox->moves = {};
        BattleState s(kit, fox, 0, rng, b.tables);
        s.player_turn(action(R"({"kind": "food", "item": "berry"})"));
        EXPECT_EQ(kit->hp, kit->max_hp);  // capped
        kit->hp = 3;
        EXPECT_EQ(s.player_turn(action(R"({"kind": "food", "item": "mystery"})"))[0]["text"], "Kit eats the mystery.");
        EXPECT_EQ(kit->hp, 3);  // an unknown food heals nothing
        EXPECT_EQ(s.player_turn(action(R"({"kind": "run"})")), Json::parse(R"([{"kind": "ran"}])"));
        EXPECT_EQ(s.result, "ran");
        EXPECT_EQ(test::draws_taken(rng, 2), 0);
    }
}

TEST(BattleTurn, ActionsTheBattleCannotTakeChangeNothing) {
    Battle b;
    auto kit = b.make("kit", 5);
    auto fox = b.make("fox", 5);
    fox->moves = {"lost_move"};
    eng::Rng rng(9);
    BattleState s(kit, fox, 0, rng, b.tables);
    const Json before_kit = kit->to_json(), before_fox = fox->to_json();
    // In turn: an unknown kind, no kind, a move that is in the table but that Kit does not know,
    // no move named, and an action that is not an object. Refusing one costs no turn, so the enemy
    // does not act either.
    for (const char* a : {R"({"kind": "dance"})", R"({})", R"({"kind": "move", "move": "leaf"})",
                          R"({"kind": "move"})", R"([1, 2])"})
        EXPECT_EQ(s.player_turn(action(a)), Json::array()) << a;
    kit->moves.push_back("gone");  // known to the monster, not to the moves table
    EXPECT_EQ(s.player_turn(action(R"({"kind": "move", "move": "gone"})")), Json::array());
    kit->moves.pop_back();
    EXPECT_EQ(kit->to_json(), before_kit);
    EXPECT_EQ(fox->to_json(), before_fox);
    EXPECT_EQ(test::draws_taken(rng, 9), 0);
    EXPECT_FALSE(s.over);

    // The enemy's pick lands on a move the table lacks: the pick is drawn, then the turn passes.
    fox->spd = 1;
    // The three draws are Poke's accuracy and roll, then the enemy's pick. The refused actions
    // above took none, so the count still starts from the seed.
    const Json ev = s.player_turn(action(R"({"kind": "move", "move": "poke"})"));
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(test::draws_taken(rng, 9), 3);
}

// A whole battle from one seed: the same events on every platform.
TEST(BattleTurn, GoldenBattle) {
    Battle b;
    auto kit = b.make("kit", 8);
    auto fox = b.make("fox", 7);
    fox->moves = {"slam", "wild"};
    eng::Rng rng(5);
    BattleState s(kit, fox, 1, rng, b.tables);
    Json all = Json::array();
    const char* script[] = {R"({"kind": "move", "move": "slam"})", R"({"kind": "trap", "tier": 1})",
                            R"({"kind": "food", "item": "berry"})", R"({"kind": "move", "move": "slam"})",
                            R"({"kind": "move", "move": "slam"})", R"({"kind": "run"})"};
    // The win comes on the fifth action, so the closing run adds no event.
    for (const char* a : script)
        for (const auto& e : s.player_turn(action(a))) all.push_back(e);
    // The numbers chain from event to event. Kit falls from 18 to 15, Berry fills it up to its
    // maximum of 18 and not to 20, and Wild brings it back to 15. Fox has 7 left when 8 damage
    // arrives, which leaves 0.
    EXPECT_EQ(all, Json::parse(R"([
      {"kind": "move", "who": "player", "move": "Slam", "dmg": 8, "mult": 1.0, "target_hp": 7},
      {"kind": "move", "who": "enemy", "move": "Slam", "dmg": 3, "mult": 1.0, "target_hp": 15},
      {"kind": "catch_fail", "target": "Fox"},
      {"kind": "miss", "who": "enemy", "move": "Wild"},
      {"kind": "item", "who": "player", "text": "Kit eats the Berry."},
      {"kind": "move", "who": "enemy", "move": "Wild", "dmg": 3, "mult": 1.0, "target_hp": 15},
      {"kind": "move", "who": "player", "move": "Slam", "dmg": 8, "mult": 1.0, "target_hp": 0},
      {"kind": "faint", "who": "enemy", "name": "Fox"},
      {"kind": "xp", "amount": 20},
      {"kind": "levelup", "name": "Kit", "level": 16}])"));
    EXPECT_EQ(s.result, "win");
    EXPECT_EQ(test::draws_taken(rng, 5), 13);  // 5 + 1 + 2 + 3 + 2, no coin: Kit is faster
}

}  // namespace

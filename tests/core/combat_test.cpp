/*
 * Pins the fight formulas: damage and accuracy for both sides, armour, the danger warning and
 * experience. Most cases run on one small table, T, whose uneven numbers show where a result is
 * floored, rounded or raised to the next whole number. Further tests swap in empty, mistyped or
 * contradictory tables to fix the fallbacks. Rolls are checked by bounds and by how many random
 * numbers they take, because seeded runs depend on that count.
 */
#include <gtest/gtest.h>

#include "core/combat.hpp"
#include "support/progression_tables.hpp"
#include "support/rng_probe.hpp"

using eng::Json;

namespace {

// Shared by the tests and constant; a test that needs another table copies it first. Fractions
// such as 3.9 and 2.7 are there so that dropping them shows in the results.
const Json T = Json::parse(R"({
  "base_max_hit": 3.9, "weapon_hit_per_tier": 2.7, "attack_levels_per_hit": 10,
  "acc_base": 0.5, "acc_per_attack_level": 0.01, "acc_per_weapon_tier": 0.05, "acc_def_divisor": 200,
  "acc_min": 0.1, "acc_max": 0.9,
  "mon_hit_divisor": 10, "mon_gap_mult": 0.1, "mon_acc_base": 0.3, "mon_acc_per_level": 0.02,
  "mon_acc_per_hp_level": 0.01, "mon_acc_max": 0.8,
  "armor_reduce_per_tier": 0.05, "armor_reduce_max": 0.4,
  "danger_hits_to_kill": 3.7, "danger_level_over": 10, "danger_rank_levels_over": 3,
  "xp_attack_per_dmg": 4, "xp_hp_per_dmg": 1.25, "kill_bonus_div": 4
})");

MonsterRecord mon(int level, int atk, std::string name = "Boar", std::string rank = "") {
    MonsterRecord m;
    m.level = level;
    m.atk = atk;
    m.name = std::move(name);
    // Set only when given, so a plain monster keeps the record's default rank.
    if (!rank.empty()) m.rank = rank;
    return m;
}

TEST(CombatPlayer, MaxHitAndAccuracy) {
    struct Case { int lvl, tier, def, hit; double acc; };
    // Whole parts of the base and the per-tier figure; the level term is floored; the chance
    // clamps to acc_min..acc_max.
    const Case cases[] = {
        {0, 0, 0, 3, 0.5},   {9, 1, 0, 5, 0.64},   {10, 1, 40, 6, 0.45},
        {25, 2, 0, 9, 0.85}, {99, 5, 0, 22, 0.9}, {0, 0, 200, 3, 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Combat::max_hit(c.lvl, c.tier, T), c.hit) << c.lvl << " " << c.tier;
        EXPECT_NEAR(Combat::accuracy(c.lvl, c.tier, c.def, T), c.acc, 1e-9) << c.lvl << " " << c.tier;
    }
}

TEST(CombatMonster, MaxHitAndAccuracy) {
    struct Case { int atk, level, hp_lvl, hit; };
    // Attack is divided by 10, multiplied by the level gap's factor and then raised to a whole
    // number. For attack 25 at five levels over that is 2.5 x 1.5 = 3.75, so 4.
    const Case hits[] = {
        {0, 0, 0, 1},     // attack 0 still hits for 1
        {25, 0, 0, 3},    // ceiling of 2.5
        {20, 0, 0, 2},    // exact: no rounding up
        {25, 15, 10, 4},  // five levels over: x1.5
        {25, 5, 10, 3},   // below the player: factor 1
    };
    for (const auto& c : hits) EXPECT_EQ(Combat::mon_max_hit(c.atk, T, c.level, c.hp_lvl), c.hit) << c.atk;
    EXPECT_EQ(Combat::mon_max_hit(25, T), 3);  // without levels the gap plays no part

    // 0.3 + 10 x 0.02 - 5 x 0.01 = 0.45. The next line would reach 1.1 and stops at the monster's
    // own cap.
    EXPECT_NEAR(Combat::mon_accuracy(10, 5, T), 0.45, 1e-9);
    EXPECT_NEAR(Combat::mon_accuracy(40, 0, T), 0.8, 1e-9);
    EXPECT_NEAR(Combat::mon_accuracy(1, 99, T), 0.1, 1e-9);  // the player's acc_min is the floor
}

TEST(CombatArmor, ShareAndHit) {
    EXPECT_DOUBLE_EQ(Combat::armor_reduce(0, T), 0.0);
    EXPECT_NEAR(Combat::armor_reduce(3, T), 0.15, 1e-9);
    // A negative tier must not turn into extra damage.
    EXPECT_DOUBLE_EQ(Combat::armor_reduce(-2, T), 0.0);
    EXPECT_NEAR(Combat::armor_reduce(20, T), 0.4, 1e-9);

    struct Case { int dmg, tier, out; };
    // Tier 4 blocks 20 percent, so 15 becomes 12. Tier 50 stops at the 40 percent cap, so 100
    // becomes 60. Zero and negative damage come out as 0, without the minimum of 1.
    const Case cases[] = {
        {1, 8, 1},    // a landed hit never drops to 0
        {0, 3, 0},  {-3, 3, 0}, {15, 4, 12},
        {5, 2, 5},    // 4.5 rounds away from zero
        {100, 50, 60},
    };
    for (const auto& c : cases) EXPECT_EQ(Combat::armor_hit(c.dmg, c.tier, T), c.out) << c.dmg << " " << c.tier;
    EXPECT_EQ(Combat::armor_hit(7, 5, Json::object()), 7);  // no armour keys: nothing blocked
}

TEST(CombatRoll, MissesHitsAndDraws) {
    bool zero_on_hit = false;
    for (uint64_t s = 1; s <= 300; ++s) {
        // Three generators from the same seed, so the draws of one roll are not counted with those
        // of another.
        eng::Rng a(s), b(s), c(s);
        EXPECT_EQ(Combat::roll(5, 0.0, a), 0);
        EXPECT_EQ(test::draws_taken(a, s), 1);  // a miss draws once
        const int hit = Combat::roll(3, 1.0, b);
        EXPECT_GE(hit, 0);
        EXPECT_LE(hit, 3);
        EXPECT_EQ(test::draws_taken(b, s), 2);  // a hit draws the damage too
        zero_on_hit |= hit == 0;
        EXPECT_EQ(Combat::roll(0, 1.0, c), 0);
    }
    EXPECT_TRUE(zero_on_hit);  // a landed attack can deal 0
}

TEST(CombatDanger, RulesAtTheirBoundaries) {
    // Without this key no warning is given at all, not even for a level 90 boss.
    Json no_line = T;
    no_line.erase("danger_hits_to_kill");
    Json no_level = T;
    no_level.erase("danger_level_over");
    struct Case { MonsterRecord m; int hp, hp_lvl; const Json* c; std::string line; };
    // The rank rule needs more than 3 levels over, so 14 warns against 10 and 13 doesn't. The
    // general level rule already warns at exactly 10 over, so 20 does. The kill rule uses the
    // whole part of 3.7, and a monster without a name is called It.
    const Case cases[] = {
        {mon(90, 200, "King", "boss"), 5, 10, &no_line, ""},
        {mon(13, 10, "Champ", "champion"), 50, 10, &T, ""},  // exactly 3 over: not by rank
        {mon(14, 10, "Champ", "champion"), 50, 10, &T, "Champ (Lv 14) hits up to 2. You have 50 HP."},
        {mon(19, 10), 50, 10, &T, ""},
        {mon(20, 10), 50, 10, &T, "Boar is Lv 20, far above your Hitpoints 10. It hits up to 2."},
        {mon(99, 10), 500, 1, &no_level, ""},  // no level rule without the key
        {mon(10, 20), 6, 10, &T, "Boar (Lv 10) hits up to 2. You have 6 HP."},  // 2 x 3 >= 6
        {mon(10, 20), 7, 10, &T, ""},
        {mon(5, 20, ""), 6, 10, &T, "It (Lv 5) hits up to 2. You have 6 HP."},
        {mon(30, 10, ""), 50, 10, &T, "It is Lv 30, far above your Hitpoints 10. It hits up to 3."},
    };
    for (const auto& c : cases) EXPECT_EQ(Combat::danger(c.m, c.hp, c.hp_lvl, *c.c), c.line) << c.m.level;
}

TEST(CombatXp, ForDamageAndKill) {
    EXPECT_EQ(Combat::xp_for(0, T), (Combat::Xp{0, 0}));
    EXPECT_EQ(Combat::xp_for(10, T), (Combat::Xp{40, 13}));  // 12.5 rounds up
    EXPECT_EQ(Combat::xp_for(3, T), (Combat::Xp{12, 4}));
    EXPECT_EQ(Combat::kill_bonus(20, T), 5);
    // 23 / 4 is 5.75; the bonus drops the fraction, while Hitpoints experience is rounded.
    EXPECT_EQ(Combat::kill_bonus(23, T), 5);
    EXPECT_EQ(Combat::kill_bonus(0, T), 0);
}

TEST(CombatTable, MissingKeysReadTheShippedValues) {
    // The code's defaults must equal the shipped file, so a number changed in one has to change in
    // the other. The danger keys are not compared, because leaving them out switches a rule off.
    const Json shipped = test::shipped_table("combat.json");
    ASSERT_TRUE(shipped.is_object());
    const Json empty = Json::object();
    const Json wrong = {{"base_max_hit", "lots"}, {"acc_max", true}};  // no numbers: defaults too
    for (const Json* c : {&empty, &wrong})
        for (int lvl : {1, 7, 40, 99})
            for (int tier : {0, 1, 3}) {
                EXPECT_EQ(Combat::max_hit(lvl, tier, *c), Combat::max_hit(lvl, tier, shipped));
                EXPECT_DOUBLE_EQ(Combat::accuracy(lvl, tier, 30, *c), Combat::accuracy(lvl, tier, 30, shipped));
                EXPECT_EQ(Combat::mon_max_hit(lvl * 3, *c), Combat::mon_max_hit(lvl * 3, shipped));
                EXPECT_DOUBLE_EQ(Combat::mon_accuracy(lvl, tier * 20, *c),
                                 Combat::mon_accuracy(lvl, tier * 20, shipped));
                EXPECT_EQ(Combat::xp_for(lvl, *c), Combat::xp_for(lvl, shipped));
                EXPECT_EQ(Combat::kill_bonus(lvl, *c), Combat::kill_bonus(lvl, shipped));
            }
    EXPECT_DOUBLE_EQ(Combat::accuracy(99, 5, 0, empty), 0.95);
}

TEST(CombatTable, ZeroDivisorsDropTheirTermAndBackwardsBoundsAreOrdered) {
    // A divisor of zero or below removes its term instead of dividing. Damage keeps 2 + 1 = 3,
    // defence 500 no longer matters, the monster falls back to its minimum of 1 and the kill bonus
    // is 0.
    for (double div : {0.0, -4.0}) {
        const Json c = {{"base_max_hit", 2}, {"weapon_hit_per_tier", 1}, {"attack_levels_per_hit", div},
                        {"acc_base", 0.5}, {"acc_per_attack_level", 0}, {"acc_per_weapon_tier", 0},
                        {"acc_def_divisor", div}, {"acc_min", 0.1}, {"acc_max", 0.9},
                        {"mon_hit_divisor", div}, {"kill_bonus_div", div}};
        EXPECT_EQ(Combat::max_hit(99, 1, c), 3);
        EXPECT_DOUBLE_EQ(Combat::accuracy(0, 0, 500, c), 0.5);
        EXPECT_EQ(Combat::mon_max_hit(500, c, 50, 1), 1);
        EXPECT_EQ(Combat::kill_bonus(100, c), 0);
    }
    // The accuracy bounds are swapped, so they act as 0.2 to 0.9: 0.5 passes unchanged and 2.5
    // stops at 0.9. A negative armour cap means no reduction, never a penalty.
    const Json back = {{"acc_base", 0.5}, {"acc_per_attack_level", 0.1}, {"acc_min", 0.9}, {"acc_max", 0.2},
                       {"mon_acc_base", 0.0}, {"mon_acc_per_level", 0.0}, {"mon_acc_max", 0.3},
                       {"armor_reduce_per_tier", 0.1}, {"armor_reduce_max", -0.2}};
    EXPECT_NEAR(Combat::accuracy(0, 0, 0, back), 0.5, 1e-9);
    EXPECT_NEAR(Combat::accuracy(20, 0, 0, back), 0.9, 1e-9);
    EXPECT_NEAR(Combat::mon_accuracy(1, 0, back), 0.3, 1e-9);  // bounds 0.9 and 0.3, ordered
    EXPECT_DOUBLE_EQ(Combat::armor_reduce(5, back), 0.0);
}

}  // namespace

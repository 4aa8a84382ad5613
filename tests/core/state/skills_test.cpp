/*
 * Checks how a character's skills grow: experience gains, milestone perks, prestige stars, healing
 * and combat level. Each test builds its own Fresh, puts skills at a level by writing their
 * experience directly, calls the state, then compares returned text, stored values or the ordered
 * log. choose_perk and prestige_skill return an empty string when they accept and the reason when
 * they refuse. Accepted calls also add log lines, so a test that compares the log after such a
 * setup step clears it first.
 */
#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/xp_curve.hpp"
#include "core/state/state_fixture.hpp"

using eng::Json;
using Lines = std::vector<std::string>;
using test::StateFixture;

namespace {

// A fresh character with the log listening.
struct Fresh : StateFixture {
    Fresh() {
        // new_game comes before record, so its signals stay out of the log and tests can compare
        // the log from its first line.
        gs().new_game();
        record();
    }
    // Goes past add_xp: no star bonus, no signals, and hp and mana stay as they were, so a test
    // that needs them higher sets them itself.
    void set_level(const std::string& skill, int level) { gs().skills_xp[skill] = XpCurve::xp_for_level(level); }
};

}  // namespace

TEST(AddXp, GainsScaleAnnounceAndPromptInOrder) {
    struct Case {
        const char* skill;
        int from_level;
        int stars;
        // Experience before the star bonus of 5% a star. A loss gets none: -10 with two stars
        // stays -10, and the drop from level 2 to 1 is logged as "same", because "up" marks a
        // rise.
        int64_t amount;
        Lines log;
    };
    const Case cases[] = {
        {"mining", 1, 0, 101333,
         {"xp_gained mining 101333", "skill_changed mining 50 up", "message Mining level 50! New: Prospecting, Gem veins",
          "sound level_up", "message A Mining perk is ready: pick one of two.", "perk_pending mining"}},
        // Nothing opens between 10 and 12: the message ends at the "!".
        {"hitpoints", 10, 0, 1584 - 1154,
         {"xp_gained hitpoints 430", "skill_changed hitpoints 12 up", "hp_changed", "message Hitpoints level 12!",
          "sound level_up"}},
        {"mining", 1, 0, 0, {"xp_gained mining 0", "skill_changed mining 1 same"}},
        {"mining", 1, 1, 10, {"xp_gained mining 11", "skill_changed mining 1 same"}},  // round(10.5)
        {"mining", 1, 1, 1, {"xp_gained mining 1", "skill_changed mining 1 same"}},    // round(1.05)
        {"mining", 1, 3, 10, {"xp_gained mining 12", "skill_changed mining 1 same"}},
        {"mining", 1, 9, 40, {"xp_gained mining 50", "skill_changed mining 1 same"}},  // stars cut to 5
        {"mining", 2, 2, -10, {"xp_gained mining -10", "skill_changed mining 1 same"}},
        // 24 to 51 crosses 25 and 50: one prompt.
        {"mining", 24, 0, 111945 - 7028,
         {"xp_gained mining 104917", "skill_changed mining 51 up",
          "message Mining level 51! New: Gem veins", "sound level_up",
          "message A Mining perk is ready: pick one of two.", "perk_pending mining"}},
        // A skill outside the nine still keeps its experience.
        {"sailing", 1, 0, 100, {"xp_gained sailing 100", "skill_changed sailing 2 up", "message Sailing level 2!",
                                "sound level_up"}},
    };
    for (const Case& c : cases) {
        Fresh f;
        f.set_level(c.skill, c.from_level);
        if (c.stars) f.gs().prestige[c.skill] = c.stars;
        const int64_t before = eng::jint64(f.gs().skills_xp, c.skill);
        const int hp_before = f.gs().hp;
        f.gs().add_xp(c.skill, c.amount);
        EXPECT_EQ(f.log.lines, c.log) << c.skill << " " << c.amount;
        // Reads the gain after the bonus from the row's first log line, 11 from "xp_gained mining
        // 11", so the stored total has to move by exactly what was announced.
        const int64_t scaled = std::stoll(c.log[0].substr(c.log[0].rfind(' ') + 1));
        EXPECT_EQ(eng::jint64(f.gs().skills_xp, c.skill), before + scaled);
        if (std::string(c.skill) == "hitpoints") {
            EXPECT_EQ(f.gs().hp, hp_before + 2);
        }
    }
}

TEST(AddXp, NoPromptForAChosenMilestoneAndNoOverflow) {
    Fresh f;
    f.set_level("mining", 24);
    ASSERT_EQ(f.gs().choose_perk("mining", "mi_steady_pick"), "Mining 25 unlocks this choice.");
    f.set_level("mining", 25);
    ASSERT_EQ(f.gs().choose_perk("mining", "mi_steady_pick"), "");
    // Back below 25, so the next gain crosses that milestone a second time: 7028 + 1712 = 8740,
    // level 26. The stored choice has to keep the prompt away.
    f.set_level("mining", 24);
    f.log.clear();
    f.gs().add_xp("mining", 8740 - 7028);
    EXPECT_EQ(f.log.lines, (Lines{"xp_gained mining 1712", "skill_changed mining 26 up", "message Mining level 26!",
                                  "sound level_up"}));

    // Adding 100 here would overflow int64_t, which is undefined behaviour in C++, so the total
    // has to stop at the largest value and the level at 99.
    f.gs().skills_xp["mining"] = INT64_MAX - 5;
    f.gs().add_xp("mining", 100);
    EXPECT_EQ(eng::jint64(f.gs().skills_xp, "mining"), INT64_MAX);
    EXPECT_EQ(f.gs().skill_level("mining"), 99);
}

TEST(Perks, PendingAndChoicesFollowTheEffectiveLevel) {
    Fresh f;
    GameState& g = f.gs();
    f.set_level("mining", 3);
    EXPECT_TRUE(g.pending_perks("mining").empty());
    g.prestige["mining"] = 1;
    // One star opens all four milestones, though the experience is still that of level 3.
    EXPECT_EQ(g.pending_perks("mining"), (std::vector<int>{25, 50, 75, 99}));

    // The refusals come back unchanged and change nothing.
    g.prestige = Json::object();
    const std::pair<std::pair<const char*, const char*>, const char*> refusals[] = {
        {{"mining", "nope"}, "That perk is not one of this skill's."},
        {{"mining", "ma_deep_well"}, "That perk is not one of this skill's."},
        {{"mining", "mi_keen_timing"}, "Mining 99 unlocks this choice."},
    };
    for (auto [args, why] : refusals) EXPECT_EQ(g.choose_perk(args.first, args.second), why) << args.second;
    EXPECT_EQ(g.perks, Json::object());
    EXPECT_TRUE(f.log.lines.empty());

    // A starred skill at level 3 may take its 99 perk.
    g.prestige["mining"] = 1;
    EXPECT_EQ(g.choose_perk("mining", "mi_keen_timing"), "");
    EXPECT_EQ(f.log.lines, (Lines{"message Perk: Keen Timing.", "sound quest_done", "perks_changed"}));
    // Both perks belong to milestone 99 and a milestone takes one choice, so the second is refused
    // even though it differs from the first.
    EXPECT_EQ(g.choose_perk("mining", "mi_fresh_rock"), "You already chose a perk for Mining 99.");
    EXPECT_EQ(g.perks, (Json{{"mining", {{"99", "mi_keen_timing"}}}}));
    EXPECT_EQ(g.pending_perks("mining"), (std::vector<int>{25, 50, 75}));
}

TEST(Perks, ChoosingClampsManaToTheNewMaximum) {
    Fresh f;
    GameState& g = f.gs();
    f.set_level("magic", 25);
    EXPECT_EQ(g.max_mp(), 10 + 2 * 25);
    // Above the old maximum of 60 and the new one of 65. Ending at 65 shows that the perk counts
    // before mana is cut.
    g.mp = 500;
    EXPECT_EQ(g.choose_perk("magic", "ma_deep_well"), "");
    EXPECT_EQ(g.max_mp(), 65);  // the perk's 5 more mana
    EXPECT_EQ(g.mp, 65.0);
    g.mp = 20;
    EXPECT_EQ(g.choose_perk("magic", "ma_deep_well"), "You already chose a perk for Magic 25.");
    EXPECT_EQ(g.mp, 20.0);
}

TEST(Prestige, BackToTheStartWithAStar) {
    Fresh f;
    GameState& g = f.gs();
    f.set_level("hitpoints", 99);
    // set_level left hp alone, so it is raised by hand; prestige then has to cut 99 to the 10 of a
    // restarted skill.
    g.hp = 99;
    EXPECT_EQ(g.prestige_skill("hitpoints"), "");
    EXPECT_EQ(f.log.lines, (Lines{"hp_changed", "message Hitpoints prestige *! Back to level 10, with a lasting XP bonus.",
                                  "sound level_up", "skill_changed hitpoints 10 same", "perks_changed"}));
    EXPECT_EQ(g.skill_level("hitpoints"), 10);
    EXPECT_EQ(g.hp, 10);
    EXPECT_EQ(g.prestige, (Json{{"hitpoints", 1}}));
    EXPECT_EQ(g.stats, (Json{{"prestiges", 1}}));

    // Perks chosen before stay chosen; the second star shows two.
    f.set_level("mining", 99);
    ASSERT_EQ(g.choose_perk("mining", "mi_gem_eye"), "");
    EXPECT_EQ(g.prestige_skill("mining"), "");
    f.set_level("mining", 99);
    f.log.clear();
    EXPECT_EQ(g.prestige_skill("mining"), "");
    EXPECT_EQ(f.log.lines[1], "message Mining prestige **! Back to level 1, with a lasting XP bonus.");
    EXPECT_EQ(g.perks, (Json{{"mining", {{"25", "mi_gem_eye"}}}}));
    EXPECT_EQ(eng::jint64(g.skills_xp, "mining"), 0);
    EXPECT_EQ(g.stats, (Json{{"prestiges", 3}}));
}

TEST(Prestige, MagicLeavesManaWithinItsNewMaximum) {
    Fresh f;
    GameState& g = f.gs();
    f.set_level("magic", 99);
    // 10 + 2 * 99 = 208, far over the 12 left at level 1.
    g.mp = g.max_mp();
    ASSERT_EQ(g.mp, 208.0);
    EXPECT_EQ(g.prestige_skill("magic"), "");
    EXPECT_EQ(g.max_mp(), 12);
    EXPECT_LE(g.mp, g.max_mp());
    EXPECT_EQ(f.log.lines.front(), "hp_changed");
}

TEST(Prestige, Refusals) {
    Fresh f;
    GameState& g = f.gs();
    f.set_level("mining", 98);
    // At level 99 as well, cooking can be refused for its stars alone. Sailing can hold
    // experience, as the AddXp rows show, but has no prestige.
    g.prestige["cooking"] = 5;
    f.set_level("cooking", 99);
    const std::pair<const char*, const char*> cases[] = {
        {"", "No such skill."},
        {"sailing", "No such skill."},
        {"Mining", "No such skill."},
        {"mining", "Reach level 99 first."},
        {"cooking", "Already at 5 stars."},
    };
    const Json before = g.skills_xp;
    for (auto [skill, why] : cases) EXPECT_EQ(g.prestige_skill(skill), why) << skill;
    EXPECT_EQ(g.skills_xp, before);
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(Levels, HealCombatAndTotal) {
    Fresh f;
    GameState& g = f.gs();
    g.hp = 3;
    // heal returns the hp really gained: 3 becomes 8, then 50 adds just the 2 missing. The call
    // that gains nothing still sends hp_changed, hence three lines.
    EXPECT_EQ(g.heal(5), 5);
    EXPECT_EQ(g.heal(50), 2);
    EXPECT_EQ(g.hp, 10);
    EXPECT_EQ(g.heal(INT32_MAX), 0);
    EXPECT_EQ(f.log.lines, (Lines{"hp_changed", "hp_changed", "hp_changed"}));

    EXPECT_EQ(g.total_level(), 18);
    EXPECT_EQ(g._levels(), (Json{{"woodcutting", 1}, {"mining", 1}, {"fishing", 1}, {"cooking", 1}, {"smithing", 1},
                                 {"farming", 1}, {"attack", 1}, {"magic", 1}, {"hitpoints", 10}}));
    EXPECT_EQ(g.combat_level(), 4);  // 0.4 + 3.5 + 0.25

    struct Case {
        Json weights;
        int level;
    };
    // Weights times levels are summed, the fraction is dropped (4.5 gives 4) and the result is
    // kept from 1 to INT32_MAX. Weights that are not numbers are skipped: taking true as 1 would
    // add 10 for hitpoints and give 12, not 2.
    const Case cases[] = {
        {{{"attack", 0.3}, {"magic", 0.2}}, 1},               // 0.5 at level 1
        {Json::object(), 1},
        {Json("nope"), 1},
        {{{"attack", -4}}, 1},
        {{{"attack", "x"}, {"hitpoints", true}, {"magic", 2}}, 2},
        {{{"hitpoints", 0.35}, {"sailing", 1}}, 4},           // 3.5 + an unknown skill at level 1
        {{{"attack", 1e300}, {"magic", 1e300}}, INT32_MAX},
    };
    for (const Case& c : cases) {
        // All rows share one state, so combat_level has to read the weights anew at each call.
        f.data().combat["combat_level"] = c.weights;
        EXPECT_EQ(g.combat_level(), c.level) << c.weights.dump();
    }
}

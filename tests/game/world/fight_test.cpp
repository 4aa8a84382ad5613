// The real-time fight over a fake world, on scripted random draws.
#include <gtest/gtest.h>

#include "core/catch.hpp"
#include "core/perks.hpp"
#include "game/world/fight_fixture.hpp"

namespace {

using test::FightFixture;
// Tests also read monsters back by bare coordinates: {3, 2} is NEXT and {2, 3} is OTHER. Each is
// one step from HERE, on a different axis.
constexpr Cell HERE{2, 2}, NEXT{3, 2}, OTHER{2, 3}, TWO_OFF{4, 2};

// The damage a swing with these numbers rolls from a source in this state.
int swing_roll(FightFixture& f, const MonsterRecord& m, eng::Rng& r, bool sure = false) {
    // Repeats the draws of a player's swing on a separate source, so a test can search for a seed
    // or work out the damage beforehand. It has to make the same rolls in the same order as the
    // fight, or the expected values drift apart.
    const int lvl = f.gs.skill_level("attack");
    const int mh = Combat::max_hit(lvl, 0, f.data.combat);
    // The cap keeps a 5 % chance to miss however good the numbers are: an accuracy of 0.98 counts
    // as 0.95.
    const double acc = std::min(0.95, Combat::accuracy(lvl, 0, m.def, f.data.combat));
    int d = Combat::roll(mh, acc, r);
    // A sure swing still makes the plain roll first and drops its result, so it takes more from
    // the source than a plain swing. The floor of 1 turns a second roll of 0 into damage.
    if (sure) d = std::max(1, Combat::roll(mh, 1.0, r));
    return d;
}

// The raw roll of a monster's attack, before armour, shield or perks soften it. It depends on the
// player's Hitpoints level, so set that up before searching for a seed with it.
int monster_roll(FightFixture& f, const MonsterRecord& m, eng::Rng& r) {
    const int hp_lvl = f.gs.skill_level("hitpoints");
    return Combat::roll(Combat::mon_max_hit(m.atk, f.data.combat, m.level, hp_lvl),
                        Combat::mon_accuracy(m.level, hp_lvl, f.data.combat), r);
}

TEST(Fight, EngageLocksTheMonsterAndSwingsOnTheTimer) {
    FightFixture f;
    MonsterPtr m = f.put(NEXT);
    f.gs.weapon = "sword";
    ASSERT_TRUE(f.fight->engage(NEXT));
    EXPECT_TRUE(f.fight->active);
    EXPECT_EQ(f.fight->target_cell, NEXT);
    // Each way out of a fight has to clear this flag again; the tests for backing off, switching
    // and dying look for that.
    EXPECT_TRUE(f.world->wilds.at({3, 2}).frozen);
    EXPECT_DOUBLE_EQ(f.fight->mon_t, 2.0);  // the zone's own speed
    // The lines come back in the order they were logged, not in the order of the filter, so this
    // checks the sequence too.
    EXPECT_EQ(f.lines({"You attack", "hold", "select", "stop auto"}),
              (std::vector<std::string>{"stop auto", "hold ''", "select sword", "You attack the Sprigg."}));
    EXPECT_FALSE(f.fight->engage(NEXT)) << "one fight at a time";

    // Enough health to outlast the swings below; a kill would end the fight and make later swings
    // fail for another reason.
    m->hp = 1000;
    EXPECT_TRUE(f.fight->swing_once()) << "the first swing comes at once";
    const size_t said = f.log.size();
    EXPECT_FALSE(f.fight->swing_once());
    EXPECT_EQ(f.log.size(), said) << "a swing before the timer runs out shows nothing";
    // The two ticks bracket the swing time between 1.19 s and 1.21 s. Together they stay below the
    // monster's 2.0 s, so it does not attack in between.
    f.fight->tick(1.19);
    EXPECT_FALSE(f.fight->swing_once());
    f.fight->tick(0.02);
    EXPECT_TRUE(f.fight->swing_once());
}

TEST(Fight, ReachAndBackingOff) {
    FightFixture f;
    f.put(NEXT)->hp = 1000;
    ASSERT_TRUE(f.fight->engage(NEXT));
    // Two cells is out of reach but within the disengage distance of 3, so the fight goes on while
    // the swing is refused. Unlike a swing that comes too early, this refusal is told each time.
    f.stand({1, 2});  // two cells off
    EXPECT_FALSE(f.fight->swing_once());
    EXPECT_FALSE(f.fight->swing_once());
    EXPECT_EQ(f.count("Step closer."), 2);
    // Long enough to run the distance check, too short for the monster's timer to run out.
    f.fight->tick(0.01);
    EXPECT_TRUE(f.fight->active);
    f.stand({-1, 2});  // four cells off, past disengage_tiles 3
    f.fight->tick(0.01);
    EXPECT_FALSE(f.fight->active);
    EXPECT_TRUE(f.said("You back off."));
    EXPECT_FALSE(f.world->wilds.at({3, 2}).frozen);
    EXPECT_EQ(f.fight->target_cell, Fight::NONE);
}

TEST(Fight, RefusedEngagements) {
    FightFixture f;
    f.put(NEXT);
    EXPECT_FALSE(f.fight->engage(OTHER)) << "no monster there";
    // A warning that returns true holds the engagement back. It is set after the empty-cell check,
    // so that refusal cannot come from here.
    f.world->warn = [](MonsterRecord&) { return true; };
    EXPECT_FALSE(f.fight->engage(NEXT));
    EXPECT_FALSE(f.fight->active);
    EXPECT_TRUE(f.fight->engage(NEXT, true)) << "force skips the warning";
}

TEST(Fight, SwitchKeepsTimerAndFlagsAndFailsIntoNoFight) {
    FightFixture f;
    f.put(NEXT);
    // The cave gives no monster speed, so the switch below has to fall back on the default of 1.4
    // s.
    f.put(OTHER, "sprigg", 3, "cave");
    ASSERT_TRUE(f.fight->engage(NEXT));
    // Values a fresh engagement would not have, so the checks can tell carried-over state from a
    // reset. Because they carry over, changing targets wins neither a free swing nor a second last
    // stand.
    f.fight->player_t = 0.5;
    f.fight->opened = f.fight->stand_used = true;
    f.fight->counter_ready = true;
    EXPECT_FALSE(f.fight->switch_to(NEXT)) << "already the target";
    ASSERT_TRUE(f.fight->switch_to(OTHER));
    EXPECT_EQ(f.fight->target_cell, OTHER);
    EXPECT_DOUBLE_EQ(f.fight->player_t, 0.5);
    EXPECT_TRUE(f.fight->opened && f.fight->counter_ready && f.fight->stand_used);
    EXPECT_DOUBLE_EQ(f.fight->mon_t, 1.4) << "the new monster's timer starts afresh (no zone speed)";
    EXPECT_FALSE(f.world->wilds.at({3, 2}).frozen);

    // The warning is asked on a switch too. When it refuses, the old target has already been let
    // go, so the player is left in no fight and OTHER is free again.
    f.world->warn = [](MonsterRecord& m) { return m.level == 3; };
    EXPECT_FALSE(f.fight->switch_to(NEXT));
    EXPECT_FALSE(f.fight->active) << "a held-back switch ends the fight";
    EXPECT_FALSE(f.world->wilds.at({2, 3}).frozen);
}

TEST(Fight, SwingDrawsAndExperience) {
    FightFixture f;
    MonsterPtr m = f.put(NEXT);
    m->hp = m->max_hp = 1000;
    // A plain swing that rolls 0: no experience, the bar only redrawn.
    f.fight->rng.set_seed(FightFixture::seed_where([&](eng::Rng& r) { return swing_roll(f, *m, r) == 0; }));
    // The source was seeded before this call, so engaging must draw nothing, or the swing would
    // get a different roll from the one searched for.
    ASSERT_TRUE(f.fight->engage(NEXT));
    const int64_t at0 = f.xp("attack");
    f.fight->swing_once();
    EXPECT_EQ(m->hp, 1000);
    EXPECT_EQ(f.xp("attack"), at0);
    EXPECT_FALSE(f.said("sound hit"));

    // A hit: the twin source predicts the damage; its experience goes to Attack and Hitpoints.
    const uint64_t seed = FightFixture::seed_where([&](eng::Rng& r) { return swing_roll(f, *m, r) == 3; });
    f.fight->rng.set_seed(seed);
    // Makes the next swing due at once without a tick, which would also run down the monster's
    // timer.
    f.fight->player_t = 0;
    const int64_t hp0 = f.xp("hitpoints");
    f.fight->swing_once();
    EXPECT_EQ(m->hp, 997);
    // The expected gain comes from the same rule and table, so new experience numbers do not break
    // the test.
    const Combat::Xp xp = Combat::xp_for(3, f.data.combat);
    EXPECT_EQ(f.xp("attack"), at0 + xp.attack);
    EXPECT_EQ(f.xp("hitpoints"), hp0 + xp.hitpoints);
    EXPECT_TRUE(f.said("sound hit"));
}

TEST(Fight, FirstStrikeAndCounterMakeOneSwingSure) {
    FightFixture f;
    f.perk("attack", 25, "fs");
    f.perk("attack", 50, "ct");
    MonsterPtr m = f.put(NEXT);
    m->hp = m->max_hp = 1000;
    // Seeds whose plain roll is 0: only a sure swing deals damage.
    const uint64_t zero = FightFixture::seed_where([&](eng::Rng& r) {
        return swing_roll(f, *m, r) == 0 && swing_roll(f, *m, r) == 0;
    });
    f.fight->rng.set_seed(zero);
    // The twin starts from the same seed and takes the sure path: a plain roll of 0, then the roll
    // that counts. Its result is the damage expected of both sure swings below.
    eng::Rng twin(zero);
    const int sure = swing_roll(f, *m, twin, true);
    ASSERT_TRUE(f.fight->engage(NEXT));
    f.fight->swing_once();
    EXPECT_EQ(m->hp, 1000 - sure);
    EXPECT_GE(sure, 1);

    // With the same seed this swing's plain roll is 0 like the first one's, so any damage would
    // have to come from a sure hit.
    f.fight->rng.set_seed(zero);
    f.fight->player_t = 0;
    f.fight->swing_once();
    EXPECT_EQ(m->hp, 1000 - sure) << "only the first swing of a fight is sure";

    f.fight->counter_ready = true;  // the monster's last attack dealt nothing
    f.fight->rng.set_seed(zero);
    f.fight->player_t = 0;
    f.fight->swing_once();
    // The flag gives one more sure swing, so the loss is now twice the twin's damage, and that
    // swing uses the flag up.
    EXPECT_EQ(m->hp, 1000 - 2 * sure);
    EXPECT_FALSE(f.fight->counter_ready);
}

TEST(Fight, BigHitsKickTheCameraOnlyWithEffects) {
    for (const bool effects : {true, false}) {
        FightFixture f;
        f.world->effects = effects;
        f.data.feel["big_hit"] = 2;
        f.data.feel["camera_kick_px"] = 3.5;
        MonsterPtr m = f.put(NEXT, "brute", 20);
        m->hp = m->max_hp = 1000;
        f.gs.hp = 1000;  // no eating, no death
        // Both rolls come from one stream, so the search must follow the fight's order: the
        // player's swing first, then the monster's attack. Both need at least 2 to count as big
        // hits.
        f.fight->rng.set_seed(FightFixture::seed_where([&](eng::Rng& r) {
            return swing_roll(f, *m, r) >= 2 && monster_roll(f, *m, r) >= 2;
        }));
        ASSERT_TRUE(f.fight->engage(NEXT, true));
        f.fight->swing_once();
        EXPECT_EQ(f.count("kick 3.5"), effects ? 1 : 0);
        // Runs the monster's 2.0 s timer out once. A tick makes no swing for the player, so the
        // second kick can come from the monster's hit alone.
        f.fight->tick(2.01);
        EXPECT_EQ(f.count("kick 3.5"), effects ? 2 : 0);
        EXPECT_EQ(f.count("flash"), effects ? 1 : 0) << "a big hit on the player flashes the screen";
        EXPECT_TRUE(f.said("sound hit")) << "sounds do not wait for effects";
    }
}

TEST(Fight, KillRewardsAndHooksInOrder) {
    FightFixture f;
    f.perk("hitpoints", 50, "kh");
    MonsterPtr m = f.put(NEXT);
    // With 1 HP left, any roll above 0 kills.
    m->hp = 1;
    f.gs.hp = 5;
    f.fight->rng.set_seed(FightFixture::seed_where([&](eng::Rng& r) { return swing_roll(f, *m, r) > 0; }));
    ASSERT_TRUE(f.fight->engage(NEXT));
    const int64_t at0 = f.xp("attack");
    f.fight->swing_once();
    EXPECT_FALSE(f.fight->active);
    EXPECT_EQ(f.fight->target_cell, Fight::NONE);
    EXPECT_EQ(f.gs.hp, 7) << "kill heal takes the whole part of 2.7";
    // Experience for the damage comes on top of the bonus, so this is a lower limit: in whole
    // numbers, more than bonus - 1 means at least the bonus.
    EXPECT_GT(f.xp("attack"), at0 + Combat::kill_bonus(40, f.data.combat) - 1);
    EXPECT_EQ(f.lines({"You beat", "killed", "sound kill", "quest"}),
              (std::vector<std::string>{"You beat the Sprigg.", "killed Sprigg", "sound kill",
                                        R"(quest {"kind":"beat","monster":"sprigg"})"}));
}

TEST(Fight, MonsterAttackPipeline) {
    // rolled is the monster's raw roll and taken the HP the player loses. A hit that is softened
    // below 1 still costs 1: a roll of 1 with a shield of 0.1 gives 0.1, kept at 1. A roll of 0 is
    // a miss and is not lifted.
    struct Case {
        int rolled, armour_tier;
        double shield;
        bool thick_skin;
        int taken;
        const char* why;
    };
    // Armour 0.1 per tier: 5 at tier 9 is 5 x 0.1 = 0.5 -> 1 (kept at 1); the shield rounds; thick
    // skin takes 3 but leaves 1.
    for (const Case& k : {Case{5, 0, 1.0, false, 5, "plain"}, Case{2, 9, 1.0, false, 1, "armour keeps 1"},
                          Case{5, 0, 0.5, false, 3, "shield rounds 2.5 up"}, Case{1, 0, 0.1, false, 1, "shield keeps 1"},
                          Case{3, 0, 1.0, true, 1, "thick skin keeps 1"}, Case{0, 0, 1.0, true, 0, "a miss stays 0"}}) {
        FightFixture f;
        if (k.thick_skin) f.perk("hitpoints", 75, "ts");
        MonsterPtr m = f.put(NEXT, "brute", 20);
        f.gs.armor["body"] = "";  // armour through the table's tier only
        f.world->mult = k.shield;
        const int full = f.gs.hp;
        if (k.armour_tier > 0) {
            f.data.items["plate"] = {{"name", "Plate"}, {"kind", "armor"}, {"slot", "body"}, {"tier", k.armour_tier}};
            f.gs.armor["body"] = "plate";
        }
        // The search fixes the raw roll alone; armour, shield and perk work on it afterwards
        // without changing the draws.
        f.fight->rng.set_seed(FightFixture::seed_where([&](eng::Rng& r) { return monster_roll(f, *m, r) == k.rolled; }));
        ASSERT_TRUE(f.fight->engage(NEXT, true));
        f.fight->tick(2.01);
        EXPECT_EQ(full - f.gs.hp, k.taken) << k.why;
        // The counter depends on the raw roll, not on the damage left: a hit softened down to 1
        // does not make it ready.
        EXPECT_EQ(f.fight->counter_ready, k.rolled == 0) << k.why;
        EXPECT_EQ(f.said("flinch"), k.taken > 0) << k.why;
        // The tick overshoots the timer by 0.01 s, and that rest is dropped: the next wait is 2.0
        // s, not 1.99 s.
        EXPECT_DOUBLE_EQ(f.fight->mon_t, 2.0) << k.why;
    }
}

TEST(Fight, LastStandOncePerFight) {
    FightFixture f;
    f.perk("hitpoints", 25, "ls");
    MonsterPtr m = f.put(NEXT, "brute", 30);
    f.gs.hp = 2;
    // At 2 HP a hit needs 2 or more to be deadly; a 1 would leave the player alive without the
    // perk.
    const auto hit = [&](eng::Rng& r) { return monster_roll(f, *m, r) >= 2; };
    // && works from left to right, so this looks for two deadly attacks in a row on one stream, as
    // the two ticks below will draw them.
    f.fight->rng.set_seed(FightFixture::seed_where([&](eng::Rng& r) { return hit(r) && hit(r); }));
    ASSERT_TRUE(f.fight->engage(NEXT, true));
    f.fight->tick(2.01);
    EXPECT_EQ(f.gs.hp, 1);
    EXPECT_TRUE(f.said("Last stand! You hang on."));
    EXPECT_TRUE(f.fight->stand_used);
    // The perk is used up by now, so the second hit takes the last point, and health stops at 0
    // although the roll is larger than 1.
    f.fight->tick(2.01);
    EXPECT_EQ(f.gs.hp, 0);
    EXPECT_EQ(f.count("Last stand! You hang on."), 1);
    EXPECT_TRUE(f.said("You died. Brute (Lv 30) beat you."));
}

TEST(Fight, AutoEatPicksTheNearestHeal) {
    struct Case {
        int hp;
        // A list, so the food goes into the bag in the order written here, which the tie case
        // depends on.
        std::vector<std::pair<const char*, int>> bag;
        std::string eaten;
        const char* why;
    };
    // Max HP 10 at Hitpoints 10: missing 7 from hp 3.
    for (const Case& k : {Case{3, {{"stew", 1}, {"pie", 1}, {"bread", 2}}, "pie", "nearest, not biggest"},
                          Case{3, {{"cake", 1}, {"pie", 1}}, "cake", "a tie goes to the first in the bag"},
                          Case{3, {{"pie", 0}, {"logs", 3}}, "", "none to eat"},
                          Case{4, {{"pie", 1}}, "", "above the share"}}) {
        FightFixture f;
        // The cases are worked out for 10 max HP, so stop here if the fixture's level ever
        // changes.
        ASSERT_EQ(f.gs.max_hp(), 10);
        for (const auto& [id, n] : k.bag) f.gs.inventory[id] = n;
        f.gs.hp = k.hp;
        // The limit is 35 % of max HP, here 3.5: the player eats at 3 HP but not at 4.
        EXPECT_EQ(f.fight->auto_eat(), k.eaten) << k.why;
        // The warning needs both low health and nothing eaten. At 4 HP an empty result is normal
        // and stays silent.
        EXPECT_EQ(f.said("Low HP and no food! Back off or eat."), k.hp == 3 && k.eaten.empty()) << k.why;
        if (!k.eaten.empty()) {
            const int heal = eng::jint(f.data.items[k.eaten], "heal");
            EXPECT_EQ(f.gs.hp, std::min(10, k.hp + heal)) << k.why;
            // The default of 0 covers an entry that leaves the bag with its last piece.
            EXPECT_EQ(eng::jint(f.gs.inventory, k.eaten, 0), 0) << k.why;
        }
    }
}

TEST(Fight, AHurtingHitEatsWhenLowAndTheSettingAllows) {
    for (const bool setting : {true, false}) {
        FightFixture f;
        f.settings.set_value("auto_eat", setting);
        f.gs.inventory["pie"] = 1;
        MonsterPtr m = f.put(NEXT, "brute", 20);
        f.gs.hp = 4;  // any hit leaves it at or below 35 % of 10
        f.fight->rng.set_seed(FightFixture::seed_where([&](eng::Rng& r) {
            const int d = monster_roll(f, *m, r);
            // From 4 HP a hit of 1 to 3 leaves 3 to 1: low enough to eat, but alive. A miss would
            // not trigger eating, and a 4 would kill.
            return d > 0 && d < 4;
        }));
        ASSERT_TRUE(f.fight->engage(NEXT, true));
        f.fight->tick(2.01);
        EXPECT_GT(f.gs.hp, 0);
        EXPECT_EQ(eng::jint(f.gs.inventory, "pie", 0), setting ? 0 : 1);
        EXPECT_EQ(f.lines({"You eat"}).size(), setting ? 1u : 0u);
        // Nobody swings here, so without food the timer runs from 0 down to -2.01 and is not held
        // at 0. Eating happens after that countdown and lifts it to the eat delay of 1.0.
        EXPECT_DOUBLE_EQ(f.fight->player_t, setting ? 1.0 : -2.01) << "eating costs swing time";
    }
}

TEST(Fight, EatingDuringAFightCostsSwingTime) {
    FightFixture f;
    f.put(NEXT);
    f.fight->ate();
    EXPECT_DOUBLE_EQ(f.fight->player_t, 0) << "outside a fight nothing";
    ASSERT_TRUE(f.fight->engage(NEXT));
    // Eating raises the timer to the delay instead of adding to it: 0.3 becomes 1.0, while 1.5 is
    // already longer and stays. A meal therefore does not bring the next swing forward.
    f.fight->player_t = 0.3;
    f.fight->ate();
    EXPECT_DOUBLE_EQ(f.fight->player_t, 1.0);
    f.fight->player_t = 1.5;
    f.fight->ate();
    EXPECT_DOUBLE_EQ(f.fight->player_t, 1.5);
}

TEST(Fight, Deaths) {
    {  // An adventurer: the killer line, then the death screen.
        FightFixture f;
        MonsterPtr m = f.put(NEXT, "brute", 30);
        ASSERT_TRUE(f.fight->engage(NEXT, true));
        // The killer is handed over as JSON, and its name and level go into the message. Death
        // must also close the fight, or the monster would stay frozen on its cell.
        f.fight->die(m->to_json());
        EXPECT_EQ(f.lines({"sound die", "witness", "You died", "death screen"}),
                  (std::vector<std::string>{"sound die", "witness died", "You died. Brute (Lv 30) beat you.",
                                            "death screen Brute"}));
        EXPECT_FALSE(f.fight->active);
        EXPECT_EQ(eng::jint(f.gs.stats, "deaths", 0), 1);
        EXPECT_FALSE(f.world->wilds.at({3, 2}).frozen);
    }
    {  // Out of health with no killer.
        FightFixture f;
        f.fight->die();
        EXPECT_TRUE(f.said("You died. You ran out of health."));
    }
    {  // Hardcore in a scratch game: the run ends, the log hears it, no tombstone goes up.
        FightFixture f;
        f.gs.mode = "hardcore";
        f.gs.player_name = "Ada";
        MonsterPtr m = f.put(NEXT, "brute", 30);
        // No fight was engaged here: the record passed in is enough to name the killer.
        f.fight->die(m->to_json());
        EXPECT_TRUE(f.gs.run_ended);
        EXPECT_TRUE(f.said("You died. Your hardcore run is over."));
        EXPECT_FALSE(f.said("death screen Brute"));
        EXPECT_TRUE(f.said("hardcore over Ada"));
        const auto logged = f.lines({"log hardcore_over"});
        ASSERT_EQ(logged.size(), 1u);
        // Checks a fragment, so other fields may change, but the map has to stand right before the
        // killer.
        EXPECT_NE(logged[0].find(R"("map":"starter","killer":"Brute")"), std::string::npos) << logged[0];
        EXPECT_TRUE(f.lines({"tombstone"}).empty());
        // A second death of an ended run changes nothing further.
        const size_t n = f.log.size();
        f.fight->die(m->to_json());
        EXPECT_EQ(f.lines({"hardcore over"}).size(), 1u);
        EXPECT_GT(f.log.size(), n);  // the die sound and the count still happen
    }
}

TEST(Fight, TrapsAtBossesAndBadItemsSpendNothing) {
    FightFixture f;
    MonsterPtr m = f.put(NEXT);
    f.gs.inventory["net"] = 2;
    f.gs.inventory["logs"] = 2;
    EXPECT_FALSE(f.fight->throw_trap("net")) << "no fight";
    ASSERT_TRUE(f.fight->engage(NEXT, true));
    // A known seed shows whether a refused throw touched the source: the next draw must still
    // equal the first one of a fresh source with seed 5.
    f.fight->rng.set_seed(5);
    EXPECT_FALSE(f.fight->throw_trap("logs")) << "no trap";
    EXPECT_FALSE(f.fight->throw_trap("cage")) << "not in the bag";
    EXPECT_EQ(f.fight->rng.next_u64(), eng::Rng(5).next_u64()) << "no draw";
    // The rank changes after engaging, so the boss check has to happen at the throw itself.
    m->rank = "boss";
    EXPECT_FALSE(f.fight->throw_trap("net"));
    EXPECT_TRUE(f.said("Bosses can't be caught. Beat it instead!"));
    EXPECT_EQ(f.gs.inventory["net"], 2);
    EXPECT_EQ(f.gs.inventory["logs"], 2);
    EXPECT_FALSE(f.said("sound trap_throw"));
}

TEST(Fight, FailedThrowsRaiseTheOdds) {
    FightFixture f;
    MonsterPtr m = f.put(NEXT);
    f.gs.inventory["net"] = 3;
    ASSERT_TRUE(f.fight->engage(NEXT, true));
    // The 1.0 stands for a perfect throw, the quality that the message below quotes.
    const double before = f.fight->catch_odds(*m, "net", 1.0);
    // A first draw above 0.96 fails at any odds up to 0.96, so the test need not know the exact
    // odds.
    f.fight->rng.set_seed(FightFixture::seed_where([](eng::Rng& r) { return r.randf() > 0.96; }));
    EXPECT_FALSE(f.fight->throw_trap("net"));
    // The count may be absent, which means no failures yet.
    EXPECT_EQ(m->catch_fails.value_or(0), 1);
    const double after = f.fight->catch_odds(*m, "net", 1.0);
    EXPECT_GT(after, before);
    // The percentage is rounded, not cut off: odds of 0.437 would read as 44%.
    EXPECT_TRUE(f.said(eng::strf("The Sprigg broke free! Next perfect throw: %d%%.", int(std::round(after * 100)))));
    EXPECT_EQ(f.gs.inventory["net"], 2);
    EXPECT_TRUE(f.fight->active);
    // The odds can be asked for a trap that is not in the bag, and must match the rule in Catch
    // called directly.
    EXPECT_DOUBLE_EQ(f.fight->catch_odds(*m, "cage", 1.0),
                     Catch::odds(0.5, 3, 1.0, f.data.combat["catch_ring"], 1, 0.1,
                                 Catch::level_mult(3, 10, f.data.combat["catch_ring"])));
}

TEST(Fight, CatchesJoinAsPlainMonsters) {
    struct Case {
        std::string rank, variant;
        const char* name;
        const char* stat;
    };
    for (const Case& k : {Case{"champion", "", "Sprigg", "champions_caught"}, Case{"", "shiny", "Shiny Sprigg", "shinies_caught"}}) {
        FightFixture f;
        MonsterPtr m = f.put(NEXT, "sprigg", 6);
        // Copied before the changes below, as the measure of what a caught champion must return
        // to.
        const MonsterRecord plain = *m;
        // Doubled stats at a quarter of full health. A plain maximum of 12 becomes 24 with 6 left,
        // and the caught champion must then have 3 of 12.
        m->max_hp *= 2;
        m->hp = m->max_hp / 4;
        m->atk *= 2;
        m->catch_fails = 2;
        if (!k.rank.empty()) {
            m->rank = k.rank;
            m->name = "Grand Sprigg";
        }
        if (!k.variant.empty()) {
            m->variant = k.variant;
            m->name = k.name;
        }
        f.gs.inventory["cage"] = 1;
        ASSERT_TRUE(f.fight->engage(NEXT, true));
        // A first draw below 0.04 makes the catch at any odds of 0.04 or more.
        f.fight->rng.set_seed(FightFixture::seed_where([](eng::Rng& r) { return r.randf() < 0.04; }));
        ASSERT_TRUE(f.fight->throw_trap("cage", 1.0)) << k.name;
        ASSERT_EQ(f.gs.party.size(), 1u);
        const MonsterPtr got = f.gs.party[0];
        EXPECT_NE(got, m) << "a copy joins";
        // The champion's title goes with its rank, so Grand Sprigg joins as Sprigg, while the
        // shiny one keeps both variant and name.
        EXPECT_EQ(got->name, k.name);
        EXPECT_FALSE(got->rank.has_value());
        EXPECT_EQ(got->variant_id(), k.variant);
        EXPECT_FALSE(got->catch_fails.has_value());
        if (k.variant.empty()) {
            EXPECT_EQ(got->max_hp, plain.max_hp) << "the stats of its level";
            EXPECT_EQ(got->atk, plain.atk);
            EXPECT_EQ(got->hp, int(std::round(plain.max_hp / 4.0))) << "the same share of HP";
        }
        EXPECT_EQ(eng::jint(f.gs.stats, k.stat, 0), 1) << k.name;
        EXPECT_EQ(eng::jint(f.gs.stats, "caught", 0), 1);
        // Checked both ways: the event must come for the shiny catch and stay out for the
        // champion.
        EXPECT_EQ(f.said(eng::strf(R"(witness shiny {"monster":"%s"})", k.name)), !k.variant.empty());
        EXPECT_FALSE(f.fight->active);
        EXPECT_TRUE(f.said("removed 3,2"));
        EXPECT_TRUE(f.said(R"(quest {"kind":"catch","monster":"sprigg"})"));
        EXPECT_EQ(eng::jint(f.gs.inventory, "cage", 0), 0);
    }
}

TEST(Fight, SpellKillPaysMagicAndHitpoints) {
    FightFixture f;
    MonsterPtr m = f.put(NEXT);
    ASSERT_TRUE(f.fight->engage(NEXT, true));
    const int64_t at0 = f.xp("attack"), hp0 = f.xp("hitpoints"), mg0 = f.xp("magic");
    EXPECT_FALSE(f.fight->spell_damage(OTHER, 5)) << "no monster there";
    // Here false means that the monster lives, not that the spell was refused: damage of 0 still
    // pays 1 point of Hitpoints experience.
    EXPECT_FALSE(f.fight->spell_damage(NEXT, 0));
    EXPECT_EQ(f.xp("hitpoints"), hp0 + 1) << "at least 1";
    const int hp = m->hp;
    EXPECT_TRUE(f.fight->spell_damage(NEXT, hp + 5));
    // Experience counts the whole spell damage, including the 5 points beyond the monster's
    // health.
    EXPECT_EQ(f.xp("hitpoints"), hp0 + 1 + hp + 5);
    // The kill bonus is all that Magic gains here; the damage itself pays Hitpoints.
    EXPECT_EQ(f.xp("magic"), mg0 + Combat::kill_bonus(40, f.data.combat));
    EXPECT_EQ(f.xp("attack"), at0);
    EXPECT_FALSE(f.fight->active);
    EXPECT_TRUE(f.said("You beat the Sprigg."));
}

TEST(Fight, TimingsFallBackToTheDefaults) {
    struct Case {
        const char* json;
        // The expected values show the rules: a speed of 0 or below, the flag true and the text
        // "6" give the default. The eat delay may be 0, and a negative one becomes 0.
        double player, monster, disengage, eat;
    };
    for (const Case& k : {Case{R"({})", 1.2, 1.4, 2, 1.2},
                          Case{R"({"player_speed": 0, "monster_speed_default": -1, "disengage_tiles": "6", "eat_delay": -2})",
                               1.2, 1.4, 2, 0},
                          Case{R"({"player_speed": true, "monster_speed_default": 0.5, "disengage_tiles": 6, "eat_delay": 0})",
                               1.2, 0.5, 6, 0},
                          Case{R"({"player_speed": 0.8, "eat_delay": null})", 0.8, 1.4, 2, 1.2}}) {
        FightFixture f;
        // The tables are replaced after the fight is built, so it has to read them when asked
        // instead of keeping values from its start.
        f.data.combat = eng::Json::parse(k.json);
        // A zone speed of 0 counts as none, so the combat table's default shows through: 0.5 in
        // the third case, 1.4 in the others.
        f.data.encounters = eng::Json::parse(R"({"z": {"monster_speed": 0}})");
        EXPECT_DOUBLE_EQ(f.fight->player_speed(), k.player) << k.json;
        EXPECT_DOUBLE_EQ(f.fight->monster_speed("z"), k.monster) << k.json;
        EXPECT_DOUBLE_EQ(f.fight->disengage_tiles(), k.disengage) << k.json;
        // In the last case the player's speed is 0.8 but the delay is 1.2: the fallback is a fixed
        // number, not the current speed.
        EXPECT_DOUBLE_EQ(f.fight->eat_delay(), k.eat) << k.json;
    }
}

}  // namespace

/*
 * Checks how Perks sums effects, guards the choice of perks and reports faults in its table, all
 * against small tables built here. The tests of effects build a Fixture, which points an
 * EffectSources at those tables and at its own choices and upgrades. Perks::v sums one effect key
 * from them, and readers such as swing_gap and outgoing turn the sums into game numbers. Where
 * chance is involved, the tests also count the draws from eng::Rng, since one draw more or less
 * shifts whatever is drawn afterwards.
 */
#include <gtest/gtest.h>

#include "core/perks.hpp"
#include "support/rng_probe.hpp"

using eng::Json;

namespace {

// Mining and fishing share effect keys, so a sum for one skill can be told from a sum over all.
// Fishing has nothing at 50, which leaves that milestone without a choice. The values of a_all go
// past the limits on purpose, such as a swing_cut of 1.5, to show where the readers stop them.
const Json PERKS = Json::parse(R"({
  "milestones": [25, 50],
  "list": [
    {"id": "m_crit", "skill": "mining", "level": 25, "name": "Crit", "text": "t", "effect": {"crit": 0.05}},
    {"id": "m_cut", "skill": "mining", "level": 25, "name": "Cut", "text": "t", "effect": {"hits_cut": 1}},
    {"id": "m_crit2", "skill": "mining", "level": 50, "name": "Crit 2", "text": "t", "effect": {"crit": 0.1}},
    {"id": "m_sell", "skill": "mining", "level": 50, "name": "Sell", "text": "t", "effect": {"sell_bonus": 0.5}},
    {"id": "f_sell", "skill": "fishing", "level": 25, "name": "Fish sell", "text": "t", "effect": {"sell_bonus": 0.2}},
    {"id": "f_cut", "skill": "fishing", "level": 25, "name": "Fish cut", "text": "t", "effect": {"hits_cut": 2}},
    {"id": "a_all", "skill": "attack", "level": 25, "name": "Swing", "text": "t",
     "effect": {"swing_cut": 1.5, "eat_cut": 1.2, "thick_skin": 5, "finisher": 0.2, "spell_cost_cut": 0.5,
                "cooldown_cut": 0.95, "spell_power": 0.5, "mp_regen": -3}}
  ]})");

// The hits_cut values are powers of ten across the tables: 1 for a perk, 10 and 100 here, 1000 and
// 10000 for the upgrades. Each digit of a sum then tells which source was counted.
const Json UNLOCKS = Json::parse(R"({"list": [
    {"id": "gem_veins", "skill": "mining", "level": 30, "name": "Gem veins", "effect": {"hits_cut": 10}},
    {"id": "deep", "skill": "fishing", "level": 40, "name": "Deep", "effect": {"hits_cut": 100}}]})");

const Json UPGRADES = Json::parse(R"({"list": [
    {"id": "pick", "skill": "mining", "levels": [10, 20, 30], "effect": {"hits_cut": 1000}},
    {"id": "loose", "levels": [5], "effect": {"hits_cut": 10000}}]})");

// src holds pointers to choices and bought in the same object. A copied Fixture would still point
// into the one it came from, so keep it as a named local and pass it by pointer or reference.
struct Fixture {
    Json choices, bought;
    EffectSources src;
    // With no levels given, no unlock is open, so a test sees perks and upgrades alone.
    Fixture(Json c, Json b = Json::object(), SkillLevels levels = {}) : choices(std::move(c)), bought(std::move(b)) {
        src.perks_table = &PERKS;
        src.unlocks_table = &UNLOCKS;
        src.upgrades_table = &UPGRADES;
        src.perks = &choices;
        src.upgrades = &bought;
        src.levels = std::move(levels);
    }
};

TEST(PerksEffects, SumsPerksUnlocksOpenNowAndUpgradesTimesLevel) {
    // Mining at 31 is past the unlock at 30, fishing at 12 is short of the one at 40. The sum over
    // all skills is therefore 13013, with a 0 in the hundreds.
    Fixture f(Json::parse(R"({"mining": {"25": "m_cut"}, "fishing": {"25": "f_cut"}})"),
              Json::parse(R"({"pick": 3, "loose": 1})"), {{"mining", 31}, {"fishing", 12}});
    struct Case { const char* key; const char* skill; double want; } cases[] = {
        {"hits_cut", "mining", 1 + 10 + 3000},            // perk + open unlock + level-3 upgrade
        {"hits_cut", "fishing", 2},                        // its unlock is not reached yet
        {"hits_cut", "", 1 + 2 + 10 + 3000 + 10000},       // all: the skill-less upgrade counts too
        {"crit", "mining", 0},
        {"no_such_key", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.skill);
        EXPECT_DOUBLE_EQ(Perks::v(f.src, c.key, c.skill), c.want);
        EXPECT_EQ(Perks::on(f.src, c.key, c.skill), c.want > 0);
    }
    // After a prestige the skill's level from experience falls back: the unlock's share goes.
    f.src.levels["mining"] = 1;
    // Perks already chosen and upgrades already bought do not depend on the present level, so 1 +
    // 3 x 1000 remains and only the 10 is lost.
    EXPECT_DOUBLE_EQ(Perks::v(f.src, "hits_cut", "mining"), 1 + 3000);
}

TEST(PerksEffects, AllCountsAPerkFiledUnderAnotherSkillAndStaleIdsAddNothing) {
    Fixture f(Json::parse(R"({"mining": {"25": "m_crit", "50": "m_crit2"}, "fishing": {"25": "gone"},
                              "attack": "not a map"})"));
    // 0.05 + 0.1 is not exact in doubles, hence the tolerance. The id "gone" matches no perk and
    // the entry for attack is no map; both are passed over without an error.
    EXPECT_NEAR(Perks::v(f.src, "crit"), 0.15, 1e-12);
    EXPECT_NEAR(Perks::v(f.src, "crit", "mining"), 0.15, 1e-12);
    EXPECT_DOUBLE_EQ(Perks::v(f.src, "crit", "attack"), 0);
    EffectSources none;  // no tables, no records at all
    EXPECT_DOUBLE_EQ(Perks::v(none, "crit"), 0);
}

TEST(PerksMilestones, PendingCrossedAndDefaults) {
    const Json choices = Json::parse(R"({"mining": {"25": "m_crit"}})");
    // A milestone is pending when the level has reached it, no perk is stored for it and the table
    // offers the skill one there. At 60, 25 is taken and 50 is left; at 49, nothing is.
    EXPECT_EQ(Perks::pending(PERKS, choices, "mining", 60), (std::vector<int>{50}));
    EXPECT_EQ(Perks::pending(PERKS, choices, "mining", 49), (std::vector<int>{}));
    EXPECT_EQ(Perks::pending(PERKS, Json::object(), "fishing", 99), (std::vector<int>{25}));  // no options at 50
    // A starred skill at level 3 has every milestone open.
    EXPECT_EQ(Perks::pending(PERKS, Json::object(), "mining", Perks::effective_level(3, 1)),
              (std::vector<int>{25, 50}));
    EXPECT_EQ(Perks::crossed(PERKS, 24, 51), (std::vector<int>{25, 50}));
    // The starting level is left out: a skill already at 25 does not cross 25 again.
    EXPECT_EQ(Perks::crossed(PERKS, 25, 49), (std::vector<int>{}));
    const Json none = Json::object();
    // A table without milestones falls back to this list, but with no perks in it there is still
    // nothing to choose.
    EXPECT_EQ(Perks::milestones(none), (std::vector<int>{25, 50, 75, 99}));
    EXPECT_EQ(Perks::pending(none, none, "mining", 99), (std::vector<int>{}));
}

TEST(PerksChoose, StoresTheWholeNumberKeyAndRefusesInOrder) {
    // Starts as a text to show that choose replaces a record of the wrong kind with a map.
    Json choices = "junk";
    EXPECT_EQ(Perks::choose(PERKS, choices, "mining", 30, "m_cut"), "");
    // The key is the level of the perk, 25, and not the level 30 of the skill, written as a whole
    // number in text.
    EXPECT_EQ(choices, Json::parse(R"({"mining": {"25": "m_cut"}})"));
    EXPECT_EQ(Perks::count(choices, "mining"), 1);
    EXPECT_EQ(Perks::total(choices), 1);

    // Each row gets past the checks before the one it fails: the perk must belong to the skill,
    // then the level must be reached, then the milestone must be free. The last row fails because
    // m_cut already holds 25. A refusal leaves choices as it was.
    struct Case { const char* skill; int eff; const char* id; const char* want; } cases[] = {
        {"mining", 99, "nope", "That perk is not one of this skill's."},
        {"fishing", 99, "m_crit2", "That perk is not one of this skill's."},
        {"mining", 49, "m_crit2", "Mining 50 unlocks this choice."},
        {"mining", 99, "m_crit", "You already chose a perk for Mining 25."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Json before = choices;
        EXPECT_EQ(Perks::choose(PERKS, choices, c.skill, c.eff, c.id), c.want);
        EXPECT_EQ(choices, before);
    }
    // A skill entry that is no map is replaced by one.
    Json odd = Json::parse(R"({"mining": 7})");
    EXPECT_EQ(Perks::choose(PERKS, odd, "mining", 99, "m_crit2"), "");
    EXPECT_EQ(odd, Json::parse(R"({"mining": {"50": "m_crit2"}})"));
}

TEST(PerksClean, KeepsOnlyPairsThatStillMatch) {
    // One fault per entry: a key that is no whole number, a perk of another level, an unknown id,
    // a value that is no text, a perk of another skill, a list for a map. Skills left with nothing
    // are dropped, so only one pair survives.
    const Json saved = Json::parse(R"({
        "mining": {"25": "m_cut", "25.0": "m_crit", "50": "m_crit", "75": "gone", "99": 4},
        "fishing": {"25": "m_crit"},
        "attack": [1, 2],
        "magic": {}})");
    EXPECT_EQ(Perks::clean(PERKS, saved), Json::parse(R"({"mining": {"25": "m_cut"}})"));
    EXPECT_EQ(Perks::clean(PERKS, Json::array()), Json::object());
    EXPECT_EQ(Perks::clean(PERKS, Json("x")), Json::object());
}

TEST(PerksReaders, FormsAtTheirEdges) {
    Fixture f(Json::parse(R"({"attack": {"25": "a_all"}})"));
    EXPECT_DOUBLE_EQ(Perks::swing_gap(f.src, 2.0), 0.2);     // cut stops at 0.9
    EXPECT_DOUBLE_EQ(Perks::eat_delay(f.src, 1.5), 0.0);     // eat_cut may reach 1
    // thick_skin 5 would turn 3 into -2, but a hit that hurts keeps at least 1. Zero and negative
    // amounts pass through unchanged, so a miss does not become a hit.
    EXPECT_EQ(Perks::incoming(f.src, 3), 1);
    EXPECT_EQ(Perks::incoming(f.src, 0), 0);
    EXPECT_EQ(Perks::incoming(f.src, -2), -2);
    EXPECT_EQ(Perks::spell_cost(f.src, 5), 3);               // 2.5 rounds away from zero
    EXPECT_EQ(Perks::spell_cost(f.src, 1), 1);
    // cooldown_cut is 0.95 but stops at 0.9, so 10 x 0.1 gives 1.0; without the limit it would be
    // 0.5.
    EXPECT_NEAR(Perks::spell_cooldown(f.src, 10), 1.0, 1e-12);
    EXPECT_EQ(Perks::spell_damage(f.src, 3), 5);             // 4.5 -> 5
    EXPECT_DOUBLE_EQ(Perks::mp_every(f.src, 2.0), 2.0);      // a negative regen counts as 0

    Fixture none(Json::object());
    EXPECT_EQ(Perks::incoming(none.src, 3), 3);
    EXPECT_DOUBLE_EQ(Perks::swing_gap(none.src, 2.0), 2.0);
}

// A draw is taken only with a crit chance above zero and damage above zero. The finisher alone, or
// a miss, leaves the random sequence where it was.
TEST(PerksReaders, OutgoingDrawsOnlyForACritChance) {
    Fixture fin(Json::parse(R"({"attack": {"25": "a_all"}})"));  // finisher 0.2, no crit
    Fixture crit(Json::parse(R"({"mining": {"25": "m_crit"}})"));
    struct Case { Fixture* f; int dmg; double frac; int draws; } cases[] = {
        {&fin, 1, 0.1, 0}, {&fin, 0, 0.1, 0}, {&crit, 0, 0.5, 0}, {&crit, 5, 0.5, 1}};
    for (const auto& c : cases) {
        // A new generator for each row, and draws_taken is given the same seed, since it needs the
        // starting point to count from.
        eng::Rng rng(11);
        Perks::outgoing(c.f->src, c.dmg, c.frac, rng);
        EXPECT_EQ(test::draws_taken(rng, 11), c.draws) << c.dmg;
    }
    eng::Rng rng(1);
    EXPECT_EQ(Perks::outgoing(fin.src, 1, 0.1, rng), 1);    // 1.2 rounds to 1
    // At a fraction of 0.1 the finisher adds 0.2: 10 x 1.2 = 12.
    EXPECT_EQ(Perks::outgoing(fin.src, 10, 0.1, rng), 12);
    EXPECT_EQ(Perks::outgoing(fin.src, 10, 0.3, rng), 10);  // finisher only below 30 %
    EXPECT_EQ(Perks::outgoing(fin.src, 0, 0.1, rng), 0);    // a miss stays a miss

    // A crit doubles exactly when the draw falls below the chance (0.05).
    const uint64_t hit = test::seed_where([](eng::Rng& r) { return r.randf() < 0.05; });
    const uint64_t miss = test::seed_where([](eng::Rng& r) { return r.randf() >= 0.05; });
    eng::Rng a(hit), b(miss);
    EXPECT_EQ(Perks::outgoing(crit.src, 7, 0.9, a), 14);
    EXPECT_EQ(Perks::outgoing(crit.src, 7, 0.9, b), 7);
}

TEST(PerksRoll, ZeroOrLessNeverDraws) {
    for (double chance : {0.0, -1.0}) {
        eng::Rng rng(5);
        EXPECT_FALSE(Perks::roll(chance, rng));
        EXPECT_EQ(test::draws_taken(rng, 5), 0);
    }
    eng::Rng rng(5);
    // A certain chance still takes its one draw; only zero or less skips it.
    EXPECT_TRUE(Perks::roll(1.0, rng));
    EXPECT_EQ(test::draws_taken(rng, 5), 1);
}

TEST(PerksSellBonus, OnlyThePerkSkillsOwnProduce) {
    const Json nodes = Json::parse(R"({"spot": {"skill": "fishing", "item": "raw_fish"},
                                       "rock": {"skill": "mining", "item": "ore"}})");
    const Json recipes = Json::parse(R"([{"skill": "cooking", "output": "cooked_fish"},
                                         {"skill": "fishing", "output": "smoked_fish"}])");
    const Json crops = Json::parse(R"({"carrot": {}})");
    Fixture f(Json::parse(R"({"fishing": {"25": "f_sell"}})"),
              Json::object(), {});
    // The bonus follows the skill that makes the item, whether from a node or a recipe.
    // smoked_fish counts because its recipe is a fishing one, while cooked_fish belongs to cooking
    // although it is also fish.
    struct Case { const char* item; double want; } cases[] = {
        {"raw_fish", 0.2}, {"smoked_fish", 0.2}, {"cooked_fish", 0}, {"ore", 0}, {"carrot", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Perks::sell_bonus(f.src, c.item, nodes, recipes, crops), c.want) << c.item;
    // Crops carry no skill field; they count as the produce of farming.
    EXPECT_EQ(Perks::produced("farming", nodes, recipes, crops), (std::vector<std::string>{"carrot"}));
    EXPECT_EQ(Perks::produced("fishing", nodes, recipes, crops),
              (std::vector<std::string>{"raw_fish", "smoked_fish"}));
}

TEST(PerksValidate, OneTextPerFaultInOrder) {
    const Json table = Json::parse(R"({
      "milestones": [25],
      "list": [
        {"id": "ok1", "skill": "mining", "level": 25, "name": "n", "text": "t", "effect": {"crit": 0.1}},
        {"id": "ok1", "skill": "mining", "level": 25, "name": "n", "text": "t", "effect": {"crit": 0.1}},
        {"id": "", "skill": "cooking", "level": 25, "name": "n", "text": "t", "effect": {"crit": 0.1}},
        {"id": "b", "skill": "dancing", "level": 30, "name": "", "text": "t", "effect": {}},
        {"id": "c", "skill": "cooking", "level": 25, "name": "n", "text": "t", "effect": {"zap": 1, "crit": 0}}
      ]})");
    // Faults come entry by entry in table order, then the count per skill and milestone. One entry
    // can give several: b gives four. Entries with faults still count towards the two, or cooking
    // 25 would be reported too.
    const std::vector<std::string> want = {
        "perks.json: bad or duplicate id 'ok1'",
        "perks.json: bad or duplicate id ''",
        "perks.json: b unknown skill",
        "perks.json: b level must be one of the milestones",
        "perks.json: b needs a name and text",
        "perks.json: b needs an effect",
        "perks.json: c unknown effect key zap",
        "perks.json: c effect crit must be above 0",
        "perks.json: fishing 25 needs exactly 2 perks",
    };
    // mining and cooking hold two perks at 25 each, fishing none.
    EXPECT_EQ(Perks::validate(table, {"mining", "fishing", "cooking"}), want);
    // A milestones list that is missing, empty or no list ends the check with this one text, since
    // levels and counts cannot be judged without it.
    for (const char* bad : {R"({"list": []})", R"({"milestones": []})", R"({"milestones": 25})"})
        EXPECT_EQ(Perks::validate(Json::parse(bad), {"mining"}),
                  (std::vector<std::string>{"perks.json: needs a milestones list"}));
}

}  // namespace

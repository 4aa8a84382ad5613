/*
 * Checks the shipped progression tables against the rules that read them, so a data edit that
 * breaks a rule shows up here. Whole tables go through their validators first. Then the effects of
 * perks, upgrades and unlocks are added up per key, to compare the largest total a player could
 * reach with fixed limits. The last test looks for required keys and values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/perks.hpp"
#include "core/prestige.hpp"
#include "core/unlocks.hpp"
#include "core/upgrades.hpp"
#include "support/progression_tables.hpp"

using eng::Json;

namespace {

// The validators take the skill names as a vector of strings, hence this copy of ALL_SKILLS.
const std::vector<std::string> SKILLS(ALL_SKILLS.begin(), ALL_SKILLS.end());

// Each test below builds its own copy, so the files are read again and the tests share no table.
struct Shipped {
    Json perks = test::read_table(test::data_path("perks.json"));
    Json unlocks = test::read_table(test::data_path("unlocks.json"));
    Json upgrades = test::read_table(test::data_path("upgrades.json"));
    Json prestige = test::read_table(test::data_path("prestige.json"));
    Json items = test::shipped_table("items.json");
    Json nodes = test::shipped_table("nodes.json");
    Json recipes = test::shipped_table("recipes.json");
};

TEST(ProgressionContent, ShippedTablesPassTheirChecks) {
    Shipped s;
    // Stops before the validators run if one of these four tables did not load as an object.
    ASSERT_TRUE(s.perks.is_object() && s.unlocks.is_object() && s.upgrades.is_object() &&
                s.prestige.is_object());
    EXPECT_EQ(Perks::validate(s.perks, SKILLS), std::vector<std::string>{});
    EXPECT_EQ(Unlocks::validate(s.unlocks, s.items, s.nodes, s.recipes, SKILLS), std::vector<std::string>{});
    EXPECT_EQ(Upgrades::validate(s.upgrades, s.items), std::vector<std::string>{});
    EXPECT_EQ(Prestige::validate(s.prestige), std::vector<std::string>{});
}

// Which skills' perks each reader counts.
std::set<std::string> filed_under(const std::string& key) {
    // These keys belong to the three gathering skills, and the map below names the skills for
    // other keys. A key found in neither falls to attack, magic and hitpoints, so a new farming
    // key, say, must be added to the map or its perk fails the placement check.
    static const std::set<std::string> node_keys = {"steady", "moment_hits", "moment_window", "double_catch",
                                                    "extra_item", "hits_cut", "respawn_cut", "catches_plus"};
    static const std::map<std::string, std::set<std::string>> own = {
        {"vein_chance", {"mining"}}, {"nest_chance", {"woodcutting"}},
        {"sell_bonus", {"woodcutting", "mining", "fishing", "cooking", "smithing", "farming"}},
        {"mp_max", {"magic"}}, {"burn_margin", {"cooking"}}, {"no_burn", {"cooking"}},
        {"feast_time", {"cooking"}}, {"double_make", {"cooking", "smithing"}},
        {"refund", {"cooking", "smithing"}}, {"bar_cut", {"smithing"}}, {"star_power", {"smithing"}},
        {"yield_plus", {"farming"}}, {"seed_plus", {"farming"}}, {"no_weeds", {"farming"}},
        {"grow_cut", {"farming"}}, {"free_water", {"farming"}}};
    if (node_keys.count(key)) return {"woodcutting", "mining", "fishing"};
    if (auto it = own.find(key); it != own.end()) return it->second;
    return {"attack", "magic", "hitpoints"};  // read over all skills
}

TEST(ProgressionContent, PerksSitWhereTheirReadersLookAndCutsStayUnderTheCaps) {
    Shipped s;
    EXPECT_EQ(Perks::milestones(s.perks), (std::vector<int>{25, 50, 75, 99}));
    // 9 skills * 4 milestones * 2 options = 72.
    EXPECT_EQ(Perks::list(s.perks).size(), 72u);
    std::map<std::string, double> most;  // the largest stack a player can pick, per cut key
    for (const auto& skill : SKILLS)
        for (int m : Perks::milestones(s.perks)) {
            auto two = Perks::options(s.perks, skill, m);
            ASSERT_EQ(two.size(), 2u);
            // A player takes one option per milestone, so the larger value counts for each key,
            // and the milestones are then summed. With 0.1 at level 25 and 0.15 at level 75, for
            // example, the stack is 0.25.
            std::map<std::string, double> best;
            std::set<std::string> first;
            for (size_t i = 0; i < two.size(); ++i)
                for (auto it = two[i]["effect"].begin(); it != two[i]["effect"].end(); ++it) {
                    EXPECT_TRUE(filed_under(it.key()).count(skill)) << two[i]["id"] << " " << it.key();
                    // The first option's keys are remembered, because the second option of the
                    // same milestone must not raise the same key.
                    if (i == 0) first.insert(it.key());
                    else EXPECT_FALSE(first.count(it.key())) << skill << " " << m << " twice " << it.key();
                    best[it.key()] = std::max(best[it.key()], it->get<double>());
                }
            for (auto& [k, v] : best) most[k] += v;
        }
    // An upgrade counts at its highest level: 0.05 per level over 4 levels would add 0.2. The loop
    // needs jobj to return the same object on both calls, since begin and end must come from one
    // container.
    for (const Json& u : Upgrades::list(s.upgrades))
        for (auto it = eng::jobj(u, "effect").begin(); it != eng::jobj(u, "effect").end(); ++it)
            most[it.key()] += it->get<double>() * Upgrades::max_level(s.upgrades, eng::jstr(u, "id"));
    for (const Json& u : Unlocks::list(s.unlocks))
        for (auto it = eng::jobj(u, "effect").begin(); it != eng::jobj(u, "effect").end(); ++it)
            most[it.key()] += it->get<double>();
    // A key that no table uses reads as 0 from the map and passes. The limit is strict, so a sum
    // of exactly 0.9 fails.
    for (const char* cut : {"respawn_cut", "swing_cut", "spell_cost_cut", "cooldown_cut", "grow_cut"})
        EXPECT_LT(most[cut], 0.9) << cut;
    EXPECT_LT(most["eat_cut"], 1.0);
}

TEST(ProgressionContent, UnlocksUpgradesAndPrestigeCarryEveryKey) {
    Shipped s;
    EXPECT_EQ(eng::jstr(Unlocks::find(s.unlocks, "reforge"), "skill"), "smithing");
    const Json& boost = eng::jobj(eng::jobj(s.unlocks, "feast"), "boost");
    for (const char* k : {"hit", "acc", "s"}) EXPECT_TRUE(eng::jhas(boost, k)) << k;
    const Json& reforge = eng::jobj(s.unlocks, "reforge");
    EXPECT_EQ(Unlocks::max_stars(s.unlocks), 3);
    EXPECT_EQ(Unlocks::armor_star_tier(s.unlocks), 1);
    EXPECT_GT(eng::jnum(reforge, "bonus_per_star"), 0);
    EXPECT_GT(eng::jint(reforge, "xp"), 0);
    int before = 0;
    // Starting from 0, the costs must be positive and strictly rising: 1, 2, 4 would pass and 2, 2
    // would fail.
    for (const Json& n : eng::jarr(reforge, "bars_per_star")) {
        EXPECT_GT(n.get<int>(), before);
        before = n.get<int>();
    }
    // The two keys may sit on different upgrades, so they are gathered over the whole list before
    // the check.
    bool pets = false, trophies = false;
    for (const Json& u : Upgrades::list(s.upgrades)) {
        pets = pets || eng::jhas(eng::jobj(u, "home"), "max_pets");
        trophies = trophies || eng::jhas(eng::jobj(u, "home"), "trophy_slots");
    }
    EXPECT_TRUE(pets && trophies);
    // The keys are looked up directly because max_stars falls back to 5 when it is absent, so the
    // getter check below would pass without it.
    for (const char* k : {"max_stars", "xp_per_star", "level_needed", "star", "cape_tiers"})
        EXPECT_TRUE(eng::jhas(s.prestige, k)) << k;
    EXPECT_EQ(Prestige::max_stars(s.prestige), 5);
    EXPECT_EQ(eng::jarr(s.prestige, "cape_tiers").size(), 5u);
}

}  // namespace

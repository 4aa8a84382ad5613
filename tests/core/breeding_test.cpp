/*
 * Checks the breeding rules from the choice of two monsters to the hatched young, on small tables
 * that a test rewrites for its own case. can_breed vets the pair, make_egg stores snapshots of
 * both parents with a step count, add_progress hands back the finished eggs, and hatch draws
 * species, genes and variant. The later stages take the parents from the snapshots in the egg, so
 * many tests build an egg directly and skip the earlier steps. Where chance is involved the tests
 * count the draws or replay the seed, which pins down their order as well as the outcome.
 */
#include "core/breeding.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/traits.hpp"
#include "engine/util/strings.hpp"
#include "support/rng_probe.hpp"

using eng::Json;

namespace {

// Two leaf species in a chain, a water one, a stone one, two traits with egg effects.
struct Tables {
    // Starts empty, so a test that sets nothing runs on the built-in defaults, among them 300
    // steps per egg and 3 eggs carried.
    Json breeding = Json::object();
    Json monsters = Json::parse(R"({
        "sprigg": {"name": "Sprigg", "type": "leaf", "hp": 40, "atk": 40, "def": 40, "spd": 40,
                   "moves": ["tackle"], "evolve": {"into": "sprouse", "level": 16}},
        "sprouse": {"name": "Sprouse", "type": "leaf", "hp": 60, "atk": 60, "def": 60, "spd": 60,
                    "moves": ["tackle"]},
        "budcap": {"name": "Budcap", "type": "leaf", "hp": 40, "atk": 40, "def": 40, "spd": 40, "moves": ["tackle"]},
        "puddlet": {"name": "Puddlet", "type": "water", "hp": 40, "atk": 40, "def": 40, "spd": 40, "moves": ["bubble"]}
    })");
    // Two gene slots per monster. Radiant is the one rare trait, so a mutation that must be rare
    // has a single possible result.
    Json traits = Json::parse(R"({
        "genes": 2,
        "list": {
            "hardy": {"name": "Hardy", "effect": {"egg_steps_mult": 0.5}},
            "fertile": {"name": "Fertile", "effect": {"breeds_extra": 1}},
            "calm": {"name": "Calm", "effect": {}},
            "radiant": {"name": "Radiant", "rare": true, "effect": {"egg_shiny_mult": 2.0}}
        }
    })");
    Json variants = Json::parse(R"({"order": ["shiny"], "variants": {"shiny": {"label": "Shiny", "chance": 0.01}}})");
    Json items = Json::parse(R"({"apple": {"name": "Apple"}, "logs": {"name": "Logs"}})");
    // Tests change the fields above and call this again, so that each call works with the tables
    // as they stand at that moment.
    BreedTables t() const { return BreedTables{breeding, monsters, traits, variants, items}; }
};

// Fills in only the fields breeding looks at. The type is taken as given and not looked up, so a
// test may pair an id with a type that differs from the species table.
MonsterPtr mon(const std::string& id, const std::string& type, std::vector<std::string> genes = {"calm", "hardy"},
               const std::string& name = "Mon") {
    auto m = std::make_shared<MonsterRecord>();
    m->id = id;
    m->type = type;
    m->name = name;
    m->genes = std::move(genes);
    return m;
}

// Uses the real snapshot, so the parents have the shape that the code under test stores. Unlike
// make_egg it leaves the parents' breeds counters alone.
Json egg_of(const std::vector<MonsterPtr>& parents, int progress = 0, int need = 300) {
    Json ps = Json::array();
    for (const auto& p : parents) ps.push_back(Breeding::snapshot(*p));
    return Json{{"parents", ps}, {"progress", progress}, {"need", need}};
}

TEST(Breeding, RefusalsComeInTheirOrder) {
    Tables tb;
    tb.breeding = Json::parse(R"({"cost": {"apple": 2, "logs": 1}})");
    const BreedTables t = tb.t();
    const MonsterPtr a = mon("sprigg", "leaf", {"calm", "hardy"}, "Bud");
    const MonsterPtr copy = std::make_shared<MonsterRecord>(*a);  // equal, yet another monster
    const MonsterPtr water = mon("puddlet", "water");
    const MonsterPtr spent = mon("sprigg", "leaf", {"calm", "hardy"}, "Old");
    // The table sets no max_breeds and neither gene adds extra breeds, so the default limit of 3
    // is used up.
    spent->breeds = 3;
    const MonsterPtr nameless = mon("sprigg", "leaf", {"calm", "hardy"}, "");
    nameless->breeds = 3;
    const Json bag = Json{{"apple", 2}, {"logs", 1}};
    // The carry limit looks at the number of eggs and not at what is in them, so empty objects
    // will do.
    const Json three = Json::array({Json::object(), Json::object(), Json::object()});
    const Json two = Json::array({Json::object(), Json::object()});
    struct Case {
        MonsterPtr a, b;
        Json bag, eggs;
        std::string why;
    };
    // When both parents are spent, the message names the first. A parent without a name becomes
    // "That monster". The cost message lists the full price, including the Apples the bag already
    // holds.
    const std::vector<Case> cases = {
        {nullptr, a, bag, two, "Pick two monsters."},
        {a, nullptr, bag, two, "Pick two monsters."},
        {a, a, bag, two, "Pick two different monsters."},
        {a, water, bag, two, "They must be the same type (leaf and water)."},
        {spent, nameless, bag, two, "Old cannot breed any more."},
        {a, nameless, bag, two, "That monster cannot breed any more."},
        {a, copy, bag, three, "You can carry 3 eggs. Hatch one first."},
        {a, copy, Json{{"apple", 2}}, two, "Needs 2 Apple, 1 Logs."},
        {a, copy, bag, two, ""},
    };
    for (const Case& c : cases) {
        const BreedCheck r = Breeding::can_breed(t, c.a, c.b, c.bag, c.eggs);
        EXPECT_EQ(r.why, c.why);
        // ok and why must agree: a refusal has a reason, and a permitted pair has an empty one.
        EXPECT_EQ(r.ok, c.why.empty()) << c.why;
    }
}

TEST(Breeding, BreedsAndCostsFollowTheTable) {
    Tables tb;
    tb.breeding = Json::parse(R"({"max_breeds": 3, "cost": {"apple": 2, "ghost": 1, "logs": -4, "bad": "x"}})");
    const MonsterPtr fertile = mon("sprigg", "leaf", {"fertile", "calm"});
    // The table allows 3 and the fertile gene adds 1, so the limit is 4. Nine breeds then leave 0
    // and not -5.
    EXPECT_EQ(Breeding::max_breeds_for(tb.t(), *fertile), 4);
    fertile->breeds = 4;
    EXPECT_EQ(Breeding::breeds_left(tb.t(), *fertile), 0);
    fertile->breeds = 9;
    EXPECT_EQ(Breeding::breeds_left(tb.t(), *fertile), 0);

    // Only payable entries count; the others are told, so a negative count never pays the player.
    std::vector<std::string> skipped;
    EXPECT_EQ(Breeding::cost(tb.t(), &skipped), Json({{"apple", 2}}));
    // ghost and bad are not items, and logs has a count below 1. That leaves apple as the whole
    // price.
    EXPECT_EQ(skipped.size(), 3u);
    EXPECT_EQ(Breeding::cost_text(tb.t()), "2 Apple");
    tb.breeding = Json::object();
    EXPECT_EQ(Breeding::cost_text(tb.t()), "");
    EXPECT_EQ(Breeding::max_eggs(tb.breeding), 3);
}

TEST(Breeding, NeedComesFromBothParents) {
    Tables tb;
    const MonsterPtr plain = mon("sprigg", "leaf", {"calm", "fertile"});
    const MonsterPtr hardy = mon("sprigg", "leaf", {"hardy", "calm"});
    EXPECT_EQ(Breeding::need_for(tb.t(), *plain, *plain), 300);
    // The trait of each parent multiplies in turn: 300 x 0.5 x 0.5 = 75. With one hardy parent it
    // is 150, as in the egg below.
    EXPECT_EQ(Breeding::need_for(tb.t(), *hardy, *hardy), 75);

    // The egg counts a breed on both parents.
    const Json egg = Breeding::make_egg(tb.t(), *plain, *hardy);
    EXPECT_EQ(plain->breeds, 1);
    EXPECT_EQ(hardy->breeds, 1);
    EXPECT_EQ(egg["need"], 150);
    EXPECT_EQ(egg["parents"][1]["genes"], Json::array({"hardy", "calm"}));
    EXPECT_EQ(Breeding::egg_text(egg), "Egg 0/150 steps");

    struct Case {
        const char* breeding;
        int need;
    };
    // The base is limited to 1 up to the largest int before the traits scale it, and the result is
    // again at least 1. So 1e300 counts as 2147483647, and a quarter of that rounds to 536870912.
    for (const Case& c : std::vector<Case>{{R"({"egg_need": 0})", 1},
                                           {R"({"egg_need": -50})", 1},
                                           {R"({"egg_need": 2147483647})", 536870912},
                                           {R"({"egg_need": 1e300})", 536870912}}) {
        tb.breeding = Json::parse(c.breeding);
        EXPECT_EQ(Breeding::need_for(tb.t(), *hardy, *hardy), c.need) << c.breeding;
    }
    tb.traits["list"]["hardy"]["effect"]["egg_steps_mult"] = 1e300;
    tb.breeding = Json::object();
    // Squaring 1e300 overflows a double to infinity. The limit has to be applied before the
    // conversion, because turning such a value into an int is undefined in C++.
    EXPECT_EQ(Breeding::need_for(tb.t(), *hardy, *hardy), std::numeric_limits<int>::max());
}

TEST(Breeding, ProgressStopsAtTheNeedAndTakesFinishedEggsInOrder) {
    const MonsterPtr p = mon("sprigg", "leaf");
    Json eggs = Json::array({egg_of({p}, 290, 300), egg_of({p}, 0, 10), egg_of({p}, 5, 300), egg_of({p}, 298, 300)});
    const Json before = eggs;
    // Zero or negative units neither advance an egg nor set one back.
    for (int units : {0, -5}) {
        EXPECT_TRUE(Breeding::add_progress(eggs, units).empty());
        EXPECT_EQ(eggs, before);
    }
    // Each egg receives the full 10 units; they are not shared out. Finished eggs are taken out of
    // the list and returned in list order, while the unfinished one stays behind with 5 + 10 = 15.
    const Json done = Breeding::add_progress(eggs, 10);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0]["progress"], 300);
    EXPECT_EQ(done[0]["need"], 300);
    EXPECT_EQ(done[1]["need"], 10);
    EXPECT_EQ(done[1]["progress"], 10);
    EXPECT_EQ(done[2]["progress"], 300);  // 298 + 10 stops at the need
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_EQ(eggs[0]["progress"], 15);
}

TEST(Breeding, BaseSpeciesWalksBackAtMostEightSteps) {
    Tables tb;
    EXPECT_EQ(Breeding::base_species(tb.monsters, "sprouse"), "sprigg");
    // A species that nothing evolves into is its own base, and so is an id the table lacks.
    EXPECT_EQ(Breeding::base_species(tb.monsters, "sprigg"), "sprigg");
    EXPECT_EQ(Breeding::base_species(tb.monsters, "nobody"), "nobody");

    // Two species that evolve into each other would make the walk back endless, so the step limit
    // is what ends it.
    const Json cycle = Json::parse(R"({"a": {"evolve": {"into": "b"}}, "b": {"evolve": {"into": "a"}}})");
    EXPECT_EQ(Breeding::base_species(cycle, "a"), "a");  // eight steps: a, b, a, ... ends on a
    Json chain = Json::object();
    for (int i = 0; i < 10; ++i) chain[eng::strf("s%d", i)] = {{"evolve", {{"into", eng::strf("s%d", i + 1)}}}};
    // Ten links lead back to s0, but eight steps from s10 end at s2.
    EXPECT_EQ(Breeding::base_species(chain, "s10"), "s2");
}

TEST(Breeding, CrossRulesDrawOnlyWhenTheyApply) {
    Tables tb;
    const MonsterPtr a = mon("sprigg", "leaf", {"fertile", "calm"});
    const MonsterPtr b = mon("sprigg", "leaf", {"calm", "hardy"});
    const Json parents = egg_of({a, b})["parents"];
    // In order: wrong type, trait held by neither parent, unknown target species, a roll that
    // cannot succeed, one that cannot fail, and one never reached because the first success ends
    // the search. One parent with the needed trait is enough, as only the first has fertile.
    tb.breeding = Json::parse(R"({"cross": [
        {"type": "water", "needs": "fertile", "into": "budcap", "chance": 1},
        {"type": "leaf", "needs": "radiant", "into": "budcap", "chance": 1},
        {"type": "leaf", "needs": "fertile", "into": "ghost", "chance": 1},
        {"type": "leaf", "needs": "fertile", "into": "budcap", "chance": 0},
        {"type": "leaf", "needs": "fertile", "into": "budcap", "chance": 1},
        {"type": "leaf", "needs": "fertile", "into": "sprouse", "chance": 1}
    ]})");
    eng::Rng rng(5);
    EXPECT_EQ(Breeding::roll_cross(tb.t(), parents, rng), "budcap");
    EXPECT_EQ(test::draws_taken(rng, 5), 2);  // the two leaf rules into a species with the trait

    // The new array copies both rules before the assignment replaces the list they come from. Just
    // the chance 0 rule applies, so it takes one draw and no cross results.
    tb.breeding["cross"] = Json::array({tb.breeding["cross"][0], tb.breeding["cross"][3]});
    eng::Rng none(5);
    EXPECT_EQ(Breeding::roll_cross(tb.t(), parents, none), "");
    EXPECT_EQ(test::draws_taken(none, 5), 1);
}

TEST(Breeding, HatchDrawsCrossThenParentThenGenesThenVariant) {
    Tables tb;
    // Chance 0 keeps the cross from happening but still costs its draw, so the parent pick is
    // always the second draw in the loop below.
    tb.breeding = Json::parse(R"({"egg_variant": "shiny", "egg_variant_chance": 0.5,
        "cross": [{"type": "leaf", "needs": "fertile", "into": "budcap", "chance": 0}]})");
    // Genes that never repeat across the slots, so no slot needs a fresh pick.
    const Json egg = egg_of({mon("sprouse", "leaf", {"fertile", "calm"}), mon("puddlet", "leaf", {"hardy", "radiant"})});
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        eng::Rng rng(seed);
        const Hatch h = Breeding::hatch(tb.t(), egg, rng);
        ASSERT_TRUE(h.mon);
        EXPECT_FALSE(h.cross);
        // One draw for the rule, one for the parent, two per gene slot (parent, mutation), one variant.
        EXPECT_EQ(test::draws_taken(rng, seed), 7);
        // Replays the seed up to the parent pick: skip the rule's draw, then take the index.
        // Sprouse is stored as parent 0, yet the young is Sprigg, because the hatchling starts at
        // the base of the chain.
        eng::Rng replay(seed);
        replay.randf();
        const int parent = int(replay.index(2));
        EXPECT_EQ(h.mon->id, parent == 0 ? "sprigg" : "puddlet") << seed;
        EXPECT_EQ(h.mon->level, 1);
        EXPECT_TRUE(Traits::genes_ok(tb.traits, h.mon->genes));
    }

    tb.breeding["cross"][0]["chance"] = 1;
    eng::Rng rng(9);
    const Hatch h = Breeding::hatch(tb.t(), egg, rng);
    ASSERT_TRUE(h.mon);
    EXPECT_TRUE(h.cross);
    EXPECT_EQ(h.mon->id, "budcap");
    // One draw for the rule, four for the two gene slots and one for the variant. The cross has
    // already decided the species.
    EXPECT_EQ(test::draws_taken(rng, 9), 6);  // no parent draw after a cross

    // With no known parent species, or no parents at all, hatch returns a null mon, so a caller
    // must test it before use.
    eng::Rng lost(1);
    EXPECT_FALSE(Breeding::hatch(tb.t(), egg_of({mon("gone", "leaf")}), lost).mon);
    EXPECT_FALSE(Breeding::hatch(tb.t(), Json{{"parents", Json::array()}}, lost).mon);
}

TEST(Breeding, InheritFillsEverySlotWithoutRepeats) {
    Tables tb;
    // Each slot mutates, and each mutation asks for a rare trait. Radiant fills the first slot, so
    // the second must take something else even though the parents offer only calm.
    tb.breeding = Json::parse(R"({"mutation": {"chance": 1, "rare_share": 1}})");
    const Json same = egg_of({mon("sprigg", "leaf", {"calm", "calm"}), mon("sprigg", "leaf", {"calm"})})["parents"];
    for (uint64_t seed = 1; seed < 20; ++seed) {
        eng::Rng rng(seed);
        const auto genes = Breeding::inherit(tb.t(), same, rng);
        ASSERT_EQ(genes.size(), 2u);
        EXPECT_NE(genes[0], genes[1]);
        EXPECT_EQ(genes[0], "radiant");  // every slot mutates into the one rare trait first
    }
    tb.breeding = Json::object();
    const Json kept = egg_of({mon("sprigg", "leaf", {"hardy", "fertile"})})["parents"];
    eng::Rng rng(3);
    // With one parent and no mutation, slot n takes the parent's gene n, so the order is kept.
    EXPECT_EQ(Breeding::inherit(tb.t(), kept, rng), (std::vector<std::string>{"hardy", "fertile"}));
}

TEST(Breeding, VariantChanceIsCapped) {
    Tables tb;
    tb.breeding = Json::parse(R"({"egg_variant_chance": 0.1})");
    const Json plain = egg_of({mon("sprigg", "leaf"), mon("sprigg", "leaf")})["parents"];
    const Json bright = egg_of({mon("sprigg", "leaf", {"radiant", "calm"}), mon("sprigg", "leaf", {"radiant", "hardy"})})["parents"];
    EXPECT_DOUBLE_EQ(Breeding::variant_chance(tb.t(), plain), 0.1);
    // Each radiant parent doubles the chance: 0.1 x 2 x 2 = 0.4. From 0.4 it would be 1.6, which
    // the cap cuts to 0.6 by default and to 0.9 when the table says so.
    EXPECT_DOUBLE_EQ(Breeding::variant_chance(tb.t(), bright), 0.4);
    tb.breeding["egg_variant_chance"] = 0.4;
    EXPECT_DOUBLE_EQ(Breeding::variant_chance(tb.t(), bright), 0.6);
    tb.breeding["variant_cap"] = 0.9;
    EXPECT_DOUBLE_EQ(Breeding::variant_chance(tb.t(), bright), 0.9);
}

TEST(Breeding, CleanEggsKeepsWhatCanStillHatch) {
    Tables tb;
    // An entry goes when it is not an object or when none of its parents is a known species. One
    // known parent is enough to keep the egg.
    const Json raw = Json::parse(R"([
        "junk",
        {"parents": []},
        {"parents": [{"id": "gone"}, {"id": "lost"}], "progress": 3, "need": 10},
        {"parents": [{"id": "gone"}, {"id": "sprigg", "name": 7, "type": "leaf", "genes": ["calm", "nope", 4], "variant": "shiny"}],
         "progress": 50, "need": 20, "stuck": true, "extra": 1},
        {"parents": [{"id": "puddlet"}], "progress": -4},
        {"parents": [{"id": "puddlet"}], "need": 0, "progress": 9}
    ])");
    const Json eggs = Breeding::clean_eggs(tb.t(), raw);
    ASSERT_EQ(eggs.size(), 3u);
    // The unknown parent is dropped, the name that is not a string becomes empty, and the unknown
    // and non-string genes go. Progress 50 is cut to the need of 20, and fields that do not belong
    // to an egg are not carried over.
    EXPECT_EQ(eggs[0], Json::parse(R"({"parents": [{"id": "sprigg", "name": "", "type": "leaf", "genes": ["calm"],
                                        "variant": "shiny"}], "progress": 20, "need": 20})"));
    // A missing need takes the default, and progress is raised to 0. In the last egg the need of 0
    // becomes 1, and progress 9 is then cut to it.
    EXPECT_EQ(eggs[1]["need"], 300);
    EXPECT_EQ(eggs[1]["progress"], 0);
    EXPECT_EQ(eggs[2]["need"], 1);
    EXPECT_EQ(eggs[2]["progress"], 1);
    EXPECT_TRUE(Breeding::clean_eggs(tb.t(), Json::object()).empty());
}

TEST(Breeding, ValidateNamesEachFault) {
    Tables tb;
    // Sound entries such as logs, per_gather and the second cross rule stand among the faulty ones
    // and must give no message. true does not pass as a number, and the missing rare_share counts
    // as a fault.
    tb.breeding = Json::parse(R"({
        "cost": {"ghost": 1, "apple": 0, "logs": 2},
        "max_breeds": 3, "max_eggs": 0, "egg_need": 300, "per_step": true, "per_gather": 5,
        "mutation": {"chance": 1.5},
        "cross": [{"type": "rock", "needs": "nope", "into": "ghost", "chance": 0.1},
                  {"type": "leaf", "needs": "fertile", "into": "budcap", "chance": 0.1}]
    })");
    // The whole list is compared, so the order matters too: costs, plain numbers, mutation, then
    // cross rules. One rule can give several messages.
    EXPECT_EQ(Breeding::validate(tb.t()), (std::vector<std::string>{
                                              "breeding.json: cost names unknown item ghost",
                                              "breeding.json: cost apple must be >= 1",
                                              "breeding.json: max_eggs must be >= 1",
                                              "breeding.json: per_step must be >= 1",
                                              "breeding.json: mutation.chance must be 0-1",
                                              "breeding.json: mutation.rare_share must be 0-1",
                                              "breeding.json: cross into unknown monster ghost",
                                              "breeding.json: cross needs unknown trait nope",
                                              "breeding.json: cross has unknown type rock",
                                          }));
}

}  // namespace

/*
 * Checks monster traits: reading the trait table, drawing genes, repairing loaded records,
 * revealing genes and combining their effects. The tests use a fixture table in which gilded is
 * the one rare trait and calm has no name. roll_genes draws through pick, and ensure replaces bad
 * genes with those of seeded_genes, which is roll_genes on a generator seeded by id and level. A
 * change to the order of draws therefore reaches repaired monsters too.
 */
#include <gtest/gtest.h>

#include "core/traits.hpp"
#include "monster_fixture.hpp"


namespace {

using eng::Json;
using Genes = std::vector<std::string>;

Json parse(const char* text) { return eng::parse_json(text, "t").value; }

class TraitsTest : public ::testing::Test {
protected:
    Json t = test::fixture_json("traits.json");

    // Genes start hidden and the level is 5, below the reveal level of 10, unless a test says
    // otherwise.
    MonsterRecord mon(Genes genes, bool seen = false, int level = 5) {
        MonsterRecord m;
        m.id = "sprigg";
        m.level = level;
        m.genes = std::move(genes);
        m.seen = seen;
        return m;
    }
};

TEST_F(TraitsTest, TableQueries) {
    EXPECT_EQ(Traits::ids(t), (Genes{"brisk", "stout", "keen", "calm", "gilded"}));
    EXPECT_EQ(Traits::ids(t, true), (Genes{"gilded"}));
    EXPECT_EQ(Traits::ids(t, false), (Genes{"brisk", "stout", "keen", "calm"}));
    EXPECT_EQ(Traits::trait_name(t, "keen"), "Keen");
    EXPECT_EQ(Traits::trait_name(t, "calm"), "calm");  // no name: the id stands in
    EXPECT_EQ(Traits::gene_count(t), 2);
    EXPECT_EQ(Traits::gene_count(parse(R"({"genes": -3})")), 1);
    EXPECT_EQ(Traits::reveal_level(Json::object()), 10);
    EXPECT_TRUE(Traits::valid(t, "gilded"));
    EXPECT_FALSE(Traits::valid(t, "Gilded"));
}

TEST_F(TraitsTest, PickFallsBackToAnyTraitLeft) {
    eng::Rng rng(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Traits::pick(t, rng, true), "gilded");
    // Every rare trait taken: any trait not yet taken.
    const std::string any = Traits::pick(t, rng, true, {"gilded"});
    EXPECT_NE(any, "gilded");
    EXPECT_TRUE(Traits::valid(t, any));
    // Calm is the last common trait left. Gilded is free too, but a common pick prefers common
    // traits.
    EXPECT_EQ(Traits::pick(t, rng, false, {"brisk", "stout", "keen"}), "calm");
    EXPECT_EQ(Traits::pick(t, rng, false, Traits::ids(t)), "");
    EXPECT_EQ(Traits::pick(Json::object(), rng, false), "");
}

TEST_F(TraitsTest, RollGenesDrawsRarityThenTraitPerGene) {
    // Replay the draws on a copy of the generator: one rarity draw, then one pick, per gene.
    for (uint64_t seed = 0; seed < 200; ++seed) {
        eng::Rng rng(seed), replay(seed);
        const Genes genes = Traits::roll_genes(t, rng);
        Genes expect;
        for (int i = 0; i < 2; ++i) {
            const bool rare = replay.randf() < 0.03;
            // expect is both the result so far and the list of taken traits, so the second pick
            // cannot repeat the first.
            expect.push_back(Traits::pick(t, replay, rare, expect));
        }
        ASSERT_EQ(genes, expect) << seed;
        // Equal next numbers show that roll_genes used exactly as many draws as the replay, which
        // matching genes alone would not prove.
        EXPECT_EQ(rng.next_u64(), replay.next_u64());
    }
    // A seed whose first draw is below the rare chance gives the rare trait first.
    for (uint64_t seed = 0;; ++seed) {
        // probe only looks at the first draw; rng starts again from the same seed, so roll_genes
        // meets that draw itself. About one seed in 33 qualifies, so the search is short.
        eng::Rng probe(seed);
        if (probe.randf() >= 0.03) continue;
        eng::Rng rng(seed);
        EXPECT_EQ(Traits::roll_genes(t, rng)[0], "gilded");
        break;
    }
    // A table too small gives fewer genes; an empty one none.
    eng::Rng rng(3);
    // Three genes are asked for, but a trait is not given twice, so two traits give two genes.
    EXPECT_EQ(Traits::roll_genes(parse(R"({"genes": 3, "list": {"a": {}, "b": {}}})"), rng).size(), 2u);
    EXPECT_TRUE(Traits::roll_genes(Json::object(), rng).empty());
}

TEST_F(TraitsTest, RareShareIsAboutThreeInAHundred) {
    eng::Rng rng(2024);
    int rare = 0, total = 0;
    for (int i = 0; i < 20000; ++i)
        for (const auto& g : Traits::roll_genes(t, rng)) {
            rare += g == "gilded";
            ++total;
        }
    // The mean lies a little under 0.03, because after a gilded first gene the second cannot be
    // gilded: (0.03 + 0.97 * 0.03) / 2 is about 0.0296. The margin allows 960 to 1440 of the 40000
    // genes.
    EXPECT_NEAR(double(rare) / total, 0.03, 0.006);
}

TEST_F(TraitsTest, SeededGenesAreStable) {
    const Genes a = Traits::seeded_genes(t, "sprigg", 10);
    EXPECT_EQ(a, Traits::seeded_genes(t, "sprigg", 10));
    EXPECT_TRUE(Traits::genes_ok(t, a));
    // Pinned: the hash and generator are our own, so this holds on every platform.
    EXPECT_EQ(a, (Genes{"gilded", "keen"}));
    eng::Rng same;
    // The seed text is id, colon, level, so the same genes can be worked out again from those two
    // values.
    same.seed_text("sprigg:10");
    EXPECT_EQ(a, Traits::roll_genes(t, same));
}

TEST_F(TraitsTest, GenesOkNeedsTheCountKnownIdsAndNoTwins) {
    // Raw JSON values rather than Genes, so a wrong type can be passed in; it has to give false,
    // not an error.
    const struct {
        Json g;
        bool ok;
    } cases[] = {
        {parse(R"(["brisk", "gilded"])"), true},
        {parse(R"(["brisk"])"), false},
        {parse(R"(["brisk", "stout", "keen"])"), false},
        {parse(R"(["brisk", "gone"])"), false},
        {parse(R"(["keen", "keen"])"), false},
        {parse(R"(["keen", 3])"), false},
        {parse(R"("keen")"), false},
        {parse("[]"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Traits::genes_ok(t, c.g), c.ok) << c.g.dump();
    // With an empty table even an empty gene list is refused.
    EXPECT_FALSE(Traits::genes_ok(Json::object(), Genes{}));
}

TEST_F(TraitsTest, EnsureRepairsLoadedRecords) {
    const struct {
        Genes genes;
        int level;
        bool replaced;
        bool seen_after;
    } cases[] = {
        {{"brisk", "keen"}, 5, false, false},
        {{"brisk", "keen", "stout"}, 5, true, false},  // too many
        {{"brisk", "gone"}, 12, true, true},           // unknown; at 12 revealed at once
        {{"keen", "keen"}, 10, true, true},            // twice
        {{}, 3, true, false},
    };
    for (const auto& c : cases) {
        MonsterRecord m = mon(c.genes, false, c.level);
        // Leftover values set on purpose: ensure clears just_revealed and raises breeds to 0
        // whether or not the genes are replaced.
        m.just_revealed = true;
        m.breeds = -4;
        EXPECT_EQ(Traits::ensure(t, m), c.replaced);
        EXPECT_EQ(m.seen, c.seen_after);
        EXPECT_TRUE(Traits::genes_ok(t, m.genes));
        if (c.replaced) {
            // For a given table the repair depends on id and level alone, so repairing the same
            // record again gives the same genes.
            EXPECT_EQ(m.genes, Traits::seeded_genes(t, "sprigg", c.level));
        }
        EXPECT_FALSE(m.just_revealed.has_value());
        EXPECT_EQ(m.breeds, 0);
    }
}

TEST_F(TraitsTest, RevealAndText) {
    MonsterRecord hidden = mon({"brisk", "calm"});
    EXPECT_EQ(Traits::text(t, hidden), "??, ??");
    EXPECT_TRUE(Traits::reveal(hidden));
    EXPECT_EQ(Traits::text(t, hidden), "Brisk, calm");
    EXPECT_FALSE(Traits::reveal(hidden));  // already revealed
    MonsterRecord none = mon({});
    // With no genes there is nothing to show, so reveal reports no change.
    EXPECT_FALSE(Traits::reveal(none));
    EXPECT_EQ(Traits::text(t, none), "");

    MonsterRecord low = mon({"brisk", "calm"}, false, 9);
    EXPECT_FALSE(Traits::maybe_reveal(t, low));
    low.level = 10;
    EXPECT_TRUE(Traits::maybe_reveal(t, low));
    EXPECT_FALSE(Traits::maybe_reveal(t, low));
}

TEST_F(TraitsTest, EffectsCombinePerKey) {
    const MonsterRecord m = mon({"brisk", "stout"});
    // mon leaves the genes hidden, yet they count: effects do not wait for the reveal.
    EXPECT_DOUBLE_EQ(Traits::mult(t, m, "food_mult"), 3.0);
    // Neither gene has this key, so the factor is the neutral 1.0; for add the neutral value is 0.
    EXPECT_DOUBLE_EQ(Traits::mult(t, m, "gem_chance_mult"), 1.0);
    EXPECT_DOUBLE_EQ(Traits::add(t, m, "pet_help_add"), 0.05);
    EXPECT_DOUBLE_EQ(Traits::add(t, mon({"brisk", "gilded"}), "pet_help_add"), 0.15);
    EXPECT_DOUBLE_EQ(Traits::mult(t, mon({}), "food_mult"), 1.0);
    EXPECT_DOUBLE_EQ(Traits::add(t, mon({}), "pet_help_add"), 0.0);
    EXPECT_DOUBLE_EQ(Traits::mult(t, mon({"gone", "stout"}), "food_mult"), 2.0);
}

TEST_F(TraitsTest, OwnedListsFoundThenRevealedGenesOnce) {
    const Json found = parse(R"({"keen": true, "gone": true, "brisk": true})");
    MonsterList party{std::make_shared<MonsterRecord>(mon({"gilded", "keen"}, true)),
                      std::make_shared<MonsterRecord>(mon({"stout", "calm"}, false))};
    MonsterList box{std::make_shared<MonsterRecord>(mon({"calm", "gone"}, true)), nullptr};
    // Found ids come first, in their own order and without the unknown one. Then come genes of
    // revealed monsters, party before box: gilded is new, keen is already listed, stout and the
    // party's calm are hidden, and calm enters from the box. The null entry is skipped.
    EXPECT_EQ(Traits::owned(t, found, party, box), (Genes{"keen", "brisk", "gilded", "calm"}));
}

TEST_F(TraitsTest, ValidateReportsEachRuleInOrder) {
    // The fixture's nameless trait (kept to test the id standing in) is the one fault.
    EXPECT_EQ(Traits::validate(t), Genes{"traits.json: calm needs a name and an effect"});
    const std::string need_list = "traits.json: needs a \"list\" with at least 4 traits";
    // A list that is too short ends the check, so the bad genes and reveal_level in the second and
    // third rows bring no further message. In the fifth, 4 genes are too many for three common
    // traits. The last row leaves genes out and gets no message for it.
    const struct {
        const char* table;
        Genes messages;
    } cases[] = {
        {R"({})", {need_list}},
        {R"({"list": [], "genes": 0})", {need_list}},
        {R"({"list": {"a": {}, "b": {}, "c": {}}, "reveal_level": 0})", {need_list}},
        {R"({"list": {"a": {"name": "A", "effect": {}}, "b": {"name": "", "effect": {}}, "c": 4,
             "d": {"name": "D"}, "r": {"name": "R", "rare": true, "effect": {}}},
             "genes": 1, "reveal_level": 10, "wild_rare_chance": 0.1})",
         {"traits.json: b needs a name and an effect", "traits.json: c needs a name and an effect",
          "traits.json: d needs a name and an effect"}},
        {R"({"list": {"a": {"name": "A", "effect": {}}, "b": {"name": "B", "effect": {}},
             "c": {"name": "C", "effect": {}}, "d": {"name": "D", "effect": {}, "rare": true}},
             "genes": 4, "wild_rare_chance": 1.5})",
         {"traits.json: genes must be 1 to the number of common traits",
          "traits.json: reveal_level must be >= 1", "traits.json: wild_rare_chance must be 0-1"}},
        {R"({"list": {"a": {"name": "A", "effect": {}}, "b": {"name": "B", "effect": {}},
             "c": {"name": "C", "effect": {}}, "d": {"name": "D", "effect": {}}},
             "reveal_level": 1, "wild_rare_chance": 0})",
         {"traits.json: needs at least one rare trait"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Traits::validate(parse(c.table)), c.messages) << c.table;
}

TEST_F(TraitsTest, LensMustBeAnItem) {
    const Json items = parse(R"({"trait_lens": {"kind": "material"}})");
    EXPECT_EQ(Traits::lens_errors(t, items), Genes{});
    EXPECT_EQ(Traits::lens_errors(t, Json::object()), Genes{"traits.json: lens_item is not an item"});
    // A table that names no lens gets the same message as one naming an unknown item.
    EXPECT_EQ(Traits::lens_errors(Json::object(), items), Genes{"traits.json: lens_item is not an item"});
}

}  // namespace

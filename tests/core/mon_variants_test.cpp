/*
 * Checks the variant rules of a monster: rolling a variant, applying it to a record, its loot,
 * coins, look and messages, which ones are owned, and the validation of the table. The queries
 * take a variant id and the variants table, while rolls and coins also take a seeded generator.
 * Some tests run two generators from one seed and compare their next numbers to prove how much was
 * drawn. Expected numbers rest on the shared fixture data, so changing that data changes them; odd
 * and broken tables are written inline.
 */
#include <gtest/gtest.h>

#include "core/mon_variants.hpp"
#include "core/monster.hpp"
#include "monster_fixture.hpp"

namespace {

using eng::Json;
using Texts = std::vector<std::string>;

// Takes only the value of the parse result, so a typo in an inline table shows up as a failed
// expectation further on.
Json parse(const char* text) { return eng::parse_json(text, "t").value; }

// Members are built in the order they are declared: fx must precede t, which is made from it, and
// d refers into t. GoogleTest builds a new fixture for each test, so each one starts again from
// seed 11.
class VariantsTest : public ::testing::Test {
protected:
    test::MonsterFixture fx;
    MonTables t = fx.tables();
    const Json& d = t.variants;
    eng::Rng rng{11};

    // The empty gene list makes Monster::make roll genes, so a call advances rng. An unknown
    // species would give a null pointer, which is not checked here.
    MonsterPtr make(const std::string& id, int level) { return Monster::make(id, level, {}, t, rng); }
};

// Chances are laid end to end from 0 in table order, and r picks the slice it falls in. For water,
// shiny takes 0 to 0.01 and giant the next 0.02, so 0.01 is already giant and 0.0301 is nothing. A
// mult of 2 doubles the slices, so giant then runs from 0.02 to 0.06. For leaf, mossy comes first
// with 0 to 0.05, which moves 0.055 into shiny.
TEST_F(VariantsTest, RollTakesEachVariantsSliceInOrder) {
    const auto water = make("puddlet", 5);
    const auto leaf = make("sprigg", 5);
    const struct {
        const MonsterRecord* mon;
        double r, mult;
        const char* want;
    } cases[] = {
        // mossy (leaf only, 0.05) is skipped for water and its slice goes to nobody.
        {water.get(), 0.0, 1, "shiny"},   {water.get(), 0.005, 1, "shiny"}, {water.get(), 0.01, 1, "giant"},
        {water.get(), 0.02, 1, "giant"},  {water.get(), 0.0299, 1, "giant"}, {water.get(), 0.0301, 1, ""},
        {water.get(), 0.05, 1, ""},       {water.get(), 0.019, 2, "shiny"}, {water.get(), 0.02, 2, "giant"},
        {water.get(), 0.059, 2, "giant"}, {water.get(), 0.0601, 2, ""},
        {leaf.get(), 0.005, 1, "mossy"},  {leaf.get(), 0.055, 1, "shiny"},  {leaf.get(), 0.07, 1, "giant"},
        {leaf.get(), 0.0801, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MonVariants::roll_at(*c.mon, d, c.r, c.mult), c.want) << c.mon->id << " " << c.r;
    EXPECT_EQ(MonVariants::roll_at(*water, Json::object(), 0.0), "");
}

TEST_F(VariantsTest, RollDrawsOnceAndNeverForARankedMonster) {
    auto m = make("puddlet", 5);
    // Both generators run in step. The roll on a must match roll_at with one randf from b, and
    // equal next numbers afterwards show that roll drew exactly once.
    eng::Rng a(5), b(5);
    const std::string got = MonVariants::roll(*m, d, a);
    EXPECT_EQ(got, MonVariants::roll_at(*m, d, b.randf()));
    EXPECT_EQ(a.next_u64(), b.next_u64());

    m->rank = "champion";
    eng::Rng c(5), untouched(5);
    // Every variant certain: a champion still gets none, and nothing is drawn.
    const Json sure = parse(R"({"order": ["x"], "variants": {"x": {"label": "X", "chance": 1}}})");
    EXPECT_EQ(MonVariants::roll(*m, sure, c), "");
    EXPECT_EQ(c.next_u64(), untouched.next_u64());
    // With the rank gone the same table gives "x", so the rank alone had stopped the roll. A
    // chance of 1 covers the whole range, so the state of c does not matter.
    m->rank.reset();
    EXPECT_EQ(MonVariants::roll(*m, sure, c), "x");
}

TEST_F(VariantsTest, IdsDisplayAndDefinitions) {
    const Json odd = parse(R"({"order": ["a", "gone", 3, "b"], "variants": {"b": {"label": "B"}, "a": 7}})");
    // "gone" has no definition and 3 is no string, so both are skipped. "a" stays because its key
    // exists, although its value is no map.
    EXPECT_EQ(MonVariants::ids(odd), (Texts{"a", "b"}));
    EXPECT_TRUE(MonVariants::def("a", odd).empty());  // not a map: an empty variant
    // Neither variant has a chance, so their slices are empty and even 0.0 falls in none.
    EXPECT_EQ(MonVariants::roll_at(*make("puddlet", 2), odd, 0.0), "");
    EXPECT_EQ(MonVariants::display("Sprigg", "shiny", d), "Shiny Sprigg");
    EXPECT_EQ(MonVariants::display("Sprigg", "", d), "Sprigg");
    EXPECT_EQ(MonVariants::display("Sprigg", "gold", d), "Sprigg");
    EXPECT_FALSE(MonVariants::valid("", d));
    EXPECT_FALSE(MonVariants::valid("gold", d));
}

TEST_F(VariantsTest, ApplyPrefixesTheNameAndKeepsTheShare) {
    auto m = make("sprigg", 10);  // 19 hp, 14 atk/def/spd
    m->name = "Champion Sprigg";
    m->hp = 9;                    // 0.474 of 19
    // The share is taken against the old max_hp: 9 / 19 x 29 = 13.74, so hp becomes 14. The prefix
    // goes before the current name, not the species name, which is why "Champion" survives.
    MonVariants::apply(*m, "giant", d);
    EXPECT_EQ(m->variant_id(), "giant");
    EXPECT_EQ(m->name, "Giant Champion Sprigg");
    EXPECT_EQ(m->max_hp, 29);  // 28.5 rounds away from zero
    EXPECT_EQ(m->hp, 14);      // 13.74
    EXPECT_EQ(m->atk, 18);     // 17.5
    EXPECT_EQ(m->def, 7);
    EXPECT_EQ(m->spd, 28);

    auto dead = make("sprigg", 10);
    dead->hp = 0;
    MonVariants::apply(*dead, "shiny", d);
    // A share of 0 is raised to 1, so applying a variant to a monster at 0 hp leaves it with 1.
    EXPECT_EQ(dead->hp, 1);
    EXPECT_EQ(dead->max_hp, 19);

    auto plain = make("sprigg", 10);
    const Json before = plain->to_json();
    MonVariants::apply(*plain, "gold", d);
    // Comparing the whole JSON shows that an unknown id changes no written field, neither name nor
    // variant.
    EXPECT_EQ(plain->to_json(), before);

    MonsterRecord tiny;  // max_hp never falls to 0
    tiny.max_hp = 1;
    // scale_stats reads the variant from the record, so it must be set before the call. Here 1 x
    // 0.1 would round to 0, and the lower limit of 1 applies.
    tiny.variant = "x";
    MonVariants::scale_stats(tiny, parse(R"({"variants": {"x": {"hp_mult": 0.1}}})"));
    EXPECT_EQ(tiny.max_hp, 1);
}

TEST_F(VariantsTest, LootAndCoins) {
    EXPECT_EQ(MonVariants::loot_rolls("", d), 1);
    EXPECT_EQ(MonVariants::loot_rolls("shiny", d), 3);
    EXPECT_EQ(MonVariants::loot_rolls("giant", d), 1);  // 0 is raised to 1
    EXPECT_EQ(MonVariants::loot_rolls("mossy", d), 1);

    eng::Rng a(1), b(1);
    EXPECT_EQ(MonVariants::bonus_coins("", d, a), 0);
    EXPECT_EQ(a.next_u64(), b.next_u64());  // no draw
    EXPECT_EQ(MonVariants::bonus_coins("mossy", d, a), 0);

    const struct {
        const char* id;
        int64_t lo, hi;
    } ranges[] = {{"shiny", 5, 10}, {"giant", 5, 10} /* written [10, 5] */};
    for (const auto& r : ranges) {
        std::set<int64_t> seen;
        // With 400 draws over six values, missing one is very unlikely, and the fixed seed makes
        // the outcome repeat.
        for (int i = 0; i < 400; ++i) {
            const int64_t c = MonVariants::bonus_coins(r.id, d, a);
            ASSERT_GE(c, r.lo);
            ASSERT_LE(c, r.hi);
            seen.insert(c);
        }
        // Both ends belong to the range: 5 to 10 gives 10 - 5 + 1 = 6 different amounts.
        EXPECT_EQ(seen.size(), size_t(r.hi - r.lo + 1)) << r.id;
    }
    // A range needs two numbers. A single entry, a text, or a boolean in place of a number all pay
    // nothing.
    const Json bad = parse(R"({"variants": {"a": {"bonus_coins": [5]}, "b": {"bonus_coins": "5-9"},
                                            "c": {"bonus_coins": [1, true]}}})");
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(MonVariants::bonus_coins(id, bad, a), 0) << id;
}

TEST_F(VariantsTest, LookQueries) {
    EXPECT_TRUE(MonVariants::sparkles("shiny", d));
    EXPECT_FALSE(MonVariants::sparkles("giant", d));
    EXPECT_DOUBLE_EQ(MonVariants::scale_of("giant", d), 1.5);
    // The last argument selects a second scale: giant has 1.2 with it and 1.5 without. A variant
    // that sets no scale, or an unknown id, gives 1.0.
    EXPECT_DOUBLE_EQ(MonVariants::scale_of("giant", d, true), 1.2);
    EXPECT_DOUBLE_EQ(MonVariants::scale_of("shiny", d, true), 1.0);
    EXPECT_DOUBLE_EQ(MonVariants::scale_of("gold", d), 1.0);

    EXPECT_EQ(MonVariants::color("gold", d), eng::Rgba{});
    EXPECT_EQ(MonVariants::color("giant", d), eng::Rgba{});  // no tint_mix
    const eng::Rgba half = MonVariants::color("shiny", d);  // white halfway to red
    EXPECT_FLOAT_EQ(half.r, 1.0f);
    EXPECT_FLOAT_EQ(half.g, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    // A tint_mix of 4 is held at 1, which gives the pure tint; unclamped, white mixed toward black
    // would reach 1 - 4 = -3. An unreadable tint gives the default colour.
    const Json over = parse(R"({"variants": {"x": {"tint": "#000", "tint_mix": 4}, "y": {"tint": "bog", "tint_mix": 1}}})");
    EXPECT_EQ(MonVariants::color("x", over), (eng::Rgba{0, 0, 0, 1}));
    EXPECT_EQ(MonVariants::color("y", over), eng::Rgba{});
}

TEST_F(VariantsTest, AppearMessageOnlyForSparklingVariants) {
    auto m = make("puddlet", 3);
    EXPECT_EQ(MonVariants::appear_message(*m, d, t.monsters), "");
    MonVariants::apply(*m, "giant", d);
    EXPECT_EQ(MonVariants::appear_message(*m, d, t.monsters), "");
    m = make("puddlet", 3);
    MonVariants::apply(*m, "shiny", d);
    EXPECT_EQ(MonVariants::appear_message(*m, d, t.monsters), "A shiny Puddlet appeared!");
    m->id = "gone";
    // The species lookup fails, so the record's own name is used, and that already carries the
    // prefix. With an empty name as well, the text falls back to "monster".
    EXPECT_EQ(MonVariants::appear_message(*m, d, t.monsters), "A shiny Shiny Puddlet appeared!");
    m->name = "";
    EXPECT_EQ(MonVariants::appear_message(*m, d, t.monsters), "A shiny monster appeared!");
}

TEST_F(VariantsTest, OwnedVariantsFromKeysPartyAndBox) {
    EXPECT_EQ(MonVariants::key("sprigg", "shiny"), "sprigg:shiny");
    // Only keys of the form species:variant count. The one with a third part adds no shiny, as the
    // last expectation shows, and the bare species name adds nothing.
    const Json caught = parse(R"({"sprigg:giant": true, "sprigg:shiny:extra": true, "puddlet:mossy": true,
                                  "sprigg": true})");
    auto a = make("sprigg", 3);
    MonVariants::apply(*a, "shiny", d);
    auto b = make("sprigg", 3);
    MonVariants::apply(*b, "giant", d);
    auto c = make("puddlet", 3);
    MonVariants::apply(*c, "shiny", d);
    const MonsterList party{a, make("sprigg", 2)}, box{b, c};
    EXPECT_EQ(MonVariants::owned_for("sprigg", caught, party, box), (Texts{"giant", "shiny"}));
    EXPECT_EQ(MonVariants::owned_for("cindra", caught, party, box), Texts{});
    // Ids come back once each and in alphabetical order, although giant is found both in the keys
    // and in the box.
    EXPECT_EQ(MonVariants::owned_ids(caught, party, box), (Texts{"giant", "mossy", "shiny"}));
    EXPECT_EQ(MonVariants::owned_ids(caught, {}, {}), (Texts{"giant", "mossy"}));
}

TEST_F(VariantsTest, ValidateReportsEachRuleInOrder) {
    EXPECT_EQ(MonVariants::validate(d, t.monsters), Texts{});
    const std::string none = "variants.json: needs a non-empty \"variants\"";
    // Without a filled map of variants the check stops at one message, so the unknown "x" in
    // "order" is not reported.
    for (const char* table : {R"({})", R"({"variants": []})", R"({"variants": {}, "order": ["x"]})"})
        EXPECT_EQ(MonVariants::validate(parse(table), t.monsters), Texts{none}) << table;

    // Messages follow the variants one by one, then the unknown names in "order". "b" is read as
    // an empty entry, so its label and chance are both missing. "c" breaks only the order rule: a
    // chance of 0 and a tint without '#' are allowed.
    const Json bad = parse(R"({"order": ["a", "b", "ghost"], "variants": {
        "a": {"label": "", "chance": 1.5, "type": "plasma", "hp_mult": 0, "scale": -1, "tint": "#12"},
        "b": 5,
        "c": {"label": "C", "chance": 0, "type": "water", "spd_mult": 0.5, "tint": "abcdef"}}})");
    EXPECT_EQ(MonVariants::validate(bad, t.monsters),
              (Texts{"variants.json: a needs a label", "variants.json: a chance must be 0-1",
                     "variants.json: a unknown type plasma", "variants.json: a hp_mult must be > 0",
                     "variants.json: a scale must be > 0", "variants.json: a tint must be a #hex colour",
                     "variants.json: b needs a label", "variants.json: b chance must be 0-1",
                     "variants.json: c is not in \"order\"",
                     "variants.json: order names unknown variant ghost"}));
}

}  // namespace

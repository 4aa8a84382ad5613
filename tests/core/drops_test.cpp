/*
 * Covers monster drops from three sides: rolling them, describing them on a sheet, and validating
 * the table. Rolls take the caller's random generator, so the tests can fix a seed and count
 * draws. The shared rare table acts as one more entry after a monster's own drops, unless the
 * monster opts out. Small item and monster lists serve as the known ids.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/drops.hpp"
#include "support/rng_probe.hpp"

namespace {

using eng::Json;
using Texts = std::vector<std::string>;

Json parse(const char* text) { return eng::parse_json(text, "t").value; }

// The gem has no name so that the fallback to its id can be tested. Coins are missing on purpose,
// since the code accepts them without an item entry.
const Json ITEMS = parse(R"({"slime": {"name": "Slime"}, "ruby": {"name": "Ruby"}, "gem": {}})");
const Json MONSTERS = parse(R"({"sprigg": {}, "puddlet": {}})");

// The mark starts just below 1/32: 0.03 is rare, while 0.03125 is exactly 1/32 and is not. A
// chance that is missing or is text counts as certain.
TEST(Drops, RareMarkFollowsTheChanceNotTheDraw) {
    // Every entry passes its chance draw on a seed whose draws are all tiny.
    const Json t = parse(R"({"monsters": {"sprigg": [
        {"item": "slime"}, {"item": "slime", "chance": 1}, {"item": "ruby", "chance": 0.03},
        {"item": "gem", "chance": 0.03125}, {"item": "coins", "n": 3, "chance": "often"}]}})");
    // Both draws must fall below 0.03, the smaller of the two chances, so that ruby and gem both
    // drop.
    const uint64_t seed = test::seed_where([](eng::Rng& r) {
        for (int k = 0; k < 2; ++k)
            if (r.randf() >= 0.03) return false;
        return true;
    });
    eng::Rng rng(seed);
    const auto got = Drops::roll("sprigg", t, rng);
    const std::vector<ItemStack> want = {
        {"slime", 1, false}, {"slime", 1, false}, {"ruby", 1, true}, {"gem", 1, false}, {"coins", 3, false}};
    EXPECT_EQ(got, want);
    // Certain entries and fixed amounts must leave the generator alone, or all later rolls for a
    // seed would shift.
    EXPECT_EQ(test::draws_taken(rng, seed), 2) << "only the two entries below 1 draw";
}

TEST(Drops, AmountsAreOrderedWholeAndNeverBelowOne) {
    const Json t = parse(R"({"monsters": {"sprigg": [{"item": "slime", "n": [5, 2]}, {"item": "ruby", "n": 2.7},
        {"item": "gem", "n": [0, 0]}, {"item": "coins", "n": -4}, "junk"]}})");
    // A reversed pair is put in order, so [5, 2] gives 2 to 5.
    EXPECT_EQ(Drops::amount_range(t["monsters"]["sprigg"][0]), (std::pair<int64_t, int64_t>{2, 5}));
    std::set<int64_t> seen;
    eng::Rng rng(9);
    // The seed is fixed, so the result is the same on each run. Sixty rolls are enough here to
    // meet all four amounts, both ends included.
    for (int k = 0; k < 60; ++k) {
        const auto got = Drops::roll("sprigg", t, rng);
        // This must stop the test on failure, because the next lines index into the result.
        ASSERT_EQ(got.size(), 2u) << "amounts below 1 grant nothing, a non-map entry is skipped";
        EXPECT_EQ(got[1], (ItemStack{"ruby", 2, false}));
        seen.insert(got[0].n);
    }
    EXPECT_EQ(seen, (std::set<int64_t>{2, 3, 4, 5}));
}

TEST(Drops, RareTableRollsUnlessEmptyOrOptedOut) {
    // The opt-out is a key beside the monster's own list, named after the monster with _no_rare
    // added.
    const Json t = parse(R"({"monsters": {"sprigg": [], "puddlet": [], "puddlet_no_rare": true},
        "rare_table": {"chance": 1, "items": [{"item": "ruby", "n": [2, 2]}]}})");
    eng::Rng rng(4);
    // The drop is marked rare even though the chance is 1, so coming from the rare table is enough
    // for the mark.
    EXPECT_EQ(Drops::roll("sprigg", t, rng), (std::vector<ItemStack>{{"ruby", 2, true}}));
    EXPECT_TRUE(Drops::roll("puddlet", t, rng).empty());
    EXPECT_EQ(Drops::table_for("puddlet", t), Json::array());

    Json empty = t;
    empty["rare_table"]["items"] = Json::array();
    // With no items the rare entry still stands in the table, but rolling it grants nothing. Only
    // a chance of 0 takes the entry out, as checked further down.
    EXPECT_EQ(Drops::table_for("sprigg", empty).size(), 1u);
    EXPECT_TRUE(Drops::roll("sprigg", empty, rng).empty());
    empty["rare_table"]["items"] = "ruby";  // no list reads as empty
    EXPECT_TRUE(Drops::roll("sprigg", empty, rng).empty());
    empty["rare_table"]["chance"] = 0;
    EXPECT_TRUE(Drops::table_for("sprigg", empty).empty());
    EXPECT_TRUE(Drops::roll("nobody", Json::object(), rng).empty());
}

TEST(Drops, BandsAndOdds) {
    // Each band includes its lower bound: 1/8 is Common, 1/32 Uncommon and 1/128 Rare. The odds
    // are rounded to a whole number, so 0.124, or 1 in 8.06, reads 1/8 although it is already in
    // the next band. Zero and below read as Never.
    const struct {
        double chance;
        const char *band, *odds;
    } cases[] = {
        {1.5, "Always", "Always"},       {1.0, "Always", "Always"},       {0.3, "Common", "1/3"},
        {0.125, "Common", "1/8"},        {0.124, "Uncommon", "1/8"},      {1.0 / 32, "Uncommon", "1/32"},
        {0.031, "Rare", "1/32"},         {1.0 / 128, "Rare", "1/128"},    {0.0078, "Very rare", "1/128"},
        {0.001, "Very rare", "1/1000"},  {0.0, "Very rare", "Never"},     {-1.0, "Very rare", "Never"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drops::rarity(c.chance), c.band) << c.chance;
        EXPECT_EQ(Drops::odds_text(c.chance), c.odds) << c.chance;
    }
    EXPECT_EQ(Drops::color("Rare"), eng::Color(1.0f, 0.6f, 0.25f));
    // A band name that is not known falls back to white.
    EXPECT_EQ(Drops::color("Legendary"), eng::Color::white());
}

TEST(Drops, SheetRowsSplitTheRareTable) {
    // The rare table's 0.01 is shared evenly by its four entries, giving 0.0025 each, or 1/400.
    // The repeated ruby keeps a row of its own and is not merged.
    const Json t = parse(R"({"monsters": {"sprigg": [{"item": "coins", "n": [1, 4]}, {"item": "gem", "chance": 0.2}]},
        "rare_table": {"chance": 0.01, "items": [{"item": "ruby"}, {"item": "slime", "n": [3, 2]},
        {"item": "gem"}, {"item": "ruby", "n": 2}]}})");
    const auto rows = Drops::sheet_rows("sprigg", t, ITEMS);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].name, "Coins");
    EXPECT_EQ(rows[0].n_text, "1-4");
    EXPECT_EQ(rows[0].odds, "Always");
    EXPECT_EQ(rows[1].name, "gem") << "an item without a name shows its id";
    EXPECT_EQ(rows[1].rarity, "Common");
    EXPECT_FALSE(rows[1].from_rare);
    for (size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(rows[i].odds, "1/400");
        EXPECT_EQ(rows[i].rarity, "Very rare");
        EXPECT_TRUE(rows[i].from_rare);
    }
    EXPECT_EQ(rows[3].name, "Slime");
    // The sheet orders a reversed range just as the roll does.
    EXPECT_EQ(rows[3].n_text, "2-3");
    EXPECT_EQ(rows[5].n_text, "2");
}

TEST(Drops, ValidateReportsInOrder) {
    // When monsters has the wrong shape, checking ends there, so the bad rare chance of 5 goes
    // unreported.
    EXPECT_EQ(Drops::validate(parse(R"({"monsters": [], "rare_table": {"chance": 5}})"), ITEMS, MONSTERS),
              Texts{"drops.json: monsters must be {id: [entries]}"});
    // One entry can give several messages, as rock does for its id, chance and amount. Messages
    // follow the order of the table, with the rare table last. An opt-out key is also checked for
    // a known monster, which is why ghost is reported twice.
    const Json t = parse(R"({"monsters": {
        "sprigg": [{"n": 2}, {"item": "rock", "chance": 0, "n": [3, 1]}, {"item": "coins", "n": 0}, 7],
        "ghost": "slime", "puddlet_no_rare": true, "ghost_no_rare": true, "puddlet": [{"item": "slime", "chance": 1.5}]},
        "rare_table": {"chance": 0, "items": [{"item": "ruby", "n": [1, 2]}, {"item": "dust"}]}})");
    EXPECT_EQ(Drops::validate(t, ITEMS, MONSTERS),
              (Texts{"drops.json: sprigg: entry needs an item",
                     "drops.json: sprigg: unknown item rock",
                     "drops.json: sprigg: rock chance must be between 0 and 1",
                     "drops.json: sprigg: rock n must be a count or [min,max]",
                     "drops.json: sprigg: coins n must be a count or [min,max]",
                     "drops.json: sprigg: entry needs an item",
                     "drops.json: unknown monster ghost",
                     "drops.json: ghost must be a list",
                     "drops.json: unknown monster ghost",
                     "drops.json: puddlet: slime chance must be between 0 and 1",
                     "drops.json: rare_table chance must be between 0 and 1",
                     "drops.json: rare_table: unknown item dust"}));
    EXPECT_TRUE(Drops::validate(Json::object(), ITEMS, MONSTERS).empty());
}

}  // namespace

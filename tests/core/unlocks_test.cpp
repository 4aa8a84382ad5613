/*
 * Checks the Unlocks functions against small JSON tables written inline: level gates, the texts
 * shown for them, summed effects, weighted picks, gathering rewards, reforging and the table
 * validator. What a function may draw on travels in an EffectSources value, which holds the unlock
 * table, the skill levels and, where a test adds them, a perk table with the perks chosen from it.
 * Tests that involve chance start a generator from a known seed and hand the same seed to
 * test::draws_taken, so they pin how many random numbers a call uses as well as its result. Most
 * edge values sit one step either side of a limit.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/unlocks.hpp"
#include "engine/util/log.hpp"
#include "support/rng_probe.hpp"

using eng::Json;

namespace {

// The list is out of level order on purpose of the ordering test: deep_mine (60) stands before the
// two mining entries that tie at 30. It has no harpoon entry, which gives the tests an id that is
// not listed, and bird_nests has a chance of 0.0, so a nest could drop only through a bonus from
// elsewhere.
const Json TABLE = Json::parse(R"({
  "list": [
    {"id": "deep_mine", "skill": "mining", "level": 60, "name": "Deep mine"},
    {"id": "gem_veins", "skill": "mining", "level": 30, "name": "Gem veins"},
    {"id": "prospect", "skill": "mining", "level": 30, "name": "Prospecting"},
    {"id": "bird_nests", "skill": "woodcutting", "level": 10, "name": "Nests"},
    {"id": "fell", "skill": "woodcutting", "level": 20, "name": "Felling"},
    {"id": "feast", "skill": "cooking", "level": 40, "name": "Feasts"}
  ],
  "gem_veins": {"chance": 0.1, "xp": 25, "gems": [{"item": "ruby", "w": 1}]},
  "bird_nests": {"chance": 0.0, "nest": [{"item": "seed", "w": 1, "n": [2, 4]}]},
  "fell": {"chance": 0.5, "mult": 3},
  "feast": {"boost": {"hit": 2, "acc": 0.05}},
  "reforge": {"max_stars": 3, "bonus_per_star": 0.02}
})");

// The table goes in by address, so the Json must outlive the returned sources; nullptr stands for
// having no table. Perk fields are left alone, and tests that need them set both perks_table and
// perks afterwards.
EffectSources with(const Json* table, SkillLevels levels = {}) {
    EffectSources s;
    s.unlocks_table = table;
    s.levels = std::move(levels);
    return s;
}

TEST(UnlocksLevels, OpenHasAndNoTable) {
    // Mining 30 meets gem_veins exactly, while woodcutting 9 is one short of bird_nests at 10, so
    // both sides of the limit are covered.
    const EffectSources src = with(&TABLE, {{"mining", 30}, {"woodcutting", 9}});
    EXPECT_TRUE(Unlocks::open(src, "gem_veins"));
    EXPECT_FALSE(Unlocks::open(src, "deep_mine"));
    EXPECT_FALSE(Unlocks::open(src, "bird_nests"));
    EXPECT_FALSE(Unlocks::open(src, "harpoon"));  // not listed
    // An id that is not listed reads as level 99 rather than as free, so has() refuses it at 98
    // and grants it at 99.
    EXPECT_EQ(Unlocks::level_of(TABLE, "harpoon"), 99);
    EXPECT_FALSE(Unlocks::has(TABLE, "harpoon", 98));
    EXPECT_TRUE(Unlocks::has(TABLE, "harpoon", 99));

    // Mining 99 would pass any level test, so a false here comes from the null table alone.
    // Effects without a table add up to 0.
    const EffectSources none = with(nullptr, {{"mining", 99}});
    EXPECT_FALSE(Unlocks::open(none, "gem_veins"));
    EXPECT_EQ(Unlocks::new_text(eng::empty_object(), "mining", 1, 99), "");
    EXPECT_DOUBLE_EQ(Unlocks::effect_now(none, "hits_cut"), 0);
}

TEST(UnlocksTexts, OrderedByLevelWithFileOrderOnTies) {
    auto ids = [](const std::vector<Json>& es) {
        std::vector<std::string> out;
        for (const auto& e : es) out.push_back(e["id"]);
        return out;
    };
    EXPECT_EQ(ids(Unlocks::for_skill(TABLE, "mining")),
              (std::vector<std::string>{"gem_veins", "prospect", "deep_mine"}));
    // The start level is left out and the end level counts: 29 to 31 crosses 30, 30 to 31 crosses
    // nothing because 30 was reached before, and 29 to 60 takes in deep_mine at exactly 60.
    EXPECT_EQ(Unlocks::new_text(TABLE, "mining", 29, 31), "New: Gem veins, Prospecting");
    EXPECT_EQ(Unlocks::new_text(TABLE, "mining", 30, 31), "");
    EXPECT_EQ(Unlocks::new_text(TABLE, "mining", 29, 60), "New: Gem veins, Prospecting, Deep mine");
    EXPECT_EQ(Unlocks::skill_line(TABLE, "mining", 45),
              "[x] Mining 30: Gem veins   [x] Mining 30: Prospecting   [ ] Mining 60: Deep mine");
    EXPECT_EQ(Unlocks::skill_line(TABLE, "magic", 45), "");
    // The next unlock lies strictly above the given level, so at 30 both entries of level 30 are
    // passed over. With nothing left the result is an empty object, not null.
    EXPECT_EQ(Unlocks::next_for(TABLE, "mining", 30)["id"], "deep_mine");
    EXPECT_EQ(Unlocks::next_for(TABLE, "mining", 60), Json::object());
    // A wait of 4.2 seconds is shown as 5s, so the text does not promise an earlier return than
    // the real one.
    EXPECT_EQ(Unlocks::prospect_text("Copper rock", "copper ore", 4.2),
              "Copper rock: holds copper ore. Back in 5s.");
}

TEST(UnlocksEffects, CountWhileTheLevelHolds) {
    // The values 1, 2 and 4 give a different sum for every mix of entries, so a wrong total shows
    // which entry was counted. Entry d has a text where an object belongs and must add nothing.
    const Json t = Json::parse(R"({"list": [
        {"id": "a", "skill": "mining", "level": 10, "name": "A", "effect": {"hits_cut": 1}},
        {"id": "b", "skill": "mining", "name": "B", "effect": {"hits_cut": 2}},
        {"id": "c", "skill": "fishing", "level": 1, "name": "C", "effect": {"hits_cut": 4}},
        {"id": "d", "skill": "fishing", "level": 1, "name": "D", "effect": "junk"}]})");
    // An empty skill sums over all skills. In the last case mining 99 opens a and b, and fishing,
    // which is not given, counts as level 1 and opens c: 1 + 2 + 4 = 7.
    struct Case { SkillLevels levels; const char* skill; double want; } cases[] = {
        {{{"mining", 10}}, "mining", 1},
        {{{"mining", 99}}, "mining", 3},   // a missing level counts as 99
        {{{"mining", 9}}, "mining", 0},
        {{}, "fishing", 4},                // a skill not given is level 1
        {{{"mining", 99}}, "", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Unlocks::effect_in(t, c.levels, "hits_cut", c.skill), c.want) << c.skill;
}

TEST(UnlocksPick, WeightedWalkAndTheTopFallback) {
    // A missing weight counts as 1, while zero, negative and non-object entries have no share. The
    // total is 1 + 1 + 2 = 4, so a covers fractions below 0.25, b those from 0.25 up to 0.5, and d
    // the rest.
    const Json list = Json::parse(R"([{"item": "a", "w": 1}, {"item": "b"}, {"item": "c", "w": -5},
                                      {"item": "d", "w": 2}, {"item": "e", "w": 0}, "junk"])");
    // The pairs around 0.25 and 0.5 pin that an entry's share includes its lower end and excludes
    // its upper one: 0.25 * 4 = 1 has used up a's weight and lands on b.
    struct Case { double fraction; const char* want; } cases[] = {
        {0.0, "a"}, {0.2499, "a"}, {0.25, "b"}, {0.4999, "b"}, {0.5, "d"}, {0.9999, "d"},
        {1.0, "d"},  // rounding at the very top: the last entry that has a weight
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unlocks::pick_at(list, c.fraction)["item"], c.want) << c.fraction;

    // Three ways to have nothing to pick: no entries, no positive weight, and an object instead of
    // a list. Each must return before drawing, or later rolls from the same generator would shift.
    for (const char* empty : {R"([])", R"([{"item": "a", "w": 0}, {"item": "b", "w": -1}])", R"({"a": 1})"}) {
        eng::Rng rng(3);
        EXPECT_EQ(Unlocks::pick(Json::parse(empty), rng), Json::object()) << empty;
        EXPECT_EQ(test::draws_taken(rng, 3), 0) << empty;
    }
    // Two generators with one seed yield the same numbers, so the probe reveals the fraction that
    // pick() is about to draw. That ties pick() to pick_at(), whose walk is checked above with
    // exact fractions.
    eng::Rng probe(8), rng(8);
    const double r = probe.randf();
    EXPECT_EQ(Unlocks::pick(list, rng), Unlocks::pick_at(list, r));
    EXPECT_EQ(test::draws_taken(rng, 8), 1);
}

TEST(UnlocksCountOf, RangesScalarsAndJunk) {
    // A reversed range is put in order, values after the second are ignored, and a bound that is
    // not a number counts as 1, so ["x", 3] gives 1 to 3. A list of one value is no range and
    // gives 1, not its value. Scalars lose their fraction and are raised to at least 1; other
    // types give 1.
    struct Case { const char* count; int lo, hi; } cases[] = {
        {"[2, 4]", 2, 4}, {"[4, 2]", 2, 4}, {"[3, 3, 9]", 3, 3}, {"[\"x\", 3]", 1, 3},
        {"0", 1, 1}, {"-4", 1, 1}, {"2.7", 2, 2}, {"\"3\"", 1, 1}, {"[5]", 1, 1}, {"null", 1, 1},
        {"true", 1, 1},
    };
    for (const auto& c : cases) {
        const Json count = Json::parse(c.count);
        std::set<int> seen;
        eng::Rng rng(21);
        // The widest range has three values, so 200 draws leave hardly any chance of missing one,
        // and the fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 200; ++i) seen.insert(Unlocks::count_of(count, rng));
        // The set is sorted, so its first and last members are the lowest and highest counts seen.
        // The size check then proves that no value in between was skipped.
        EXPECT_EQ(*seen.begin(), c.lo) << c.count;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.count;
        EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1) << c.count;
    }
    eng::Rng rng(2);
    Unlocks::count_of(Json(3), rng);
    EXPECT_EQ(test::draws_taken(rng, 2), 0);  // a plain number draws nothing
}

TEST(UnlocksRewards, VeinsNestsFellingAndFeast) {
    const Json perks = Json::parse(R"({"list": [{"id": "eye", "skill": "mining", "level": 25,
                                                 "effect": {"vein_chance": 0.3, "nest_chance": 0.5}}]})");
    // Choices map a skill, then the perk's level as text, to the id of the chosen perk. The perk
    // counts through this choice: the sources made below carry no skill levels, and the tests pass
    // the mining level as an argument.
    const Json choices = Json::parse(R"({"mining": {"25": "eye"}})");
    EffectSources src = with(&TABLE);
    src.perks_table = &perks;
    src.perks = &choices;

    // Below the unlock nothing is drawn; at it the chance is 0.1 + 0.3 (times the multiplier).
    eng::Rng low(4);
    EXPECT_FALSE(Unlocks::vein_reveals(src, 29, low));
    EXPECT_EQ(test::draws_taken(low, 4), 0);
    // One roll between 0.2 and 0.4 separates three cases. It is under the full chance of 0.4, too
    // high for the table's own 0.1, so the perk must have counted, and not under 0.4 * 0.5 = 0.2,
    // so the multiplier must have applied to the sum.
    const uint64_t s = test::seed_where([](eng::Rng& r) { double x = r.randf(); return x >= 0.2 && x < 0.4; });
    // Both generators start from the same seed, so the two calls see the same roll and differ only
    // in the multiplier.
    eng::Rng a(s), b(s);
    EXPECT_TRUE(Unlocks::vein_reveals(src, 30, a));
    EXPECT_FALSE(Unlocks::vein_reveals(src, 30, b, 0.5));
    EXPECT_EQ(test::draws_taken(a, s), 1);

    // nest_chance counts for woodcutting only, so a mining perk carrying it adds nothing.
    const uint64_t any = test::seed_where([](eng::Rng& r) { return r.randf() < 0.01; });
    // The table's nest chance is 0.0 and the roll is below 0.01, so if the perk's 0.5 leaked in
    // from mining, this call would return true.
    eng::Rng n(any);
    EXPECT_FALSE(Unlocks::nest_drops(src, 10, n));

    eng::Rng rng(9);
    // The gem list has a single entry, so the result does not depend on the seed.
    EXPECT_EQ(Unlocks::pick_gem(TABLE, rng), "ruby");
    EXPECT_EQ(Unlocks::vein_xp(TABLE), 25);
    // The nest entry stores n as the range [2, 4]; the opened nest carries one number drawn from
    // it.
    const Json nest = Unlocks::open_nest(TABLE, rng);
    EXPECT_EQ(nest["item"], "seed");
    EXPECT_GE(nest["n"].get<int>(), 2);
    EXPECT_LE(nest["n"].get<int>(), 4);
    EXPECT_EQ(Unlocks::open_nest(eng::empty_object(), rng), Json::object());

    // The multiplier has a floor of 2: the table's 3 is kept, 1 is raised, and a missing entry
    // gives 2 as well.
    EXPECT_EQ(Unlocks::fell_mult(TABLE), 3);
    EXPECT_EQ(Unlocks::fell_mult(Json::parse(R"({"fell": {"mult": 1}})")), 2);
    EXPECT_EQ(Unlocks::fell_mult(eng::empty_object()), 2);
    eng::Rng f(5);
    // Level 19 is one short of fell at 20. As with the veins, a closed unlock must not use up a
    // random number.
    EXPECT_FALSE(Unlocks::fell_doubles(TABLE, 19, f));
    EXPECT_EQ(test::draws_taken(f, 5), 0);

    EXPECT_EQ(Unlocks::feast_boost(TABLE, 39), Json::object());
    EXPECT_EQ(Unlocks::feast_boost(TABLE, 40), Json::parse(R"({"hit": 2, "acc": 0.05})"));
    EXPECT_TRUE(Unlocks::is_tree(Json::parse(R"({"skill": "woodcutting", "tool": "axe"})")));
    EXPECT_FALSE(Unlocks::is_tree(Json::parse(R"({"skill": "woodcutting", "tool": "saw"})")));
    // Only a JSON true counts; the text "yes" is not read as one.
    EXPECT_TRUE(Unlocks::needs_bite(Json::parse(R"({"bite_required": true})")));
    EXPECT_FALSE(Unlocks::needs_bite(Json::parse(R"({"bite_required": "yes"})")));
}

TEST(UnlocksReforge, StarsAndReforgeable) {
    // Star power scales the bonus instead of adding to it: two stars give 2 * 0.02 = 0.04, and
    // with this perk 0.04 * 1.5 = 0.06.
    const Json perks = Json::parse(R"({"list": [{"id": "temper", "skill": "smithing", "level": 50,
                                                 "effect": {"star_power": 0.5}}]})");
    const Json choices = Json::parse(R"({"smithing": {"50": "temper"}})");
    EffectSources src = with(&TABLE);
    EXPECT_NEAR(Unlocks::star_bonus(src, 2), 0.04, 1e-12);
    EXPECT_NEAR(Unlocks::star_bonus(src, 9), 0.06, 1e-12);  // clamped to max_stars
    EXPECT_DOUBLE_EQ(Unlocks::star_bonus(src, -1), 0);
    // Set only now, so that the three checks above see the plain bonus. Both pointers are needed:
    // the table defines the perk and the choices select it.
    src.perks_table = &perks;
    src.perks = &choices;
    EXPECT_NEAR(Unlocks::star_bonus(src, 2), 0.06, 1e-12);
    EXPECT_EQ(Unlocks::max_stars(eng::empty_object()), 3);
    EXPECT_EQ(Unlocks::armor_star_tier(eng::empty_object()), 1);
    // A tool qualifies only when it names its tool type, and a bare text is refused even when it
    // spells a kind that would qualify.
    struct Case { const char* item; bool want; } cases[] = {
        {R"({"kind": "weapon"})", true}, {R"({"kind": "armor"})", true},
        {R"({"kind": "tool", "tool": "axe"})", true}, {R"({"kind": "tool"})", false},
        {R"({"kind": "food"})", false}, {R"("weapon")", false}};
    for (const auto& c : cases) EXPECT_EQ(Unlocks::reforgeable(Json::parse(c.item)), c.want) << c.item;
}

// The number of stars an item already has is the index into bars_per_star, so the first star costs
// 2 bars and the third 5. The keys of bar_for_tier are tiers as text, and tiers above 2 have no
// bar.
const Json FORGE = Json::parse(R"({
  "list": [{"id": "reforge", "skill": "smithing", "level": 30, "name": "Reforging"}],
  "reforge": {"max_stars": 3, "bars_per_star": [2, 3, 5], "xp": 60,
              "bar_for_tier": {"1": "copper_bar", "2": "iron_bar"}}
})");
// Each item stands for one case: stick has no tier, bucket is a tool without a tool type, big has
// a tier that no bar matches, and logs has no kind.
const Json FORGE_ITEMS = Json::parse(R"({
  "sword": {"name": "Sword", "kind": "weapon", "tier": 2}, "stick": {"name": "Stick", "kind": "weapon"},
  "helm": {"name": "Helm", "kind": "armor", "tier": 1}, "axe": {"name": "Axe", "kind": "tool", "tool": "axe"},
  "bucket": {"name": "Bucket", "kind": "tool"}, "big": {"name": "Big", "kind": "weapon", "tier": 4},
  "logs": {"name": "Logs"}
})");

TEST(UnlocksReforge, StarTextClampsToMaxStars) {
    EXPECT_EQ(Unlocks::star_text(FORGE, 0), "no stars");
    EXPECT_EQ(Unlocks::star_text(FORGE, -2), "no stars");
    EXPECT_EQ(Unlocks::star_text(FORGE, 2), "**");
    EXPECT_EQ(Unlocks::star_text(FORGE, 5), "***");
    // A maximum of 0 is taken as given and not replaced by the default of 3, so even two stored
    // stars show as none.
    EXPECT_EQ(Unlocks::star_text(Json::parse(R"({"reforge": {"max_stars": 0}})"), 2), "no stars");
}

TEST(UnlocksReforge, CostByStarsTierAndBarCut) {
    // The cut exceeds the first step's price of 2 but not the third step's 5, so one perk tests
    // both the subtraction and the floor.
    const Json perks = Json::parse(R"({"list": [{"id": "thrift", "skill": "smithing", "level": 50,
                                                 "effect": {"bar_cut": 4.9}}]})");
    const Json choices = Json::parse(R"({"smithing": {"50": "thrift"}})");
    const EffectSources src = with(&FORGE);
    const Json& items = FORGE_ITEMS;
    // An empty cost means that the item cannot be reforged, which keeps it distinct from a price:
    // the checks below expect it for a full, negative or unpriced star count and for a tier
    // without a bar.
    EXPECT_EQ(Unlocks::reforge_cost(src, items["sword"], 0), Json::parse(R"({"iron_bar": 2})"));
    EXPECT_EQ(Unlocks::reforge_cost(src, items["stick"], 2), Json::parse(R"({"copper_bar": 5})"));  // tier 1
    EXPECT_TRUE(Unlocks::reforge_cost(src, items["sword"], 3).empty());   // at max stars
    EXPECT_TRUE(Unlocks::reforge_cost(src, items["sword"], -1).empty());
    EXPECT_TRUE(Unlocks::reforge_cost(src, items["big"], 0).empty());     // no bar for tier 4
    // The maximum allows a third star but the list prices only two. At 2 stars the index is past
    // the end of the list, and the cost must come out empty.
    const Json short_steps = Json::parse(R"({"reforge": {"max_stars": 3, "bars_per_star": [2, 3],
                                                         "bar_for_tier": {"1": "copper_bar"}}})");
    EXPECT_TRUE(Unlocks::reforge_cost(with(&short_steps), items["helm"], 2).empty());
    EffectSources cut = with(&FORGE);
    cut.perks_table = &perks;
    cut.perks = &choices;
    EXPECT_EQ(Unlocks::reforge_cost(cut, items["helm"], 2), Json::parse(R"({"copper_bar": 1})"));  // 5 - 4
    EXPECT_EQ(Unlocks::reforge_cost(cut, items["helm"], 0), Json::parse(R"({"copper_bar": 1})"));  // never below 1
}

TEST(UnlocksReforge, RecipesInTextOrderWithEveryField) {
    // Only axe and sword survive. Besides the reasons given below, ghost is not in the item table,
    // logs has no kind and big has no bar for its tier. The bag names sword first, so finding axe
    // first shows that the result is sorted by id.
    const Json bag = Json::parse(R"({"sword": 1, "logs": 9, "axe": 2, "bucket": 1, "big": 1, "ghost": 1,
                                     "helm": 0, "stick": 1})");
    const Json stars = Json::parse(R"({"sword": 1, "stick": 3})");
    const auto rs = Unlocks::reforge_recipes(with(&FORGE), bag, FORGE_ITEMS, stars);
    ASSERT_EQ(rs.size(), 2u);  // stick is at max stars; helm has none; bucket has no tool
    // Comparing the dump pins the order of the fields as well as their values. The axe has no tier
    // and no stored stars, so it is priced as tier 1 at 0 stars: 2 copper bars.
    EXPECT_EQ(rs[0].dump(), R"({"id":"reforge_axe","reforge":true,"skill":"smithing","level":30,)"
                            R"("station":"anvil","inputs":{"copper_bar":2},"output":"axe","xp":60,"stars":0})");
    EXPECT_EQ(rs[1]["output"], "sword");
    EXPECT_EQ(rs[1]["inputs"], Json::parse(R"({"iron_bar": 3})"));
    EXPECT_EQ(rs[1]["stars"], 1);
    // Without a list entry the recipe is still built, but its level falls back to 99.
    const Json no_entry = Json::parse(R"({"reforge": {"bars_per_star": [1], "bar_for_tier": {"1": "copper_bar"}}})");
    EXPECT_EQ(Unlocks::reforge_recipes(with(&no_entry), bag, FORGE_ITEMS, stars)[0]["level"], 99);
    EXPECT_TRUE(Unlocks::reforge_recipes(with(&FORGE), Json::array(), FORGE_ITEMS, stars).empty());
}

TEST(UnlocksValidate, OneTextPerFaultInOrder) {
    const Json items = Json::parse(R"({"ruby": {}, "copper_bar": {}})");
    // The key is present but false, so the check for a harpoon spot has to look at the value and
    // not just at the key.
    const Json nodes = Json::parse(R"({"spot": {"bite_required": false}})");
    // stew is at cooking 15 while feast, which names it, is at 40. The skill matches and the level
    // does not, which is enough for a fault.
    const Json recipes = Json::parse(R"([{"id": "stew", "skill": "cooking", "level": 15}])");
    const Json table = Json::parse(R"({
      "list": [
        {"id": "gem_veins", "skill": "mining", "level": 30, "name": "Gems"},
        {"id": "gem_veins", "skill": "mining", "level": 30, "name": "Gems"},
        {"id": "prospect", "skill": "dancing", "name": "", "effect": [1]},
        {"id": "bird_nests", "skill": "woodcutting", "level": 100, "name": "N",
         "effect": {"sell_bonus": 1, "zap": 2, "crit": 0}},
        {"id": "stews", "skill": "cooking", "level": 15, "name": "S", "recipe": "nope"},
        {"id": "feast", "skill": "cooking", "level": 40, "name": "F", "recipe": "stew"}
      ],
      "gem_veins": {"gems": [{"item": "ruby"}, {"item": "opal"}]},
      "bird_nests": {"nest": [{"item": "egg"}]},
      "stews": {"recipes": ["stew", "gone"]},
      "feast": {"recipes": ["lost"]},
      "reforge": {"max_stars": 3, "bars_per_star": [1, 2], "bar_for_tier": {"1": "copper_bar", "2": "iron_bar"}}
    })");
    // The whole list is compared, so a missing, extra or moved text fails. Faults of the list
    // entries come first, in list order, then required ids that are absent, then the settings
    // sections, and the node check last.
    const std::vector<std::string> want = {
        "unlocks.json: bad or duplicate id 'gem_veins'",
        "unlocks.json: prospect unknown skill",
        "unlocks.json: prospect level must be 1-99",
        "unlocks.json: prospect needs a name",
        "unlocks.json: prospect effect must be an object",
        "unlocks.json: bird_nests level must be 1-99",
        "unlocks.json: bird_nests unknown effect key sell_bonus",
        "unlocks.json: bird_nests unknown effect key zap",
        "unlocks.json: bird_nests effect crit must be above 0",
        "unlocks.json: stews recipe nope is not in recipes.json",
        "unlocks.json: feast must match the skill and level of recipe stew",
        "unlocks.json: list needs an entry with id fell",
        "unlocks.json: list needs an entry with id harpoon",
        "unlocks.json: list needs an entry with id reforge",
        "unlocks.json: gem opal is not in items.json",
        "unlocks.json: nest item egg is not in items.json",
        "unlocks.json: stews recipe gone is not in recipes.json",
        "unlocks.json: feast recipe lost is not in recipes.json",
        "unlocks.json: reforge bar iron_bar is not in items.json",
        "unlocks.json: reforge bars_per_star needs one number per star",
        "unlocks.json: no node has bite_required (the harpoon spot)",
    };
    // Passed in as the known skills, which is what makes "dancing" a fault.
    const std::vector<std::string> skills(ALL_SKILLS.begin(), ALL_SKILLS.end());
    EXPECT_EQ(Unlocks::validate(table, items, nodes, recipes, skills), want);
}

}  // namespace

/*
 * Checks the crafting rules from recipe to result: burn chance, whether a bag and level are
 * enough, how many can be made, what one craft yields, and which recipe tables are refused. Small
 * JSON tables stand in for the game's data, and Src wraps a single perk into the effect sources
 * that the burn and craft calls read. The craft tests look for a seed whose first draws fall as
 * wanted, replay it in a new Rng, then count the draws, so the order and number of random rolls is
 * part of what is tested. The last test runs the same checks on the shipped tables.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/util/log.hpp"
#include "skills/crafting.hpp"
#include "support/progression_tables.hpp"
#include "support/rng_probe.hpp"

using eng::Json;

namespace {

// Same two burn numbers as the shipped start.json, which the last test pins, so the worked chances
// below hold for the real game too.
const Json START = Json::parse(R"({"burn_base": 0.35, "burn_per_level": 0.015, "burnt_output": "burnt_fish"})");
// The feast boost runs for s = 100 and needs Cooking 40, the level FEAST itself asks for, so a
// cook who can just make the pie has also just reached the unlock.
const Json UNLOCKS = Json::parse(R"({"list": [{"id": "feast", "skill": "cooking", "level": 40, "name": "Feasts"}],
                                     "feast": {"boost": {"hit": 2, "acc": 0.05, "s": 100}}})");
const Json FEAST = Json::parse(R"({"id": "feast_pie", "skill": "cooking", "station": "fire", "level": 40,
    "inputs": {"big_fish": 1, "raw_fish": 2}, "output": "pie", "xp": 90, "can_burn": true, "feast": true})");
// No can_burn here, so a craft of this bar makes no burn roll and its draws come from perks alone.
const Json BAR = Json::parse(R"({"id": "iron_bar", "skill": "smithing", "station": "furnace", "level": 20,
    "inputs": {"iron_ore": 2}, "output": "iron_bar", "xp": 30})");

// Holds one optional perk together with the tables that src points at. The pointers lead into this
// same object, so a Src has to stay in place for as long as its src is in use.
struct Src {
    Json perks_table, choices;
    EffectSources src;
    explicit Src(const char* effect = nullptr, const char* skill = "cooking") {
        if (effect) {
            // The perk exists in the table at level 25 and is also picked in choices, where the
            // level is a string key. With a null effect both stay null JSON, which stands for a
            // player without perks.
            perks_table = Json{{"list", Json::array({Json{{"id", "p"}, {"skill", skill}, {"level", 25},
                                                           {"effect", Json::parse(effect)}}})}};
            choices = Json{{skill, {{"25", "p"}}}};
        }
        src.perks_table = &perks_table;
        src.perks = &choices;
        src.unlocks_table = &UNLOCKS;
    }
};

// The chance is burn_base less burn_per_level for each level above the recipe, and stops at 0. At
// 63 on a level 40 recipe that is 0.35 - 23 * 0.015 = 0.005; at 64 it would be -0.01, so 0.
TEST(CraftingBurn, ChanceFallsWithLevelAndCookingPerks) {
    // burn_margin 5 ends burning at recipe level + 5 and changes nothing before it: level 45 gives
    // 0, while 44 still gives 0.35 - 4 * 0.015 = 0.29. The huge negative margin must neither
    // overflow nor raise the chance above the base.
    Src none, margin(R"({"burn_margin": 5})"), safe(R"({"no_burn": 1})"),
        smith(R"({"no_burn": 1})", "smithing"), wild(R"({"burn_margin": -1e300})");
    struct Case { Src* s; int level, recipe; double want; } cases[] = {
        {&none, 40, 40, 0.35}, {&none, 63, 40, 0.005}, {&none, 64, 40, 0.0}, {&none, 90, 40, 0.0},
        {&margin, 45, 40, 0.0}, {&margin, 44, 40, 0.29}, {&safe, 40, 40, 0.0},
        {&smith, 40, 40, 0.35},  // only cooking's perks count
        {&wild, 40, 40, 0.35},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Crafting::burn_chance(c.s->src, START, c.level, c.recipe), c.want, 1e-9)
            << c.level << " on " << c.recipe;
    // An empty config falls back to the same two numbers: 0.35 - 0.015 = 0.335 one level above the
    // recipe.
    EXPECT_NEAR(Crafting::burn_chance(none.src, eng::empty_object(), 41, 40), 0.335, 1e-9);
}

// The level is tested before the bag, so level 39 with plenty of fish still gets the level text. A
// count that is not a number, or a bag that is not an object, reads as holding none.
TEST(CraftingCheck, LevelFirstThenTheFirstMissingInput) {
    struct Case { int level; const char* bag; bool ok; const char* reason; } cases[] = {
        {39, R"({"big_fish": 5, "raw_fish": 5})", false, "You need Cooking level 40."},
        {40, R"({})", false, "You need 1 x big fish."},
        {40, R"({"big_fish": 1, "raw_fish": 1})", false, "You need 2 x raw fish."},
        {40, R"({"big_fish": 1, "raw_fish": 2})", true, ""},
        {40, R"({"big_fish": "lots", "raw_fish": 2})", false, "You need 1 x big fish."},
        {40, R"([1, 2])", false, "You need 1 x big fish."},
    };
    for (const auto& c : cases) {
        const auto r = Crafting::can_craft(FEAST, c.level, Json::parse(c.bag));
        EXPECT_EQ(r.ok, c.ok) << c.bag;
        EXPECT_EQ(r.reason, c.reason) << c.bag;
    }
}

// Counts are cut to whole numbers, then raised to at least 1, so a bad table can't make an input
// free: 2.9 gives 2, while -2, 0 and text give 1. A huge value stops at the int64 maximum instead
// of overflowing.
TEST(CraftingCheck, OddInputCountsReadAsAtLeastOneWholeItem) {
    const Json odd = Json::parse(R"({"skill": "cooking", "level": 1, "output": "pie",
        "inputs": {"raw_fish": -2, "salt": 2.9, "herb": "many", "big_fish": 0}})");
    EXPECT_EQ(Crafting::input_count(Json(-2)), 1);
    EXPECT_EQ(Crafting::input_count(Json(2.9)), 2);
    EXPECT_EQ(Crafting::input_count(Json(true)), 1);
    EXPECT_EQ(Crafting::input_count(Json(1e300)), std::numeric_limits<int64_t>::max());
    // Raw fish is the one input lacking here, so the text shows that its -2 was read as a need for
    // 1.
    EXPECT_EQ(Crafting::can_craft(odd, 1, Json::parse(R"({"salt": 2, "herb": 1, "big_fish": 1})")).reason,
              "You need 1 x raw fish.");
    EXPECT_TRUE(Crafting::can_craft(odd, 1, Json::parse(R"({"raw_fish": 1, "salt": 2, "herb": 1, "big_fish": 1})")).ok);
}

// The result is the lowest held / needed over the inputs, rounded down and capped by the batch:
// 120 logs at 2 each would make 60 but give 50, and 7 give 3. Too low a level, a negative count or
// a bag of the wrong shape gives 0.
TEST(CraftingCount, FewestWholeTimesCappedByTheBatch) {
    const Json logs = Json::parse(R"({"skill": "smithing", "level": 5, "inputs": {"logs": 2}})");
    // Reforging is capped at one per go: 9 bars at 2 each would be enough for 4, yet the count is
    // 1.
    const Json reforge = Json::parse(R"({"reforge": true, "skill": "smithing", "level": 30,
                                         "inputs": {"iron_bar": 2}})");
    struct Case { const Json* r; int level; const char* bag; int want; } cases[] = {
        {&logs, 5, R"({"logs": 120})", 50},  {&logs, 5, R"({"logs": 7})", 3},
        {&logs, 4, R"({"logs": 120})", 0},   {&logs, 5, R"({"logs": 1})", 0},
        {&logs, 5, R"({"logs": -8})", 0},    {&reforge, 30, R"({"iron_bar": 9})", 1},
        {&reforge, 30, R"({"iron_bar": 1})", 0}, {&BAR, 20, R"({"iron_ore": 4})", 2},
        {&BAR, 20, R"("bag")", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crafting::can_make_count(*c.r, c.level, Json::parse(c.bag), 50), c.want) << c.bag;
    // Without inputs nothing limits the count, so the batch size itself comes back.
    const Json none = Json::parse(R"({"skill": "smithing", "level": 1})");
    EXPECT_EQ(Crafting::can_make_count(none, 1, Json::object(), 50), 50);  // content checks refuse it
}

// A burn replaces the whole result: no xp, buff, bonus or refund, even though the feast is
// unlocked at this level.
TEST(CraftingCraft, ABurntFeastGivesTheBurntItemOnly) {
    Src none;
    // At the recipe's own level the chance is the full 0.35, so a first draw below that burns. The
    // new Rng starts from the same seed and so repeats that draw.
    const uint64_t seed = test::seed_where([](eng::Rng& r) { return r.randf() < 0.35; });
    eng::Rng rng(seed);
    const auto r = Crafting::craft(none.src, START, FEAST, 40, rng);
    EXPECT_TRUE(r.burnt);
    EXPECT_EQ(r.output, "burnt_fish");
    EXPECT_EQ(r.xp, 0);
    EXPECT_EQ(r.buff, Json::object());
    EXPECT_EQ(r.bonus, 0);
    EXPECT_FALSE(r.refund);
    EXPECT_EQ(test::draws_taken(rng, seed), 1);
}

// feast_time 0.5 adds half to the duration, 100 * 1.5 = 150, and leaves hit and acc as they are.
TEST(CraftingCraft, AFeastStretchesItsBuffOnlyOnceReached) {
    Src longer(R"({"feast_time": 0.5})");
    const uint64_t seed = test::seed_where([](eng::Rng& r) { return r.randf() >= 0.35; });
    eng::Rng a(seed), b(seed);
    const auto r = Crafting::craft(longer.src, START, FEAST, 40, a);
    EXPECT_FALSE(r.burnt);
    EXPECT_EQ(r.output, "pie");
    EXPECT_EQ(r.xp, 90);
    EXPECT_EQ(r.buff, Json::parse(R"({"hit": 2, "acc": 0.05, "s": 150.0})"));
    EXPECT_EQ(test::draws_taken(a, seed), 1);  // the burn roll only: no double or refund chance
    // Lowering the recipe to level 1 lets a level 39 cook make it while Feasts still needs 40, so
    // the missing buff comes from the unlock and not from the recipe. The chance is below zero by
    // then, 0.35 - 38 * 0.015, so it can't burn.
    Json early = FEAST;
    early["level"] = 1;
    const auto before = Crafting::craft(longer.src, START, early, 39, b);
    EXPECT_EQ(before.buff, Json::object());
    EXPECT_EQ(before.output, "pie");
}

// The double roll comes first and the refund roll second, and the second is made whether or not
// the first succeeds. Swapping or skipping one would change what every later draw of a seeded run
// gives.
TEST(CraftingCraft, DoubleAndRefundTogetherDrawInOrder) {
    Src lucky(R"({"double_make": 0.5, "refund": 0.5})", "smithing");
    const uint64_t both = test::seed_where([](eng::Rng& r) { return r.randf() < 0.5 && r.randf() < 0.5; });
    // A miss followed by a hit tells the two rolls apart: with the order swapped, this seed would
    // give a bonus and no refund.
    const uint64_t second = test::seed_where([](eng::Rng& r) { return r.randf() >= 0.5 && r.randf() < 0.5; });
    eng::Rng a(both), b(second);
    const auto r = Crafting::craft(lucky.src, START, BAR, 20, a);
    EXPECT_EQ(r.output, "iron_bar");
    EXPECT_EQ(r.bonus, 1);
    EXPECT_TRUE(r.refund);
    EXPECT_EQ(test::draws_taken(a, both), 2);
    const auto s = Crafting::craft(lucky.src, START, BAR, 20, b);
    EXPECT_EQ(s.bonus, 0);
    EXPECT_TRUE(s.refund);
    // Without those perks a bar draws nothing at all.
    Src none;
    eng::Rng c(3);
    Crafting::craft(none.src, START, BAR, 20, c);
    EXPECT_EQ(test::draws_taken(c, 3), 0);
}

// The empty config still burns at the default 0.35 but names no burnt item, so the output is empty
// and a single line is logged.
TEST(CraftingCraft, BurntWithoutABurntItemGivesNothingAndOneWarning) {
    Src none;
    const uint64_t seed = test::seed_where([](eng::Rng& r) { return r.randf() < 0.35; });
    eng::Rng rng(seed);
    // Has to exist before the craft call, or the warning would be logged with nothing capturing
    // it.
    eng::LogCapture log;
    const auto r = Crafting::craft(none.src, eng::empty_object(), FEAST, 40, rng);
    EXPECT_TRUE(r.burnt);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(log.lines().size(), 1u);
}

// Wrongly typed fields read as if they were absent. The level "10" does not block a level 5
// player, an inputs array asks for nothing, and an xp of -4 gives 0 so that a craft can't take xp
// away.
TEST(CraftingCraft, BadShapesGiveDefaults) {
    Src none;
    eng::Rng rng(1);
    for (const char* recipe : {R"("stew")", R"([])", R"({"inputs": [1], "level": "10", "xp": "5", "can_burn": 1})",
                               R"({"output": 3, "xp": -4, "feast": "yes"})"}) {
        const Json j = Json::parse(recipe);
        const auto r = Crafting::craft(none.src, START, j, 5, rng);
        EXPECT_FALSE(r.burnt) << recipe;
        EXPECT_EQ(r.output, "") << recipe;
        EXPECT_EQ(r.xp, 0) << recipe;
        EXPECT_TRUE(Crafting::can_craft(j, 5, Json::object()).ok) << recipe;
    }
    EXPECT_TRUE(Crafting::recipes_for(Json("x"), "fire").empty());
}

// Entries that are not objects are skipped without disturbing the order of the rest.
TEST(CraftingRecipes, StationsKeepFileOrder) {
    const Json recipes = Json::parse(R"([{"id": "a", "station": "fire"}, {"id": "b", "station": "anvil"},
                                         "junk", {"id": "c", "station": "fire"}])");
    auto fire = Crafting::recipes_for(recipes, "fire");
    ASSERT_EQ(fire.size(), 2u);
    EXPECT_EQ(fire[0]["id"], "a");
    EXPECT_EQ(fire[1]["id"], "c");
}

// Checking goes on after a fault, so one run lists everything wrong with a recipe, even one whose
// id is a duplicate. A recipe without an id is named "?", and a missing xp is a fault while 0 is
// allowed.
TEST(CraftingValidate, OneTextPerFaultInOrder) {
    const Json items = Json::parse(R"({"ore": {}, "bar": {}})");
    const Json recipes = Json::parse(R"([
        {"id": "ok", "skill": "smithing", "station": "furnace", "level": 1, "inputs": {"ore": 1}, "output": "bar", "xp": 0},
        {"id": "ok", "skill": "magic", "station": "oven", "level": 0, "inputs": {"ore": 1}, "output": "gold", "xp": -1},
        {"skill": "cooking", "station": "fire", "level": 100, "output": "bar"},
        {"id": "c", "skill": "cooking", "station": "fire", "level": 5, "inputs": {"gem": 2, "ore": 0, "bar": "2"},
         "output": "bar", "xp": "9", "needs": {"ore": 1}}
    ])");
    // The texts follow recipe order, and inside a recipe the order of its inputs: gem, ore, bar.
    // The count "2" is refused here, though input_count would read text as 1, so the table check
    // is stricter than play.
    const std::vector<std::string> want = {
        "recipes.json: duplicate id ok",
        "recipes.json: ok unknown skill",
        "recipes.json: ok unknown station",
        "recipes.json: ok unknown output gold",
        "recipes.json: ok level must be 1-99",
        "recipes.json: ok xp must be a number >= 0",
        "recipes.json: ? needs inputs",
        "recipes.json: ? level must be 1-99",
        "recipes.json: ? xp must be a number >= 0",
        "recipes.json: c unknown input gem",
        "recipes.json: c input ore count must be >= 1",
        "recipes.json: c input bar count must be >= 1",
        "recipes.json: c xp must be a number >= 0",
    };
    EXPECT_EQ(Crafting::validate_recipes(recipes, items), want);
}

TEST(CraftingContent, ShippedRecipesPassAndCoverTheStations) {
    const Json recipes = test::shipped_table("recipes.json");
    const Json items = test::shipped_table("items.json");
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // faults themselves.
    EXPECT_EQ(Crafting::validate_recipes(recipes, items), std::vector<std::string>{});
    bool stew = false, feast = false;
    for (const Json& r : Crafting::recipes_for(recipes, "fire")) {
        stew = stew || eng::jbool(r, "stew");
        feast = feast || eng::jbool(r, "feast");
    }
    EXPECT_TRUE(stew && feast);
    // Each bar that reforging asks for by tier must be the output of some furnace recipe, or
    // players would have no way to smelt it.
    std::set<std::string> bars;
    for (const Json& r : Crafting::recipes_for(recipes, "furnace")) bars.insert(eng::jstr(r, "output"));
    const Json unlocks = test::read_table(test::data_path("unlocks.json"));
    for (const Json& bar : eng::jobj(eng::jobj(unlocks, "reforge"), "bar_for_tier"))
        EXPECT_TRUE(bars.count(bar.get<std::string>())) << bar;
    const Json start = test::shipped_table("start.json");
    EXPECT_DOUBLE_EQ(eng::jnum(start, "burn_base"), 0.35);
    EXPECT_DOUBLE_EQ(eng::jnum(start, "burn_per_level"), 0.015);
}

}  // namespace

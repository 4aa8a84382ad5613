/*
 * Checks the texts, tones, button states and batch timing behind the crafting screen, with no
 * screen involved. The functions under test work from a Plan, which pairs the player's levels and
 * unlocks with small item, combat and burn tables, and from a recipe in JSON. The batch tests need
 * none of that: they drive the cycle of start(), advance() and made(), where advance() says when
 * an item is due and the caller reports back how it went.
 */
#include <gtest/gtest.h>

#include "skills/craft_plan.hpp"

using eng::Json;
using CraftPlan::Tone;

namespace {

// Some entries leave fields out on purpose: the pie has no heal value, the pail has neither a tool
// type nor a tier, and raw fish and bar have no kind. They show what the texts do with gaps.
const Json ITEMS = Json::parse(R"({
  "fish": {"name": "Fish", "kind": "food", "heal": 7}, "raw": {"name": "Raw fish"},
  "blade": {"name": "Blade", "kind": "weapon", "tier": 2}, "helm": {"name": "Helm", "kind": "armor", "tier": 2, "slot": "head"},
  "axe": {"name": "Axe", "kind": "tool", "tool": "axe", "tier": 3}, "pail": {"name": "Pail", "kind": "tool"},
  "snare": {"name": "Snare", "kind": "trap", "tier": 1}, "bar": {"name": "Bar"}, "pie": {"name": "Pie", "kind": "food"}
})");
const Json COMBAT = Json::parse(R"({"armor_reduce_per_tier": 0.05, "armor_reduce_max": 0.6})");
const Json START = Json::parse(R"({"burn_base": 0.35, "burn_per_level": 0.015})");
// The feast opens at cooking level 40, the level a default Plan has. Its 0.054 is no whole
// percent, so the expected "+5%" also pins the rounding.
const Json UNLOCKS = Json::parse(R"({"list": [{"id": "feast", "skill": "cooking", "level": 40}],
  "feast": {"boost": {"hit": 3, "acc": 0.054}},
  "reforge": {"max_stars": 3, "bonus_per_star": 0.02, "armor_star_tier": 1}})");

// The extra text goes in as it is, right after the output, so it must start with a comma. A key
// given again there replaces the default, as with the inputs of the details test.
Json recipe(const char* output, const char* extra = "") {
    return Json::parse(std::string(R"({"skill": "smithing", "level": 5, "xp": 12, "inputs": {"bar": 2}, "output": ")") +
                       output + "\"" + extra + "}");
}

// The defaults sit exactly on the limits: smithing 5 just meets the test recipe and cooking 40
// just opens the feast. One level less on either side gives the other outcome. Tables and sources
// hold pointers, so the JSON constants have to outlive the Plan.
struct Plan {
    EffectSources src;
    CraftPlan::Tables t{&ITEMS, &COMBAT, &START};
    Plan(int smithing = 5, int cooking = 40) {
        src.unlocks_table = &UNLOCKS;
        src.levels = {{"smithing", smithing}, {"cooking", cooking}};
    }
};

TEST(CraftPlanGives, OnePartPerKindFeastAndBurn) {
    Plan p;
    // The helm's 10% is tier 2 times 0.05, and its star adds one tier's worth, 5%. The burn chance
    // starts at 0.35 and loses 0.015 for each level above the recipe: cooking 40 on a level 40
    // recipe leaves 35%, while on a level 10 recipe 0.35 - 30 * 0.015 is below zero and the part
    // is dropped. An output missing from the item table, "ghost", still gets its xp.
    struct Case { Json r; const char* want; } cases[] = {
        {recipe("fish"), "Gives: +12 Smithing xp, heals 7"},
        {recipe("pie"), "Gives: +12 Smithing xp, heals 0"},
        {recipe("blade"), "Gives: +12 Smithing xp, sword tier 2"},
        {recipe("helm"), "Gives: +12 Smithing xp, blocks 10% of monster hits (head)"},
        {recipe("axe"), "Gives: +12 Smithing xp, axe tier 3"},
        {recipe("pail"), "Gives: +12 Smithing xp"},
        {recipe("snare"), "Gives: +12 Smithing xp, trap tier 1 (better catch odds)"},
        {recipe("ghost"), "Gives: +12 Smithing xp"},
        {Json::parse(R"({"skill": "cooking", "level": 40, "xp": 90, "output": "pie", "feast": true, "can_burn": true})"),
         "Gives: +90 Cooking xp, a buff: +3 max hit, +5% hit chance, heals 0, 35% chance to burn"},
        {Json::parse(R"({"skill": "cooking", "level": 10, "xp": 5, "output": "fish", "can_burn": true})"),
         "Gives: +5 Cooking xp, heals 7"},  // 30 levels above: no chance left
        {Json::parse(R"({"reforge": true, "skill": "smithing", "xp": 60, "output": "blade"})"),
         "Gives: +60 Smithing xp, +1 star: +2% hit chance, sword tier 2"},
        {Json::parse(R"({"reforge": true, "skill": "smithing", "xp": 60, "output": "axe"})"),
         "Gives: +60 Smithing xp, +1 star: +2% gather hit chance, axe tier 3"},
        {Json::parse(R"({"reforge": true, "skill": "smithing", "xp": 60, "output": "helm"})"),
         "Gives: +60 Smithing xp, +1 star: blocks 5% more while worn, blocks 10% of monster hits (head)"},
    };
    for (const auto& c : cases) EXPECT_EQ(CraftPlan::gives_line(p.src, p.t, c.r), c.want) << c.r.dump();
    // Cooking 39 is enough for the level 30 recipe, so only the closed unlock can be what removes
    // the buff.
    Plan early(5, 39);  // the feast is not open yet
    const Json feast = Json::parse(R"({"skill": "cooking", "level": 30, "xp": 9, "output": "pie", "feast": true})");
    EXPECT_EQ(CraftPlan::gives_line(early.src, early.t, feast), "Gives: +9 Cooking xp, heals 0");
}

TEST(CraftPlanDetails, LinesColoursAndButtonsPerState) {
    Plan p;
    const Json r = recipe("blade", R"(, "inputs": {"bar": 2, "raw": 1})");
    // The count comes from the scarcest input: 9 bars at 2 each make 4, 5 raw fish at 1 each would
    // make 5, so it is 4. "Make all" needs at least two to be of use and shows the number only
    // then. While a batch runs the same button turns into Stop, and making a single item is off.
    struct Case { const char* bag; bool busy; const char* count; Tone bar; bool one; bool all; const char* all_label; } cases[] = {
        {R"({"bar": 9, "raw": 5})", false, "You can make 4", Tone::good, true, true, "Make all (4)  [A]"},
        {R"({"bar": 2, "raw": 1})", false, "You can make 1", Tone::good, true, false, "Make all  [A]"},
        {R"({"bar": 1, "raw": 1})", false, "You can't make this yet", Tone::bad, false, false, "Make all  [A]"},
        {R"({"bar": 9, "raw": 5})", true, "You can make 4", Tone::good, false, true, "Stop  [S]"},
    };
    for (const auto& c : cases) {
        const auto d = CraftPlan::details(p.src, p.t, &r, Json::parse(c.bag), c.busy, false);
        EXPECT_EQ(d.count.text, c.count) << c.bag;
        ASSERT_EQ(d.inputs.size(), 2u);
        EXPECT_EQ(d.inputs[0].icon, "bar");
        EXPECT_EQ(d.inputs[0].tone, c.bar) << c.bag;
        EXPECT_EQ(d.make_one.enabled, c.one) << c.bag;
        EXPECT_EQ(d.make_all.enabled, c.all) << c.bag;
        EXPECT_EQ(d.make_all.label, c.all_label) << c.bag;
        EXPECT_EQ(d.make_one.label, "Make 1  [M]");
    }
    // Raw fish is not in this bag at all and counts as 0, which marks its line as bad while the
    // bar with 3 of 2 stays good.
    const auto d = CraftPlan::details(p.src, p.t, &r, Json::parse(R"({"bar": 3})"), false, true);
    EXPECT_EQ(d.inputs[0].text, "Bar   3 / 2");
    EXPECT_EQ(d.inputs[1].text, "Raw fish   0 / 1");
    EXPECT_EQ(d.inputs[1].tone, Tone::bad);
    EXPECT_EQ(d.level.text, "Smithing level 5  (you: 5)");
    EXPECT_EQ(d.level.tone, Tone::good);
    EXPECT_EQ(d.make_all.label, "Make all");  // touch: no key tags
    // The bag has enough of both inputs, so the bad tone can only come from smithing 4 against the
    // required 5.
    Plan low(4);
    EXPECT_EQ(CraftPlan::details(low.src, low.t, &r, Json::parse(R"({"bar": 9, "raw": 5})"), false, false).level.tone,
              Tone::bad);

    // No recipe selected is a valid state: a null pointer gives empty texts and two disabled
    // buttons.
    const auto none = CraftPlan::details(p.src, p.t, nullptr, Json::object(), false, false);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.gives, "");
    EXPECT_TRUE(none.inputs.empty());
    EXPECT_FALSE(none.make_one.enabled || none.make_all.enabled);
}

TEST(CraftPlanDetails, RowLabelsAndStationTexts) {
    Plan p;
    EXPECT_EQ(CraftPlan::row_label(p.src, ITEMS, recipe("blade")), "Blade  (Lv 5)");
    // A reforge row shows the star count before and after instead of the level. Zero stars are
    // spelled out, as an empty string would leave nothing in front of the arrow.
    EXPECT_EQ(CraftPlan::row_label(p.src, ITEMS, Json::parse(R"({"reforge": true, "output": "blade", "stars": 0})")),
              "Blade  no stars -> *");
    EXPECT_EQ(CraftPlan::row_label(p.src, ITEMS, Json::parse(R"({"reforge": true, "output": "blade", "stars": 1})")),
              "Blade  * -> **");
    // The loom has no wording of its own kind, just the plain "Working..." and 0.8 seconds.
    struct Case { const char* station; const char* title; const char* word; double s; } cases[] = {
        {"fire", "Cooking fire", "Cooking...", 0.9}, {"furnace", "Furnace", "Smelting...", 0.8},
        {"anvil", "Anvil", "Hammering...", 0.7},    {"loom", "Loom", "Working...", 0.8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CraftPlan::station_title(c.station), c.title);
        EXPECT_EQ(CraftPlan::working_word(c.station), c.word);
        EXPECT_DOUBLE_EQ(CraftPlan::craft_seconds(c.station), c.s);
    }
}

TEST(CraftPlanBatch, EveryItemWaitsAWholeIntervalThenEndsOnItsCount) {
    CraftPlan::Batch b;
    b.start(recipe("blade"), 3, 0.8);
    int frames = 0, made = 0;
    // The frame cap ends the loop if the batch never finishes, and the count below then fails.
    while (b.busy() && frames < 1000) {
        ++frames;
        if (b.advance(1.0 / 60)) {
            // The arguments are whether the item was made, whether it burnt, and how many more the
            // bag allows. Only the second item is burnt here, so of three made the summary counts
            // two as good.
            b.made(true, made == 1, 10);
            ++made;
        }
    }
    EXPECT_EQ(made, 3);
    // 0.8 s times 60 is 48 frames for each item, the first included, so nothing is made at the
    // moment of starting.
    EXPECT_EQ(frames, 3 * 48);  // 0.8 s at 60 frames a second, each
    EXPECT_EQ(b.summary("Blade"), "Made 2 Blade  (1 burnt)");
    EXPECT_EQ(b.recipe()["output"], "blade");

    b.start(recipe("blade"), 0, 0.8);  // a batch is at least one
    EXPECT_FALSE(b.advance(0.5));
    // 0.5 of 0.8 seconds is 62.5 percent. The next 0.3 completes the interval.
    EXPECT_NEAR(b.percent(), 62.5, 1e-9);
    EXPECT_TRUE(b.advance(0.3));
    b.made(true, false, 10);
    EXPECT_FALSE(b.busy());
    EXPECT_EQ(b.summary("Blade"), "");  // one made: no summary
}

TEST(CraftPlanBatch, StopsOnRefusalOnInputsRunningOutAndOnStop) {
    CraftPlan::Batch b;
    b.start(recipe("blade"), 10, 0.9);
    ASSERT_TRUE(b.advance(0.9));
    b.made(true, false, 1);
    ASSERT_TRUE(b.advance(0.9));
    // A refusal ends the batch at once, although 10 were asked for and only one was made.
    b.made(false, false, 0);  // refused: what was made stays
    EXPECT_FALSE(b.busy());
    EXPECT_EQ(b.made_count(), 1);

    // start() on a used batch begins anew, so one object serves one batch after another.
    b.start(recipe("blade"), 10, 0.9);
    b.advance(0.9);
    // The last argument is 0, so the batch ends early instead of waiting a whole interval for an
    // item that cannot be made.
    b.made(true, false, 0);  // nothing left for another
    EXPECT_FALSE(b.busy());

    b.start(recipe("blade"), 3, 0.9);
    b.advance(0.9);
    b.made(true, false, 1);  // a refund keeps one more possible: the count runs on
    EXPECT_TRUE(b.busy());
    // Counted from the 3 asked for, less the one made. The 1 reported as still possible does not
    // cut it down.
    EXPECT_EQ(b.left(), 2);
    b.stop();
    EXPECT_FALSE(b.busy());
    // After stop() no item comes due, however much time passes, so the caller never makes one more
    // by accident.
    EXPECT_FALSE(b.advance(5));
}

}  // namespace

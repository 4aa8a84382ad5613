/*
 * Tests crop growth, plot states, seed choice and harvests. A plot stores only a stage, the time
 * that stage began and a few marks, and growth is worked out from those and a given time. Nothing
 * here waits or reads the clock. The cases start from one ripe-in-30-minutes crop and one freshly
 * planted plot, and change single fields. Many of them feed unreadable or extreme saved values,
 * which must give a usable answer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/farming.hpp"

namespace {

using eng::Json;

// A fixed base in whole seconds, to which the cases add their offsets.
const int64_t T0 = 1'700'000'000;

// The number of tiles sets the number of stages, and the last one is ripe. The minutes are taken
// as Json so that tests can pass text or null. Yield and seed ranges have equal ends, which makes
// harvest amounts predictable.
Json crop(int n_stages = 4, Json minutes = 10) {
    Json tiles = Json::array();
    for (int i = 0; i < n_stages; ++i) tiles.push_back(Json::array({i, 5}));
    return Json{{"name", "Carrot"}, {"seed", "carrot_seed"}, {"level", 1}, {"minutes_per_stage", minutes},
                {"yield", {2, 2}},  {"seed_back", {1, 1}},   {"xp", 7},   {"tile", {{"vantle", tiles}}}};
}

// The stage start and the last touch share one time. There is no waters count, so a test that
// needs one adds it.
Json planted(int64_t at = T0) {
    return Json{{"crop", "carrot"}, {"stage", 0}, {"stage_started_at", at}, {"watered", false},
                {"weeds", false},   {"last_touch", at}};
}

TEST(Farming, StagesRunBackToBackFromTheStoredStart) {
    const Json c = crop();
    const Json dry = planted();
    Json wet = planted();
    wet["watered"] = true;
    // Water cuts a stage to 70 percent, so 10 minutes become 7. It lasts for one stage only: the
    // wet plot changes at 7, 17 and 27 minutes, the dry one at 10, 20 and 30.
    struct Case {
        const Json* plot;
        int64_t minutes;
        int stage;
    } cases[] = {
        {&dry, 0, 0},  {&dry, 10, 1}, {&dry, 19, 1}, {&dry, 20, 2}, {&dry, 29, 2}, {&dry, 30, 3}, {&dry, 9999, 3},
        {&wet, 7, 1},  {&wet, 16, 1}, {&wet, 17, 2}, {&wet, 26, 2}, {&wet, 27, 3},
    };
    for (const Case& k : cases) EXPECT_EQ(Farming::stage_of(*k.plot, c, T0 + k.minutes * 60), k.stage) << k.minutes;

    // The start moves by whole stage lengths, never to now; each new stage is dry.
    const Json p = Farming::advance(wet, c, T0 + 20 * 60);
    EXPECT_EQ(p["stage"], 2);
    // The watered stage took 7 minutes and the next one 10. The 3 minutes left over keep counting
    // towards the following stage.
    EXPECT_EQ(p["stage_started_at"], T0 + 17 * 60);
    EXPECT_EQ(p["watered"], false);
    EXPECT_EQ(wet["stage"], 0);  // the argument is untouched
    EXPECT_TRUE(Farming::is_ready(dry, c, T0 + 30 * 60));
    EXPECT_FALSE(Farming::is_ready(dry, c, T0 + 30 * 60 - 1));
    EXPECT_TRUE(Farming::is_ready(planted(), crop(1), T0));  // one stage: ripe at once
}

TEST(Farming, GrowCutIsCappedAtNinetyPercent) {
    Farming::Effects fx;
    // 0.95 is held at 0.9, which leaves 60 of the 600 seconds.
    fx.grow_cut = 0.95;
    EXPECT_NEAR(Farming::stage_seconds(crop(), false, fx), 60.0, 1e-9);
    fx.grow_cut = 0.5;
    // Water and the cut multiply: 600 * 0.7 * 0.5 is 210 seconds.
    EXPECT_NEAR(Farming::stage_seconds(crop(), true, fx), 600 * 0.7 * 0.5, 1e-9);
    // A negative cut counts as none, so it cannot slow a crop down.
    fx.grow_cut = -1;
    EXPECT_NEAR(Farming::stage_seconds(crop(), false, fx), 600.0, 1e-9);
}

TEST(Farming, WeedsFreezeGrowthAndComeAfterMoreThanADay) {
    const Json c = crop();
    Json p = planted();
    p["weeds"] = true;
    // The whole plot must stay equal, start time included, however long the weeds have stood.
    for (int64_t span : {int64_t(0), int64_t(3600), int64_t(1) << 40})
        EXPECT_EQ(Farming::advance(p, c, T0 + span), p) << span;

    EXPECT_FALSE(Farming::weeds_due(planted(), T0 + 24 * 3600));
    // Exactly 24 hours is not yet enough; one second more is.
    EXPECT_TRUE(Farming::weeds_due(planted(), T0 + 24 * 3600 + 1));
    // The last argument is a limit in hours, here worth 10 seconds, so 11 seconds are past it.
    EXPECT_TRUE(Farming::weeds_due(planted(), T0 + 11, 10.0 / 3600));
    Json untouched = planted();
    untouched.erase("last_touch");
    // Without a last touch there is nothing to count from, so weeds are not due.
    EXPECT_FALSE(Farming::weeds_due(untouched, T0 + 1'000'000));
}

TEST(Farming, AdvanceStopsAfterSixtyFourStepsAndAtTheLastStage) {
    // One-minute stages over 1,000,000 seconds would allow more than 16,000 steps. The 200 stages
    // keep the crop's end from stopping the loop before the limit of 64 does.
    const Json c = crop(200, 1);
    const Json p = Farming::advance(planted(), c, T0 + 1'000'000);
    EXPECT_EQ(p["stage"], 64);
    // The start moves only by the 64 steps really taken, so the remaining time is not lost.
    EXPECT_EQ(p["stage_started_at"], T0 + 64 * 60);
    EXPECT_EQ(Farming::stage_of(planted(), crop(4, 1), T0 + 1'000'000), 3);
}

TEST(Farming, TendedNeedsWaterInHalfTheGrowingStages) {
    // The ripe stage does not count as growing. Three stages have two growing ones, so one
    // watering is half. Four stages have three, so one is too few and two are needed.
    struct Case {
        int stages, waters;
        bool tended;
    } cases[] = {{3, 0, false}, {3, 1, true}, {4, 1, false}, {4, 2, true}, {4, -5, false}};
    for (const Case& k : cases) {
        Json p = planted();
        p["waters"] = k.waters;
        EXPECT_EQ(Farming::tended(p, crop(k.stages)), k.tended) << k.stages << " " << k.waters;
    }
    Json wrong = planted();
    // Text in the count reads as no watering at all.
    wrong["waters"] = "many";
    EXPECT_FALSE(Farming::tended(wrong, crop(3)));
}

TEST(Farming, PlotStateAndTool) {
    // The checks have an order: weeds come first, then ready, then water. The wet plot that has
    // ripened must say ready although its stored mark still says watered.
    const Json c = crop();
    Json wet = planted(), weedy = planted();
    wet["watered"] = true;
    weedy["weeds"] = true;
    EXPECT_EQ(Farming::plot_state(Json::object(), c, T0), "empty");
    EXPECT_EQ(Farming::plot_state(planted(), Json::object(), T0), "empty");
    EXPECT_EQ(Farming::plot_state(weedy, c, T0 + 99999), "weeds");
    EXPECT_EQ(Farming::plot_state(wet, c, T0 + 99999), "ready");
    EXPECT_EQ(Farming::plot_state(wet, c, T0), "watered");
    EXPECT_EQ(Farming::plot_state(planted(), c, T0), "thirsty");
    Json wrong_kind = wet;
    // Only a real true counts as watered; text does not.
    wrong_kind["watered"] = "yes";
    EXPECT_EQ(Farming::plot_state(wrong_kind, c, T0), "thirsty");
    for (const char* s : {"thirsty", "watered"}) EXPECT_EQ(Farming::tool_for(s), "bucket");
    for (const char* s : {"empty", "weeds", "ready"}) EXPECT_EQ(Farming::tool_for(s), "hoe");
}

// --- seeds ---

struct SeedTables {
    // Turnip and beet share level 5 so that ties can be tested, and berry is set high enough to be
    // out of reach in most cases.
    Json crops = Json::parse(R"({
        "carrot": {"name": "Carrot", "seed": "carrot_seed", "level": 1},
        "turnip": {"name": "Turnip", "seed": "turnip_seed", "level": 5},
        "beet":   {"name": "Beet",   "seed": "beet_seed",   "level": 5},
        "berry":  {"name": "Berry",  "seed": "berry_seed",  "level": 10}
    })");
    Json items = Json::parse(R"({
        "carrot_seed": {"name": "Carrot seed"}, "turnip_seed": {"name": "Turnip seed"},
        "beet_seed": {"name": "Beet seed"}, "berry_seed": {"name": "Berry seed"}, "hoe": {"name": "Hoe"}
    })");
    // Turnip and beet are not on sale, so a hint about buying can name only carrot or berry.
    Json shop = Json::parse(R"({"buy": [{"item": "hoe", "price": 5}, {"item": "carrot_seed", "price": 4},
                                         {"item": "berry_seed", "price": 40}]})");
};

TEST(Farming, SeedRowsAndFirstPlantableSeed) {
    const SeedTables t;
    // The hoe, the stone and the unknown seed belong to no crop, so they must not appear as rows.
    const Json bag = Json::parse(R"({"berry_seed": 1, "turnip_seed": 2, "hoe": 1, "beet_seed": 3,
                                      "carrot_seed": 4, "stone": 0, "unknown_seed": 2})");
    const auto rows = Farming::seed_rows(bag, 5, t.crops, t.items);
    ASSERT_EQ(rows.size(), 4u);
    // Lower crop levels come first, and beet goes before turnip on their tie. Berry needs level 10
    // and is still listed, but is marked as not plantable.
    const char* order[] = {"carrot_seed", "beet_seed", "turnip_seed", "berry_seed"};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].seed, order[i]);
    EXPECT_EQ(rows[0].name, "Carrot seed");
    EXPECT_EQ(rows[0].have, 4);
    EXPECT_EQ(rows[3].level, 10);
    EXPECT_FALSE(rows[3].ok);
    // This counts kinds, not seeds: the three plantable kinds here add up to nine seeds.
    EXPECT_EQ(Farming::plantable_kinds(bag, 5, t.crops, t.items), 3);

    // The automatic choice takes the highest level the player can plant, while the rows start with
    // the lowest. An empty id means that nothing fits, including a seed held zero times.
    struct Case {
        const char* bag;
        int level;
        const char* seed;
    } cases[] = {
        {R"({"carrot_seed": 1, "turnip_seed": 1})", 5, "turnip_seed"},  // the higher crop level wins
        {R"({"turnip_seed": 1, "beet_seed": 1})", 5, "beet_seed"},      // equal levels: the smaller id
        {R"({"carrot_seed": 1, "turnip_seed": 1})", 4, "carrot_seed"},
        {R"({"berry_seed": 1})", 9, ""},
        {R"({"carrot_seed": 0})", 9, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Farming::first_plantable_seed(Json::parse(k.bag), k.level, t.crops, t.items), k.seed) << k.bag;
}

TEST(Farming, NoSeedHintBranches) {
    const SeedTables t;
    // The hint tries a held seed that is too high, then the best plantable seed on sale, then a
    // general line. At level 10 it names berry over the cheaper carrot. A price of 0 counts as not
    // for sale.
    struct Case {
        const char* bag;
        int level;
        const char* seller;
        const char* shop;  // null: the fixture's shop
        const char* line;
    } cases[] = {
        // a seed one level too high wins over the shop's plantable seed
        {R"({"stone": 2, "turnip_seed": 1})", 4, "Mara", nullptr, "No seed you can plant. Your Turnip seed needs Farming 5."},
        {R"({})", 1, "Mara", nullptr, "No seeds. Mara in town sells Carrot seed for 4 coins."},
        {R"({})", 1, "", nullptr, "No seeds. The shop in town sells Carrot seed for 4 coins."},
        {R"({})", 10, "", nullptr, "No seeds. The shop in town sells Berry seed for 40 coins."},
        {R"({})", 1, "Mara", R"({"buy": [{"item": "berry_seed", "price": 40}]})", "You have no seed you can plant yet."},
        {R"({})", 1, "Mara", R"({"buy": [{"item": "carrot_seed", "price": 0}]})", "You have no seed you can plant yet."},
    };
    for (const Case& k : cases) {
        const Json shop = k.shop ? Json::parse(k.shop) : t.shop;
        EXPECT_EQ(Farming::no_seed_line(Json::parse(k.bag), k.level, t.crops, t.items, shop, k.seller), k.line);
    }
    EXPECT_EQ(Farming::crop_for_seed("beet_seed", t.crops), "beet");
    // An empty id must match no crop.
    EXPECT_EQ(Farming::crop_for_seed("", t.crops), "");
    EXPECT_TRUE(Farming::can_plant(5, t.crops["turnip"]));
    EXPECT_FALSE(Farming::can_plant(4, t.crops["turnip"]));
    // A crop without a level can be planted at level 1.
    EXPECT_TRUE(Farming::can_plant(1, Json::object()));
}

// --- harvest ---

TEST(Farming, HarvestDrawsYieldThenSeedsFromTheCallersRng) {
    eng::Rng rng(7);
    // The yield is fixed at 2 and good care adds 1. Experience is paid per crop, so 3 * 7 is 21.
    const Farming::Harvest tended = Farming::harvest_result(crop(), rng, true);
    EXPECT_EQ(tended.crop_n, 3);
    EXPECT_EQ(tended.seed_n, 1);
    EXPECT_EQ(tended.xp, 21);

    Json wide = crop();
    wide["yield"] = {6, 2};  // backwards: ordered
    wide["seed_back"] = {1, 9};
    Farming::Effects fx;
    // Bonuses are cut to whole numbers, so 1.9 adds 1 and 2.5 adds 2.
    fx.yield_plus = 1.9;
    fx.seed_plus = 2.5;
    // The second generator replays the same draws by hand. The order matters: asking for seeds
    // before yield would give other numbers from the same seed.
    eng::Rng a(42), b(42);
    const Farming::Harvest h = Farming::harvest_result(wide, a, false, fx);
    const int64_t y = b.range(2, 6), s = b.range(1, 9);
    EXPECT_EQ(h.crop_n, y + 1);
    EXPECT_EQ(h.seed_n, s + 2);
    EXPECT_EQ(a.next_u64(), b.next_u64());  // exactly two draws
}

TEST(Farming, UnreadableCropNumbersAreSafe) {
    // A range needs two numbers. Anything else falls back to 1 for both crop and seed, so a
    // harvest is never empty because of bad data.
    for (const Json& bad : {Json("2-3"), Json::array({1}), Json::array({1, "x"}), Json(true), Json(nullptr)}) {
        Json c = crop();
        c["yield"] = bad;
        c["seed_back"] = bad;
        eng::Rng rng(3);
        const Farming::Harvest h = Farming::harvest_result(c, rng);
        EXPECT_EQ(h.crop_n, 1) << bad;
        EXPECT_EQ(h.seed_n, 1) << bad;
    }
    // A stage time that is missing, negative or unreadable is 0: ripe at the next look.
    for (const Json& m : {Json(-5), Json("ten"), Json(nullptr)}) {
        Json c = crop(4, m);
        EXPECT_EQ(Farming::stage_seconds(c, false), 0.0) << m;
        EXPECT_TRUE(Farming::is_ready(planted(), c, T0)) << m;
    }
    // A huge stage never wraps the start time.
    const Json p = Farming::advance(planted(), crop(4, 1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(p["stage"], 0);
}

TEST(Farming, SavedStagesAndTimesAreClamped) {
    const Json c = crop();
    // Stages are held within 0 to 3 for this four-stage crop. A whole number saved as 2.0 is still
    // read, while the text "2" falls back to 0.
    struct Case {
        Json stage;
        int want;
    } cases[] = {{99, 3}, {-4, 0}, {"2", 0}, {2.0, 2}, {1e30, 3}};
    for (const Case& k : cases) {
        Json p = planted();
        p["stage"] = k.stage;
        EXPECT_EQ(Farming::stage(p, c), k.want) << k.stage;
        // No time has passed at this moment, so growth must add nothing to the clamped stage.
        EXPECT_EQ(Farming::stage_of(p, c, T0), k.want) << k.stage;
    }
    // The gap between these two times does not fit in 64 bits, so a plain subtraction would
    // overflow. The plot must still come out ripe.
    Json far = planted(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Farming::stage_of(far, c, std::numeric_limits<int64_t>::max()), 3);
    // Here the last touch lies in the future, which must not read as a long neglect.
    EXPECT_FALSE(Farming::weeds_due(planted(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::min()));
}

}  // namespace

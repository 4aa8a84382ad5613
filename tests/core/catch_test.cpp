/*
 * Checks the catch formulas against values worked out by hand: the chance of a throw, the
 * shrinking ring that sets its quality, the level penalty and the choice of trap. Ring time
 * becomes a size, the size a quality, and the quality both a word for the player and a factor in
 * the odds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/catch.hpp"

using eng::Json;

namespace {

const Json RING = Catch::ring_defaults();

TEST(CatchOdds, TrapMultClampsTheTier) {
    // Each tier above 1 adds 0.5, and tiers outside 1 to 3 count as the nearest end.
    const std::pair<int, double> cases[] = {{-4, 1.0}, {0, 1.0}, {1, 1.0}, {2, 1.5}, {3, 2.0}, {4, 2.0}, {99, 2.0}};
    for (auto [tier, mult] : cases) EXPECT_DOUBLE_EQ(Catch::trap_mult(tier), mult) << tier;
}

TEST(CatchOdds, BlendPityLevelAndClamp) {
    // Rate x trap x ring: 0.5 x 1.5 x (0.4 + 0.5 x 1.0) = 0.675. Earlier failures are added, 0.42
    // + 2 x 0.1 = 0.62, while the level factor multiplies, 0.7 x 0.7 = 0.49.
    EXPECT_NEAR(Catch::odds(0.5, 2, 0.5, RING), 0.675, 1e-9);  // a battle throw: x0.9
    EXPECT_NEAR(Catch::odds(0.3, 1, 1.0, RING), 0.42, 1e-9);
    EXPECT_NEAR(Catch::odds(0.3, 1, 0.0, RING), 0.12, 1e-9);
    EXPECT_NEAR(Catch::odds(0.3, 1, 7.0, RING), 0.42, 1e-9);   // quality clamped to 0..1
    EXPECT_NEAR(Catch::odds(0.3, 1, 1.0, RING, 2, 0.1), 0.62, 1e-9);
    EXPECT_NEAR(Catch::odds(0.3, 1, 1.0, RING, -5, 0.1), 0.42, 1e-9);  // no negative failures
    EXPECT_NEAR(Catch::odds(0.5, 1, 1.0, RING, 0, 0.0, 0.7), 0.49, 1e-9);
    EXPECT_NEAR(Catch::odds(0.5, 1, 1.0, Json::object()), 0.7, 1e-9);  // missing section: defaults
    EXPECT_NEAR(Catch::odds(0.5, 1, 1.0, Json{{"low", 0.0}, {"high", 1.0}}), 0.5, 1e-9);

    // Comparisons with NaN are false, so a NaN that reached the result would fail both checks
    // below.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (double rate : {-5.0, 0.0, 0.3, 1.0, 1e300, inf, nan})
        for (int tier : {-1, 1, 3, 100})
            for (double ring : {-1.0, 0.5, 2.0, nan})
                for (int fails : {-3, 0, 1000})
                    for (double lm : {-1.0, 0.3, 1.0, 50.0}) {
                        const double p = Catch::odds(rate, tier, ring, RING, fails, 0.1, lm);
                        EXPECT_GE(p, 0.05);
                        EXPECT_LE(p, 0.95);
                    }
}

TEST(CatchRing, QualitySizeAndWords) {
    // Quality is the share of the way from full size to the target: (1 - 0.61) / (1 - 0.22) = 0.5.
    EXPECT_NEAR(Catch::ring_quality(0.61, 0.22), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(Catch::ring_quality(0.22, 0.22), 1.0);
    EXPECT_DOUBLE_EQ(Catch::ring_quality(0.05, 0.22), 1.0);
    EXPECT_DOUBLE_EQ(Catch::ring_quality(1.0, 0.22), 0.0);
    EXPECT_DOUBLE_EQ(Catch::ring_quality(1.5, 1.0), 0.0);  // no division by a zero-width ring

    EXPECT_DOUBLE_EQ(Catch::ring_size(0.0, 1.1), 1.0);
    EXPECT_NEAR(Catch::ring_size(0.55, 1.1), 0.5, 1e-9);
    EXPECT_NEAR(Catch::ring_size(1.65, 1.1), 0.5, 1e-9);  // the saw-tooth starts again
    EXPECT_DOUBLE_EQ(Catch::ring_size(-3.0, 1.1), 1.0);
    EXPECT_NEAR(Catch::ring_size(0.025, 0.0), 0.5, 1e-9);  // read as at least 0.05 s

    // The ring reaches 0.22 after 0.78 x 1.1 = 0.858 s and stays perfect until the cycle restarts
    // at 1.1 s, hence the probes just before and after 0.858.
    auto word_at = [](double t) { return Catch::ring_word(Catch::ring_quality(Catch::ring_size(t, 1.1), 0.22)); };
    for (double cycle : {0.0, 1.1, 2.2}) {
        for (double t = 0.859; t < 1.0995; t += 0.01) EXPECT_EQ(word_at(cycle + t), "Perfect!") << cycle + t;
        EXPECT_NE(word_at(cycle + 0.857), "Perfect!");
        EXPECT_EQ(word_at(cycle), "Okay");
    }

    const std::pair<double, const char*> words[] = {{1.0, "Perfect!"}, {1.2, "Perfect!"}, {0.999, "Great!"},
                                                    {0.6, "Great!"},   {0.59, "Good"},     {0.3, "Good"},
                                                    {0.29, "Okay"},    {-1.0, "Okay"}};
    for (auto [q, w] : words) EXPECT_EQ(Catch::ring_word(q), w) << q;
}

TEST(CatchLevel, FactorFallsToTheFloor) {
    // Each level above the player's 5 takes off 0.03: level 28 gives 1 - 23 x 0.03 = 0.31, and
    // level 29 would give 0.28, so the floor of 0.3 holds. Lower levels gain nothing.
    const std::pair<int, double> cases[] = {{5, 1.0}, {3, 1.0}, {15, 0.7}, {28, 0.31}, {29, 0.3}, {80, 0.3}};
    for (auto [lvl, mult] : cases) EXPECT_NEAR(Catch::level_mult(lvl, 5, RING), mult, 1e-9) << lvl;
    EXPECT_NEAR(Catch::level_mult(15, 5, Json::object()), 0.7, 1e-9);
}

TEST(CatchTraps, BestTrapByTierThenBagOrder) {
    // Snare and net share a tier, so the first in the bag wins, whatever the counts. Sword has the
    // highest tier but is no trap.
    const Json items = Json::parse(R"({
      "snare": {"kind": "trap", "tier": 2}, "net": {"kind": "trap", "tier": 2},
      "cage": {"kind": "trap", "tier": 3}, "plain": {"kind": "trap"}, "sword": {"kind": "weapon", "tier": 5}})");
    struct Case { const char* bag; const char* best; };
    const Case cases[] = {
        {R"({"net": 1, "snare": 4})", "net"},
        {R"({"snare": 1, "net": 1})", "snare"},
        {R"({"snare": 1, "cage": 1})", "cage"},
        {R"({"cage": 0, "snare": 1})", "snare"},   // a count of 0 is no trap
        {R"({"plain": 1, "ghost": 9})", "plain"},  // a missing tier counts as 1; unknown ids skipped
        {R"({"sword": 3})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Catch::best_trap(Json::parse(c.bag), items), c.best) << c.bag;
    EXPECT_EQ(Catch::best_trap(Json::array(), items), "");
}

}  // namespace

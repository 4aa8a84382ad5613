/*
 * Checks the gathering rules as plain calls: which tool in a bag is used, how many hits a node
 * takes, the chance of a hit, and what is read from the tuning table. Most checks are a set of
 * inputs beside the expected answer. Several feed in malformed data on purpose, as a bad value has
 * to fall back to a default.
 */
#include <gtest/gtest.h>

#include "world/gather.hpp"

using eng::Json;

TEST(Gather, BestToolByTierThenBagOrder) {
    // axe_head has the highest tier but is a material, so a choice by tier alone would pick it.
    const Json items = Json::parse(R"({
        "axe": {"kind": "tool", "tool": "axe", "tier": 1},
        "iron_axe": {"kind": "tool", "tool": "axe", "tier": 2},
        "gold_axe": {"kind": "tool", "tool": "axe", "tier": 2},
        "pickaxe": {"kind": "tool", "tool": "pickaxe", "tier": 3},
        "axe_head": {"kind": "material", "tool": "axe", "tier": 9},
        "odd": {"kind": "tool", "tool": "axe", "tier": "high"}
    })");
    struct Case {
        const char* bag;
        const char* kind;
        const char* id;
        int tier;
    };
    for (const Case& k : {
             Case{R"({"axe": 1, "gold_axe": 1, "iron_axe": 2})", "axe", "gold_axe", 2},  // first met of the tie
             Case{R"({"iron_axe": 1, "gold_axe": 1})", "axe", "iron_axe", 2},
             Case{R"({"gold_axe": 0, "axe": 1})", "axe", "axe", 1},                       // a count of 0 is no tool
             Case{R"({"axe_head": 4, "pickaxe": 1})", "axe", "", 0},                      // not a tool
             Case{R"({"stick": 1, "axe": -2})", "axe", "", 0},                            // unknown, negative
             Case{R"({"pickaxe": 1})", "pickaxe", "pickaxe", 3},
             Case{R"({"odd": 1})", "axe", "odd", 0},                                      // a bad tier reads 0
             Case{R"({"axe": 1})", "", "", 0},
             Case{R"([])", "axe", "", 0},
         }) {
        // Parsing has to keep the order written in the bag, as the tie depends on it: with sorted
        // keys the second row would answer gold_axe.
        const Json bag = Json::parse(k.bag);
        EXPECT_EQ(Gather::best_tool_id(bag, items, k.kind), k.id) << k.bag;
        EXPECT_EQ(Gather::best_tool_tier(bag, items, k.kind), k.tier) << k.bag;
    }
    // A null item table knows no tools, so even a held axe is not found.
    EXPECT_EQ(Gather::best_tool_id(Json::parse(R"({"axe": 1})"), Json(), "axe"), "");
}

TEST(Gather, HitsAndChanceFromLevelsAndTiers) {
    const Json tuning = Json::object();  // every key at its default
    struct Case {
        int base, level, need, tier;
        int hits;
        double chance;
    };
    for (const Case& k : {
             // The rows fit f = 1 minus 0.005 for each level above the need. Below the need f
             // grows past 1: 29 levels short gives 1.145, so 11.45 rounds to 11.
             Case{10, 21, 1, 2, 8, 0.93},    // f 0.9: 9, less one tier
             Case{10, 5, 5, 1, 10, 0.55},    // at the need with a tier-1 tool
             Case{10, 31, 1, 4, 6, 0.95},    // f 0.85: 8.5 rounds up to 9, less 3; the chance stops
             Case{10, 205, 5, 1, 4, 0.95},   // f never below 0.4
             Case{3, 99, 1, 5, 1, 0.95},     // never below 1 hit
             Case{1, 1, 1, 1, 1, 0.55},
             Case{10, 1, 30, 1, 11, 0.25},   // below the need: more hits, the least chance
         }) {
        EXPECT_EQ(Gather::hits_for(k.base, k.level, k.need, k.tier), k.hits) << k.base << " " << k.level;
        EXPECT_NEAR(Gather::hit_chance(k.level, k.need, k.tier, tuning), k.chance, 1e-9) << k.level;
    }
    EXPECT_TRUE(Gather::can_gather(5, 5));
    EXPECT_FALSE(Gather::can_gather(4, 5));
    // Bounds written backwards are ordered.
    const Json odd = Json::parse(R"({"hit_min": 0.9, "hit_max": 0.3, "hit_base": "high"})");
    EXPECT_NEAR(Gather::hit_chance(1, 1, 1, odd), 0.55, 1e-9);  // a bad base reads its default
    // Far above and far below the need, the larger number is the ceiling and the smaller one the
    // floor, whichever key holds them.
    EXPECT_NEAR(Gather::hit_chance(90, 1, 5, odd), 0.9, 1e-9);
    EXPECT_NEAR(Gather::hit_chance(1, 40, 1, odd), 0.3, 1e-9);
}

TEST(Gather, TuningReadings) {
    const Json t = Json::parse(R"({"moment_every_s": [3.2, 1.4], "moment_xp_bonus": 0.5,
        "colors": {"mining": "#80c0ff", "fishing": "teal", "woodcutting": 7},
        "words": {"fishing": "Bite!"}})");
    eng::Rng rng(5);
    for (int i = 0; i < 50; ++i) {
        // The range is written high to low in the table and still has to work.
        const double m = Gather::next_moment(t, rng);
        EXPECT_GE(m, 1.4);
        EXPECT_LE(m, 3.2);
    }
    const eng::Color yellow = eng::Color::rgba8(0xff, 0xe0, 0x66);
    EXPECT_EQ(Gather::cue_color(t, "mining"), eng::Color::rgba8(0x80, 0xc0, 0xff));
    EXPECT_EQ(Gather::cue_color(t, "fishing"), yellow);      // not a colour
    EXPECT_EQ(Gather::cue_color(t, "woodcutting"), yellow);  // not a text
    EXPECT_EQ(Gather::cue_color(t, "cooking"), yellow);
    EXPECT_EQ(Gather::cue_word(t, "fishing"), "Bite!");
    EXPECT_EQ(Gather::cue_word(t, "mining"), "Now!");
    // 25 times 1.5 is 37.5, rounded up; the bonus is paid only with the flag set.
    EXPECT_EQ(Gather::gather_xp(25, true, t), 38);
    EXPECT_EQ(Gather::gather_xp(25, false, t), 25);
    // 30 times (1 - 0.9) is 3; the negative cut below counts as none.
    EXPECT_DOUBLE_EQ(Gather::regrow_s(30, 0.95), 3.0);  // the cut counts at most 0.9
    EXPECT_DOUBLE_EQ(Gather::regrow_s(30, -1), 30.0);
    EXPECT_EQ(Gather::tool_name("rod"), "a fishing rod");
    // A tool without a phrase of its own comes back as its id.
    EXPECT_EQ(Gather::tool_name("sickle"), "sickle");
    EXPECT_EQ(Gather::verb("fishing", false), "fish");
    EXPECT_EQ(Gather::verb("smithing", true), "working");
}

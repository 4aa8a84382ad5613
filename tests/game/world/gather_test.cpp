#include <gtest/gtest.h>

#include "world/gather.hpp"

using eng::Json;

TEST(Gather, BestToolByTierThenBagOrder) {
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
        const Json bag = Json::parse(k.bag);
        EXPECT_EQ(Gather::best_tool_id(bag, items, k.kind), k.id) << k.bag;
        EXPECT_EQ(Gather::best_tool_tier(bag, items, k.kind), k.tier) << k.bag;
    }
    EXPECT_EQ(Gather::best_tool_id(Json::parse(R"({"axe": 1})"), Json(), "axe"), "");
}

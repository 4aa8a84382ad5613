/*
 * Checks which item ids are offered for a cell and in what order. ContextItems::for_cell works
 * them out from the cell kind, the node's tool, the bag and the items table; node_kind finds the
 * kind of a gathering node from its skill; merge puts the context's ids ahead of the others under
 * a cap. Tables of inputs with their wanted results drive the tests.
 */
#include <gtest/gtest.h>

#include "world/context_items.hpp"

using eng::Json;
using Ids = std::vector<std::string>;

namespace {

// The hoes of tiers 1 and 2 show that the better tool is picked. The bucket has no tool key,
// unlike the other tools.
const Json ITEMS = Json::parse(R"({
    "bucket": {"kind": "tool", "uses": 5},
    "hoe": {"kind": "tool", "tool": "hoe", "tier": 1},
    "iron_hoe": {"kind": "tool", "tool": "hoe", "tier": 2},
    "axe": {"kind": "tool", "tool": "axe", "tier": 1},
    "pickaxe": {"kind": "tool", "tool": "pickaxe", "tier": 1},
    "rod": {"kind": "tool", "tool": "rod", "tier": 1},
    "net": {"kind": "tool", "tool": "net", "tier": 1},
    "s1": {"kind": "seed"}, "s2": {"kind": "seed"}, "s3": {"kind": "seed"},
    "s4": {"kind": "seed"}, "s5": {"kind": "seed"}, "s6": {"kind": "seed"}, "high": {"kind": "seed"}
})");

// Seven seed kinds held; the crop of "high" needs more farming than the character has.
std::vector<Farming::SeedRow> fake_rows(const Json&, int, const Json&, const Json&) {
    std::vector<Farming::SeedRow> rows;
    for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6"}) rows.push_back({s, "crop", s, 1, 1, true});
    // Goes in second, inside the first four rows: cutting to four before dropping this row would
    // leave only s1, s2 and s3.
    rows.insert(rows.begin() + 1, {"high", "crop", "High", 1, 40, false});
    rows.push_back({"gone", "crop", "Gone", 1, 1, true});  // not in the items table
    return rows;
}

}  // namespace

TEST(ContextItems, ForEachCellKind) {
    const Json full = Json::parse(R"({"bucket": 1, "hoe": 1, "iron_hoe": 1, "axe": 2, "pickaxe": 1, "rod": 1, "net": 1})");
    // Three ways to hold nothing usable: a count of zero, a negative count, and an id the items
    // table lacks.
    const Json none = Json::parse(R"({"bucket": 0, "axe": -1, "ghost_axe": 1})");
    const Json rod_tool = Json::parse(R"({"tool": "rod"})"), net_tool = Json::parse(R"({"tool": "net"})");
    const Json no_tool = Json::object(), blank_tool = Json::parse(R"({"tool": ""})");
    struct Case {
        const char* kind;
        const Json& info;
        const Json& bag;
        Ids want;
    };
    // The tool in info counts for fish but not for tree, which gives the axe although its info
    // names a rod. Both hoes are held, yet only the tier 2 one is offered.
    for (const Case& c : {
             Case{"plot_thirsty", no_tool, full, {"bucket"}},
             Case{"water", no_tool, full, {"bucket"}},
             Case{"plot_weeds", no_tool, full, {"iron_hoe"}},
             Case{"plot_ready", no_tool, full, {"iron_hoe"}},
             Case{"plot_watered", no_tool, full, {}},
             Case{"tree", rod_tool, full, {"axe"}},
             Case{"rock", no_tool, full, {"pickaxe"}},
             Case{"fish", net_tool, full, {"net"}},
             Case{"fish", no_tool, full, {"rod"}},   // no tool key: a rod
             Case{"fish", blank_tool, full, {}},     // a node naming no tool offers none
             Case{"", no_tool, full, {}},
             Case{"door", no_tool, full, {}},
             Case{"water", no_tool, none, {}},
             Case{"tree", no_tool, none, {}},
             Case{"plot_empty", no_tool, full, {}},  // no seed rows yet
         })
        EXPECT_EQ(ContextItems::for_cell(c.kind, c.info, c.bag, ITEMS, Json::object(), 1), c.want)
            << c.kind << " " << c.info.dump() << " " << c.bag.dump();

    // The bucket is offered even when it holds no water: the bag says it is there.
    EXPECT_EQ(ContextItems::for_cell("plot_thirsty", no_tool, Json::parse(R"({"bucket": 1})"), ITEMS, Json::object(), 1),
              Ids{"bucket"});
    // Six plantable seeds: the first four rows, never the one the level cannot plant.
    const Json seeds = Json::parse(R"({"s1": 1, "high": 2, "s2": 1, "s3": 1, "s4": 1, "s5": 1, "s6": 1, "gone": 1})");
    // The last argument replaces the source of seed rows. Of s1, high, s2, s3, s4 and the rest,
    // high is dropped first and the cut at four then ends at s4.
    EXPECT_EQ(ContextItems::for_cell("plot_empty", no_tool, seeds, ITEMS, Json::object(), 1, &fake_rows),
              (Ids{"s1", "s2", "s3", "s4"}));
    // Non-object tables read as empty.
    EXPECT_EQ(ContextItems::for_cell("tree", no_tool, Json::array(), Json("x"), Json(), 1), Ids{});
}

// A skill with no node kind, a skill that is not a string and a node that is not an object all
// give an empty kind, for which for_cell offers nothing.
TEST(ContextItems, NodeKindBySkill) {
    for (const auto& [node, kind] : std::vector<std::pair<const char*, const char*>>{
             {R"({"skill": "woodcutting"})", "tree"},
             {R"({"skill": "mining"})", "rock"},
             {R"({"skill": "fishing"})", "fish"},
             {R"({"skill": "farming"})", ""},
             {R"({"skill": 3})", ""},
             {R"("tree")", ""}})
        EXPECT_EQ(ContextItems::node_kind(Json::parse(node)), kind) << node;
}

TEST(ContextItems, MergeKeepsTheContextWhateverTheCap) {
    const Ids other{"sword", "hoe", "bread"};
    struct Case {
        Ids context;
        int cap;
        Ids want;
    };
    // The cap counts the context's ids but does not cut them. At cap 2 hoe stays, sword takes the
    // second place and bread is left out; at 0 or -3 hoe still stays. Repeats are dropped within
    // the context and between the lists.
    for (const Case& c : {
             Case{{"hoe"}, 2, {"hoe", "sword"}},
             Case{{"hoe"}, 1, {"hoe"}},
             Case{{"hoe"}, 0, {"hoe"}},
             Case{{"hoe"}, -3, {"hoe"}},
             Case{{"hoe", "hoe", "axe"}, 9, {"hoe", "axe", "sword", "bread"}},
             Case{{}, 2, {"sword", "hoe"}},
         })
        EXPECT_EQ(ContextItems::merge(c.context, other, c.cap), c.want) << c.cap;
}

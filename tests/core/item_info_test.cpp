/*
 * Checks the text ItemInfo builds for an item against small hand-written tables, string for
 * string. A fixture owns the tables and a view of what the character holds, and gives ItemInfo
 * pointers into itself, so it has to outlive the ItemInfo made from it. The tests go from the
 * article helper through one row per kind of item to changed gear, and end with tables of the
 * wrong shape.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/item_info.hpp"

using eng::Json;
using Lines = std::vector<std::string>;

namespace {

// Don't copy or move an instance: held.armor points at its own armor member and the best_tool_tier
// hook captures this, so a copy would still read the original's data.
struct Fixture {
    // Gaps and wrong types must end in defaults: stick has no tier and boots has a text tier, and
    // both read as tier 1; plank has no kind and reads as material; bone has no value and sells
    // for 0c.
    Json items = Json::parse(R"({
        "sword": {"name": "Sword", "kind": "weapon", "tier": 2, "value": 40, "desc": "Sharp."},
        "stick": {"name": "Stick", "kind": "weapon", "value": 2},
        "helm": {"name": "Helm", "kind": "armor", "slot": "head", "tier": 2, "value": 30},
        "cap": {"name": "Cap", "kind": "armor", "slot": "head", "value": 6},
        "boots": {"name": "Boots", "kind": "armor", "slot": "feet", "tier": "high", "value": 6},
        "axe": {"name": "Axe", "kind": "tool", "tool": "axe", "tier": 1, "value": 20},
        "big_axe": {"name": "Big axe", "kind": "tool", "tool": "axe", "tier": 3, "value": 90},
        "iron_net": {"name": "Iron net", "kind": "tool", "tool": "net", "tier": 2, "value": 40},
        "scoop": {"name": "Scoop", "kind": "tool", "tool": "scoop", "tier": 4, "value": 4},
        "bucket": {"name": "Bucket", "kind": "tool", "value": 8},
        "bread": {"name": "Bread", "kind": "food", "heal": 5, "value": 12},
        "snare": {"name": "Snare", "kind": "trap", "tier": 2, "value": 20},
        "potion": {"name": "Potion", "kind": "potion", "value": 30},
        "logs": {"name": "Logs", "kind": "material", "value": 4},
        "plank": {"name": "Plank", "value": 9},
        "ore": {"name": "Ore", "kind": "material", "value": 6},
        "bar": {"name": "Bar", "kind": "material", "value": 15},
        "bone": {"name": "Bone", "kind": "material"},
        "seed": {"name": "Seed", "kind": "material", "value": 1},
        "carrot": {"name": "Carrot", "kind": "food", "heal": 2, "value": 3},
        "odd": "not an item",
        "lonely": {"name": "Lonely thing", "kind": "material", "value": 2, "desc": "Nobody makes it."}
    })");
    Json nodes = Json::parse(R"({
        "tree": {"name": "Tree", "skill": "woodcutting", "item": "logs"},
        "old_tree": {"name": "Old tree", "skill": "woodcutting", "level": 30, "item": "logs"},
        "rock": {"name": "Rock", "skill": "mining", "level": 5, "item": "ore"},
        "bad": "no node"
    })");
    // Rows without an output must be passed over, and so must an output missing from items: logs
    // feed the anvil bar, plank and ghost, yet only Bar and Plank are expected. Ore feeds two bar
    // recipes and names Bar twice.
    Json recipes = Json::parse(R"([
        {"_comment": "first"},
        {"output": "bar", "skill": "smithing", "station": "furnace", "inputs": {"ore": 1}},
        {"output": "bar", "skill": "smithing", "station": "anvil", "level": 10, "inputs": {"ore": 2, "logs": 1}},
        {"output": "plank", "skill": "crafting", "station": "bench", "level": 2, "inputs": {"logs": 2}},
        {"output": "ghost", "skill": "magic", "station": "altar", "inputs": {"logs": 1}},
        "junk"
    ])");
    Json crops = Json::parse(R"({
        "carrot": {"name": "Carrot", "seed": "seed", "level": 7},
        "weed": "no crop"
    })");
    // The expected text follows the order written here. For bone that is Wolf, Wolf, Bat, Rat:
    // ghost has no entry in monsters and takes no place, and toad falls past the limit of four.
    Json drops = Json::parse(R"({"monsters": {
        "wolf": [{"item": "bone"}, {"item": "bone"}],
        "ghost": [{"item": "bone"}],
        "bat": [{"item": "bone"}],
        "crab": [{"item": "ore"}],
        "rat": [{"item": "bone"}],
        "toad": [{"item": "bone"}]
    }})");
    Json monsters = Json::parse(R"({
        "wolf": {"name": "Wolf"}, "bat": {"name": "Bat"}, "crab": {"name": "Crab"},
        "rat": {"name": "Rat"}, "toad": {"name": "Toad"}
    })");
    // At a rate of 0.5 the expected prices round down, but an item with a value never shows less
    // than 1c: plank at 9 gives 4.5 and shows 4c, seed at 1 gives 0.5 and shows 1c.
    Json shop = Json::parse(R"({"buy": [{"item": "bread", "price": 18}, {"item": "seed", "price": 0}],
                                "sell_rate": 0.5})");
    // These are multiplied by the tier: a tier 2 sword gets 2 * 3 = +6 hit and 2 * 5% = 10%
    // chance, a tier 2 helm blocks 2 * 4% = 8%. No armour here gets near the 0.5 cap.
    Json combat = Json::parse(R"({"weapon_hit_per_tier": 3, "acc_per_weapon_tier": 0.05,
                                  "armor_reduce_per_tier": 0.04, "armor_reduce_max": 0.5})");
    // Tools count from the tier above the first: tier 3 gives (3 - 1) * 8% = 16% and two taps
    // fewer, while tier 1 gives nothing and reads as basic.
    Json feel = Json::parse(R"({"gather": {"hit_per_tier": 0.08}})");
    Json armor = Json::parse(R"({"head": "cap", "body": "", "legs": ""})");
    std::map<std::string, int, std::less<>> best{{"axe", 3}, {"net", 2}};
    HeldView held;

    Fixture() {
        held.weapon = "stick";
        held.weapon_tier = 1;
        held.armor = &armor;
        // Looks the tier up at the time of the call, so a test can change best afterwards. A kind
        // not in the map gives 0, which must leave out the "yours" part, as for scoop.
        held.best_tool_tier = [this](std::string_view k) {
            auto it = best.find(k);
            return it == best.end() ? 0 : it->second;
        };
    }
    // The order has to match the fields of ItemTables. All nine are addresses of Json, so the
    // compiler would accept two swapped tables.
    ItemTables tables() const { return {&items, &nodes, &recipes, &crops, &drops, &monsters, &shop, &combat, &feel}; }
    ItemInfo info() const { return ItemInfo(tables(), held); }
};

}  // namespace

// Spelling decides, not sound: unicorn gets "an" and Hour glass gets "a". An empty name still
// gives the article with its trailing space.
TEST(ItemInfoArticle, OnlyTheFirstLetterCounts) {
    for (const auto& [name, want] : std::vector<std::pair<std::string, std::string>>{
             {"Emerald", "an Emerald"}, {"ore", "an ore"}, {"Umbrella", "an Umbrella"}, {"unicorn", "an unicorn"},
             {"Hour glass", "a Hour glass"}, {"bar", "a bar"}, {"", "a "}, {"4 logs", "a 4 logs"}})
        EXPECT_EQ(ItemInfo::a(name), want) << name;
}

// Each row compares the whole list, so a missing, extra or reordered line fails. The stats line
// comes first, and sources come before uses.
TEST(ItemInfoLines, ARowPerKindTierAndHeldState) {
    Fixture f;
    const ItemInfo info = f.info();
    struct Case {
        const char* id;
        Lines lines;
    };
    for (const Case& c : {
             Case{"sword", {"Sword  -  sword tier 2: max hit +6, hit chance +10%  (held: Stick, max hit +3)   sells 20c",
                            "Sharp."}},
             // The held tier: no held part.
             Case{"stick", {"Stick  -  sword tier 1: max hit +3, hit chance +5%   sells 1c"}},
             Case{"helm", {"Helm  -  head armor tier 2: blocks 8% of a monster hit  (worn: Cap, 4%)   sells 15c"}},
             // The worn piece itself, and a slot with nothing worn.
             Case{"cap", {"Cap  -  head armor tier 1: blocks 4% of a monster hit   sells 3c"}},
             Case{"boots", {"Boots  -  feet armor tier 1: blocks 4% of a monster hit   sells 3c"}},
             Case{"axe", {"Axe  -  axe tier 1: basic  (yours: tier 3)   sells 10c"}},
             Case{"big_axe", {"Big axe  -  axe tier 3: trees need 2 taps fewer, hit chance +16%   sells 45c"}},
             Case{"iron_net", {"Iron net  -  net tier 2: fish need 1 tap fewer, hit chance +8%   sells 20c"}},
             // A kind without a target word, none of it held.
             Case{"scoop", {"Scoop  -  scoop tier 4: 3 taps fewer, hit chance +24%   sells 2c"}},
             Case{"bucket", {"Bucket  -  tool   sells 4c"}},
             Case{"bread", {"Bread  -  food, heals 5   sells 6c", "From: the shop (18c)"}},
             Case{"snare", {"Snare  -  trap, tier 2 (catches monsters in a fight)   sells 10c"}},
             Case{"potion", {"Potion  -  material   sells 15c"}},
             Case{"plank", {"Plank  -  material   sells 4c", "From: Crafting at the bench (Crafting 2)"}},
             Case{"logs",
                  {"Logs  -  material   sells 2c", "From: Tree (Woodcutting 1), Old tree (Woodcutting 30)",
                   "Used for: Bar, Plank"}},
             Case{"ore",
                  {"Ore  -  material   sells 3c", "From: Rock (Mining 5), dropped by Crab", "Used for: Bar, Bar"}},
             Case{"bar",
                  {"Bar  -  material   sells 7c",
                   "From: Smithing at the furnace (Smithing 1), Smithing at the anvil (Smithing 10)"}},
             // Five droppers (one twice, one unknown): the first four names.
             Case{"bone", {"Bone  -  material   sells 0c", "From: dropped by Wolf/Wolf/Bat/Rat"}},
             // A seed names its crop; a free shelf entry is no source.
             Case{"seed", {"Seed  -  material   sells 1c", "From: farming Carrot", "Used for: planting (Farming 7)"}},
             Case{"carrot", {"Carrot  -  food, heals 2   sells 1c", "From: farming Carrot"}},
             Case{"lonely", {"Lonely thing  -  material   sells 1c", "Nobody makes it."}},
             Case{"odd", {}},
             Case{"nothing", {}},
         })
        EXPECT_EQ(info.lines(c.id), c.lines) << c.id;
}

// With no weapon, no armour view and no best tool, the comparison parts must disappear and leave
// the bare stats.
TEST(ItemInfoLines, WhatTheCharacterHoldsChangesTheComparisons) {
    Fixture f;
    f.held.weapon = "";
    f.held.weapon_tier = 0;
    f.held.armor = nullptr;
    f.best.clear();
    // A bonus of 1.0 doubles the price: logs go from 4 * 0.5 = 2c to 4c.
    f.held.sell_bonus = [](std::string_view id) { return id == "logs" ? 1.0 : 0.0; };
    const ItemInfo info = f.info();
    EXPECT_EQ(info.weapon_stats(2), "max hit +6, hit chance +10%");
    EXPECT_EQ(info.compare_armor("helm"), "");
    EXPECT_EQ(info.tool_stats("axe", 1), "basic");
    EXPECT_EQ(info.tool_stats("", 3), "");
    EXPECT_EQ(info.lines("logs")[0], "Logs  -  material   sells 4c");

    // An unknown weapon held reads as tier 0; an unknown worn piece is no comparison.
    f.held.weapon = "ghost_blade";
    f.held.weapon_tier = 0;
    f.armor = Json::parse(R"({"head": "ghost_hat"})");
    // Needed because the pointer was set to null above; assigning to f.armor alone would leave
    // nothing worn.
    f.held.armor = &f.armor;
    const ItemInfo other = f.info();
    EXPECT_EQ(other.weapon_stats(1), "max hit +3, hit chance +5%  (held: ghost_blade, max hit +0)");
    EXPECT_EQ(other.compare_armor("helm"), "");
}

TEST(ItemInfoLines, BadTablesGiveDefaultsNotCrashes) {
    const Json items = Json::parse(R"({
        "sword": {"name": "Sword", "kind": "weapon", "tier": "two", "value": "lots"},
        "axe": {"name": "Axe", "kind": "tool", "tool": "axe", "tier": 3},
        "helm": {"name": "Helm", "kind": "armor", "slot": "head", "tier": 2}
    })");
    const Json junk = Json::parse(R"({"gather": "fast", "weapon_hit_per_tier": "big", "monsters": [1, 2]})");
    const Json list_junk = Json::parse(R"([1, "x", null])");
    // Every table but items has a shape or values its reader can't use, such as an object for the
    // recipe list. The expected lines then show the defaults: 3 hit and 5% per weapon tier, 8% per
    // tool tier above the first, but 0% for armour.
    const ItemTables t{&items, &list_junk, &junk, &list_junk, &junk, &list_junk, &list_junk, &junk, &junk};
    HeldView held;
    held.armor = &list_junk;
    const ItemInfo info(t, held);
    EXPECT_EQ(info.lines("sword"), Lines{"Sword  -  sword tier 1: max hit +3, hit chance +5%   sells 0c"});
    EXPECT_EQ(info.lines("axe"), Lines{"Axe  -  axe tier 3: trees need 2 taps fewer, hit chance +16%   sells 0c"});
    EXPECT_EQ(info.lines("helm"), Lines{"Helm  -  head armor tier 2: blocks 0% of a monster hit   sells 0c"});
    // No tables at all.
    const ItemInfo empty(ItemTables{}, HeldView{});
    EXPECT_EQ(empty.lines("sword"), Lines{});
    EXPECT_EQ(empty.sources("sword"), Lines{});
    EXPECT_EQ(empty.used_in("sword"), Lines{});
}

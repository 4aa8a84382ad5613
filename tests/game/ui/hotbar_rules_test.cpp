#include <gtest/gtest.h>

#include "ui/hud/hotbar_rules.hpp"

using eng::Json;
using Ids = std::vector<std::string>;

namespace {

const Json ITEMS = Json::parse(R"({
    "axe": {"name": "Axe", "kind": "tool", "tool": "axe", "tier": 1},
    "iron_axe": {"name": "Iron axe", "kind": "tool", "tool": "axe", "tier": 2},
    "gold_axe": {"name": "Gold axe", "kind": "tool", "tool": "axe", "tier": 2},
    "pickaxe": {"name": "Pickaxe", "kind": "tool", "tool": "pickaxe", "tier": 1},
    "net": {"name": "Net", "kind": "tool", "tool": "net", "tier": 1},
    "hoe": {"name": "Hoe", "kind": "tool", "tool": "hoe", "tier": 1},
    "rod": {"name": "Rod", "kind": "tool", "tool": "rod", "tier": 1},
    "bucket": {"name": "Bucket", "kind": "tool"},
    "stick": {"name": "Stick", "kind": "weapon", "tier": 1},
    "sword": {"name": "Sword", "kind": "weapon", "tier": 3},
    "blade": {"name": "Blade", "kind": "weapon", "tier": 2},
    "apple": {"name": "Apple", "kind": "food", "heal": 2},
    "bread": {"name": "Bread", "kind": "food"},
    "potion": {"name": "Potion", "kind": "potion"},
    "snare": {"name": "Snare", "kind": "trap", "tier": 1},
    "big_snare": {"name": "Big snare", "kind": "trap", "tier": 2},
    "logs": {"name": "Logs", "kind": "material"},
    "seed": {"name": "Seed", "kind": "seed"},
    "odd": "no item"
})");

Ids ids(const char* bag_text, std::string_view weapon, std::string_view best_weapon, std::string_view best_trap,
        const Ids& context = {}) {
    const Json bag = Json::parse(bag_text);
    return HotbarRules::hotbar_ids({bag, ITEMS, weapon, best_weapon, best_trap}, context);
}

}  // namespace

TEST(HotbarIds, GroupsBestsAndTheTrapSlot) {
    // Two tier-2 axes: only the one that came into the bag first.
    EXPECT_EQ(ids(R"({"axe": 1, "iron_axe": 1, "gold_axe": 1})", "", "", ""), Ids{"iron_axe"});
    EXPECT_EQ(ids(R"({"gold_axe": 1, "iron_axe": 1, "axe": 1})", "", "", ""), Ids{"gold_axe"});
    // A weak sword wielded shows beside the best one; a third, neither, does not.
    EXPECT_EQ(ids(R"({"sword": 1, "stick": 1, "blade": 1})", "stick", "sword", ""), (Ids{"stick", "sword"}));
    // Groups in order weapon, tool, food, potion, trap, each by id; materials never; a tool
    // without a kind always; only the best trap.
    EXPECT_EQ(ids(R"({"snare": 2, "big_snare": 1, "potion": 1, "bread": 3, "logs": 9, "apple": 1, "bucket": 1,
                      "rod": 1, "blade": 1})",
                  "", "blade", "big_snare"),
              (Ids{"blade", "bucket", "rod", "apple", "bread", "potion", "big_snare"}));
    // Unknown ids and counts of 0 or less are skipped, in the bag and in the context.
    EXPECT_EQ(ids(R"({"odd": 1, "ghost": 2, "apple": 0, "bread": -1, "potion": 1})", "", "", "", {"ghost", "apple", "odd"}),
              Ids{"potion"});
    // Context items come first whatever their kind, without repeats.
    EXPECT_EQ(ids(R"({"seed": 4, "logs": 1, "apple": 1, "hoe": 1})", "", "", "", {"seed", "hoe", "seed", "logs"}),
              (Ids{"seed", "hoe", "logs", "apple"}));
}

TEST(HotbarIds, NineAtMostAndTheBestTrapForcedIn) {
    // Nine shown items and a best trap not among them: the trap takes the ninth slot.
    const char* nine = R"({"sword": 1, "axe": 1, "pickaxe": 1, "net": 1, "hoe": 1, "rod": 1, "bucket": 1,
                           "apple": 1, "bread": 1, "potion": 1, "snare": 1})";
    EXPECT_EQ(ids(nine, "", "sword", "snare"),
              (Ids{"sword", "axe", "bucket", "hoe", "net", "pickaxe", "rod", "apple", "snare"}));
    // Without a best trap the ninth is the next in group order.
    EXPECT_EQ(ids(nine, "", "sword", "")[8], "bread");
    // Four context items and eight others: the four, the first four others, the trap ninth.
    EXPECT_EQ(ids(nine, "", "sword", "snare", {"potion", "bread", "rod", "seed_not_held", "hoe"}),
              (Ids{"potion", "bread", "rod", "hoe", "sword", "axe", "bucket", "net", "snare"}));
    // A best trap the bag does not hold takes no slot.
    EXPECT_EQ(ids(R"({"apple": 1})", "", "", "big_snare"), Ids{"apple"});
}

TEST(HotbarFingerprint, ChangesExactlyWithWhatIsShown) {
    const Json bag = Json::parse(R"({"apple": 2, "axe": 1, "logs": 5})");
    const Ids shown{"axe", "apple"};
    const std::string base = HotbarRules::fingerprint(shown, "", 0, {}, bag);
    EXPECT_EQ(base, HotbarRules::fingerprint(shown, "", 0, {}, Json::parse(R"({"apple": 2, "axe": 1, "logs": 6})")));
    for (const std::string& other : {
             HotbarRules::fingerprint(shown, "", 0, {}, Json::parse(R"({"apple": 3, "axe": 1})")),
             HotbarRules::fingerprint(shown, "stick", 0, {}, bag),
             HotbarRules::fingerprint(shown, "", 1, {}, bag),
             HotbarRules::fingerprint(shown, "", 0, {"axe"}, bag),
             HotbarRules::fingerprint({"apple", "axe"}, "", 0, {}, bag),
             HotbarRules::fingerprint({"axe"}, "", 0, {}, bag),
         })
        EXPECT_NE(other, base);
}

TEST(HotbarSlotTexts, TooltipsAndCounts) {
    struct Case {
        const char* id;
        const char* tip;
    };
    for (const Case& c : {Case{"stick", "Stick  (wielded)"}, Case{"sword", "Sword  (tap to wield)"},
                          Case{"apple", "Apple  heals 2  (tap to eat)"}, Case{"bread", "Bread  heals 0  (tap to eat)"},
                          Case{"snare", "Snare  (throw in a fight)"}, Case{"axe", "Axe  (used when you chop)"},
                          Case{"pickaxe", "Pickaxe  (used when you mine)"}, Case{"rod", "Rod  (used when you fish)"},
                          Case{"hoe", "Hoe  (used when you farm)"}, Case{"net", "Net  (used when you work)"},
                          Case{"bucket", "Bucket"}, Case{"potion", "Potion"}, Case{"seed", "Seed"},
                          Case{"ghost", "ghost"}})
        EXPECT_EQ(HotbarRules::tooltip(c.id, ITEMS, "stick"), c.tip) << c.id;

    const Json bag = Json::parse(R"({"apple": 1, "snare": 1, "potion": 1, "axe": 1, "logs": 12, "bread": 0})");
    for (const auto& [id, text] : std::vector<std::pair<const char*, const char*>>{
             {"apple", "1"}, {"snare", "1"}, {"potion", ""}, {"axe", ""}, {"logs", "12"}, {"ghost", ""}})
        EXPECT_EQ(HotbarRules::count_text(id, ITEMS, bag), text) << id;
}

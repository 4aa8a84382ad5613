// The item texts and shop prices over the shipped tables, with the character's view.
#include <gtest/gtest.h>

#include "core/shop.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/strings.hpp"
#include "world/held_view.hpp"

using eng::Json;

// Runs the texts over a new character's state, so the lines come from the item and shop tables as
// they are and not from a made-up fixture table.
TEST(ShippedItemTexts, RawFishNamesItsSpotAndWhatItCooksInto) {
    test::StateFixture f;
    f.gs().new_game();
    const ItemInfo info(ItemTables::of(f.data()), held_view(f.gs()));
    const std::vector<std::string> lines = info.lines("raw_fish");
    // Stops here when the list is short, since lines[0] is read below and would be out of range on
    // an empty list.
    ASSERT_GE(lines.size(), 3u);
    const int64_t sells = Shop::sell_price("raw_fish", f.data().items, f.data().shop);
    EXPECT_GT(sells, 0);
    EXPECT_EQ(lines[0], eng::strf("Raw fish  -  material   sells %lldc", static_cast<long long>(sells)));
    std::string from, used;
    for (const std::string& l : lines) {
        // rfind with start 0 matches only at the front of the line, so a "From: " further in does
        // not count. If no line matches, the string stays empty and the find below fails with an
        // empty text.
        if (l.rfind("From: ", 0) == 0) from = l;
        if (l.rfind("Used for: ", 0) == 0) used = l;
    }
    EXPECT_NE(from.find("Fishing spot (Fishing 1)"), std::string::npos) << from;
    EXPECT_NE(used.find("Cooked fish"), std::string::npos) << used;
}

TEST(ShippedItemTexts, TheShelfSellsAboveWhatTheShopPays) {
    test::StateFixture f;
    const Json& shop = f.data().shop;
    const Json& shelf = eng::jarr(shop, "buy");
    // Without this an empty shelf would skip the loop and the price rule would pass untested.
    ASSERT_FALSE(shelf.empty());
    for (const Json& e : shelf) {
        const std::string id = eng::jstr(e, "item");
        ASSERT_TRUE(eng::jobj(f.data().items, id).is_object()) << id;
        const int64_t buy = Shop::buy_price(id, shop);
        // Strictly above: with equal prices an item could be bought and sold back at no loss.
        EXPECT_GT(buy, Shop::sell_price(id, f.data().items, shop)) << id;
    }
    // Every shipped item says what it is.
    for (auto it = f.data().items.begin(); it != f.data().items.end(); ++it)
        EXPECT_FALSE(eng::jstr(it.value(), "desc").empty()) << it.key();
}

TEST(ShippedItemTexts, TheHeldViewFollowsTheCharacter) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    // Two axes at once: the answer of 2 shows that the view takes the better one, and the hoe,
    // which is not carried, gives 0.
    gs.inventory = Json::parse(R"({"axe": 1, "iron_axe": 1, "copper_sword": 1})");
    gs.weapon = "copper_sword";
    const HeldView v = held_view(gs);
    EXPECT_EQ(v.best_tool_tier("axe"), 2);
    EXPECT_EQ(v.best_tool_tier("hoe"), 0);
    EXPECT_EQ(v.weapon_tier, 1);
    const ItemInfo info(ItemTables::of(f.data()), v);
    // The tier 1 axe is described, but the bracket names the tier 2 one carried.
    EXPECT_NE(info.tool_stats("axe", 1).find("(yours: tier 2)"), std::string::npos);
    EXPECT_NE(info.weapon_stats(2).find("(held: Copper sword"), std::string::npos);
}

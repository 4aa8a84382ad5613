#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/shop.hpp"

using eng::Json;

TEST(ShopBuyPrice, FirstEntryForTheItemAndOnlyWholePricesAboveZero) {
    const Json shop = Json::parse(R"({"buy": [
        "junk",
        {"price": 5},
        {"item": "bread", "price": 18},
        {"item": "bread", "price": 2},
        {"item": "pie", "price": 3.0},
        {"item": "free", "price": 0},
        {"item": "paid", "price": -4},
        {"item": "half", "price": 2.5},
        {"item": "text", "price": "9"},
        {"item": "flag", "price": true},
        {"item": "none"},
        {"item": "huge", "price": 1e300},
        {"item": "free", "price": 7}
    ]})");
    struct Case {
        const char* item;
        int64_t price;
    };
    for (const Case& c : {Case{"bread", 18}, Case{"pie", 3}, Case{"free", -1}, Case{"paid", -1}, Case{"half", -1},
                          Case{"text", -1}, Case{"flag", -1}, Case{"none", -1}, Case{"apple", -1},
                          Case{"huge", std::numeric_limits<int64_t>::max()}})
        EXPECT_EQ(Shop::buy_price(c.item, shop), c.price) << c.item;
    for (const char* bad : {R"({})", R"({"buy": {"item": "bread", "price": 1}})", R"([])", R"(null)"})
        EXPECT_EQ(Shop::buy_price("bread", Json::parse(bad)), -1) << bad;
}

TEST(ShopSellPrice, ValueTimesRateAndBonusFlooredAtLeastOne) {
    const Json items = Json::parse(R"({
        "logs": {"value": 4}, "ore": {"value": 1}, "rubble": {"value": 0}, "dust": {"value": -3},
        "plain": {}, "text": {"value": "40"}, "bar": {"value": 15}, "gem": {"value": 1e300},
        "odd": "not an item"
    })");
    const Json half = Json::parse(R"({"sell_rate": 0.5})");
    struct Case {
        const char* item;
        const Json& shop;
        double bonus;
        int64_t price;
    };
    const Json none = Json::object(), low = Json::parse(R"({"sell_rate": 0.3})"),
               text_rate = Json::parse(R"({"sell_rate": "0.5"})"), neg = Json::parse(R"({"sell_rate": -2})");
    for (const Case& c : {
             Case{"logs", half, 0, 2},
             Case{"bar", half, 0, 7},         // 7.5 floors
             Case{"bar", half, 0.2, 9},       // 15 x 0.5 x 1.2
             Case{"logs", none, 0, 4},        // no rate: the whole value
             Case{"logs", text_rate, 0, 4},   // a text rate is no rate
             Case{"ore", low, 0, 1},          // 0.3 still pays a coin
             Case{"logs", neg, 0, 1},
             Case{"rubble", half, 0.5, 0},    // no value: the shop does not buy it
             Case{"dust", half, 0, 0},
             Case{"plain", half, 0, 0},
             Case{"text", half, 0, 0},
             Case{"odd", half, 0, 0},
             Case{"apple", half, 0, 0},
             Case{"gem", none, 1e300, std::numeric_limits<int64_t>::max()},
         })
        EXPECT_EQ(Shop::sell_price(c.item, items, c.shop, c.bonus), c.price) << c.item << " " << c.shop.dump();
}

TEST(ShopCanBuy, RefusesWhatIsNotOnTheShelfOrTooDear) {
    const Json shop = Json::parse(R"({"buy": [{"item": "bread", "price": 18}, {"item": "half", "price": 2.5},
                                              {"item": "huge", "price": 4e18}]})");
    struct Case {
        const char* item;
        int64_t n, coins;
        const char* why;
    };
    for (const Case& c : {Case{"bread", 5, 90, ""}, Case{"bread", 5, 89, "You need 90 coins."},
                          Case{"bread", 1, 0, "You need 18 coins."}, Case{"half", 1, 100, "Not for sale."},
                          Case{"apple", 1, 100, "Not for sale."}, Case{"bread", 0, 100, "Nothing to buy."},
                          Case{"bread", -3, 100, "Nothing to buy."},
                          // 4e18 x 5 stops at the int64 end instead of wrapping below the coins
                          Case{"huge", 5, std::numeric_limits<int64_t>::max() - 1,
                               "You need 9223372036854775807 coins."}})
        EXPECT_EQ(Shop::can_buy(c.item, c.n, c.coins, shop), c.why) << c.item << " x" << c.n;
    EXPECT_EQ(Shop::total(-4, std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::min());
}

TEST(ShopKept, WieldedWornAndBestToolsAreKeptWithTheirReason) {
    const Json items = Json::parse(R"({
        "sword": {"name": "Sword", "kind": "weapon", "tier": 1, "value": 10},
        "helm": {"name": "Helm", "kind": "armor", "slot": "head", "value": 8},
        "pick1": {"name": "Pick", "kind": "tool", "tool": "pickaxe", "tier": 1, "value": 6},
        "pick2": {"name": "Steel pick", "kind": "tool", "tool": "pickaxe", "tier": 2, "value": 12},
        "axeA": {"name": "Axe A", "kind": "tool", "tool": "axe", "tier": 3, "value": 5},
        "axeB": {"name": "Axe B", "kind": "tool", "tool": "axe", "tier": 3, "value": 5},
        "bucket": {"name": "Bucket", "kind": "tool", "value": 3},
        "rock": {"name": "Rock", "kind": "material", "value": 0},
        "ore": {"name": "Ore", "kind": "material", "value": 1}
    })");
    const Json shop = Json::parse(R"({"sell_rate": 0.3})");
    const Json armor = Json::parse(R"({"head": "helm", "body": "", "legs": ""})");
    struct Case {
        const char* bag;
        const char* item;
        int kept;
        const char* why;
    };
    for (const Case& c : {
             Case{R"({"sword": 1})", "sword", 1, "You are holding it."},
             Case{R"({"sword": 3})", "sword", 1, "You are holding it."},
             Case{R"({"helm": 1})", "helm", 1, "You are wearing it."},
             Case{R"({"pick1": 1, "pick2": 1})", "pick1", 0, "You need it to gather."},
             Case{R"({"pick1": 1, "pick2": 1})", "pick2", 1, "You need it to gather."},
             Case{R"({"pick1": 1, "pick2": 0})", "pick1", 1, "You need it to gather."},  // a count of 0 is not held
             Case{R"({"axeA": 1, "axeB": 1})", "axeA", 1, "You need it to gather."},
             Case{R"({"axeA": 1, "axeB": 1})", "axeB", 1, "You need it to gather."},
             Case{R"({"bucket": 2})", "bucket", 1, "You need it to gather."},
             Case{R"({"ore": 4})", "ore", 0, ""},
             Case{R"({})", "sword", 0, "You are holding it."},
         })
        EXPECT_EQ(Shop::kept(c.item, Json::parse(c.bag), items, "sword", armor), c.kept) << c.bag << " " << c.item;
    for (const Case& c : {Case{"", "sword", 0, "You are holding it."}, Case{"", "helm", 0, "You are wearing it."},
                          Case{"", "pick1", 0, "You need it to gather."}, Case{"", "ore", 0, ""},
                          Case{"", "nothing", 0, ""}})
        EXPECT_EQ(Shop::keep_reason(c.item, items, "sword", armor), c.why) << c.item;

    const Json bag = Json::parse(R"({"sword": 3, "rock": 9, "pick1": 1, "pick2": 1, "ore": 1, "helm": 1, "zz": 2})");
    const auto rows = Shop::sellable(bag, items, shop, "sword", armor);
    std::vector<std::string> got;
    for (const auto& r : rows)
        got.push_back(r.item + ":" + r.name + ":" + std::to_string(r.have) + ":" + std::to_string(r.each) + ":" +
                      std::to_string(r.kept));
    // text order; value 0 and unknown items left off; 0.3 of value 1 still pays a coin
    EXPECT_EQ(got, (std::vector<std::string>{"helm:Helm:0:2:1", "ore:Ore:1:1:0", "pick1:Pick:1:1:0",
                                             "pick2:Steel pick:0:3:1", "sword:Sword:2:3:1"}));
    const auto bonus = Shop::sellable(Json::parse(R"({"ore": 1})"), items, Json::object(), "", Json::object(),
                                      [](std::string_view) { return 1.0; });
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(bonus[0].each, 2);
}

TEST(ShopValidate, OneMessagePerRuleInOrder) {
    const Json items = Json::parse(R"({"bread": {"name": "Bread"}, "odd": 3})");
    const Json npcs = Json::parse(R"({"mira": {"shop": true}})");
    struct Case {
        const char* shop;
        std::vector<std::string> out;
    };
    for (const Case& c : std::vector<Case>{
             {R"({})", {}},
             {R"({"keeper": "mira", "buy": [{"item": "bread", "price": 4}]})", {}},
             {R"({"keeper": "mira"})", {}},
             {R"({"buy": []})", {"shop.json: keeper  is not in npcs.json"}},
             {R"({"keeper": "bob", "buy": {"item": "bread"}, "sell_rate": 1})",
              {"shop.json: keeper bob is not in npcs.json", "shop.json: buy must be a list"}},
             {R"({"keeper": "mira", "buy": [{"item": "bread", "price": 0}, "junk", {"price": 3},
                  {"item": "pie", "price": 2}, {"item": "odd", "price": -1}, {"item": "bread"},
                  {"item": "bread", "price": "5"}, {"item": 7, "price": 1}]})",
              {"shop.json: bread price must be > 0", "shop.json: unknown item \"junk\"", "shop.json: unknown item ?",
               "shop.json: unknown item pie", "shop.json: unknown item odd", "shop.json: odd price must be > 0",
               "shop.json: bread price must be > 0", "shop.json: bread price must be > 0",
               "shop.json: unknown item 7"}},
         })
        EXPECT_EQ(Shop::validate(Json::parse(c.shop), items, npcs), c.out) << c.shop;
}

/*
 * Checks what the shop charges and what it pays, with small JSON tables parsed in the tests.
 * Buying answers -1 for what is not for sale, while selling answers 0 for what the shop does not
 * take, so the two refusals must be told apart. Both prices stop at the top of int64_t instead of
 * overflowing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
    // The first entry naming the item decides, even when its price is refused: free is listed at 0
    // and later at 7, and the answer is -1. A price of 3.0 is whole and counts as 3.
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
        // A reference, so the shop tables must be locals that outlive the case list.
        const Json& shop;
        double bonus;
        int64_t price;
    };
    const Json none = Json::object(), low = Json::parse(R"({"sell_rate": 0.3})"),
               text_rate = Json::parse(R"({"sell_rate": "0.5"})"), neg = Json::parse(R"({"sell_rate": -2})");
    // The product is floored once, at the end: flooring 7.5 before the 1.2 bonus would give 8 and
    // not 9. The minimum of one coin applies only to a value above zero, so ore pays 1 and rubble
    // 0.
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

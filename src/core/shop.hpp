#pragma once
// The shop's prices over shop.json and the items table. Prices are coins, whole numbers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

namespace Shop {

// The price of the first shelf entry for the item; -1 when the shop does not sell it, and also
// when that entry's price is not a whole number above 0 (nothing is free or pays the buyer).
int64_t buy_price(std::string_view item, const eng::Json& shop);

// What the shop pays for one: 0 for an item without a value above 0 (it is not bought), else
// at least 1. `bonus` is the perk sell bonus for the item (`Perks::sell_bonus`).
int64_t sell_price(std::string_view item, const eng::Json& items, const eng::Json& shop, double bonus = 0.0);

// price x n, stopping at the int64 range.
int64_t total(int64_t price, int64_t n);

// "" when the shelf sells `count` of the item for `coins`, else the refusal.
std::string can_buy(std::string_view item, int64_t count, int64_t coins, const eng::Json& shop);

// How many of a held item are kept back from sale and dropping (0 or 1): the wielded weapon, a
// worn piece, and the best tool of each kind (every one of the top tier when several share it).
int kept(std::string_view item, const eng::Json& bag, const eng::Json& items, std::string_view weapon,
         const eng::Json& armor = eng::empty_object());
std::string keep_reason(std::string_view item, const eng::Json& items, std::string_view weapon,
                        const eng::Json& armor = eng::empty_object());

struct SellRow {
    std::string item, name;
    int64_t have = 0;  // how many may be sold
    int64_t each = 0;
    int kept = 0;
};
using Bonus = std::function<double(std::string_view item)>;
// The bag's items the shop buys, by id in text order. `bonus`: the perk sell bonus; empty: none.
std::vector<SellRow> sellable(const eng::Json& bag, const eng::Json& items, const eng::Json& shop,
                              std::string_view weapon = "", const eng::Json& armor = eng::empty_object(),
                              const Bonus& bonus = {});

std::vector<std::string> validate(const eng::Json& shop, const eng::Json& items, const eng::Json& npcs);

}  // namespace Shop

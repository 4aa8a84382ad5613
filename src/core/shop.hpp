#pragma once
// The shop's prices over shop.json and the items table. Prices are coins, whole numbers.
#include <cstdint>
#include <string_view>

#include "engine/util/json.hpp"

namespace Shop {

// The price of the first shelf entry for the item; -1 when the shop does not sell it, and also
// when that entry's price is not a whole number above 0 (nothing is free or pays the buyer).
int64_t buy_price(std::string_view item, const eng::Json& shop);

// What the shop pays for one: 0 for an item without a value above 0 (it is not bought), else
// at least 1. `bonus` is the perk sell bonus for the item (`Perks::sell_bonus`).
int64_t sell_price(std::string_view item, const eng::Json& items, const eng::Json& shop, double bonus = 0.0);

}  // namespace Shop

#pragma once
// Coin upgrades over upgrades.json. Levels bought: {upgrade id: whole number of levels}.
// `pets_on` is whether pets are switched on (the caller passes the pets switch).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

namespace Upgrades {

const eng::Json& list(const eng::Json& table);
bool hidden(const eng::Json& entry, bool pets_on);  // a max_pets upgrade while pets are off
std::vector<eng::Json> shelf(const eng::Json& table, bool pets_on);
const eng::Json& find(const eng::Json& table, std::string_view id);
int max_level(const eng::Json& table, std::string_view id);
int level(const eng::Json& table, const eng::Json& bought, std::string_view id);
int total(const eng::Json& table, const eng::Json& bought);
int64_t next_price(const eng::Json& table, const eng::Json& bought, std::string_view id);  // -1: all bought
std::string why_not(const eng::Json& table, const eng::Json& bought, std::string_view id,
                    int64_t coins, bool pets_on);
// Raises the level and returns the price; -1 when refused. The caller takes the coins.
int64_t buy(const eng::Json& table, eng::Json& bought, std::string_view id, int64_t coins,
            bool pets_on);
std::string row_text(const eng::Json& table, const eng::Json& bought, std::string_view id);
int home_bonus(const eng::Json& table, const eng::Json& bought, std::string_view key);
double effect_in(const eng::Json& table, const eng::Json& bought, std::string_view key,
                 std::string_view skill);
eng::Json clean(const eng::Json& table, const eng::Json& saved);
std::vector<std::string> validate(const eng::Json& table, const eng::Json& items);

}  // namespace Upgrades

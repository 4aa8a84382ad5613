#pragma once
// What beaten monsters leave, over drops.json: one kill roll, the screen's rows with their odds
// and bands, and the table's checks. Stateless.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/math2d.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

// One granted or listed amount of one thing: an item id or "coins".
struct ItemStack {
    std::string item;
    int64_t n = 1;
    bool rare = false;
    bool operator==(const ItemStack&) const = default;
    eng::Json to_json() const;
};

struct DropRow {
    std::string item, name, n_text, odds, rarity;
    bool from_rare = false;
};

namespace Drops {

inline constexpr const char* COINS = "coins";
inline constexpr const char* RARE_TABLE = "rare_table";
inline constexpr const char* NO_RARE = "_no_rare";
// Below this chance a plain entry counts as rare.
inline constexpr double RARE_BELOW = 1.0 / 32;

struct Band {
    const char* name;
    double at_least;
    eng::Color color;
};
// Highest band first.
const std::vector<Band>& bands();
// The band's colour; white for a name no band has.
eng::Color color(std::string_view band);

std::string rarity(double chance);
std::string odds_text(double chance);
// [min, max], ordered, whole; [1, 1] without an `n`.
std::pair<int64_t, int64_t> amount_range(const eng::Json& entry);
// A `chance` that is no number reads 1.
double chance_of(const eng::Json& entry);
// The species' entries, plus {"item": "rare_table", "n": 1, "chance"} unless it opts out.
eng::Json table_for(std::string_view species, const eng::Json& table);
std::vector<ItemStack> roll(std::string_view species, const eng::Json& table, eng::Rng& rng);
// `items` is items.json (names).
std::vector<DropRow> sheet_rows(std::string_view species, const eng::Json& table, const eng::Json& items);
std::vector<std::string> validate(const eng::Json& table, const eng::Json& items, const eng::Json& monsters);

}  // namespace Drops

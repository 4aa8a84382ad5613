#pragma once
// What the hot bar shows, as plain answers over the bag and the items table: which items get a
// slot and in which order, the fingerprint that tells whether the bar must be rebuilt, and each
// slot's tooltip and count.
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

namespace HotbarRules {

inline constexpr int HOTBAR_MAX = 9;

struct Held {
    const eng::Json& bag;    // item id -> count
    const eng::Json& items;  // the items table
    std::string_view weapon;       // wielded, "" for none
    std::string_view best_weapon;  // the bag's best weapon
    std::string_view best_trap;    // the bag's best trap, "" for none
};

// The context ids that are known items held in the bag, without repeats, in the given order.
std::vector<std::string> context_ids(const std::vector<std::string>& context, const eng::Json& bag,
                                     const eng::Json& items);

// The slots in order: the context items, then the wielded and best weapon, the best tool of each
// kind, food, potions (each group by id), at most 9; the best trap always keeps a slot.
std::vector<std::string> hotbar_ids(const Held& held, const std::vector<std::string>& context);

// Changes exactly when something the bar shows changes.
std::string fingerprint(const std::vector<std::string>& ids, std::string_view weapon, int selected,
                        const std::vector<std::string>& context_ids, const eng::Json& bag);

std::string tooltip(std::string_view id, const eng::Json& items, std::string_view weapon);
// The count drawn on a slot: above 1, and always for food and traps; "" for none.
std::string count_text(std::string_view id, const eng::Json& items, const eng::Json& bag);

}  // namespace HotbarRules

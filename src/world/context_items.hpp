#pragma once
// The held items that fit the cell the player faces (seeds for an empty plot, the bucket for a
// thirsty plot or water, the best hoe, axe, pickaxe or fishing tool), which the hot bar puts
// first.
#include <string>
#include <string_view>
#include <vector>

#include "core/farming.hpp"
#include "engine/util/json.hpp"

namespace ContextItems {

inline constexpr size_t MAX_ITEMS = 4;

using SeedRows = std::vector<Farming::SeedRow> (*)(const eng::Json& bag, int farming_level, const eng::Json& crops,
                                                   const eng::Json& items);

// The items for a cell kind ("plot_empty", "water", "tree", ...); info is {tool} for a node.
std::vector<std::string> for_cell(std::string_view kind, const eng::Json& info, const eng::Json& bag,
                                  const eng::Json& items, const eng::Json& crops, int farming_level,
                                  SeedRows seed_rows = &Farming::seed_rows);

// "tree", "rock" or "fish" by the node's skill; "" for any other.
std::string node_kind(const eng::Json& node);

// The context ids without repeats, then as many of the others as the cap leaves room for; the
// context ids are never cut.
std::vector<std::string> merge(const std::vector<std::string>& context, const std::vector<std::string>& other,
                               int cap);

}  // namespace ContextItems

#pragma once
// Gathering rules. So far only the tool choice, which the focus marker needs first.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

struct Gather {
    // The held tool of that kind with the highest tier, the first in bag order on a tie; "" when
    // the bag holds none. Unknown items and counts of 0 or less do not count.
    static std::string best_tool_id(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind);
    // The tier of that tool; 0 when there is none.
    static int best_tool_tier(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind);
};

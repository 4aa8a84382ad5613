#pragma once
// Farming rules the world needs before the farm plots exist.
#include "engine/util/json.hpp"

namespace Farming {

// True when the items table has "hoe", the stats do not hold `hoe_given` as a true value and
// the bag holds no hoe: the world then gives the one-time hoe.
bool needs_hoe(const eng::Json& bag, const eng::Json& stats, const eng::Json& items);

}  // namespace Farming

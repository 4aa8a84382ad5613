#pragma once
// Farming rules the world needs before the farm plots exist.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/json.hpp"

namespace Farming {

// True when the items table has "hoe", the stats do not hold `hoe_given` as a true value and
// the bag holds no hoe: the world then gives the one-time hoe.
bool needs_hoe(const eng::Json& bag, const eng::Json& stats, const eng::Json& items);

// A seed the bag holds, with the crop it grows and whether the farming level can plant it.
struct SeedRow {
    std::string seed, crop, name;
    int64_t have = 0;
    int level = 1;
    bool ok = false;
};

// The bag's seeds, lowest crop level first, then by seed id. No rows until the farm plots
// bring the crop rules.
std::vector<SeedRow> seed_rows(const eng::Json& bag, int farming_level, const eng::Json& crops,
                               const eng::Json& items);

}  // namespace Farming

#pragma once
// Catch odds and the timing of the catch ring. A throw's chance comes from the species, the
// trap, the throw's timing, the level gap and how often throws at this monster failed.
#include <string>

#include "engine/util/json.hpp"

namespace Catch {

// The catch_ring section's values when a key is missing.
const eng::Json& ring_defaults();

double trap_mult(int tier);  // tiers 1..3 (clamped) give 1.0, 1.5, 2.0
// Always within 0.05..0.95.
double odds(double catch_rate, int trap_tier, double ring, const eng::Json& ring_cfg, int fails = 0,
            double pity = 0.0, double level_mult = 1.0);
double ring_quality(double size, double sweet);
// A saw-tooth from 1 down to 0 every shrink_s seconds (at least 0.05).
double ring_size(double t, double shrink_s);
double level_mult(int mon_level, int you, const eng::Json& ring_cfg);
std::string ring_word(double ring);
// The highest-tier trap the bag holds; ties go to the first in bag order; "" when none.
std::string best_trap(const eng::Json& inventory, const eng::Json& items);

}  // namespace Catch

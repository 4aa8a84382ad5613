#pragma once
// Game rules round halves away from zero; content factors can be anything, so the result is
// clamped into int before the cast (NaN counts as 0).
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/util/clamp_to.hpp"

inline int round_int(double x) { return eng::clamp_to<int>(std::round(x)); }

// Counts, coins and totals never wrap: a sum past the int64 range stops at its end.
inline int64_t sat_add(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

#pragma once
// Game rules round halves away from zero; content factors can be anything, so the result is
// clamped into int before the cast (NaN counts as 0).
#include <cmath>
#include <limits>

inline int round_int(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(r);
}

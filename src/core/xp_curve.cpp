/*
 * Builds the level table on first use and answers both directions from it.
 */
#include "core/xp_curve.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const std::array<int64_t, XpCurve::MAX_LEVEL + 1>& table() {
    static const auto t = [] {
        std::array<int64_t, XpCurve::MAX_LEVEL + 1> out{};
        double sum = 0;
        for (int level = 2; level <= XpCurve::MAX_LEVEL; ++level) {
            const int n = level - 1;
            // The sum is divided by 4 only when stored, so rounding does not build up. Level 2
            // adds floor(1 + 331.2) = 332, and 332 / 4 gives 83.
            sum += std::floor(n + 300.0 * std::pow(2.0, n / 7.0));
            out[size_t(level)] = int64_t(std::floor(sum / 4.0));
        }
        return out;
    }();
    return t;
}

}  // namespace

int64_t XpCurve::xp_for_level(int level) {
    return table()[size_t(std::clamp(level, 1, MAX_LEVEL))];
}

int XpCurve::level_for_xp(int64_t xp) {
    const auto& t = table();
    int level = 1;
    for (int l = 2; l <= MAX_LEVEL && xp >= t[size_t(l)]; ++l) level = l;
    return level;
}

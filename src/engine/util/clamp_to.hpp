#pragma once
// The one way a double becomes an integer: content and sums can hold anything, and a cast of a
// value outside the type is undefined. NaN counts as 0, a value past the type's range stops at
// its end, and the fraction is cut toward zero (round, floor or ceil first for another rule).
#include <cmath>
#include <limits>
#include <type_traits>

namespace eng {

template <typename T>
T clamp_to(double d) {
    static_assert(std::is_integral_v<T>);
    // The max of int64 is not representable; as a double it is 2^63 exactly, past every int64.
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (std::isnan(d)) return 0;
    if (d <= lo) return std::numeric_limits<T>::min();
    if (d >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(std::trunc(d));
}

}  // namespace eng

/*
 * Serves ticks from the steady clock and Unix time from the system clock, through one shared
 * instance.
 */
#include "engine/util/clock.hpp"

#include <chrono>

namespace eng {

int64_t SystemClock::ticks_ms() const { return ticks_us() / 1000; }

int64_t SystemClock::ticks_us() const {
    using namespace std::chrono;
    // Set on the first call, so ticks count from there.
    static const auto start = steady_clock::now();
    return duration_cast<microseconds>(steady_clock::now() - start).count();
}

double SystemClock::unix_time() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock& system_clock() {
    static SystemClock c;
    return c;
}

}  // namespace eng

/*
 * Turns the pacing settings into a minimum frame time, and judges in batches of frames whether
 * vsync already holds the loop.
 */
#include "engine/app/pacing.hpp"

#include <cmath>

namespace eng {

double frame_period(const PaceInput& in) {
    if (in.unpaced) return 0;
    // The battery saver's and the background's caps hold whatever the display does.
    if (std::isfinite(in.cap) && in.cap > 0) return 1.0 / in.cap;
    if (in.vsync_seen) return 0;
    const double hz = std::isfinite(in.display_hz) && in.display_hz >= 1 ? in.display_hz : 60.0;
    return 1.0 / hz;
}

void VsyncWatch::frame(double busy_s, double display_period_s) {
    if (!std::isfinite(busy_s) || !std::isfinite(display_period_s) || display_period_s <= 0) return;
    _busy += busy_s;
    _period += display_period_s;
    if (++_count < FRAMES) return;
    // At 60 Hz eight periods make 133 ms, so about 107 ms of busy time counts as vsync.
    _seen = _busy >= SHARE * _period;
    _busy = _period = 0;
    _count = 0;
}

}  // namespace eng

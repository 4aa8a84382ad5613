/*
 * Stores positive-length pulses in call order, a non-finite strength as 0, and shares one
 * do-nothing vibrator among callers.
 */
#include "engine/audio/vibrator.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void RecordingVibrator::pulse(int ms, float strength) {
    if (ms <= 0) return;
    _pulses.push_back({ms, std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f});
}

Vibrator& device_vibrator() {
    static NullVibrator none;
    return none;
}

}  // namespace eng

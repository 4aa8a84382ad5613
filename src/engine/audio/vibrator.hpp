#pragma once
// The device's vibrator: one pulse at a time. Desktops have none (pads included); patterns of
// pulses are the caller's to schedule on its timers.
#include <vector>

namespace eng {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual bool available() const = 0;
    // ms <= 0 does nothing; strength is clamped to 0..1.
    virtual void pulse(int ms, float strength) = 0;
};

// Desktop: no vibration.
class NullVibrator final : public Vibrator {
public:
    bool available() const override { return false; }
    void pulse(int, float) override {}
};

// Keeps every pulse it is given, for tests.
class RecordingVibrator final : public Vibrator {
public:
    struct Pulse {
        int ms;
        float strength;
    };
    explicit RecordingVibrator(bool available = true) : _available(available) {}
    bool available() const override { return _available; }
    void pulse(int ms, float strength) override;
    const std::vector<Pulse>& pulses() const { return _pulses; }
    void clear() { _pulses.clear(); }

private:
    bool _available;
    std::vector<Pulse> _pulses;
};

// The vibrator of the machine the game runs on (a NullVibrator on desktops).
Vibrator& device_vibrator();

}  // namespace eng

#pragma once
#include <cstdint>

namespace eng {

// Time behind one interface so tests can run on a fake clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t ticks_ms() const = 0;   // monotonic milliseconds since some start
    virtual int64_t ticks_us() const { return ticks_ms() * 1000; }
    virtual double unix_time() const = 0;   // wall clock, Unix seconds
};

class SystemClock final : public Clock {
public:
    int64_t ticks_ms() const override;
    int64_t ticks_us() const override;
    double unix_time() const override;
};

class FakeClock final : public Clock {
public:
    int64_t ticks_ms() const override { return _us / 1000; }
    int64_t ticks_us() const override { return _us; }
    double unix_time() const override { return _unix + double(_us) / 1e6; }
    void advance_ms(int64_t ms) { _us += ms * 1000; }
    void advance_s(double s) { _us += int64_t(s * 1e6); }
    void set_unix(double t) { _unix = t; }

private:
    int64_t _us = 0;
    double _unix = 1.7e9;
};

Clock& system_clock();

}  // namespace eng

#pragma once
// How long the main loop lets a frame last. A loop that nothing holds back (no display, or a
// window whose present returns at once) would otherwise spin a whole core.

namespace eng {

struct PaceInput {
    bool vsync_seen = false;  // presenting already holds the loop to the display's rate
    double cap = 0;           // the game's frame cap; 0: no cap beyond the display's own
    double display_hz = 60;   // the display's rate (the rate the game chose; 60 when unknown)
    bool unpaced = false;     // benchmarks and lockstep runs: never sleep
};

// The shortest time a frame may take, in seconds; 0 when the loop need not wait at all.
double frame_period(const PaceInput& in);

// Tells from the frames themselves whether vsync holds the loop: over each run of frames it
// compares the time a frame is busy (its work and present, without our sleep) with the display's
// period. A frame that is that slow anyway counts too: sleeping would gain nothing.
class VsyncWatch {
public:
    static constexpr int FRAMES = 8;
    static constexpr double SHARE = 0.8;  // of the display's period

    void frame(double busy_s, double display_period_s);
    bool seen() const { return _seen; }

private:
    double _busy = 0, _period = 0;
    int _count = 0;
    bool _seen = false;
};

}  // namespace eng

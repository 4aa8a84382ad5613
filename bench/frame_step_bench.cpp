// One world frame's state step on the shipped data with 100 depleted nodes counting down, the
// hooks empty. "allocs" is per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/services.hpp"
#include "world/frame_step.hpp"


namespace {

void BM_FrameStep(benchmark::State& state) {
    const std::string root = QUARROW_SOURCE_DIR;
    const std::string user = (std::filesystem::temp_directory_path() / "quarrow-bench-frame").string();
    std::filesystem::create_directories(user);
    eng::FakeClock clock;
    eng::Args args(std::vector<std::string>{"--data-dir=" + root + "/data", "--user-dir=" + user});
    // The clock is passed by address, so it is declared first and outlives the services.
    Services s(args, eng::Paths::resolve(args, ""), &clock, nullptr);
    s.start();
    GameState& gs = *s.game_state;
    gs.new_game();
    // Odd i goes to "starter" and even i to "town", each on the diagonal: 1 gives starter (1, 1),
    // 2 gives town (2, 2). At 1/60 a frame a timer of 1e9 does not run out during the run.
    for (int i = 0; i < 100; ++i) gs.node_timers[GameState::timer_key(i % 2 ? "starter" : "town", {i, i})] = 1e9;
    FrameTimers timers;
    const FrameHooks hooks;
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        // The counter is read right around the step, so allocations of the set-up and of the
        // benchmark library stay out of the sum.
        const long before = bench::allocs();
        FrameResult r = FrameLoop::step(gs, timers, 1.0 / 60, FrameFlags{}, hooks);
        benchmark::DoNotOptimize(r);
        allocs += bench::allocs() - before;
        ++frames;
    }
    state.counters["allocs"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_FrameStep);

}  // namespace

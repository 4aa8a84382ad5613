// One world frame's state step on the shipped data with 100 depleted nodes counting down, the
// hooks empty. "allocs" is per frame (the day tint reads its colour keys each frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/services.hpp"
#include "world/frame_step.hpp"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_FrameStep(benchmark::State& state) {
    const std::string root = QUARROW_SOURCE_DIR;
    const std::string user = (std::filesystem::temp_directory_path() / "quarrow-bench-frame").string();
    std::filesystem::create_directories(user);
    eng::FakeClock clock;
    eng::Args args(std::vector<std::string>{"--data-dir=" + root + "/data", "--user-dir=" + user});
    Services s(args, eng::Paths::resolve(args, ""), &clock, nullptr);
    s.start();
    GameState& gs = *s.game_state;
    gs.new_game();
    for (int i = 0; i < 100; ++i) gs.node_timers[GameState::timer_key(i % 2 ? "starter" : "town", {i, i})] = 1e9;
    FrameTimers timers;
    const FrameHooks hooks;
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        FrameResult r = FrameLoop::step(gs, timers, 1.0 / 60, FrameFlags{}, hooks);
        benchmark::DoNotOptimize(r);
        allocs += g_allocs.load() - before;
        ++frames;
    }
    state.counters["allocs"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_FrameStep);

}  // namespace

/*
 * Times eng::AStarGrid on a repeatable map: the cells are drawn once from a fixed seed, and each
 * timed iteration builds a fresh grid from that list and searches it.
 */
#include <benchmark/benchmark.h>

#include "engine/util/astar.hpp"
#include "engine/util/rng.hpp"

// A tap-to-walk plan on a 60x40 map: rebuild the grid, then one corner-to-corner search.
static void BM_AStar60x40(benchmark::State& state) {
    eng::Rng rng(5);
    std::vector<std::pair<eng::Cell, double>> cells;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // Walls stand at x = 5, 15 and so on to 55, open at y = 6, 18 and 30 unless the 12%
            // draw fills the gap.
            const bool solid = (x % 10 == 5 && y % 12 != 6) || rng.chance(0.12);
            cells.push_back({{x, y}, solid ? -1.0 : (rng.chance(0.02) ? 50.0 : 1.0)});
        }
    for (auto _ : state) {
        eng::AStarGrid g(60, 40);
        for (const auto& [c, w] : cells) {
            if (w < 0) g.set_solid(c);
            else if (w > 1) g.set_weight(c, w);
        }
        // The draw may have made either corner solid, so both are cleared after the fill.
        g.set_solid({0, 0}, false);
        g.set_solid({59, 39}, false);
        auto path = g.find_path({0, 0}, {59, 39});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_AStar60x40)->Unit(benchmark::kMicrosecond);

/*
 * Times Walker::go between the first and last free cells of the largest shipped map. The map is
 * kept in a static, so repeated runs of the benchmark function share one parse. The player hook
 * answers with a fixed cell, so each iteration plans from the same place.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/data.hpp"
#include "core/map_loader.hpp"
#include "world/walker.hpp"

namespace {

const std::string ROOT = QUARROW_SOURCE_DIR;

// The largest shipped map, parsed once.
const MapRecord& largest() {
    static const MapRecord m = [] {
        Data d({ROOT + "/data", std::filesystem::temp_directory_path().string(), ROOT}, false);
        d.startup();
        MapRecord best;
        for (auto it = d.maps.begin(); it != d.maps.end(); ++it) {
            MapRecord r = MapLoader::parse(eng::as_str(it.value()), d.legend, false);
            // Strictly larger, so on a tie the earlier map stays.
            if (r.w * r.h > best.w * best.h) best = std::move(r);
        }
        return best;
    }();
    return m;
}

// Two free cells far apart.
std::pair<Cell, Cell> ends(const MapRecord& m) {
    // The scan goes row by row: a keeps the first free cell and b is overwritten until the last. A
    // map with none leaves both at (-1, -1).
    Cell a{-1, -1}, b{-1, -1};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (!m.solid.contains({x, y})) {
                if (!a.valid()) a = {x, y};
                b = {x, y};
            }
    return {a, b};
}

}  // namespace

// One tap-to-walk plan across the largest map: grid built, goal searched.
static void BM_WalkerGoAcrossLargestMap(benchmark::State& state) {
    const MapRecord& m = largest();
    const auto [from, to] = ends(m);
    WalkerHooks h;
    h.player_cell = [from = from] { return from; };
    Walker w(m, h);
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.go(to));
        // Ends the walk so that the next go starts without one under way.
        w.stop();
    }
    state.SetLabel(std::to_string(m.w) + "x" + std::to_string(m.h));
}
BENCHMARK(BM_WalkerGoAcrossLargestMap)->Unit(benchmark::kMicrosecond);

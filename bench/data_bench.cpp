// Start-up budget: loading the shipped data folder (with and without the content checks), and
// parsing its maps.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/data.hpp"
#include "core/map_loader.hpp"

namespace {

const std::string ROOT = QUARROW_SOURCE_DIR;

std::string empty_user_dir() {
    static const std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / "quarrow-bench-user";
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

void BM_LoadDir(benchmark::State& state) {
    Data data({ROOT + "/data", empty_user_dir(), ROOT}, false);
    for (auto _ : state) {
        LoadResult r = data.load_dir(ROOT + "/data");
        if (!r.ok) state.SkipWithError("the shipped data does not load");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadDir)->Unit(benchmark::kMicrosecond);

// --validate (budget 100 ms): the load with every content check, from a fresh service that has
// measured no sheet yet.
void BM_LoadDirValidated(benchmark::State& state) {
    for (auto _ : state) {
        Data data({ROOT + "/data", empty_user_dir(), ROOT}, true);
        LoadResult r = data.load_dir(ROOT + "/data");
        if (!r.ok) state.SkipWithError("the shipped data does not pass the content checks");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadDirValidated)->Unit(benchmark::kMicrosecond);

void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        Data data({ROOT + "/data", empty_user_dir(), ROOT}, false);
        data.startup();
        benchmark::DoNotOptimize(data.maps);
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);

void BM_ParseStarter(benchmark::State& state) {
    Data data({ROOT + "/data", empty_user_dir(), ROOT}, false);
    data.startup();
    const std::string text = data.maps["starter"].get<std::string>();
    for (auto _ : state) benchmark::DoNotOptimize(MapLoader::parse(text, data.legend, true));
}
BENCHMARK(BM_ParseStarter)->Unit(benchmark::kMicrosecond);

}  // namespace

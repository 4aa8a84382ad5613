#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/art.hpp"
#include "core/data.hpp"

namespace {

const std::string ROOT = QUARROW_SOURCE_DIR;
const eng::Json IRON = eng::Json::parse(R"({"head": "iron_helm", "body": "iron_plate", "legs": "iron_legs"})");

Data& shipped() {
    static Data d({ROOT + "/data", std::filesystem::temp_directory_path().string(), ROOT}, false);
    static bool started = (d.startup(), true);
    (void)started;
    return d;
}

}  // namespace

// Painting the tall hero's whole sheet in full iron: what a change of armour costs once.
static void BM_PaintTallHeroInIron(benchmark::State& state) {
    Art art(shipped(), ROOT);
    art.hero_sheet("adventurer", IRON);  // the plain sheet loaded outside the loop
    for (auto _ : state) {
        art.clear_cache();
        benchmark::DoNotOptimize(art.hero_sheet("adventurer", IRON));
    }
}
BENCHMARK(BM_PaintTallHeroInIron)->Unit(benchmark::kMillisecond);

// A content picture served from the cache, as screens ask for it every frame.
static void BM_CachedItemPicture(benchmark::State& state) {
    Art art(shipped(), ROOT);
    art.texture("items", "iron_helm");
    for (auto _ : state) benchmark::DoNotOptimize(art.texture("items", "iron_helm"));
}
BENCHMARK(BM_CachedItemPicture);

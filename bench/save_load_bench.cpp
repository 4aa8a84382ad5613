// A late-game save written and read back whole, as the autosave and Continue do.
// Budget: under 5 ms each.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/save_load.hpp"
#include "core/services.hpp"
#include "engine/util/files.hpp"

namespace {

// user and data are built from root, so root has to stay declared before them.
struct Rig {
    std::string root = (std::filesystem::temp_directory_path() / "quarrow-bench-save").string();
    std::string user = root + "/user";
    std::string data = root + "/data";
    eng::FakeClock clock;
    std::unique_ptr<Services> s;
    std::string path;

    Rig() {
        // Leftovers of a broken-off run must go first: the recursive copy below throws when a
        // target file already exists.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(user);
        // A private copy, because crops.json is replaced in it before the services start on that
        // folder.
        std::filesystem::copy(std::string(QUARROW_SOURCE_DIR) + "/data", data, std::filesystem::copy_options::recursive);
        std::string text;
        eng::read_file(std::string(QUARROW_SOURCE_DIR) + "/tests/fixtures/saves/late_data/crops.json", text);
        eng::write_atomic(data + "/crops.json", text);
        eng::Args args(std::vector<std::string>{"--data-dir=" + data, "--user-dir=" + user});
        s = std::make_unique<Services>(args, eng::Paths::resolve(args, ""), &clock, nullptr);
        s->start();
        eng::read_file(std::string(QUARROW_SOURCE_DIR) + "/tests/fixtures/saves/late_game.json", text);
        const eng::Json d = eng::Json::parse(text);
        // The fake clock is set to the moment of the save, so the load does not see the save's age
        // as time away.
        clock.set_unix(eng::jnum(d, "saved_at"));
        path = s->characters->path_for(eng::jstr(d, "run_id"));
        eng::make_dirs(s->characters->dir());
        eng::write_atomic(path, text);
        // Besides checking the fixture, this load leaves the late game in the services, which is
        // the state that BM_SaveLateGame and BM_ToDictLateGame write out. A failed load aborts
        // rather than letting them time some other state.
        if (!eng::jbool(SaveLoad::load_game(*s, path), "ok")) std::abort();
    }
    ~Rig() { std::filesystem::remove_all(root); }
};

void BM_SaveLateGame(benchmark::State& state) {
    Rig r;
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::save_game(*r.s));
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

// Each iteration loads over the state that the one before it left; the rig is built once, outside
// the timing.
void BM_LoadLateGame(benchmark::State& state) {
    Rig r;
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::load_game(*r.s, r.path));
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);

// The record alone, without the disk.
void BM_ToDictLateGame(benchmark::State& state) {
    Rig r;
    // Both building the record and turning it into text are timed.
    for (auto _ : state) benchmark::DoNotOptimize(eng::dump_json(SaveLoad::to_dict(*r.s), 2));
}
BENCHMARK(BM_ToDictLateGame)->Unit(benchmark::kMillisecond);

}  // namespace

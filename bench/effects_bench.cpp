// The effect sum is read on every gather tap and fight swing: keep it cheap with a late-game
// character (every milestone picked, every upgrade bought).
#include <benchmark/benchmark.h>

#include "core/perks.hpp"
#include "core/unlocks.hpp"
#include "core/upgrades.hpp"
#include "engine/util/json.hpp"

namespace {

// A file that cannot be read gives an empty object and no error, so the sums would then run over
// less data.
eng::Json load(const char* name) {
    auto r = eng::read_json_file(std::string(QUARROW_SOURCE_DIR) + "/data/" + name, name);
    return r.ok ? r.value : eng::Json::object();
}

// src points at the other members of the same object, so a copied LateGame would still read the
// original's tables.
struct LateGame {
    eng::Json perks = load("perks.json"), unlocks = load("unlocks.json"), upgrades = load("upgrades.json");
    eng::Json choices = eng::Json::object(), bought = eng::Json::object();
    EffectSources src;
    LateGame() {
        for (const auto& p : Perks::list(perks)) {
            // Picks are stored by skill, then by level as text; when several perks share a
            // milestone, the first one listed is kept.
            auto& mine = choices[p["skill"].get<std::string>()];
            const std::string key = std::to_string(p["level"].get<int>());
            if (!mine.contains(key)) mine[key] = p["id"];
        }
        for (const auto& u : Upgrades::list(upgrades)) bought[u["id"].get<std::string>()] = 99;
        src = {&perks, &unlocks, &upgrades, &choices, &bought, {}};
        // Filled after the assignment above, because that replaces the whole of src, levels
        // included.
        for (auto s : ALL_SKILLS) src.levels[std::string(s)] = 99;
    }
};

void BM_EffectSumOneSkill(benchmark::State& state) {
    LateGame g;
    for (auto _ : state) benchmark::DoNotOptimize(Perks::v(g.src, "hits_cut", "mining"));
}
BENCHMARK(BM_EffectSumOneSkill);

// No skill is named here, unlike in BM_EffectSumOneSkill.
void BM_EffectSumAllSkills(benchmark::State& state) {
    LateGame g;
    for (auto _ : state) benchmark::DoNotOptimize(Perks::v(g.src, "crit"));
}
BENCHMARK(BM_EffectSumAllSkills);

}  // namespace

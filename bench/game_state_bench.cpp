// Skill levels are read every frame by several world parts: they must stay allocation-free.
// Every allocation of the program is counted; the "allocs" counter is per call.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "engine/util/clock.hpp"


namespace {

struct World {
    std::string user = (std::filesystem::temp_directory_path() / "quarrow-bench-state").string();
    Data data{DataFolders{std::string(QUARROW_SOURCE_DIR) + "/data", user, QUARROW_SOURCE_DIR}, false};
    MonsterRules rules{std::string(QUARROW_SOURCE_DIR) + "/data"};
    GameState gs{data, rules, 1};
    World() {
        data.startup();
        gs.autosave = false;
        gs.new_game();
        gs.add_xp("mining", 3'000'000);
        gs.add_xp("woodcutting", 90'000);
    }
    ~World() { std::filesystem::remove_all(user); }
};

void BM_SkillLevel(benchmark::State& state) {
    World w;
    long calls = 0;
    const long before = bench::allocs();
    for (auto _ : state) {
        for (auto s : GameState::SKILLS) benchmark::DoNotOptimize(w.gs.skill_level(s));
        calls += long(GameState::SKILLS.size());
    }
    state.counters["allocs"] = double(bench::allocs() - before) / double(calls ? calls : 1);
}
BENCHMARK(BM_SkillLevel);

void BM_TotalAndCombatLevel(benchmark::State& state) {
    World w;
    long calls = 0;
    const long before = bench::allocs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.gs.total_level());
        benchmark::DoNotOptimize(w.gs.combat_level());
        ++calls;
    }
    state.counters["allocs"] = double(bench::allocs() - before) / double(calls ? calls : 1);
}
BENCHMARK(BM_TotalAndCombatLevel);

// For contrast: the level map handed to the board and the village does allocate.
void BM_LevelsMap(benchmark::State& state) {
    World w;
    long calls = 0;
    const long before = bench::allocs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.gs._levels());
        ++calls;
    }
    state.counters["allocs"] = double(bench::allocs() - before) / double(calls ? calls : 1);
}
BENCHMARK(BM_LevelsMap);

// The award check runs on every statistic (each gather): a late-game state, a full party and
// 100 monsters in the box, 40 awards none of which is met. The cost is the snapshot.
void BM_CheckAchievementsLateGame(benchmark::State& state) {
    World w;
    eng::Json list = eng::Json::array();
    for (int i = 0; i < 40; ++i)
        list.push_back({{"id", "award_" + std::to_string(i)},
                        {"check", {{"kind", "stat"}, {"key", "gathered"}, {"n", 1000000 + i}}},
                        {"reward", {{"coins", 10}}}});
    w.data.achievements = eng::Json{{"list", list}};
    const MonTables t{w.data.monsters, w.rules.traits(), w.rules.variants()};
    eng::Rng rng(3);
    w.gs.party.clear();
    for (int i = 0; i < 106; ++i) {
        MonsterPtr m = Monster::make(i % 2 ? "sprigg" : "puddlet", 30 + i % 40, {}, t, rng);
        m->seen = i % 3 == 0;
        (i < GameState::PARTY_MAX ? w.gs.party : w.gs.box).push_back(m);
    }
    for (auto it = w.data.items.begin(); it != w.data.items.end(); ++it) w.gs.found_items[it.key()] = true;
    for (auto _ : state) benchmark::DoNotOptimize(w.gs.check_achievements());
}
BENCHMARK(BM_CheckAchievementsLateGame);

}  // namespace

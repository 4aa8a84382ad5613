#pragma once
// The global services of one run, created in a fixed order and reachable through one object.
// Tests build their own with a temp user folder, a fixture data folder and a fake clock.
#include <functional>
#include <memory>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/rule_table.hpp"
#include "engine/app/args.hpp"
#include "engine/app/paths.hpp"
#include "engine/util/clock.hpp"


struct Services {
    Services(eng::Args args, eng::Paths paths, const eng::Clock* clock, std::function<bool()> has_display);

    eng::Args args;
    eng::Paths paths;
    const eng::Clock* clock = nullptr;
    std::function<bool()> has_display;  // false headless; services that need a display ask this

    std::unique_ptr<Data> data;
    std::unique_ptr<Art> art;  // reads the tile-set table, so it comes after Data
    std::unique_ptr<MonsterRules> monster_rules;  // traits, variants, champions of the data folder
    std::unique_ptr<GameState> game_state;        // empty until a character is made or loaded

    // Creates the services in their order and runs each one's start-up.
    void start();

    // The full content checks run with --validate (there is no development editor).
    static bool should_validate(const eng::Args& args);
};


#pragma once
// Services over a copy of the shipped data with the tables a save checks against (crops, awards,
// secrets, a retired hero) and a temp user folder, on a fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_load.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/files.hpp"

namespace test {

inline const std::vector<std::pair<std::string, std::string>> SAVE_DATA = {
    {"crops.json", R"({"wheat": {"name": "Wheat", "seed": "ore", "stages": 3}})"},
    {"achievements.json",
     R"({"list": [{"id": "first_logs", "name": "First Logs", "reward": {"title": "Woodsman"}},
                  {"id": "miner", "name": "Miner", "reward": {"title": "Digger"}}]})"},
    {"secrets.json",
     R"({"list": [{"id": "old_well"}], "walls": {"starter:3,4": {"floor": "."}}, "chests": {"starter:5,6": {}}})"},
    {"heroes.json", R"({"list": ["adventurer", "scout"], "default": "adventurer", "retired": {"ranger": "scout"}})"},
};

inline constexpr int64_t NOW = 1700000000;

class SaveFixture {
public:
    // `files` replace those of the shipped data.
    explicit SaveFixture(const std::vector<std::pair<std::string, std::string>>& files = SAVE_DATA)
        : _state(StateFixture::shipped_copy(_data_tmp, files)) {
        _state.clock.set_unix(double(NOW));
    }

    Services& s() { return _state.services(); }
    GameState& gs() { return _state.gs(); }
    Characters& ch() { return *s().characters; }
    eng::FakeClock& clock() { return _state.clock; }
    const std::string& user() const { return _state.user_dir(); }
    // The clock's "now" in whole seconds (the fake clock's ticks add to the Unix time).
    int64_t now() { return SaveLoad::now_of(s()); }

    static std::string read(const std::string& path) {
        std::string t;
        eng::read_file(path, t);
        return t;
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc | std::ios::binary) << text;
    }

private:
    TempDir _data_tmp;
    StateFixture _state;
};

}  // namespace test

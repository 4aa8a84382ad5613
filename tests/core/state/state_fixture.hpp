/*
 * Starts the game's services for a test and turns what the state does into text lines a test can
 * compare. The constructor makes the user folder, builds and starts the services, routes sounds to
 * the log and fixes the random seed; signals join only after record() is called. The handlers and
 * the services are given pointers into the fixture, so it must not be moved or copied once built.
 */
#pragma once
// A game state over a data folder (the shipped one unless told), a temp user folder and a fake
// clock, with one log of every signal, message and sound in the order they happened.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/services.hpp"
#include "engine/util/signal.hpp"
#include "support/temp_dir.hpp"

namespace test {

inline std::string shipped_data_dir() { return std::string(QUARROW_SOURCE_DIR) + "/data"; }

struct EventLog : SoundSink {
    std::vector<std::string> lines;
    // The prefix keeps a sound apart from a signal line of the same name. The flag is dropped, so
    // the log does not show it.
    void play(std::string_view event, bool) override { lines.push_back("sound " + std::string(event)); }
    void clear() { lines.clear(); }
};

class StateFixture {
public:
    // Members are built in the order they are declared: the folder, then _user, then _services,
    // which takes &clock. Destruction runs the other way, so the services go while the clock, the
    // log and the folder still exist.
    explicit StateFixture(std::string data_dir = shipped_data_dir())
        : _user(_tmp.file("user")), _services(make(data_dir, _user, &clock)) {
        _services->start();
        // The shipped awards and board would join every log; their tests hand in their own tables.
        if (data_dir == shipped_data_dir()) {
            // The paths are compared as text, so a folder from shipped_copy counts as another one
            // and keeps its awards and tasks.
            data().achievements = eng::Json::object();
            data().tasks = eng::Json::object();
        }
        gs().set_sound(&log);
        gs().rng().set_seed(7);
    }

    GameState& gs() { return *_services->game_state; }
    Data& data() { return *_services->data; }
    Settings& settings() { return *_services->settings; }
    Services& services() { return *_services; }
    const std::string& user_dir() const { return _user; }

    // Every signal of the state joins the log.
    void record() {
        // Call this once: a second call would connect the handlers again and log each signal
        // twice.
        GameState& g = gs();
        auto add = [this](std::string line) { log.lines.push_back(std::move(line)); };
        // The inner lambda copies add and name, because it runs after this function's locals are
        // gone.
        auto plain = [&](eng::Signal<>& s, const char* name) {
            conns.push_back(s.connect([add, name] { add(name); }));
        };
        conns.push_back(g.message.connect([add](const std::string& t) { add("message " + t); }));
        conns.push_back(g.item_gained.connect(
            [add](const std::string& id, int64_t n) { add("item_gained " + id + " " + std::to_string(n)); }));
        conns.push_back(g.xp_gained.connect(
            [add](const std::string& s, int64_t n) { add("xp_gained " + s + " " + std::to_string(n)); }));
        conns.push_back(g.skill_changed.connect([add](const std::string& s, int level, bool up) {
            add("skill_changed " + s + " " + std::to_string(level) + (up ? " up" : " same"));
        }));
        conns.push_back(g.perk_pending.connect([add](const std::string& s) { add("perk_pending " + s); }));
        conns.push_back(g.achievement_earned.connect(
            [add](const std::string& id, const std::string&) { add("achievement_earned " + id); }));
        conns.push_back(g.secret_found.connect(
            [add](const std::string& id, const std::string&) { add("secret_found " + id); }));
        plain(g.inventory_changed, "inventory_changed");
        plain(g.coins_changed, "coins_changed");
        plain(g.party_changed, "party_changed");
        plain(g.hp_changed, "hp_changed");
        plain(g.look_changed, "look_changed");
        plain(g.armor_changed, "armor_changed");
        plain(g.perks_changed, "perks_changed");
        plain(g.village_changed, "village_changed");
    }

    // A copy of the shipped data folder with some files replaced.
    static std::string shipped_copy(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
        // dir belongs to the caller and has to outlive a fixture built on the returned path. Names
        // are relative to the data folder.
        const std::string root = dir.file("data");
        std::filesystem::copy(shipped_data_dir(), root, std::filesystem::copy_options::recursive);
        for (const auto& [name, text] : files) std::ofstream(root + "/" + name, std::ios::trunc) << text;
        return root;
    }

    eng::FakeClock clock;
    EventLog log;
    std::vector<eng::Connection> conns;

private:
    // Runs while members are still being built, hence static: it works from its arguments alone.
    static std::unique_ptr<Services> make(const std::string& data, const std::string& user, const eng::Clock* c) {
        std::filesystem::create_directories(user);
        eng::Args a(std::vector<std::string>{"--data-dir=" + data, "--user-dir=" + user});
        return std::make_unique<Services>(a, eng::Paths::resolve(a, ""), c, nullptr);
    }

    TempDir _tmp;
    std::string _user;
    std::unique_ptr<Services> _services;
};

}  // namespace test

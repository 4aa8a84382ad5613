#pragma once
// A world scene over the shipped data (some files replaced), entered through the scene switcher as
// the game does, with the save gate's writes recorded (or, with real_saves, written). The shipped
// folder is read in place, with a scratch user folder; replaced files go into a scratch folder of
// links to the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/pause_panels.hpp"
#include "app/scenes.hpp"
#include "app/world_factories.hpp"
#include "core/services.hpp"
#include "core/ui_theme_core.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "support/temp_dir.hpp"
#include "world/world.hpp"

namespace test {

using Files = std::vector<std::pair<std::string, std::string>>;

// Two small maps joined by door 1; town has two doors of that digit and a way off them.
inline const Files DOOR_MAPS = {
    {"maps/starter.txt", "######\n#@..1#\n######\n"},
    {"maps/town.txt", "#####\n#1.1#\n#...#\n#####\n"},
    {"doors.json", R"([{"a": "starter:1", "b": "town:1"}])"},
};

// A part that only records that it was made.
struct Made : eng::Node {
    explicit Made(std::string n) : eng::Node(std::move(n)) {}
};

// A data folder that reads as `shipped` with `files` written over it: links to every shipped
// entry, except real folders along the paths of the replaced files. Nothing shipped is copied
// or written.
inline void overlay_data(const std::filesystem::path& shipped, const std::filesystem::path& out, const Files& files) {
    namespace fs = std::filesystem;
    fs::create_directories(out);
    std::set<std::string> opened;  // shipped folders some replaced file lies in: their call writes it
    for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        Files inside;  // the replaced files in this entry, as paths inside it
        bool replaced = false;
        for (const auto& [path, text] : files) {
            if (path.starts_with(name + "/")) inside.emplace_back(path.substr(name.size() + 1), text);
            replaced = replaced || path == name;
        }
        if (!inside.empty()) {
            overlay_data(e.path(), out / name, inside);
            opened.insert(name);
        } else if (!replaced) {
            fs::create_symlink(e.path(), out / name);
        }
    }
    for (const auto& [path, text] : files) {
        if (opened.count(path.substr(0, path.find('/')))) continue;
        const fs::path at = out / path;
        fs::create_directories(at.parent_path());
        std::ofstream(at, std::ios::trunc) << text;
    }
}

struct WorldRig {
    std::vector<std::string> writes;  // the save gate's writes; outlives the tree
    test::TempDir tmp;
    eng::FakeClock clock;
    bool display = false;
    std::unique_ptr<Services> services;
    WorldFactories factories;
    eng::SceneTree tree;
    eng::UiRoot ui{tree};
    Scenes* scenes = nullptr;

    explicit WorldRig(const Files& files = {}, std::vector<std::string> extra = {}, bool with_display = false,
                      bool real_saves = false)
        : display(with_display) {
        const std::string shipped = std::string(QUARROW_SOURCE_DIR) + "/data";
        const std::string data = files.empty() ? shipped : tmp.file("data");
        if (!files.empty()) overlay_data(shipped, data, files);
        const std::string user = tmp.file("user");
        std::filesystem::create_directories(user);
        std::vector<std::string> list{"--data-dir=" + data, "--user-dir=" + user};
        list.insert(list.end(), extra.begin(), extra.end());
        eng::Args args(list);
        services = std::make_unique<Services>(args, eng::Paths::resolve(args, ""), &clock, [this] { return display; });
        services->start();
        register_pause_panels(*services);
        scenes = static_cast<Scenes*>(tree.root()->add_child(std::make_unique<Scenes>(*services, ScenesPlatform{})));
        register_world_scene(*scenes, *services, factories);
        if (real_saves) return;
        // The same root, with the save gate's writes recorded.
        scenes->register_scene("world", [this]() -> std::unique_ptr<eng::Node> {
            auto w = std::make_unique<World>(*services, factories);
            w->go = [this](std::string_view name) { scenes->go(name); };
            w->save_writer = [this](GameState&) {
                writes.push_back("write");
                return true;
            };
            return w;
        });
    }
    ~WorldRig() {
        tree.root()->remove_child(scenes);
        UiThemeCore::use(UiThemeEnv{});  // Scenes pointed the theme at these services, now gone
    }

    GameState& gs() { return *services->game_state; }
    World* world() { return dynamic_cast<World*>(scenes->current()); }

    // Goes to the world and runs the frame that builds it.
    World* enter() {
        scenes->go("world");
        tree.step(1.0 / 60);
        return world();
    }
    void run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds; t += dt) tree.step(dt);
    }
    Cell player_cell() { return World::cell_at(world()->player.get()->position); }
    // A turn-based battle as the world sees one running: a part under its member name.
    eng::Node* fake_battle() {
        eng::Node* b = world()->add<Made>("Battle");
        world()->parts.adopt(WorldFactories::BATTLE, b);
        return b;
    }
    // Stands the player on a cell as movement would, and tells the world.
    void step_on(Cell c) {
        world()->player.get()->position = World::cell_centre(c);
        world()->player_moved(c);
    }
};

}  // namespace test

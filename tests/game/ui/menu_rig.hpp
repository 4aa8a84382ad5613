#pragma once
// The main menu entered through the scene switcher over the shipped data, with the real world
// behind New and Continue, a scratch user folder, a fake clock and a counted quit.
#include <memory>
#include <string>
#include <vector>

#include "core/cloud_save.hpp"
#include "core/save_load.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "game/world/world_rig.hpp"
#include "ui/characters_screen.hpp"
#include "ui/main_menu.hpp"

namespace test {

// A shared save that is on and answers only when the test says so.
struct LateCloud : CloudSave {
    using CloudSave::CloudSave;
    bool on() const override { return true; }
    void pull(Done done) override { pulls.push_back(std::move(done)); }
    void pull_save(Done done, std::string_view id) override {
        saves.push_back(std::move(done));
        save_ids.emplace_back(id);
    }
    std::vector<Done> pulls, saves;
    std::vector<std::string> save_ids;
};

struct MenuRig : WorldRig {
    int quits = 0;
    std::vector<MenuRules::MenuArg> dev_args;

    explicit MenuRig(std::vector<std::string> extra = {}, const Files& files = {})
        : WorldRig(files, std::move(extra), false, true) {
        scenes->register_scene(std::string(Scenes::MAIN_MENU), [this] {
            return std::make_unique<MainMenu>(
                *services, MainMenu::Hooks{[this] { ++quits; },
                                           [this](MainMenu&, const MenuRules::MenuArg& a) { dev_args.push_back(a); }});
        });
    }

    MainMenu* menu() { return dynamic_cast<MainMenu*>(scenes->current()); }
    // Goes to the menu and runs the frame that builds it and the one its options run in.
    MainMenu* open() {
        scenes->go(Scenes::MAIN_MENU);
        tree.step(1.0 / 60);
        tree.step(1.0 / 60);
        return menu();
    }
    LateCloud* late_cloud() {
        auto c = std::make_unique<LateCloud>(*services);
        LateCloud* raw = c.get();
        services->cloud_save = std::move(c);
        return raw;
    }
    // A saved character of this device, written as the game writes one; its id.
    std::string add_character(const std::string& name, const std::string& mode = "adventurer", int day = 1) {
        GameState& g = gs();
        g.new_game();
        g.autosave = true;
        g.set_player_name(name);
        g.mode = mode;
        g.day_count = day;
        clock.advance_s(1);
        EXPECT_TRUE(SaveLoad::save_game(*services));
        const std::string id = g.run_id;
        g.new_game();  // the run starts with nothing loaded
        g.skills_xp = eng::Json::object();
        return id;
    }
    void press(const std::string& name) {
        eng::Button* b = menu() ? menu()->button(name) : nullptr;
        ASSERT_NE(b, nullptr) << name;
        ASSERT_FALSE(b->disabled()) << name;
        b->pressed.emit();
    }
};

}  // namespace test

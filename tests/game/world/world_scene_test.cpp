// The world root as a scene: set up through the scene switcher over a copy of the shipped data,
// with small maps where the test needs to know every cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.hpp"
#include "app/world_factories.hpp"
#include "core/services.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"
#include "game/world/world_rig.hpp"
#include "world/world.hpp"
#include "world/world_fade.hpp"
#include "world/world_setup.hpp"
#include "ui/hud/hud.hpp"
#include "core/view.hpp"

namespace {

eng::InputEvent to_background() {
    eng::InputEvent e;
    e.kind = eng::InputKind::app_background;
    e.pressed = true;
    return e;
}

using test::Files;
using test::WorldRig;
using test::DOOR_MAPS;
using test::Made;

TEST(WorldScene, ScratchStartBuildsTheMapAndPrintsReady) {
    WorldRig rig;
    testing::internal::CaptureStdout();
    World* w = rig.enter();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->set_up());
    EXPECT_NE(out.find("READY world\n"), std::string::npos);
    EXPECT_EQ(out.find("BOOT"), std::string::npos);  // only with --boot-times
    EXPECT_EQ(w->map_id, "starter");
    EXPECT_FALSE(rig.gs().autosave);
    EXPECT_FALSE(rig.gs().skills_xp.empty());
    // The player stands on the spawn with the camera inside the map; no display, no cover.
    ASSERT_NE(w->player.get(), nullptr);
    EXPECT_EQ(rig.player_cell(), w->map.spawn);
    ASSERT_NE(w->camera(), nullptr);
    EXPECT_EQ(w->camera()->limit_left <= 0 && w->camera()->limit_right >= w->map.w * World::TILE, true);
    ASSERT_NE(w->fade, nullptr);
    EXPECT_EQ(w->fade->alpha(), 0.f);
    ASSERT_NE(w->tint, nullptr);
    EXPECT_EQ(w->ground->z_index, World::GROUND_Z);
}

TEST(WorldScene, BootTimesComeFirstInStageOrder) {
    WorldRig rig({}, {"--boot-times"});
    testing::internal::CaptureStdout();
    rig.enter();
    const std::string out = testing::internal::GetCapturedStdout();
    size_t at = 0;
    const auto& labels = WorldSetup::BootTimes::labels();
    for (size_t i = 1; i < labels.size(); ++i) {
        const size_t next = out.find("  " + std::string(labels[i]) + "\n", at);
        ASSERT_NE(next, std::string::npos) << labels[i] << "\n" << out;
        at = next;
    }
    EXPECT_GT(out.find("READY world"), at);
    EXPECT_EQ(out.find("start\n"), std::string::npos);
}

TEST(WorldScene, MapArgumentsAndFallbacks) {
    struct Case {
        std::vector<std::string> args;
        const char* loads;
    } cases[] = {
        {{"--map=nowhere", "--map=town"}, "town"},
        {{"--map=town", "--map=nowhere"}, "starter"},
        {{"--map=visit"}, "home"},
    };
    for (const Case& c : cases) {
        WorldRig rig({}, c.args);
        World* w = rig.enter();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->map_id, c.loads) << c.args.back();
        EXPECT_EQ(rig.gs().map_id, c.loads);
        EXPECT_FALSE(rig.tree.world_tint == eng::Color(0, 0, 0, 0));
        if (std::string(c.loads) == "starter") {
            EXPECT_EQ(rig.player_cell(), w->map.spawn);
        }
        // Standing on a free cell of the loaded map.
        EXPECT_FALSE(w->is_solid(rig.player_cell())) << c.loads;
    }
}

TEST(WorldScene, NoStarterMapLeavesForTheMenuWithNothingBuilt) {
    WorldRig rig({{"maps/starter.txt", "###\n#.#\n###\n"}}, {"--map=nowhere"});
    rig.scenes->register_scene("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
    eng::LogCapture log;
    testing::internal::CaptureStdout();
    rig.enter();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("READY world"), std::string::npos);
    EXPECT_TRUE(log.contains("no map can be loaded"));
    rig.tree.step(1.0 / 60);
    EXPECT_EQ(rig.scenes->current_name(), "main_menu");
    EXPECT_EQ(rig.world(), nullptr);
}

TEST(WorldScene, PartsComeInTableOrderAfterThePlayer) {
    for (bool pets : {true, false}) {
        eng::Json combat = eng::read_json_file(std::string(QUARROW_SOURCE_DIR) + "/data/combat.json", "combat").value;
        combat["pets_enabled"] = pets;
        WorldRig rig({{"combat.json", combat.dump()}});
        std::vector<std::string> order;
        for (std::string key : {"village_sync", "hud", "pet", "interact", "book"})
            rig.factories.plug(key, [key, &order](eng::Node&) {
                order.push_back(key);
                return std::make_unique<Made>(key);
            });
        World* w = rig.enter();
        const std::vector<std::string> want =
            pets ? std::vector<std::string>{"hud", "interact", "pet", "village_sync", "book"}
                 : std::vector<std::string>{"hud", "interact", "village_sync", "book"};
        EXPECT_EQ(order, want);
        EXPECT_EQ(w->parts.get("pet") != nullptr, pets);
    }
}

TEST(WorldScene, TheRootsChildrenAndLazyScreens) {
    WorldRig rig;
    int made = 0;
    for (std::string key : {"hud", "interact", "book"})
        rig.factories.plug(key, [key](eng::Node&) { return std::make_unique<Made>(key); });
    rig.factories.plug("skills_screen", [&made](eng::Node&) {
        ++made;
        return std::make_unique<Made>("skills_screen");
    });
    World* w = rig.enter();
    // The ground is the first child, the player comes before every part.
    const auto& kids = w->children();
    auto index = [&](const eng::Node* n) {
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == n) return int(i);
        return -1;
    };
    EXPECT_EQ(index(w->ground), 0);
    EXPECT_LT(index(w->player.get()), index(w->parts.get("hud")));
    EXPECT_LT(index(w->parts.get("hud")), index(w->parts.get("interact")));
    EXPECT_LT(index(w->tint), index(w->parts.get("book")));
    // Lazy screens: peek never makes one, a read makes it once.
    EXPECT_EQ(w->peek("skills_screen"), nullptr);
    eng::Node* s = w->screen("skills_screen");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(w->screen("skills_screen"), s);
    EXPECT_EQ(w->peek("skills_screen"), s);
    EXPECT_EQ(w->screen("map_screen"), nullptr);  // no factory yet
    EXPECT_EQ(made, 1);
}

TEST(WorldScene, WarmUpOnlyWithADisplayAndStoppedByTheEditor) {
    for (bool open_editor : {false, true}) {
        WorldRig rig({}, {}, true);
        int made = 0;
        for (std::string_view key : WorldFactories::warm_order())
            rig.factories.plug(key, [&made, key](eng::Node&) {
                ++made;
                return std::make_unique<Made>(std::string(key));
            });
        World* w = rig.enter();
        ASSERT_NE(w, nullptr);
        rig.run(1.0);
        if (open_editor) w->editing = true;
        rig.run(3.0);
        if (open_editor) {
            EXPECT_EQ(made, 0);
            EXPECT_TRUE(w->warm_up()->stopped());
        } else {
            EXPECT_EQ(made, 2);  // at 2.5 s and after another 0.9 s
        }
    }
    WorldRig headless;
    int made = 0;
    headless.factories.plug("skills_screen", [&made](eng::Node&) {
        ++made;
        return std::make_unique<Made>("skills_screen");
    });
    World* w = headless.enter();
    headless.run(5.0);
    EXPECT_EQ(w->warm_up(), nullptr);
    EXPECT_EQ(made, 0);
}

TEST(WorldScene, DoorsReloadOntoTheLastMatchingDoor) {
    for (bool display : {false, true}) {
        SCOPED_TRACE(display ? "display" : "headless");
        WorldRig rig(DOOR_MAPS, {}, display);
        World* w = rig.enter();
        ASSERT_EQ(w->map_id, "starter");
        EXPECT_TRUE(w->door_armed);
        rig.step_on({4, 1});
        EXPECT_TRUE(w->_changing);
        rig.run(0.3);
        w = rig.world();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->map_id, "town");
        EXPECT_EQ(rig.player_cell(), (Cell{3, 1}));  // the later door of the digit
        EXPECT_FALSE(w->door_armed);
        // Back on at once: nothing. Off and on again: home.
        rig.step_on({3, 1});
        rig.run(0.3);
        ASSERT_EQ(rig.world(), w);
        rig.step_on({2, 2});
        EXPECT_TRUE(w->door_armed);
        rig.step_on({1, 1});
        rig.run(0.3);
        ASSERT_NE(rig.world(), nullptr);
        EXPECT_EQ(rig.world()->map_id, "starter");
        EXPECT_EQ(rig.player_cell(), (Cell{4, 1}));
    }
}

TEST(WorldScene, TheMapArgumentPicksOnlyTheFirstWorld) {
    // --map=starter, then the door to town: the next build is town, not starter again.
    WorldRig rig(DOOR_MAPS, {"--map=starter"});
    World* w = rig.enter();
    ASSERT_EQ(w->map_id, "starter");
    rig.step_on({4, 1});
    rig.run(0.3);
    w = rig.world();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->map_id, "town");
    EXPECT_EQ(rig.gs().map_id, "town");
    EXPECT_EQ(rig.player_cell(), (Cell{3, 1}));
    EXPECT_EQ(w->map.letter_at(rig.player_cell()), "1");
}

TEST(WorldScene, TheDayClockAndRegenerationFollowUnpausedTime) {
    WorldRig rig;
    World* w = rig.enter();
    GameState& gs = rig.gs();
    const int day = gs.day_count;
    const double at = gs.day_time;
    gs.hp = gs.max_hp() - 3;
    int hp_signals = 0;
    auto c = gs.hp_changed.connect([&] { ++hp_signals; });
    rig.run(13.0, 0.25);  // regen_every_s 6: two points
    EXPECT_EQ(gs.hp, gs.max_hp() - 1);
    EXPECT_EQ(hp_signals, 2);
    // Paused: nothing moves.
    rig.tree.set_paused(true);
    const double played = gs.play_seconds;
    rig.run(30.0, 0.5);
    EXPECT_EQ(gs.play_seconds, played);
    EXPECT_EQ(gs.hp, gs.max_hp() - 1);
    rig.tree.set_paused(false);
    // A day of twenty minutes.
    rig.run(1200.0 - 13.0, 0.5);
    EXPECT_EQ(gs.day_count, day + 1);
    EXPECT_NEAR(gs.day_time, at, 1e-3);
    EXPECT_EQ(rig.world(), w);
    c.disconnect();
}

TEST(WorldScene, TheSaveGateAtEachMoment) {
    // A scratch world never writes.
    {
        WorldRig rig(DOOR_MAPS);
        World* w = rig.enter();
        rig.run(61.0, 0.5);
        w->close_requested();
        rig.tree.push_input(to_background());
        rig.tree.step(1.0 / 60);
        rig.step_on({4, 1});
        rig.run(0.2);
        EXPECT_TRUE(rig.writes.empty());
    }
    // A character with autosave: the countdown, close, background, the map change, leaving.
    WorldRig rig(DOOR_MAPS);
    rig.gs().new_game();
    rig.gs().autosave = true;
    World* w = rig.enter();
    rig.run(59.0, 0.5);
    EXPECT_TRUE(rig.writes.empty());
    rig.run(1.5, 0.5);
    EXPECT_EQ(rig.writes.size(), 1u);
    w->editing = true;  // skipped while editing, and the countdown starts again
    rig.run(61.0, 0.5);
    EXPECT_EQ(rig.writes.size(), 1u);
    w->editing = false;
    w->close_requested();
    rig.tree.set_paused(true);  // the pause menu is open
    rig.tree.push_input(to_background());
    rig.tree.step(1.0 / 60);
    rig.tree.set_paused(false);
    EXPECT_EQ(rig.writes.size(), 3u);
    rig.step_on({4, 1});
    EXPECT_EQ(rig.writes.size(), 4u);  // the change, before the reload
    rig.run(0.2);
    EXPECT_EQ(rig.writes.size(), 5u);  // the old root left the tree
    EXPECT_EQ(rig.world()->map_id, "town");
}

TEST(WorldScene, TheHoeComesOnceAcrossBuilds) {
    WorldRig rig(DOOR_MAPS);
    rig.gs().new_game();
    rig.gs().inventory.erase("hoe");
    rig.gs().stats.erase("hoe_given");
    rig.enter();
    EXPECT_EQ(eng::jint(rig.gs().inventory, "hoe"), 1);
    rig.step_on({4, 1});
    rig.run(0.2);
    ASSERT_EQ(rig.world()->map_id, "town");
    EXPECT_EQ(eng::jint(rig.gs().inventory, "hoe"), 1);
    EXPECT_EQ(eng::jint(rig.gs().stats, "hoe_given"), 1);
}

TEST(WorldScene, LiveEditsRedrawAndUnstick) {
    WorldRig rig(DOOR_MAPS);
    World* w = rig.enter();
    const Cell at = rig.player_cell();
    ASSERT_EQ(at, (Cell{1, 1}));
    EXPECT_FALSE(w->edit_set_cell({1, 1}, "?"));           // no such letter
    EXPECT_FALSE(w->edit_set_cell({9, 9}, "#"));           // off the map
    EXPECT_TRUE(w->edit_set_cell({1, 1}, "#"));
    EXPECT_EQ(rig.player_cell(), (Cell{2, 1}));             // the first free cell of the ring
    EXPECT_EQ(rig.gs().player_pos.x, World::cell_centre({2, 1}).x);
    // A tree placed by hand stands on its plain floor, even beside a path (the full build's
    // neighbour rule would put path under it).
    ASSERT_TRUE(w->edit_apply_text("######\n#@.:.#\n######\n"));
    const eng::TileCell plain = w->ground->get_cell({4, 1});  // "." as this cell draws it
    const eng::TileCell path = w->ground->get_cell({3, 1});
    ASSERT_TRUE(w->edit_set_cell({4, 1}, "T"));
    EXPECT_EQ(w->ground->get_cell({4, 1}).col, plain.col);
    EXPECT_EQ(w->ground->get_cell({4, 1}).row, plain.row);
    ASSERT_TRUE(w->edit_apply_text("######\n#@.:T#\n######\n"));
    EXPECT_EQ(w->ground->get_cell({4, 1}).col, path.col);
    EXPECT_EQ(w->ground->get_cell({4, 1}).row, path.row);
    // A whole text: a bad one changes nothing, a good one rebuilds.
    eng::LogCapture log;
    EXPECT_FALSE(w->edit_apply_text("###\n#\n"));
    EXPECT_TRUE(log.contains("edit_apply_text: "));
    EXPECT_EQ(w->map.w, 6);
    EXPECT_TRUE(w->edit_apply_text("########\n#@....1#\n########\n"));
    EXPECT_EQ(w->map.w, 8);
    EXPECT_EQ(w->camera()->limit_right, 8 * World::TILE);
    EXPECT_EQ(w->ground, w->children().front().get());
}

}  // namespace

namespace {

TEST(WorldScene, TheGamesPartsStartWithTheHud) {
    WorldRig rig;
    rig.factories = game_world_factories(*rig.services);
    World* w = rig.enter();
    auto* hud = w->parts.as<Hud>("hud");
    ASSERT_NE(hud, nullptr);
    // The effects come by their own step, right after the avatar; the rows follow.
    ASSERT_GE(w->parts.made().size(), 2u);
    EXPECT_EQ(w->parts.made()[0], World::FX);
    EXPECT_EQ(w->parts.made()[1], "hud");
    EXPECT_EQ(hud->layer, Hud::LAYER);
    // The HUD follows the state the world plays on.
    rig.gs().say("Hello there.");
    EXPECT_EQ(hud->message_text(), "Hello there.");
    // Its hint sits over the cell the player faces, through the world camera.
    hud->hint("Chop");
    rig.tree.step(1.0 / 60);
    const eng::Vec2 faced = rig.tree.world_to_screen(World::cell_centre(Cell{rig.player_cell().x, rig.player_cell().y + 1}));
    const eng::Rect2 r = hud->hint_label()->global_rect();
    EXPECT_NEAR(r.x + r.w / 2, faced.x, 1.0);
    EXPECT_LT(r.y + r.h, faced.y);
}

}  // namespace

namespace {

TEST(WorldScene, TheZoomFollowsTheWindowsScaleFactor) {
    WorldRig rig({}, {}, true);
    eng::Vec2i window{1280, 720};
    rig.services->window_px = [&window] { return window; };
    rig.services->is_mobile = [] { return false; };
    World* w = rig.enter();
    ASSERT_NE(w->camera(), nullptr);
    // A desktop: the saved total zoom over the window's whole scale factor.
    const float total = float(View::saved_zoom(*rig.services));
    EXPECT_FLOAT_EQ(w->camera()->zoom.x, total / 2);
    // A bigger window with the same canvas: no canvas signal, but the window event re-zooms.
    window = {1920, 1080};
    eng::InputEvent e;
    e.kind = eng::InputKind::window_resized;
    e.width = window.x;
    e.height = window.y;
    rig.tree.set_paused(true);
    rig.tree.push_input(e);
    rig.tree.step(1.0 / 60);
    EXPECT_FLOAT_EQ(w->camera()->zoom.x, total / 3);
}

}  // namespace

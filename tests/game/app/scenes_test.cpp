#include "app/scenes.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/pause_panels.hpp"
#include "core/services.hpp"
#include "core/ui_theme_core.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"
#include "support/offscreen.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"
#include "ui/dev_overlay.hpp"
#include "ui/pause_menu.hpp"

namespace {

const std::string SHIPPED = std::string(QUARROW_SOURCE_DIR) + "/data";

// A scene that writes its life into a shared log.
struct LoggedScene : eng::Node {
    std::vector<std::string>& log;
    // Keeps a reference, not a copy, so the log must outlive the node.
    LoggedScene(std::string name, std::vector<std::string>& l) : eng::Node(std::move(name)), log(l) {}
    // Leaving the tree and being freed are logged apart, so a test can tell their order and see
    // that both are over before the next scene is made.
    void exit_tree() override { log.push_back("exit " + name()); }
    ~LoggedScene() override { log.push_back("free " + name()); }
};

// Scenes over real services (a data folder, a temp user folder, the null sound device), a bare
// loop whose rates it drives, an input service and a fake screen rate.
struct ScenesRig {
    std::vector<std::string> log;  // outlives the tree, whose scenes write to it as they go
    // Members are destroyed in reverse order: the tree goes before the services its nodes use, and
    // the services before the mixer and clock they point to. Keep that order when adding one.
    test::TempDir tmp;
    eng::FakeClock clock;
    eng::Mixer mixer;
    bool display = true;
    // Scenes reads this through a callback, so a new value has no effect until the rates are
    // worked out again, for instance by apply_fps_cap().
    double hz = 60;
    std::unique_ptr<Services> services;
    eng::App app;
    eng::Input input;
    eng::SceneTree tree;
    eng::UiRoot ui{tree};
    // Owned by the tree; the destructor takes it out by hand.
    Scenes* scenes = nullptr;

    explicit ScenesRig(const std::string& data = SHIPPED, std::vector<std::string> extra = {},
                       bool battery_saver = false) {
        const std::string user = tmp.file("user");
        std::filesystem::create_directories(user);
        std::vector<std::string> list{"--data-dir=" + data, "--user-dir=" + user};
        list.insert(list.end(), extra.begin(), extra.end());
        eng::Args args(list);
        services = std::make_unique<Services>(args, eng::Paths::resolve(args, ""), &clock, [this] { return display; });
        services->mixer = &mixer;
        services->start();
        // Has to stand between start() and the creation of Scenes, so that Scenes finds the saver
        // already on.
        if (battery_saver) services->settings->set_value("battery_saver", true);
        input.use_default_bindings();
        register_pause_panels(*services);
        scenes = tree.root()->add<Scenes>(*services, ScenesPlatform{&app, &input, [this] { return hz; }});
        for (const char* name : {"main_menu", "world"})
            scenes->register_scene(name, [this, name] {
                // "make" logs the registered name and the other entries log the node's name, so
                // one scene shows up as both "main_menu" and "MainMenu". The captured pointer is
                // to a literal and stays valid after the loop.
                log.push_back(std::string("make ") + name);
                return std::make_unique<LoggedScene>(std::string(name) == "world" ? "World" : "MainMenu", log);
            });
    }
    ~ScenesRig() {
        // Scenes goes first, while the theme and services are whole. Only then are the global
        // theme pointers cleared, which would otherwise dangle into the next test.
        tree.root()->remove_child(scenes);
        eng::Theme::set_default_theme(nullptr);
        UiThemeCore::use(UiThemeEnv{});  // Scenes pointed the theme at these services, now gone
    }

    // One frame: the input service's queue goes to the tree first, as the loop does.
    void frame(double dt = 1.0 / 60) {
        input.begin_frame();
        eng::InputEvent e;
        while (input.next_event(e)) tree.push_input(e);
        // An event that a node injects during this step stays in the input's queue until the next
        // frame() call.
        tree.step(dt);
    }
    // Only queues the event; nothing reacts until a frame runs.
    void key(int k, bool pressed, bool echo = false) {
        eng::InputEvent e;
        e.kind = eng::InputKind::key;
        e.key = k;
        e.scancode = SDL_GetScancodeFromKey(k);
        e.pressed = pressed;
        e.echo = echo;
        input.inject(e);
    }
    void tap(int k) {
        key(k, true);
        key(k, false);
        frame();
    }
    void focus(bool in) {
        // For a focus event, "pressed" tells whether the window gained or lost it.
        eng::InputEvent e;
        e.kind = eng::InputKind::window_focus;
        e.pressed = in;
        input.inject(e);
        frame();
    }
    std::string last_sound() const {
        // next_player() is the slot the next sound will take, so the last one used is the slot
        // before. Adding POOL first keeps the result in range: from slot 0 it gives POOL - 1, not
        // -1.
        const int slot = (services->sfx->next_player() + Sfx::POOL - 1) % Sfx::POOL;
        return services->sfx->player_file(slot);
    }
};

TEST(Scenes, StartSetsTheFrameAndOwnsBothOverlays) {
    ScenesRig rig;
    EXPECT_EQ(rig.services->scenes, rig.scenes);
    // The tree skips ordinary nodes while paused; without this mode Escape could open the menu but
    // not close it.
    EXPECT_EQ(rig.scenes->process_mode(), eng::ProcessMode::always);
    EXPECT_EQ(rig.app.frame_cap(), 0);
    EXPECT_EQ(rig.app.fixed_rate(), 60);
    EXPECT_EQ(rig.app.max_catchup(), 8);
    ASSERT_TRUE(rig.scenes->pause_menu && rig.scenes->dev_overlay);
    EXPECT_EQ(rig.scenes->pause_menu->parent(), rig.scenes);
    EXPECT_EQ(rig.scenes->pause_menu->layer, 100);
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());
    EXPECT_EQ(rig.scenes->dev_overlay->layer, 110);
    EXPECT_FALSE(rig.scenes->dev_overlay->is_shown());
    // The canvas rule: the largest whole factor, and a tiny window keeps its canvas.
    ASSERT_TRUE(rig.app.scale_rule);
    // A factor of 2 makes 1280 by 720 a 640 by 360 canvas. 800 by 600 has no room for a second
    // whole step, and 0 stands for a window too small to use.
    EXPECT_EQ(rig.app.scale_rule(1280, 720), 2);
    EXPECT_EQ(rig.app.scale_rule(800, 600), 1);
    EXPECT_EQ(rig.app.scale_rule(1280, 63), 0);
    EXPECT_EQ(rig.app.scale_rule(60, 600), 0);
}

TEST(Scenes, RefreshRatePlans) {
    struct Case {
        double hz;
        int cap;
        RefreshPlan want;
    };
    // Each plan is the fixed rate and the catch-up limit. The rate is rounded first and must then
    // lie within 30 to 240, or 60 is used: 29.6 becomes 30 and is kept, 29.4 becomes 29 and is
    // not. The limit follows rate / 15 rounded down, but never under 8: 144 gives 9, 165 gives 11,
    // and 60 would give 4 and so gets 8.
    const Case cases[] = {
        {60, 0, {60, 8}},    {144, 0, {144, 9}}, {165, 0, {165, 11}}, {240, 0, {240, 16}}, {300, 0, {60, 8}},
        {0, 0, {60, 8}},     {59.94, 0, {60, 8}}, {29.4, 0, {60, 8}},  {29.6, 0, {30, 8}},  {240.4, 0, {240, 16}},
        {144, 30, {30, 8}},  {60, 30, {30, 8}},  {-1, 0, {60, 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(Scenes::refresh_plan(c.hz, c.cap), c.want) << c.hz << " cap " << c.cap;
    // NaN fails every comparison, so a test for "too low" or "too high" alone would let it
    // through.
    EXPECT_EQ(Scenes::refresh_plan(std::nan(""), 0), (RefreshPlan{60, 8}));
    EXPECT_EQ(Scenes::fps_cap(true), 30);
    EXPECT_EQ(Scenes::fps_cap(false), 0);
}

TEST(Scenes, FocusAndBatterySaverDriveTheCap) {
    struct Case {
        const char* what;
        bool saver;
        std::vector<std::string> args;
        double hz;
        double start_cap, away_cap, back_cap;
        double fixed;  // the fixed rate throughout
        double start_pace, away_pace;  // frames a second a loop without vsync sleeps to
    };
    // A cap of 0 means none, and the pace then falls back to the fixed rate: 144 in the first row.
    // Losing focus caps at 15, except in automated runs, which must go on at full speed behind
    // other windows.
    const Case cases[] = {
        {"plain", false, {}, 144, 0, 15, 0, 144, 144, 15},
        {"battery saver", true, {}, 144, 30, 15, 30, 30, 30, 15},
        {"battery saver at 60", true, {}, 60, 30, 15, 30, 30, 30, 15},
        {"automated run", false, {"--demo=human"}, 60, 0, 0, 0, 60, 60, 60},
        {"automated run with saver", true, {"--demo"}, 60, 30, 30, 30, 30, 30, 30},
        {"no rate reported", false, {}, 0, 0, 15, 0, 60, 60, 15},
        {"a rate out of range", false, {}, 300, 0, 15, 0, 60, 60, 15},
    };
    for (const auto& c : cases) {
        // The saver is stored before Scenes starts, as a returning player's settings are.
        ScenesRig rig(SHIPPED, c.args, c.saver);
        rig.hz = c.hz;
        // Scenes was built with the rig's 60 Hz, so the rates must be worked out again for this
        // case.
        rig.scenes->apply_fps_cap();
        EXPECT_EQ(rig.app.frame_cap(), c.start_cap) << c.what;
        EXPECT_DOUBLE_EQ(rig.app.frame_period(), 1.0 / c.start_pace) << c.what;
        rig.focus(false);
        EXPECT_EQ(rig.app.frame_cap(), c.away_cap) << c.what;
        EXPECT_EQ(rig.app.fixed_rate(), c.fixed) << c.what;  // focus never moves the fixed rate
        EXPECT_DOUBLE_EQ(rig.app.frame_period(), 1.0 / c.away_pace) << c.what;
        rig.focus(true);
        EXPECT_EQ(rig.app.frame_cap(), c.back_cap) << c.what;
        EXPECT_EQ(rig.app.fixed_rate(), c.fixed) << c.what;
        EXPECT_DOUBLE_EQ(rig.app.frame_period(), 1.0 / c.start_pace) << c.what;
    }
}

TEST(Scenes, BatterySaverSwitchedDuringPlayActsAtOnce) {
    ScenesRig rig;
    rig.hz = 144;
    rig.scenes->apply_fps_cap();
    EXPECT_EQ(rig.app.fixed_rate(), 144);
    // No frame is stepped between the change and the checks: the settings tell Scenes directly.
    rig.services->settings->set_value("battery_saver", true);
    EXPECT_EQ(rig.app.frame_cap(), 30);
    EXPECT_EQ(rig.app.fixed_rate(), 30);
    EXPECT_EQ(rig.app.max_catchup(), 8);
    rig.services->settings->set_value("sound", int64_t(10));  // other keys leave the cap alone
    EXPECT_EQ(rig.app.frame_cap(), 30);
    rig.services->settings->set_value("battery_saver", false);
    EXPECT_EQ(rig.app.frame_cap(), 0);
    EXPECT_EQ(rig.app.fixed_rate(), 144);
    EXPECT_EQ(rig.app.max_catchup(), 9);
}

TEST(Scenes, GoSwitchesAtFrameEndOldSceneGoneFirst) {
    ScenesRig rig;
    rig.scenes->go("main_menu");
    EXPECT_EQ(rig.scenes->current(), nullptr);  // never in the middle of the caller
    rig.frame();
    ASSERT_NE(rig.scenes->current(), nullptr);
    EXPECT_EQ(rig.scenes->current_name(), "main_menu");
    EXPECT_EQ(rig.scenes->current()->parent(), rig.tree.root());
    EXPECT_EQ(rig.log, (std::vector<std::string>{"make main_menu"}));
    rig.log.clear();

    // Two calls in one frame: the later target wins, and only it is made.
    rig.scenes->go("world");
    // "main_menu" is the current scene here, yet asking for it leaves no trace in the log, as the
    // last call replaces it before the frame ends.
    rig.scenes->go("main_menu");
    rig.scenes->go("world");
    rig.frame();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"exit MainMenu", "free MainMenu", "make world"}));
    EXPECT_EQ(rig.scenes->current_name(), "world");
    EXPECT_TRUE(rig.scenes->pause_menu->in_world());

    // An unknown name is logged and dropped. The empty scene log shows that the current scene was
    // not torn down before the name was looked up.
    eng::LogCapture cap;
    rig.log.clear();
    rig.scenes->go("battle_arena");
    rig.frame();
    EXPECT_TRUE(cap.contains("battle_arena"));
    EXPECT_TRUE(rig.log.empty());
    EXPECT_EQ(rig.scenes->current_name(), "world");
}

TEST(Scenes, DataErrorsKeepThePlayerOnTheMainMenu) {
    ScenesRig rig(std::string(QUARROW_FIXTURES) + "/data/broken");
    // With a clean data folder the rest of the test would check nothing.
    ASSERT_FALSE(rig.services->data->errors.empty());
    rig.scenes->go("main_menu");
    rig.frame();
    rig.log.clear();
    eng::LogCapture cap;
    rig.scenes->go("world");
    rig.frame();
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].text, "Refusing to leave the main menu: data errors");
    EXPECT_EQ(cap.lines()[0].level, eng::LogLevel::error);
    EXPECT_TRUE(rig.log.empty());
    EXPECT_EQ(rig.scenes->current_name(), "main_menu");
    // The refusal covers only leaving: the menu itself may still be asked for, and is built anew
    // although it is current.
    rig.scenes->go("main_menu");
    rig.frame();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"exit MainMenu", "free MainMenu", "make main_menu"}));
}

TEST(Scenes, BackRequestBecomesOneEscapeTap) {
    ScenesRig rig;
    eng::InputEvent back;
    back.kind = eng::InputKind::back_request;
    rig.input.inject(back);
    // Done by hand instead of with frame(), so the keys Scenes injects can be caught and looked at
    // before they reach the tree.
    rig.input.begin_frame();
    eng::InputEvent e;
    ASSERT_TRUE(rig.input.next_event(e));
    rig.tree.push_input(e);
    rig.tree.dispatch_input();  // Scenes turns it into Escape at once, queued behind it
    std::vector<eng::InputEvent> keys;
    while (rig.input.next_event(e)) keys.push_back(e);
    ASSERT_EQ(keys.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(keys[i].kind, eng::InputKind::key);
        EXPECT_EQ(keys[i].key, SDLK_ESCAPE);
        EXPECT_EQ(keys[i].scancode, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(keys[i].pressed, i == 0);
    }
    // The Escape opens the pause menu; a second back request closes it.
    for (const auto& k : keys) rig.tree.push_input(k);
    // The keys were already taken out of the input service, so the tree is stepped directly.
    rig.tree.step(1.0 / 60);
    EXPECT_TRUE(rig.scenes->pause_menu->is_open());
    rig.input.inject(back);
    // Takes two frames: the first turns the request into Escape, which waits in the input's queue,
    // and the second delivers it.
    rig.frame();
    rig.frame();
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());
}

TEST(Scenes, EscapeTogglesThePauseMenuAndPutsThePauseBack) {
    ScenesRig rig;
    rig.tap(SDLK_ESCAPE);
    EXPECT_TRUE(rig.scenes->pause_menu->is_open());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(rig.last_sound(), "menu_open.wav");
    // "PAUSED" over the dim: the background is 60 % darker, the title drawn in the accent.
    {
        test::Offscreen off(640, 360);
        // No scene is loaded, so this grey is all that lies under the dim: 100 less 60 % is the 40
        // expected at the corner, clear of the menu's text.
        rig.tree.clear_color = eng::Color::rgba8(100, 100, 100);
        rig.tree.draw(off.canvas);
        const eng::Image img = off.read();
        EXPECT_EQ(img.get(2, 2), (eng::Rgba8{40, 40, 40, 255}));
        eng::Label* title = rig.scenes->pause_menu->title();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "PAUSED");
        EXPECT_TRUE(title->is_visible_in_tree());
        const eng::Rect2 r = title->global_rect();
        EXPECT_NEAR(r.x + r.w / 2, 320, 1);
        int ink = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                if (img.get(x, y) == eng::Rgba8{0xf2, 0xd2, 0x7a, 255}) ++ink;
        // A loose lower bound, so the title may change font or shape without breaking the test.
        EXPECT_GT(ink, 20);
    }
    rig.tap(SDLK_ESCAPE);  // Scenes still hears it while paused
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_EQ(rig.last_sound(), "menu_close.wav");

    // Over a game that was paused already, closing leaves it paused.
    rig.tree.set_paused(true);
    rig.tap(SDLK_ESCAPE);
    EXPECT_TRUE(rig.scenes->pause_menu->is_open());
    rig.tap(SDLK_ESCAPE);
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());
    EXPECT_TRUE(rig.tree.paused());

    // A panel opens the menu first and keeps its name.
    rig.tree.set_paused(false);
    rig.scenes->pause_menu->open_panel("controls");
    EXPECT_TRUE(rig.scenes->pause_menu->is_open());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(rig.scenes->pause_menu->panel(), "controls");
    // No scene was ever entered in this rig.
    EXPECT_FALSE(rig.scenes->pause_menu->in_world());
}

TEST(Scenes, F8TogglesTheOverlayAndIgnoresRepeats) {
    ScenesRig rig;
    DevOverlay& overlay = *rig.scenes->dev_overlay;
    rig.key(SDLK_F8, true);
    rig.frame();
    EXPECT_TRUE(overlay.is_shown());
    EXPECT_TRUE(rig.services->settings->get(SettingKeys::DEV_INFO));
    EXPECT_NE(overlay.text().find(" fps  "), std::string::npos);
    EXPECT_EQ(overlay.label()->text(), overlay.text());
    // The count is odd on purpose: three wrong flips would leave the overlay hidden, while an even
    // number would cancel out and go unseen.
    for (int i = 0; i < 3; ++i) {  // holding F8 repeats the key: nothing flips
        rig.key(SDLK_F8, true, true);
        rig.frame();
    }
    rig.key(SDLK_F8, false);
    rig.frame();
    EXPECT_TRUE(overlay.is_shown());
    // While paused too.
    rig.tree.set_paused(true);
    rig.tap(SDLK_F8);
    EXPECT_FALSE(overlay.is_shown());
    EXPECT_FALSE(rig.services->settings->get(SettingKeys::DEV_INFO));
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());  // F8 is not the menu
}

TEST(Scenes, OverlayFollowsTheStoredSettingAndRefreshesEveryQuarterSecond) {
    test::TempDir user;
    {
        // This object is gone before the second one is made, so the value can only come from the
        // user folder.
        Settings s(user.path());
        s.set_value("dev_info", true);
    }
    Settings settings(user.path());
    double fps = 58.6;
    eng::SceneTree tree;
    // The overlay uses settings and fps by reference; both are declared before the tree and so
    // outlive it.
    auto* overlay = tree.root()->add<DevOverlay>(settings, [&fps] { return FrameStats{fps, 1.25}; });
    EXPECT_TRUE(overlay->is_shown());
    EXPECT_EQ(overlay->text(), "59 fps  1.2 ms");
    fps = 30;
    tree.set_paused(true);  // the overlay runs while paused
    // 0.2 s is under the quarter second, so the old text stays although fps has changed; 0.06 more
    // makes 0.26 and brings the new one.
    tree.step(0.2);
    EXPECT_EQ(overlay->text(), "59 fps  1.2 ms");
    tree.step(0.06);
    EXPECT_EQ(overlay->text(), "30 fps  1.2 ms");
    settings.set_value("dev_info", false);
    EXPECT_FALSE(overlay->is_shown());
}

TEST(Scenes, PauseMenuQuitIsTheAppsOneQuit) {
    ScenesRig rig;
    rig.tap(SDLK_ESCAPE);
    ASSERT_TRUE(rig.scenes->pause_menu->is_open());
    EXPECT_FALSE(rig.app.quitting());
    // The app's loop isn't running here, so the press can only raise the flag that the loop would
    // read. The rig hands its App over in ScenesPlatform alone, so the request has to come through
    // there.
    rig.scenes->pause_menu->press("Quit");
    EXPECT_TRUE(rig.app.quitting());
}

}  // namespace

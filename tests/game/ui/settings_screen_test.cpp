/*
 * Tests for the settings screen: its table of rows, how it reads and writes settings, and how it
 * sits with the other panels. Rig builds a game state over a fresh user folder, binds the global
 * theme to its settings and puts the screen in a tree, while Writes and Sounds record what leaves
 * it. The tests then press switches and sliders or send actions, and compare the announced keys,
 * the file on disk and the visible controls. Where a test attaches Writes matters, since only
 * changes made after that point are counted.
 */
#include "ui/settings_screen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/pause_panels.hpp"
#include "core/ui_theme_core.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "game/world/world_rig.hpp"
#include "ui/pause_menu.hpp"
#include "support/offscreen.hpp"

namespace {

using test::pressed_action;

// The writes Settings announces, as "key=value".
struct Writes {
    std::vector<std::string> lines;
    eng::Connection conn;
    // The handler captures this, so the object must stay where it was built for as long as the
    // connection is live; don't copy or move it.
    explicit Writes(Settings& s) {
        conn = s.changed.connect([this](const std::string& key, const SettingValue& v) {
            // The question mark stays for a value that is neither a switch's bool nor a whole
            // number, so a slider that wrote a fraction would show up as "sound=?" and fail the
            // comparison.
            std::string text = "?";
            if (auto* b = std::get_if<bool>(&v)) text = *b ? "true" : "false";
            if (auto* i = std::get_if<int64_t>(&v)) text = std::to_string(*i);
            lines.push_back(key + "=" + text);
        });
    }
};

struct Sounds : SoundSink {
    std::vector<std::string> played;
    void play(std::string_view event, bool) override { played.emplace_back(event); }
};

// The screen in a tree at 640x360 over a fresh user folder, the theme bound to its settings.
struct Rig {
    // The tree in here owns the screen that open() adds; the pointer below only borrows it.
    test::ScreenFixture f;
    SettingsScreen* screen = nullptr;

    // Touch is written before the theme is bound and before a screen exists, so both start out
    // with it already on. The dev flag goes in as a command line argument instead, and leaves no
    // key in the settings.
    explicit Rig(bool touch = false, bool dev = false) {
        if (touch) f.state.settings().set_value("touch", true);
        UiThemeEnv env;
        env.settings = &f.state.settings();
        if (dev) env.args = eng::Args(std::vector<std::string>{"--dev"});
        UiThemeCore::use(std::move(env));
    }
    // The theme is global and holds a plain pointer to this rig's settings. A destructor body runs
    // before the members are destroyed, so the pointer is dropped while the settings still exist
    // and the next test doesn't inherit it.
    ~Rig() { UiThemeCore::use(UiThemeEnv{}); }
    Services& services() { return f.state.services(); }
    Settings& settings() { return f.state.settings(); }
    // Call it once per rig: each call adds another screen and points screen at the newest.
    // Anything the screen has to find while it is built, such as a registered bug panel, must be
    // in the services before this.
    SettingsScreen& open() {
        screen = static_cast<SettingsScreen*>(
            f.tree.root()->add_child(std::make_unique<SettingsScreen>(services())));
        screen->focus_first();
        // The card fits itself in a deferred call after the first layout.
        for (int i = 0; i < 2; ++i) {
            f.ui.layout();
            f.tree.step(1.0 / 60);
        }
        // The steps above may have changed the card's scale, so one more layout brings positions
        // and sizes up to date before a test measures them.
        f.ui.layout();
        return *screen;
    }
    // Goes through the tree instead of calling the screen's input() directly, so it also tests
    // which panel gets the action first.
    void send(const char* action) {
        f.tree.push_input(pressed_action(action));
        f.tree.step(1.0 / 60);
    }
};

// A stand-in bug report that, like every panel, leaves cancel to whoever shows it.
struct FakeBug : PausePanel {
    // Counts the times focus was handed over, which shows that the panel was really opened and not
    // just made visible.
    int focused = 0;
    FakeBug() : PausePanel("FakeBug") {}
    void focus_first() override { ++focused; }
};

// Rows are matched by index, so the order of this table is part of what is tested. A step of 0
// marks a switch and a positive step a slider; for switches min, max and step keep their zeros.
TEST(SettingsRows, KeysLabelsDefaultsAndRanges) {
    struct Want {
        const char* key;
        const char* label;
        int def;  // a switch: 1 on, 0 off
        int min = 0, max = 0, step = 0;
    } want[] = {
        {"fullscreen", "Fullscreen", 1},
        {"touch", "Touch controls", 0},  // the tests' machine has no touch screen
        {"vibration", "Vibration", 1},
        {"auto_gather", "Auto gather", 1},
        {"auto_eat", "Auto eat", 1},
        {"animated_monsters", "Animated monsters", 1},
        {"ai_chat", "AI chat", 1},
        {"bots", "Bots", 1},
        {"tutorial", "Tutorial", 1},
        {"focus_marker", "Target brackets", 1},
        {"cloud_save", "Shared save", 1},
        {"play_log", "Play log", 1},
        {"edit_hover", "Edit hover (PC)", 1},
        {"hd_sprites", "Detailed sprites", 0},
        {"effects", "Effects", 1},
        {"dev_info", "Show dev info", 0},
        {"text_speed", "Text speed", 2, 1, 3, 1},
        {"sound", "Sound", 80, 0, 100, 5},
        {"music", "Music", 45, 0, 100, 5},  // what the music service plays before the key is written
        {"ambient", "Ambient", 70, 0, 100, 5},
        {"vibration_strength", "Buzz", 70, 10, 100, 10},
        {"battery_saver", "Battery saver", 0},
    };
    // Nothing has been written here, so each value read below is the default and not a stored one.
    test::StateFixture state;
    const std::vector<SettingsRow>& rows = SettingsScreen::ROWS();
    // Has to stop the test on a mismatch, because the loop runs over rows and would read past the
    // end of want if there were more of them.
    ASSERT_EQ(rows.size(), std::size(want));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingsRow& r = rows[i];
        const Want& w = want[i];
        EXPECT_EQ(r.key(), w.key) << i;
        EXPECT_EQ(r.label, w.label) << w.key;
        EXPECT_EQ(r.is_slider(), w.step > 0) << w.key;
        if (r.is_slider()) {
            EXPECT_EQ(SettingsScreen::read_slider(state.settings(), r), w.def) << w.key;
            EXPECT_EQ(r.min, w.min) << w.key;
            EXPECT_EQ(r.max, w.max) << w.key;
            EXPECT_EQ(r.step, w.step) << w.key;
            EXPECT_TRUE(r.tip.empty()) << w.key;
        } else {
            EXPECT_EQ(SettingsScreen::read_switch(state.settings(), r), w.def == 1) << w.key;
            // Each switch must carry a tip except edit_hover, which must have none; sliders never
            // have one.
            EXPECT_EQ(r.tip.empty(), r.key() == "edit_hover") << w.key;
        }
    }
}

// The 22 rows split into 16 switches for the grid and 6 rows for the side. Battery saver is a
// switch as well, but it stands with the sliders.
TEST(SettingsRows, LayoutPutsSlidersAndSaverAsideAndDropsDevInfoWithoutDevTools) {
    for (bool dev : {false, true}) {
        const SettingsScreen::Layout l = SettingsScreen::layout(dev);
        std::vector<std::string> grid, side;
        for (const SettingsRow* r : l.grid) grid.emplace_back(r->key());
        for (const SettingsRow* r : l.side) side.emplace_back(r->key());
        EXPECT_EQ(grid.size(), dev ? 16u : 15u);
        EXPECT_EQ(grid.front(), "fullscreen");
        // dev_info is the last row of the grid, so dropping it leaves effects at the end and moves
        // no other switch.
        EXPECT_EQ(grid.back(), dev ? "dev_info" : "effects");
        EXPECT_EQ(side, (std::vector<std::string>{"text_speed", "sound", "music", "ambient", "vibration_strength",
                                                  "battery_saver"}));
    }
}

TEST(SettingsScreen, FirstRunShowsDefaultsAndWritesNothing) {
    Rig rig;
    // Attached before open(), so a write made while the screen is being built would be caught too.
    Writes writes(rig.settings());
    SettingsScreen& s = rig.open();
    for (const SettingsRow& r : SettingsScreen::ROWS()) {
        if (r.key() == "dev_info") {
            EXPECT_EQ(s.switch_for(r.key()), nullptr);  // no developer tools here
        } else if (r.is_slider()) {
            ASSERT_NE(s.slider_for(r.key()), nullptr) << r.key();
            EXPECT_EQ(s.slider_for(r.key())->value(), r.slider.def) << r.key();
        } else {
            ASSERT_NE(s.switch_for(r.key()), nullptr) << r.key();
            EXPECT_EQ(s.switch_for(r.key())->button_pressed(), r.toggle().def) << r.key();
        }
    }
    // The number beside a slider is a separate label named "Value" under the same parent, so it is
    // checked apart from the slider's own value.
    auto* music_value = dynamic_cast<eng::Label*>(s.slider_for("music")->parent()->find_child("Value"));
    ASSERT_NE(music_value, nullptr);
    EXPECT_EQ(music_value->text(), "45");
    s.focus_first();
    EXPECT_TRUE(writes.lines.empty());
    // The file must not even exist: showing a default must not store it, or a later change of that
    // default would not reach this player.
    EXPECT_FALSE(std::filesystem::exists(rig.settings().path()));
    EXPECT_TRUE(s.switch_for("fullscreen")->has_focus());
}

TEST(SettingsScreen, SwitchWritesItsKeyAtOnce) {
    Rig rig;
    SettingsScreen& s = rig.open();
    Writes writes(rig.settings());
    s.switch_for("effects")->set_pressed(false);
    s.switch_for("bots")->set_pressed(false);
    s.switch_for("bots")->set_pressed(true);
    // Turning bots off and on again gives two writes though it ends where it began; changes are
    // neither merged nor delayed.
    EXPECT_EQ(writes.lines, (std::vector<std::string>{"effects=false", "bots=false", "bots=true"}));
    // A second Settings over the same folder has to load from the file, so this proves the values
    // were saved and not just held in memory.
    Settings reread(rig.f.state.user_dir());
    EXPECT_EQ(reread.get_value("effects"), SettingValue(false));
    EXPECT_EQ(reread.get_value("bots"), SettingValue(true));
}

TEST(SettingsScreen, SliderStepsWriteWholeNumbersOncePerStep) {
    Rig rig;
    SettingsScreen& s = rig.open();
    Sounds sounds;
    s.set_sound(&sounds);
    Writes writes(rig.settings());
    eng::Slider* sound = s.slider_for("sound");
    // Sound starts at its default of 80 and moves by 5, so the three presses give 85, 90 and 95.
    // The comparison is with an int64_t value, which a stored fraction would not equal even if the
    // number were the same.
    for (int i = 1; i <= 3; ++i) {
        sound->gui_input(pressed_action("ui_right"), {});
        // The file holds each step as it happens.
        EXPECT_EQ(Settings(rig.f.state.user_dir()).get_value("sound"), SettingValue(int64_t(80 + 5 * i))) << i;
    }
    EXPECT_EQ(writes.lines, (std::vector<std::string>{"sound=85", "sound=90", "sound=95"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"ui_select", "ui_select", "ui_select"}));

    // Other sliders are silent; a move that lands where it was writes nothing.
    sounds.played.clear();
    writes.lines.clear();
    eng::Slider* buzz = s.slider_for("vibration_strength");
    // Buzz goes from 70 to its maximum of 100, which is one write. Then 104 is held at 100 and a
    // press to the right has nowhere to go, so neither adds a line. Text speed goes from 2 to 1.
    buzz->set_value(100);
    buzz->set_value(104);
    buzz->gui_input(pressed_action("ui_right"), {});
    s.slider_for("text_speed")->gui_input(pressed_action("ui_left"), {});
    EXPECT_EQ(writes.lines, (std::vector<std::string>{"vibration_strength=100", "text_speed=1"}));
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(std::holds_alternative<int64_t>(rig.settings().get_value("text_speed")));
}

TEST(SettingsScreen, UnwritableSettingsFileKeepsPlaying) {
    Rig rig;
    SettingsScreen& s = rig.open();
    // A folder where the file should be: every save fails.
    std::filesystem::create_directories(rig.settings().path());
    s.switch_for("effects")->set_pressed(false);
    s.slider_for("sound")->set_value(20);
    // The new values must hold in memory although neither could be saved, so the game goes on with
    // what the player chose.
    EXPECT_FALSE(rig.settings().get(SettingKeys::EFFECTS));
    EXPECT_EQ(rig.settings().get(SettingKeys::SOUND), 20);
    EXPECT_TRUE(std::filesystem::is_directory(rig.settings().path()));
}

TEST(SettingsScreen, ShowingAgainRereadsEveryKeyWithoutWriting) {
    // Needs the developer tools, or there would be no dev_info switch to look at.
    Rig rig(false, true);
    SettingsScreen& s = rig.open();
    ASSERT_NE(s.switch_for("dev_info"), nullptr);
    EXPECT_FALSE(s.switch_for("dev_info")->button_pressed());
    // Changed elsewhere while the screen was hidden (F8, another screen, a hand edit).
    rig.settings().set_value("dev_info", true);
    rig.settings().set_value("music", int64_t(30));
    rig.settings().set_value("effects", std::string("no"));  // the wrong kind reads as the default
    rig.settings().set_value("auto_eat", false);
    // Attached after the changes above, so that only writes made by the screen itself would be
    // counted.
    Writes writes(rig.settings());
    // Stands for the screen being shown again: focus_first() is what makes it read its keys anew.
    s.focus_first();
    EXPECT_TRUE(s.switch_for("dev_info")->button_pressed());
    EXPECT_FALSE(s.switch_for("auto_eat")->button_pressed());
    EXPECT_TRUE(s.switch_for("effects")->button_pressed());
    EXPECT_EQ(s.slider_for("music")->value(), 30);
    auto* music_value = dynamic_cast<eng::Label*>(s.slider_for("music")->parent()->find_child("Value"));
    EXPECT_EQ(music_value->text(), "30");
    EXPECT_TRUE(writes.lines.empty());
    // The switch shows the default, but the stored text is left alone; reading a value of the
    // wrong kind must not replace it.
    EXPECT_EQ(rig.settings().get_value("effects"), SettingValue(std::string("no")));

    // While it is open too: F8 again, and the key erased.
    rig.settings().set_value("dev_info", false);
    // An empty value erases the key, so the slider falls back to the default of 45.
    rig.settings().set_value("music", SettingValue{});
    EXPECT_FALSE(s.switch_for("dev_info")->button_pressed());
    EXPECT_EQ(s.slider_for("music")->value(), 45);
    // Moving the controls to follow a change from outside must not write it back; an echo would
    // raise this count.
    EXPECT_EQ(writes.lines.size(), 2u);  // only the two above
}

TEST(SettingsScreen, DevInfoSwitchOnlyWithDevToolsAndTheGridClosesUp) {
    for (bool dev : {false, true}) {
        Rig rig(false, dev);
        SettingsScreen& s = rig.open();
        auto* grid = dynamic_cast<eng::Grid*>(s.find_child("Switches"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->child_count(), dev ? 16u : 15u);
        EXPECT_EQ(s.switch_for("dev_info") != nullptr, dev);
        // Closed up: the last switch sits in the eighth row, right after the one before it.
        auto* last = dynamic_cast<eng::Control*>(grid->child(grid->child_count() - 1));
        auto* first = dynamic_cast<eng::Control*>(grid->child(0));
        // The grid has two columns, so child 2 opens the second row and its distance from child 0
        // is the height of one row. The last index is 14 or 15, and both halve to 7, the eighth
        // row, which is why one check serves both cases.
        const float row_h = dynamic_cast<eng::Control*>(grid->child(2))->position().y - first->position().y;
        EXPECT_NEAR(last->position().y - first->position().y, row_h * 7, 0.5f) << dev;
    }
}

TEST(SettingsScreen, IsThePauseMenusSettingsPanel) {
    test::StateFixture state;
    register_pause_panels(state.services());
    auto f = state.services().pause_panels.find("settings");
    ASSERT_NE(f, state.services().pause_panels.end());
    // Declared after state, so the panel is destroyed before the services it was built with.
    std::unique_ptr<PausePanel> panel = f->second(state.services());
    EXPECT_NE(dynamic_cast<SettingsScreen*>(panel.get()), nullptr);
}

TEST(SettingsScreen, BackAndCancelClose) {
    Rig rig;
    SettingsScreen& s = rig.open();
    int closed = 0;
    eng::Connection c = s.closed.connect([&] { ++closed; });
    EXPECT_FALSE(s.bug_button()->visible());  // no bug report registered
    s.back_button()->pressed.emit();
    EXPECT_EQ(closed, 1);
    // The return value says whether the screen used the action: cancel is taken and closes, accept
    // is passed on. Once hidden it takes neither, so a screen out of sight can't swallow a cancel
    // meant for another.
    EXPECT_TRUE(s.input(pressed_action("ui_cancel")));
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(s.input(pressed_action("ui_accept")));
    s.set_visible(false);
    EXPECT_FALSE(s.input(pressed_action("ui_cancel")));
    EXPECT_EQ(closed, 2);
}

TEST(SettingsScreen, BugReportIsItsOwnPanelAndItsBackReturnsToTheCard) {
    Rig rig;
    FakeBug* bug = nullptr;
    // Must be registered before open(), since the screen builds its report panel from this entry.
    // The caller gets ownership of the panel, and bug only keeps a way to look at it.
    rig.services().pause_panels["bug"] = [&bug](Services&) {
        auto p = std::make_unique<FakeBug>();
        bug = p.get();
        return p;
    };
    SettingsScreen& s = rig.open();
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(s.bug_panel(), bug);
    EXPECT_FALSE(bug->visible());
    ASSERT_TRUE(s.bug_button()->visible());
    int closed = 0;
    eng::Connection c = s.closed.connect([&] { ++closed; });

    s.bug_button()->pressed.emit();
    EXPECT_TRUE(bug->visible());
    EXPECT_FALSE(s.card()->visible());
    EXPECT_EQ(bug->focused, 1);
    // FakeBug doesn't handle cancel, so the screen must take it for the report: the card comes
    // back, focus returns to the button that opened the report, and closed is not emitted. Only
    // the next cancel closes the screen.
    rig.send("ui_cancel");  // the bug report's Back
    EXPECT_FALSE(bug->visible());
    EXPECT_TRUE(s.card()->visible());
    EXPECT_TRUE(s.bug_button()->has_focus());
    EXPECT_EQ(closed, 0);
    rig.send("ui_cancel");  // now the settings screen's
    EXPECT_EQ(closed, 1);

    // Shown again with the report left open: the card comes back.
    s.bug_button()->pressed.emit();
    s.focus_first();
    EXPECT_FALSE(bug->visible());
    EXPECT_TRUE(s.card()->visible());
}

// Three levels are stacked here: the bug report, the settings panel and the menu itself. One
// cancel must undo one level, so neither the screen nor the menu may act on a cancel that the
// other has used.
TEST(SettingsScreen, InThePauseMenuCancelStepsBackOnePanelAtATime) {
    Rig rig;
    register_pause_panels(rig.services());
    rig.services().pause_panels["bug"] = [](Services&) { return std::make_unique<FakeBug>(); };
    PauseMenu::Env env;
    env.services = &rig.services();
    auto* menu = rig.f.tree.root()->add<PauseMenu>(std::move(env));
    menu->open_panel("settings");
    rig.f.tree.step(1.0 / 60);
    auto* s = dynamic_cast<SettingsScreen*>(menu->panel_node("settings"));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->bug_panel(), nullptr);
    s->bug_button()->pressed.emit();
    rig.send("ui_cancel");
    EXPECT_EQ(menu->panel(), "settings");
    EXPECT_TRUE(s->card()->visible());
    EXPECT_FALSE(s->bug_panel()->visible());
    rig.send("ui_cancel");
    // An empty name means that no panel is showing, while the menu itself stays open.
    EXPECT_EQ(menu->panel(), "");
    EXPECT_TRUE(menu->is_open());
}

TEST(SettingsScreen, FullscreenSwitchesTheWindowAfterWritingItsKey) {
    Rig rig;
    std::vector<std::string> seen;
    // Notes at the moment of the call whether the key already holds the new value, which pins the
    // order: write first, then switch the window. The exact list also proves that opening the
    // screen didn't touch the window.
    rig.services().window.set_fullscreen = [&](bool on) {
        seen.push_back(std::string(on ? "full" : "window") + " after " +
                       (rig.settings().get(SettingKeys::fullscreen()) == on ? "write" : "no write"));
    };
    SettingsScreen& s = rig.open();
    s.switch_for("fullscreen")->set_pressed(false);
    s.switch_for("fullscreen")->set_pressed(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"window after write", "full after write"}));

    // Without a window only the key changes.
    rig.services().window = WindowControls{};
    s.switch_for("fullscreen")->set_pressed(false);
    EXPECT_FALSE(rig.settings().get(SettingKeys::fullscreen()));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SettingsScreen, AnimatedMonstersClearsThePictureCache) {
    Rig rig;
    SettingsScreen& s = rig.open();
    Art& art = *rig.services().art;
    // Any picture will do; one is loaded so that the cache has something to lose.
    art.texture("items", rig.services().data->items.begin().key());
    ASSERT_GT(art.cached_pictures(), 0u);
    // The counterexample: a switch unrelated to pictures must leave the cache alone.
    s.switch_for("effects")->set_pressed(false);
    EXPECT_GT(art.cached_pictures(), 0u);
    s.switch_for("animated_monsters")->set_pressed(false);
    EXPECT_EQ(art.cached_pictures(), 0u);
}

TEST(SettingsScreen, DetailedSpritesReloadTheWorldsLooks) {
    test::WorldRig rig;
    World* world = rig.enter();
    ASSERT_NE(world, nullptr);
    auto* s = static_cast<SettingsScreen*>(rig.tree.root()->add_child(std::make_unique<SettingsScreen>(*rig.services)));
    // Counts the redraws the reload asks of the avatar; what look_changed redraws is counted apart.
    int redrawn = 0, looks = 0;
    // Holds a reference to the counter outside, so the count can still be read after the world and
    // its avatar are gone.
    struct Avatar : eng::Node2D, AvatarPort {
        int& n;
        explicit Avatar(int& count) : n(count) {}
        void redraw_player() override { ++n; }
    };
    // The world owns the avatar as its child; the handle only points to it.
    world->player = NodeHandle<eng::Node2D>(static_cast<Avatar*>(world->add_child(std::make_unique<Avatar>(redrawn))));
    // Packs count and order into one number. One signal after one redraw gives 1 + 10 = 11, a
    // signal before the redraw would give 1, and two signals after it 22.
    eng::Connection c = rig.gs().look_changed.connect([&] { looks += 1 + 10 * redrawn; });
    s->switch_for("hd_sprites")->set_pressed(true);
    EXPECT_TRUE(rig.services->settings->get(SettingKeys::HD_SPRITES));
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(looks, 11);  // once, after the reload

    // Off the world the key alone changes.
    rig.scenes->register_scene("main_menu", [] { return std::make_unique<test::Made>("MainMenu"); });
    rig.scenes->go("main_menu");
    rig.tree.step(1.0 / 60);
    // With no world there is nothing to redraw, so the switch must still write its key without
    // reaching for one; looks staying at 11 shows that no signal went out.
    ASSERT_EQ(rig.world(), nullptr);
    s->switch_for("hd_sprites")->set_pressed(false);
    EXPECT_FALSE(rig.services->settings->get(SettingKeys::HD_SPRITES));
    EXPECT_EQ(looks, 11);
    // Takes the screen out while the rig and the services it uses are still alive.
    rig.tree.root()->remove_child(s);
}

TEST(SettingsScreen, EveryLabelFitsAt640x360) {
    for (bool touch : {false, true}) {
        // Developer tools are on so that the grid has its full 16 switches, the tightest case for
        // the card.
        Rig rig(touch, true);
        SettingsScreen& s = rig.open();
        eng::Control* card = s.card();
        ASSERT_NE(card, nullptr);
        const eng::Rect2 r = card->global_rect();
        const float scale = card->scale().x;
        test::Offscreen off(640, 360);
        ASSERT_TRUE(off.ok());
        rig.f.tree.draw(off.canvas);
        // With this variable set to a folder, each pass saves a picture to look at; without it
        // nothing is written.
        if (const char* dir = std::getenv("QUARROW_UI_SHOTS"))
            off.read().save_png(std::string(dir) + (touch ? "/settings_touch.png" : "/settings.png"));
        EXPECT_GE(r.x, 0) << touch;
        EXPECT_GE(r.y, 0) << touch;
        // The half pixel leaves room for rounding in the scaled card.
        EXPECT_LE(r.right(), 640.5f) << touch;
        EXPECT_LE(r.bottom(), 360.5f) << touch;
        // Small enough to stay readable; unshrunk on a desktop.
        if (!touch) {
            EXPECT_FLOAT_EQ(scale, 1.0f);
        }
        EXPECT_GE(scale, 0.75f) << touch;
        // No text cut: every label and button is at least as wide as it asks.
        std::vector<eng::Node*> todo{card};
        while (!todo.empty()) {
            eng::Node* n = todo.back();
            todo.pop_back();
            for (size_t i = 0; i < n->child_count(); ++i) todo.push_back(n->child(i));
            auto* c = dynamic_cast<eng::Control*>(n);
            if (!c || !c->visible() || !(dynamic_cast<eng::Label*>(c) || dynamic_cast<eng::Button*>(c))) continue;
            EXPECT_GE(c->size().x + 0.5f, c->minimum_size().x) << c->name() << " " << touch;
        }
        if (touch) {
            EXPECT_GE(s.back_button()->size().y, UiThemeCore::TOUCH_MIN);
        }
    }
}

}  // namespace

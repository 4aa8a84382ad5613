/*
 * Drives a real PauseMenu in a small scene tree and checks which buttons it shows, what each one
 * does or refuses, how panels take the grid's place and what pause is left on closing. MenuFixture
 * hands the menu an Env whose callbacks read the fixture's own fields when called, so a test sets
 * scene, has_scene or phone first and then opens the menu or presses a button. Results come back
 * along three paths: scene and Env calls join the shared calls list, FakeCloud counts pushes, and
 * messages and sounds land in the state's log, read with heard().
 */
#include "ui/pause_menu.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cloud_save.hpp"
#include "core/ui_theme_core.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/pause_panel.hpp"
#include "ui/pause_rules.hpp"

namespace {

using Names = std::vector<std::string_view>;

// The running scene as the menu sees it; every call it takes joins the log.
struct SceneSetup {
    bool world = true, battle = false, book = true, save_ok = true;
    // The transparent comparator std::less<> lets has_screen() look up a string_view without
    // building a std::string first.
    std::set<std::string, std::less<>> members{"skills_screen", "character_screen", "party_screen", "quest_log",
                                                "edit_mode"};
};

// Keeps its own copy of the setup but only a reference to the log, so what it records outlives the
// scene object. The vector must therefore live longer than the scene, which holds because the
// fixture owns it.
struct FakeScene : PauseScene {
    SceneSetup set;
    std::vector<std::string>& calls;
    FakeScene(SceneSetup s, std::vector<std::string>& c) : set(std::move(s)), calls(c) {}
    bool is_world() const override { return set.world; }
    // Logs the attempt before returning the result, so a failing save still leaves "save" in the
    // list and a test can tell it from a refusal, which never gets here.
    bool save() override {
        calls.push_back("save");
        return set.save_ok;
    }
    // Outside the world no screen is found, even one listed in members. Tests can thus switch off
    // one condition at a time: world false, or members empty with world still true.
    bool has_screen(std::string_view m) override { return set.world && set.members.count(m); }
    bool in_battle() const override { return set.battle; }
    bool has_book_tab(const std::string&) const override { return set.book; }
    void open_book(const std::string& tab) override { calls.push_back("book " + tab); }
    void open_screen(std::string_view m) override { calls.push_back("open " + std::string(m)); }
    void open_editor(const std::string& tab) override { calls.push_back("editor " + tab); }
    bool can_go_camp() const override { return set.world; }
    void go_camp() override { calls.push_back("camp"); }
};

struct FakeCloud : CloudSave {
    using CloudSave::CloudSave;
    std::string version;
    int pushes = 0;
    void push() override { ++pushes; }
    std::string update_version() const override { return version; }
    std::string apk_url() const override { return "https://example.org/quarrow.apk"; }
};

struct FakePanel : PausePanel {
    // Counts calls rather than keeping a flag, so a test can see that opening a panel focuses it
    // exactly once.
    int focused = 0;
    explicit FakePanel(std::string n) : PausePanel(std::move(n)) {}
    void focus_first() override { ++focused; }
};

struct MenuFixture : test::ScreenFixture {
    std::vector<std::string> calls;
    // Each call of env.scene copies this into a new FakeScene. A change made here reaches scenes
    // created afterwards, not one that already exists.
    SceneSetup scene;
    bool has_scene = true;
    // Borrowed: the services own the object through cloud_save.
    FakeCloud* cloud = nullptr;
    bool phone = false;
    PauseMenu* menu = nullptr;

    // The panel factories, the theme and the Env are all in place before the menu joins the tree.
    // listen() comes last because it clears the log, so whatever was logged during construction
    // cannot turn up in a test's expectations.
    explicit MenuFixture(std::vector<std::string> panels = {"controls", "settings"}) {
        Services& s = state.services();
        auto c = std::make_unique<FakeCloud>(s);
        // The raw pointer has to be taken before the move, since c is null afterwards.
        cloud = c.get();
        s.cloud_save = std::move(c);
        s.is_mobile = [this] { return phone; };
        // The factory captures p by value: it is stored in the services and can run after the loop
        // variable and the panels argument are gone.
        for (const std::string& p : panels)
            s.pause_panels[p] = [p](Services&) { return std::make_unique<FakePanel>(p); };
        UiThemeCore::use(s);
        PauseMenu::Env env;
        env.services = &s;
        env.sound = &state.log;
        // With has_scene off the menu gets a null scene, a different case from a scene whose
        // is_world() is false; the action table covers both for Save.
        env.scene = [this]() -> std::unique_ptr<PauseScene> {
            if (!has_scene) return nullptr;
            return std::make_unique<FakeScene>(scene, calls);
        };
        env.main_menu = [this] { calls.push_back("main menu"); };
        env.quit = [this] { calls.push_back("quit"); };
        env.open_url = [this](std::string_view u) {
            calls.push_back("url " + std::string(u));
            return true;
        };
        menu = tree.root()->add<PauseMenu>(std::move(env));
        listen();
    }
    // The theme was pointed at this fixture's services, so it is given an empty environment before
    // they are destroyed. A destructor body runs ahead of the base class's destruction, so state
    // is still alive here.
    ~MenuFixture() { UiThemeCore::use(UiThemeEnv{}); }
    // The grid looks for this node, not at scene.world: that field is true by default, yet the
    // world buttons appear only after this call. Actions ask the scene instead, which is why the
    // action table works without a World node.
    void enter_world() { tree.root()->add<eng::Node>("World"); }
    // A name without a registered panel gives null, and static_cast keeps it null. The downcast is
    // valid because every factory in this fixture makes a FakePanel.
    FakePanel* panel(const char* name) { return static_cast<FakePanel*>(menu->panel_node(name)); }
    void send(const char* action) {
        tree.push_input(test::pressed_action(action));
        tree.step(1.0 / 60);
    }
};

// The buttons are worked out on opening, so each change of world, version or device is made while
// the menu is closed and followed by a new toggle().
TEST(PauseMenu, TheGridFollowsTheSceneTheDeviceAndThePanels) {
    MenuFixture f;
    f.menu->toggle();
    EXPECT_EQ(f.menu->shown_buttons(), (Names{"Resume", "Controls", "Settings", "Quit"}));
    EXPECT_EQ(f.menu->button("Resume")->text(), "Resume  [Esc]");
    EXPECT_EQ(f.menu->grid()->columns(), 2);
    EXPECT_TRUE(f.menu->button("Resume")->has_focus());
    f.menu->toggle();

    // The world, an update on offer: still no "Get update" on a desktop.
    f.enter_world();
    f.cloud->version = "1.4.0";
    f.menu->toggle();
    EXPECT_EQ(f.menu->shown_buttons(), (Names{"Resume", "Save", "Go to camp", "Skills", "Character", "Party", "Quests",
                                              "Edit", "Controls", "Settings", "Main Menu", "Quit"}));
    EXPECT_EQ(f.menu->button("Skills")->text(), "Skills  [K]");
    EXPECT_EQ(f.menu->button("Edit")->text(), "Edit  [F2]");
    f.menu->toggle();

    // A phone is read afresh at the next opening: three columns, bare names, 48 px high.
    f.phone = true;
    f.menu->toggle();
    EXPECT_EQ(f.menu->grid()->columns(), 3);
    EXPECT_EQ(f.menu->button("Resume")->text(), "Resume");
    EXPECT_GE(f.menu->button("Quit")->minimum_size().y, 48);
    const Names shown = f.menu->shown_buttons();
    // Stops the test here if the list is too short, because size() - 2 is unsigned and would wrap
    // round to a huge index.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Get update");
    f.menu->press("Get update");
    // The link goes out through env.open_url, and unlike most scene actions it leaves the menu
    // open.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"url https://example.org/quarrow.apk"}));
    EXPECT_TRUE(f.menu->is_open());

    // Every shown label fits the 640x360 screen unscaled, on touch too.
    f.ui.layout();
    EXPECT_EQ(f.menu->card()->scale().x, 1.0f);
    for (std::string_view name : f.menu->shown_buttons()) {
        const eng::Rect2 r = f.menu->button(name)->global_rect();
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.w, 640) << name;
        EXPECT_LE(r.y + r.h, 360) << name;
        // A button squeezed below its minimum width could still lie inside the screen while its
        // text no longer fits, so the width is checked as well as the edges.
        EXPECT_GE(f.menu->button(name)->size().x, f.menu->button(name)->minimum_size().x) << name;
    }
}

// On opening, the menu remembers whether the tree was already paused, and closing restores that
// value. The first half starts unpaused and the second starts paused, so a menu that simply
// unpaused on closing would fail the second.
TEST(PauseMenu, ClosingPutsBackThePauseItFound) {
    MenuFixture f;
    f.enter_world();
    f.menu->toggle();
    EXPECT_TRUE(f.tree.paused());
    f.menu->press("Resume");
    EXPECT_FALSE(f.menu->is_open());
    EXPECT_FALSE(f.tree.paused());
    EXPECT_EQ(f.heard("sound "), (std::vector<std::string>{"menu_open", "menu_close"}));

    // Over a screen that paused the game, closing keeps the pause; Main Menu always unpauses.
    f.tree.set_paused(true);
    f.menu->toggle();
    f.menu->toggle();
    EXPECT_TRUE(f.tree.paused());
    // The tree is still paused from the step before, so the menu again finds a pause on opening;
    // Main Menu has to drop it all the same.
    f.menu->toggle();
    f.menu->press("Main Menu");
    EXPECT_FALSE(f.menu->is_open());
    EXPECT_FALSE(f.tree.paused());
    EXPECT_EQ(f.calls, (std::vector<std::string>{"main menu"}));
}

// Each row fixes a scene and one button, then checks the message, whether the menu stays open, the
// logged calls and the cloud pushes. A refusal speaks, stays open and logs nothing; an accepted
// scene action closes the menu. Quit is accepted too but stays open.
TEST(PauseMenu, ActionsRefuseOrCloseAndAct) {
    struct Case {
        const char* what;
        std::string_view button;
        SceneSetup scene;
        bool has_scene, autosave;
        const char* said;  // "" for nothing
        bool stays_open;
        std::vector<std::string> calls;
        // A push follows only a save that succeeded: the "save" row expects 1, the failed save 0
        // although save() was called.
        int pushes;
    };
    SceneSetup world;
    SceneSetup none;
    none.world = false;
    SceneSetup fight;
    fight.battle = true;
    SceneSetup bookless;
    // Without a book tab the menu falls back to open_screen() with the screen's member name, so
    // Skills logs "open skills_screen" instead of a "book" line.
    bookless.book = false;
    SceneSetup bare;
    // Still in the world, but has_screen() now answers false for every name, which gives the same
    // message as being outside the world.
    bare.members.clear();
    SceneSetup failing;
    failing.save_ok = false;
    const Case cases[] = {
        {"save outside the world", "Save", none, true, true, "Nothing to save yet.", true, {}, 0},
        {"save with no scene at all", "Save", world, false, true, "Nothing to save yet.", true, {}, 0},
        {"save in a scratch game", "Save", world, true, false, "Nothing to save yet.", true, {}, 0},
        {"save", "Save", world, true, true, "Saved.", false, {"save"}, 1},
        {"a failed save closes too", "Save", failing, true, true, "Could not write the save file.", false, {"save"}, 0},
        {"skills outside the world", "Skills", none, true, true, "Not here. Start a game first.", true, {}, 0},
        {"character without its screen", "Character", bare, true, true, "Not here. Start a game first.", true, {}, 0},
        {"party in a fight", "Party", fight, true, true, "Finish the fight first.", true, {}, 0},
        {"quests through the book", "Quests", world, true, true, "", false, {"book quests"}, 0},
        {"character through the book", "Character", world, true, true, "", false, {"book character"}, 0},
        {"skills without the book bar", "Skills", bookless, true, true, "", false, {"open skills_screen"}, 0},
        {"edit without the editor", "Edit", bare, true, true, "Not here. Start a game first.", true, {}, 0},
        {"edit in a fight", "Edit", fight, true, true, "Finish the fight first.", true, {}, 0},
        {"edit", "Edit", world, true, true, "", false, {"editor map"}, 0},
        {"camp outside the world", "Go to camp", none, true, true, "Not here.", true, {}, 0},
        {"camp", "Go to camp", world, true, true, "", false, {"camp"}, 0},
        {"quit", "Quit", world, true, true, "", true, {"quit"}, 0},
    };
    // A new fixture for each row keeps calls, pushes and the log from carrying over into the next.
    for (const Case& c : cases) {
        MenuFixture f;
        f.scene = c.scene;
        f.has_scene = c.has_scene;
        f.gs().autosave = c.autosave;
        f.menu->toggle();
        // press() acts by name even on a button the grid does not show: without a World node Save
        // is hidden here, yet it still runs.
        f.menu->press(c.button);
        std::vector<std::string> said = f.heard("message ");
        // An empty said means that no message was logged at all, so it is compared with an empty
        // vector, not with a vector holding one empty string.
        EXPECT_EQ(said, c.said[0] ? std::vector<std::string>{c.said} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(f.menu->is_open(), c.stays_open) << c.what;
        EXPECT_EQ(f.calls, c.calls) << c.what;
        EXPECT_EQ(f.cloud->pushes, c.pushes) << c.what;
    }
}

TEST(PauseMenu, PanelsTakeTheGridsPlaceAndEscapeComesBack) {
    MenuFixture f;
    FakePanel* controls = f.panel("controls");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(f.menu->panel_node("coop"), nullptr);
    // Called on a closed menu, this opens and pauses it as well as choosing the panel.
    f.menu->open_panel("controls");
    EXPECT_TRUE(f.menu->is_open());
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.menu->panel(), "controls");
    EXPECT_TRUE(controls->visible());
    EXPECT_FALSE(f.menu->grid()->is_visible_in_tree());
    EXPECT_FALSE(f.menu->title()->is_visible_in_tree());
    EXPECT_EQ(controls->focused, 1);

    // Esc (ui_cancel) in a panel goes back to the grid and reaches nothing behind the menu.
    struct Behind : eng::Node {
        int heard = 0;
        // The tree is paused while the menu is open. Without the always mode this node might hear
        // nothing for that reason alone, and a count of 0 would prove nothing about the menu.
        Behind() : eng::Node("Behind") { set_process_mode(eng::ProcessMode::always); }
        bool unhandled_input(const eng::InputEvent&) override { return ++heard, true; }
    };
    auto* behind = f.tree.root()->add<Behind>();
    // Index 0 puts the node ahead of the menu among the root's children, making it the one behind
    // the menu.
    f.tree.root()->move_child(behind, 0);
    f.send("ui_cancel");
    EXPECT_EQ(behind->heard, 0);
    EXPECT_TRUE(f.menu->is_open());
    EXPECT_EQ(f.menu->panel(), "");
    EXPECT_FALSE(controls->visible());
    EXPECT_TRUE(f.menu->grid()->is_visible_in_tree());
    EXPECT_TRUE(f.menu->button("Resume")->has_focus());
    // On the grid, Esc is the scene switcher's to close the menu.
    f.send("ui_cancel");
    // The count runs through the whole test: 1 for this Esc on the grid, then 2 after Start, while
    // the Esc taken by the panel added nothing.
    EXPECT_EQ(behind->heard, 1);

    // A button shows its panel; the panel's own closed comes back too.
    f.menu->press("Settings");
    EXPECT_EQ(f.menu->panel(), "settings");
    // Emits the signal by hand, as a panel does when it closes itself, to show that the menu
    // listens to it and not only to ui_cancel.
    f.panel("settings")->closed.emit();
    EXPECT_EQ(f.menu->panel(), "");

    // The pad's Start is only "menu": it passes the panel by, and the next opening is the grid.
    f.menu->open_panel("controls");
    f.send("menu");
    EXPECT_EQ(behind->heard, 2);
    f.menu->toggle();
    EXPECT_FALSE(f.menu->is_open());
    f.menu->toggle();
    EXPECT_EQ(f.menu->panel(), "");
    EXPECT_FALSE(controls->visible());
    EXPECT_TRUE(f.menu->button("Resume")->has_focus());

    // A name without a panel shows the grid; any other name is the settings.
    f.menu->toggle();
    f.menu->open_panel("coop");
    EXPECT_TRUE(f.menu->is_open());
    EXPECT_EQ(f.menu->panel(), "");
    EXPECT_TRUE(f.menu->grid()->is_visible_in_tree());
    // Unlike "coop", which is a known panel name that this fixture did not register, "video" is
    // unknown and is mapped to "settings". The menu is already open here, so only the content
    // changes.
    f.menu->open_panel("video");
    EXPECT_EQ(f.menu->panel(), "settings");
}

}  // namespace

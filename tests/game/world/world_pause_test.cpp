// The pause menu over the world scene, reached the ways a player reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/world/world_rig.hpp"
#include "ui/book_bar.hpp"
#include "ui/controls_screen.hpp"
#include "ui/pause_menu.hpp"
#include "ui/pause_rules.hpp"

namespace {

struct GameWorld : test::WorldRig {
    std::vector<std::string> said;
    GameWorld() {
        factories = game_world_factories(*services);
        scenes->register_scene("main_menu", [] { return std::make_unique<test::Made>("MainMenu"); });
    }
    World* start() {
        World* w = enter();
        // The connection is handed to the world to hold, while the listener writes into this rig.
        w->hold(gs().message.connect([this](const std::string& t) { said.push_back(t); }));
        return w;
    }
    PauseMenu& menu() { return *scenes->pause_menu; }
    void press(eng::InputEvent e) {
        tree.push_input(e);
        run(1.0 / 60);
    }
    // The key carries both the cancel and the menu action, as one press both closes and opens
    // things.
    void escape() {
        eng::InputEvent e;
        e.kind = eng::InputKind::key;
        e.pressed = true;
        e.actions = {{"ui_cancel", true}, {"menu", true}};
        press(e);
    }
    // Gives empty text when nothing has been said, since back() on an empty vector is undefined.
    std::string last_said() const { return said.empty() ? "" : said.back(); }
};

TEST(WorldPause, EscapeAddsTheWorldButtonsAndEscapeAgainResumes) {
    GameWorld rig;
    rig.start();
    rig.escape();
    ASSERT_TRUE(rig.menu().is_open());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_TRUE(rig.menu().in_world());
    const std::vector<std::string_view> shown = rig.menu().shown_buttons();
    for (std::string_view b : PauseRules::WORLD_ONLY)
        EXPECT_NE(std::find(shown.begin(), shown.end(), b), shown.end()) << b;
    EXPECT_EQ(shown.back(), "Quit");
    rig.escape();
    EXPECT_FALSE(rig.menu().is_open());
    EXPECT_FALSE(rig.tree.paused());

    // Esc in the controls panel goes back to the grid, not out of the menu.
    rig.escape();
    rig.menu().press("Controls");
    EXPECT_EQ(rig.menu().panel(), "controls");
    // The first Esc only empties the panel name; the menu itself needs another.
    rig.escape();
    EXPECT_TRUE(rig.menu().is_open());
    EXPECT_EQ(rig.menu().panel(), "");

    // The panel is made once: its tab and its place in the list outlive a closing.
    rig.menu().open_panel("controls");
    auto* controls = dynamic_cast<ControlsScreen*>(rig.menu().panel_node("controls"));
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->tab(), "Keyboard + mouse");  // no pad here
    rig.ui.layout();
    controls->list_scroll()->set_v_scroll(40);
    // The position is read back instead of taken as 40, since the list may limit it. It must be
    // above zero, or the later comparison would also pass for a list that had jumped back to the
    // top.
    const int at = controls->list_scroll()->v_scroll();
    ASSERT_GT(at, 0);
    // One Esc leaves the panel and the next closes the menu.
    rig.escape();
    rig.escape();
    EXPECT_FALSE(rig.menu().is_open());
    rig.menu().open_panel("controls");
    rig.ui.layout();
    // The pointer from before the closing is used again, which holds only because the menu keeps
    // its panel node.
    EXPECT_EQ(controls->tab(), "Keyboard + mouse");
    EXPECT_EQ(controls->list_scroll()->v_scroll(), at);
}

TEST(WorldPause, SaveWritesOnlyARealGame) {
    GameWorld rig;
    rig.start();
    // With autosave off, Save refuses: it says so, writes nothing and leaves the menu open. That
    // is why the second press below needs no new Esc.
    rig.gs().autosave = false;  // a scratch game
    rig.escape();
    rig.menu().press("Save");
    EXPECT_EQ(rig.last_said(), "Nothing to save yet.");
    EXPECT_TRUE(rig.menu().is_open());
    EXPECT_TRUE(rig.writes.empty());

    rig.gs().autosave = true;
    rig.menu().press("Save");
    EXPECT_EQ(rig.last_said(), "Saved.");
    EXPECT_FALSE(rig.menu().is_open());
    EXPECT_EQ(rig.writes, std::vector<std::string>{"write"});

    rig.escape();
    rig.menu().press("Go to camp");
    EXPECT_FALSE(rig.menu().is_open());
    EXPECT_NE(rig.last_said(), "Not here.");
}

TEST(WorldPause, ScreensOpenThroughTheBookUnlessAFightRuns) {
    GameWorld rig;
    World& w = *rig.start();
    rig.escape();
    rig.menu().press("Quests");
    EXPECT_FALSE(rig.menu().is_open());
    auto* book = w.parts.as<BookBar>("book");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->current(), "quests");
    // The menu has closed but the pause stays, now held by the quest log until the book closes it.
    EXPECT_TRUE(rig.tree.paused());  // the log holds its own pause
    book->close();
    EXPECT_FALSE(rig.tree.paused());

    rig.fake_battle();
    rig.escape();
    // A refused button leaves the menu open, so the loop can press the next one without opening it
    // again.
    for (const char* b : {"Skills", "Party", "Quests"}) {
        rig.menu().press(b);
        EXPECT_EQ(rig.last_said(), "Finish the fight first.") << b;
        EXPECT_TRUE(rig.menu().is_open()) << b;
    }
    EXPECT_EQ(book->current(), "");
}

TEST(WorldPause, MainMenuLeavesTheWorldUnpaused) {
    GameWorld rig;
    rig.start();
    // The pause is set before the menu opens. A menu that merely restored the state it found would
    // leave the title screen frozen, so leaving has to clear the pause outright.
    rig.tree.set_paused(true);  // over a screen that paused the game
    rig.escape();
    rig.menu().press("Main Menu");
    // Two frames pass before the scene is checked, as the change is not expected within the press
    // itself.
    rig.run(2.0 / 60);
    EXPECT_FALSE(rig.menu().is_open());
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_EQ(rig.scenes->current_name(), "main_menu");
    // From the title the world buttons are gone, and camp has nowhere to go.
    rig.menu().toggle();
    EXPECT_FALSE(rig.menu().in_world());
    EXPECT_EQ(rig.menu().button("Go to camp")->visible(), false);
    rig.menu().press("Go to camp");
    // Outside the world the press has no effect, and the menu stays open.
    EXPECT_TRUE(rig.menu().is_open());
}

}  // namespace

/*
 * Checks the controls help against the bindings the game really uses, then its tabs, layout and
 * closing. The static tests ask for a default tab or a tab's rows without building a screen. The
 * others put a screen in a tree through a fixture that also sets the global theme environment, and
 * need a frame and a layout pass before they read positions or scroll limits.
 */
#include "ui/controls_screen.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_theme_core.hpp"
#include "engine/input/bindings.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"

namespace {

using eng::Binding;

// A phone wins over connected pads, and one pad is enough to win over the keyboard.
TEST(ControlsScreen, DefaultTab) {
    struct Case {
        bool phone;
        int pads;
        std::string_view want;
    } cases[] = {
        {false, 0, "Keyboard + mouse"}, {false, 1, "Pad"}, {false, 3, "Pad"}, {true, 0, "Phone"}, {true, 2, "Phone"},
    };
    for (const Case& c : cases) EXPECT_EQ(ControlsScreen::default_tab(c.phone, c.pads), c.want) << c.phone << c.pads;
}

// What a row promises is what the game's bindings do: each key or pad control the keyboard and
// pad rows name for an action is bound to that action. Keys the screens read themselves (M, Q,
// the digits, F8, the spell keys) are not in the table and not checked here.
TEST(ControlsScreen, TheRowsKeysAreTheBindings) {
    struct Case {
        std::string_view tab, what, action;
        // Inputs that must all be bound to the action; the table may bind others to it as well.
        std::vector<Binding> by;
    };
    const auto key = [](int k) { return Binding::key(k); };
    const auto button = [](int b) { return Binding::pad_button(b); };
    // A row text may appear several times with different actions: "Menu / Back" is listed for both
    // menu and ui_cancel, because Escape has to serve both.
    const Case cases[] = {
        {"Keyboard + mouse", "Move", "move_up", {key(SDLK_w), key(SDLK_UP)}},
        {"Keyboard + mouse", "Move", "move_down", {key(SDLK_s), key(SDLK_DOWN)}},
        {"Keyboard + mouse", "Move", "move_left", {key(SDLK_a), key(SDLK_LEFT)}},
        {"Keyboard + mouse", "Move", "move_right", {key(SDLK_d), key(SDLK_RIGHT)}},
        {"Keyboard + mouse", "Act (gather, talk, fight)", "interact", {key(SDLK_e)}},
        {"Keyboard + mouse", "Attack", "attack", {key(SDLK_f)}},
        {"Keyboard + mouse", "Bag", "inventory", {key(SDLK_i), key(SDLK_TAB)}},
        {"Keyboard + mouse", "Skills", "skills", {key(SDLK_k)}},
        {"Keyboard + mouse", "Party", "party", {key(SDLK_p)}},
        {"Keyboard + mouse", "Quests", "quests", {key(SDLK_j)}},
        {"Keyboard + mouse", "Menu / Back", "menu", {key(SDLK_ESCAPE)}},
        {"Keyboard + mouse", "Menu / Back", "ui_cancel", {key(SDLK_ESCAPE)}},
        {"Keyboard + mouse", "Edit mode", "edit", {key(SDLK_F2)}},
        {"Pad", "Move", "move_left", {Binding::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1)}},
        {"Pad", "Move", "move_up", {Binding::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1)}},
        {"Pad", "Act (gather, talk, fight)", "interact", {button(SDL_CONTROLLER_BUTTON_A)}},
        {"Pad", "Attack", "attack", {button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)}},
        {"Pad", "Back", "ui_cancel", {button(SDL_CONTROLLER_BUTTON_B)}},
        {"Pad", "Bag", "inventory", {button(SDL_CONTROLLER_BUTTON_Y)}},
        {"Pad", "Skills", "skills", {button(SDL_CONTROLLER_BUTTON_X)}},
        {"Pad", "Party", "party", {button(SDL_CONTROLLER_BUTTON_LEFTSTICK)}},
        {"Pad", "Quests", "quests", {button(SDL_CONTROLLER_BUTTON_BACK)}},
        {"Pad", "Menu", "menu", {button(SDL_CONTROLLER_BUTTON_START)}},
        {"Pad", "Leave a chat", "ui_cancel", {button(SDL_CONTROLLER_BUTTON_B)}},
    };
    for (const Case& c : cases) {
        bool row = false;
        // Compares the whole text, so renaming a row on the screen means renaming it in the cases
        // above.
        for (const ControlsScreen::Row& r : ControlsScreen::rows(c.tab)) row = row || r.what == c.what;
        EXPECT_TRUE(row) << c.tab << ": " << c.what;
        for (const Binding& want : c.by) {
            bool bound = false;
            // The whole table is searched, since one action can have several inputs and one input
            // several actions. The direction is compared too: a stick axis has one code for both
            // ways, and -1 is what makes LEFTX mean left.
            for (const eng::ActionBinding& b : eng::default_bindings())
                bound = bound || (b.action == c.action && b.binding.kind == want.kind && b.binding.code == want.code &&
                                  b.binding.dir == want.dir);
            EXPECT_TRUE(bound) << c.tab << ": " << c.what << " -> " << c.action << " code " << want.code;
        }
    }
    // Start alone is the menu: a panel that ate it could never close the menu from a pad.
    for (const eng::ActionBinding& b : eng::default_bindings())
        if (b.binding == button(SDL_CONTROLLER_BUTTON_START)) EXPECT_EQ(b.action, "menu");
    // An unknown tab name gives no rows instead of falling back to another tab.
    EXPECT_TRUE(ControlsScreen::rows("Joystick").empty());
}

// Holds one controls screen in a tree, built for a phone or not and with a given number of pads.
struct ControlsFixture : test::ScreenFixture {
    ControlsScreen* screen = nullptr;
    explicit ControlsFixture(bool phone = false, int pads = 0) {
        UiThemeEnv env;
        // Captures phone by value, because the theme keeps this function after the constructor's
        // parameter is gone.
        env.is_mobile = [phone] { return phone; };  // a phone lays out for touch
        UiThemeCore::use(std::move(env));
        // Added after the theme environment is set, so the screen is built and laid out under the
        // right one.
        screen = tree.root()->add<ControlsScreen>(phone, pads);
        step();
    }
    // The environment is global, so a default one is put back; otherwise a phone layout would leak
    // into later tests.
    ~ControlsFixture() { UiThemeCore::use(UiThemeEnv{}); }
    // Runs one frame and then the layout, so sizes and positions read afterwards are current.
    void step() {
        tree.step(1.0 / 60);
        ui.layout();
    }
    // The first label of each live row, in list order.
    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < screen->list()->child_count(); ++i) {
            eng::Node* row = screen->list()->child(i);
            // Rows of the previous tab can still be children until the tree frees them. Skipping
            // them lets a test read the new rows straight after a press, without a step.
            if (row->is_queued_for_deletion()) continue;
            out.push_back(static_cast<eng::Label*>(row->child(0))->text());
        }
        return out;
    }
};

TEST(ControlsScreen, TabsShowTheirRowsFromTheTop) {
    ControlsFixture f(false, 1);  // a pad seen at build
    EXPECT_EQ(f.screen->tab(), "Pad");
    EXPECT_TRUE(f.screen->tab_button("Pad")->button_pressed());
    EXPECT_FALSE(f.screen->tab_button("Keyboard + mouse")->button_pressed());
    ASSERT_EQ(f.whats().size(), 10u);
    EXPECT_EQ(f.whats().front(), "Move");
    const auto* what = static_cast<eng::Label*>(f.screen->list()->child(0)->child(0));
    EXPECT_EQ(what->color, UiThemeCore::color("accent"));

    // The long tab scrolls; a tab chosen after scrolling shows its top, and the tab marks follow.
    f.screen->tab_button("Keyboard + mouse")->set_pressed(true);
    f.screen->tab_button("Keyboard + mouse")->pressed.emit();
    f.step();
    EXPECT_EQ(f.screen->tab(), "Keyboard + mouse");
    EXPECT_EQ(f.whats().size(), 26u);
    // Without room to scroll, the offset below would stay at 0 and the return to the top would
    // prove nothing.
    ASSERT_GT(f.screen->list_scroll()->v_limit(), 0);
    f.screen->list_scroll()->set_v_scroll(60);
    // No set_pressed and no step here: the marks, the new rows and the scroll reset must all come
    // from the screen's own handling of the press, at once.
    f.screen->tab_button("Phone")->pressed.emit();
    EXPECT_EQ(f.screen->list_scroll()->v_scroll(), 0);
    EXPECT_EQ(f.whats().back(), "Zoom");
    int marked = 0;
    // Adds up the pressed flags as 0 or 1, so a total of 1 means the old mark was cleared as well
    // as the new one set.
    for (std::string_view t : ControlsScreen::TABS) marked += f.screen->tab_button(t)->button_pressed();
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(f.screen->tab_button("Phone")->button_pressed());
    // The shown tab pressed again keeps its place.
    f.step();
    f.screen->list_scroll()->set_v_scroll(20);
    // Reads the offset back instead of assuming 20, as a short list may limit it to less.
    const int at = f.screen->list_scroll()->v_scroll();
    f.screen->tab_button("Phone")->pressed.emit();
    EXPECT_EQ(f.screen->list_scroll()->v_scroll(), at);
    EXPECT_TRUE(f.screen->tab_button("Phone")->button_pressed());
}

TEST(ControlsScreen, EveryRowFitsTheScreenWithoutSidewaysScrolling) {
    for (bool phone : {false, true}) {
        ControlsFixture f(phone, 0);
        for (std::string_view tab : ControlsScreen::TABS) {
            f.screen->show_tab(tab);
            f.step();
            // The limits below are those of a 640 x 360 screen.
            const eng::Rect2 view = f.screen->list_scroll()->global_rect();
            EXPECT_GE(view.x, 0) << tab;
            EXPECT_LE(view.x + view.w, 640) << tab;
            EXPECT_EQ(f.screen->list_scroll()->h_limit(), 0) << tab;
            // A scale of 1 means the card fits at its natural size and was not shrunk to get
            // there.
            EXPECT_EQ(f.screen->card()->scale().x, 1.0f) << tab << " on a phone: " << phone;
            for (size_t i = 0; i < f.screen->list()->child_count(); ++i) {
                auto* row = static_cast<eng::Control*>(f.screen->list()->child(i));
                // One unit of slack absorbs rounding in the layout.
                EXPECT_LE(row->global_rect().x + row->global_rect().w, view.x + view.w + 1) << tab << " row " << i;
            }
            // Back and the shown tab's button lie outside the scrolling list, so they must be
            // fully on the screen in both directions.
            for (eng::Control* c : std::vector<eng::Control*>{f.screen->back(), f.screen->tab_button(tab)}) {
                const eng::Rect2 r = c->global_rect();
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 640 && r.y + r.h <= 360) << tab;
            }
        }
    }
}

TEST(ControlsScreen, BackAndCancelCloseIt) {
    ControlsFixture f;
    int closed = 0;
    f.screen->hold(f.screen->closed.connect([&] { ++closed; }));
    f.screen->focus_first();
    EXPECT_TRUE(f.screen->back()->has_focus());
    f.screen->back()->pressed.emit();
    EXPECT_EQ(closed, 1);
    // The Back press sent closed but did not hide the screen, so cancel is still taken and sends
    // it again. Hiding is left to whoever listens.
    EXPECT_TRUE(f.screen->input(test::pressed_action("ui_cancel")));
    EXPECT_EQ(closed, 2);
    // The menu action is not consumed, which leaves it to other handlers.
    EXPECT_FALSE(f.screen->input(test::pressed_action("menu")));
    f.screen->set_visible(false);
    // A hidden screen must not take cancel, or it would swallow the key from whatever is shown;
    // the count stays at 2.
    EXPECT_FALSE(f.screen->input(test::pressed_action("ui_cancel")));
    EXPECT_EQ(closed, 2);
}

}  // namespace

// The party and nest screens on a headless tree: what closes them, what they eat, and the
// widgets following their models.
#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/nest_screen.hpp"
#include "ui/party_screen.hpp"

namespace {

// Records the presses that get past the screens, as the pause menu would see them.
struct Behind : eng::Node {
    // An open screen pauses the tree. A node that stopped with it would hear nothing, and the
    // checks that "heard" is empty would pass for the wrong reason.
    Behind() { set_process_mode(eng::ProcessMode::always); }
    std::vector<std::string> heard;
    // Key events list their actions in "actions", while action events carry one name in "action",
    // so both are recorded. Returning false leaves the press uneaten.
    bool unhandled_input(const eng::InputEvent& e) override {
        for (const eng::ActionMatch& m : e.actions) heard.push_back(m.name);
        if (e.kind == eng::InputKind::action) heard.push_back(e.action);
        return false;
    }
};

// Puts one screen over a Behind node in a headless tree. The tree owns both nodes and the rig
// keeps plain pointers, good for as long as the tree holds them. The tests rely on the screen
// hearing a press before Behind does.
template <class Screen>
struct ScreenRig : test::ScreenFixture {
    Behind* behind = nullptr;
    Screen* screen = nullptr;
    ScreenRig() {
        behind = static_cast<Behind*>(tree.root()->add_child(std::make_unique<Behind>()));
        typename Screen::Env e;
        e.state = &gs();
        // Sounds go to the fixture's log instead of a player.
        e.sound = &state.log;
        screen = static_cast<Screen*>(tree.root()->add_child(std::make_unique<Screen>(std::move(e))));
        frame();
    }
    void frame() {
        tree.before_draw.emit();  // the layout pass
        tree.step(1.0 / 60);
    }
    void send(eng::InputEvent e) {
        // A whole frame follows the press, so the checks after it see the layout and the pause
        // state settled.
        tree.push_input(e);
        frame();
    }
    static eng::InputEvent action(const char* name) {
        eng::InputEvent e;
        e.kind = eng::InputKind::action;
        e.action = name;
        e.pressed = true;
        return e;
    }
    // Escape as the bindings map it: the cancel action and the pause menu's at once.
    static eng::InputEvent escape() {
        eng::InputEvent e;
        e.kind = eng::InputKind::key;
        e.pressed = true;
        // Both matches sit in one event, so a screen that eats it for "ui_cancel" keeps "menu"
        // from Behind as well. If it passes, Behind logs two names.
        e.actions = {{"ui_cancel", true}, {"menu", true}};
        return e;
    }
    static eng::InputEvent click(float x, float y) {
        eng::InputEvent e;
        e.kind = eng::InputKind::mouse_button;
        e.pressed = true;
        e.button = 1;
        e.x = x;
        e.y = y;
        return e;
    }
};

using PartyRig = ScreenRig<PartyScreen>;
using NestRig = ScreenRig<NestScreen>;

}  // namespace

// The screen is reopened for each press, and "heard" is checked after both, so one leaked press of
// either kind fails the test.
TEST(PartyScreenInput, EscapeAndPartyCloseAndAreEaten) {
    PartyRig r;
    EXPECT_FALSE(r.screen->shown());
    for (const eng::InputEvent& e : {PartyRig::escape(), PartyRig::action("party")}) {
        r.screen->open();
        EXPECT_TRUE(r.screen->shown());
        EXPECT_TRUE(r.tree.paused());
        r.send(e);
        EXPECT_FALSE(r.screen->shown());
        EXPECT_FALSE(r.tree.paused());
    }
    EXPECT_TRUE(r.behind->heard.empty());
    r.send(PartyRig::escape());  // a closed screen takes nothing
    EXPECT_EQ(r.behind->heard, (std::vector<std::string>{"ui_cancel", "menu"}));
}

TEST(NestScreenInput, EscapeClosesAndIsEatenThePartyActionPasses) {
    NestRig r;
    r.screen->open();
    r.send(NestRig::action("party"));
    EXPECT_TRUE(r.screen->shown());
    EXPECT_EQ(r.behind->heard, std::vector<std::string>{"party"});
    // Clears the "party" entry that was let through, so the last check is about Escape alone.
    r.behind->heard.clear();
    r.send(NestRig::escape());
    EXPECT_FALSE(r.screen->shown());
    EXPECT_FALSE(r.tree.paused());
    EXPECT_TRUE(r.behind->heard.empty());
}

TEST(MonsterScreens, APressWellOutsideTheCardCloses) {
    PartyRig party;
    NestRig nest;
    // Generic because the two rigs are different types. A failed ASSERT leaves only this lambda,
    // so the nest is still checked after a party failure.
    auto check = [](auto& r) {
        r.screen->open();
        // The card's rectangle is read only after a frame, as the layout pass runs there.
        r.frame();
        const eng::Rect2 card = r.screen->card()->global_rect();
        ASSERT_GT(card.x, 10);  // the card leaves room around it
        r.send(r.click(card.x + card.w / 2, card.y + card.h / 2));
        EXPECT_TRUE(r.screen->shown());
        // Nine units left of the card at half its height. The check that card.x is above 10 keeps
        // this point at a positive x; with a card at x 5 it would be -4, off the screen.
        r.send(r.click(card.x - 9, card.y + card.h / 2));
        EXPECT_FALSE(r.screen->shown());
        EXPECT_FALSE(r.tree.paused());
    };
    check(party);
    check(nest);
}

TEST(MonsterScreens, WidgetsShowTheModel) {
    PartyRig party;
    // The lens id comes from the shipped traits table, so the test follows the data if the item is
    // renamed there.
    party.gs().add_item(eng::jstr(party.gs().breed_tables().traits, "lens_item"), 1);
    party.screen->open();
    // A reference to the screen's own model, so later comparisons read its present rows and not a
    // copy.
    const PartyView& v = *party.screen->view();
    EXPECT_EQ(party.screen->title()->text(), PartyView::TITLE);
    ASSERT_EQ(party.screen->list()->item_count(), v.rows().size());
    EXPECT_EQ(party.screen->list()->item(0).text, v.rows()[0].text);
    EXPECT_TRUE(party.screen->list()->item(1).disabled);  // the box header
    EXPECT_EQ(party.screen->list()->selected(), 0);
    EXPECT_EQ(party.screen->lens_button()->text(), "Use lens (1)");
    EXPECT_FALSE(party.screen->lens_button()->disabled());
    // An empty string means the lens worked. It was the only one, so the label must drop from 1 to
    // 0 and the button must turn off without the screen being reopened.
    EXPECT_EQ(party.screen->use_lens_selected(), "");
    EXPECT_TRUE(party.screen->lens_button()->disabled());
    EXPECT_EQ(party.screen->lens_button()->text(), "Use lens (0)");
    // The note keeps its line feeds and loses the carriage returns the label would draw.
    EXPECT_EQ(party.screen->note()->text().find('\r'), std::string::npos);
    // The lens has just revealed the traits, so the note now lists one per line and needs a line
    // feed between them.
    EXPECT_NE(party.screen->note()->text().find('\n'), std::string::npos);
    // Row 0 is still selected, so this marks the first party monster and the title asks for its
    // swap partner.
    party.screen->pick_selected();
    EXPECT_EQ(party.screen->title()->text(), "Swap " + party.gs().party[0]->name + " with which box monster?");

    NestRig nest;
    nest.screen->open();
    EXPECT_EQ(nest.screen->eggs()->text(), "Eggs in your bag: none");
    EXPECT_TRUE(nest.screen->breed_button()->disabled());
    EXPECT_EQ(nest.screen->info()->text(), nest.screen->view()->info());
    nest.screen->pick_selected();
    EXPECT_EQ(nest.screen->list()->item(0).text.substr(0, 4), "[A] ");
    // The pick is a reference to a row, and it has to resolve to the very monster in the party,
    // not to a copy.
    EXPECT_EQ(nest.screen->monster_at(nest.screen->view()->pick_a()), nest.gs().party[0]);
}

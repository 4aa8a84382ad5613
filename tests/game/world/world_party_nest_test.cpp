// The party and nest screens in the world scene, reached the ways a player reaches them.
#include <gtest/gtest.h>

#include "core/monster.hpp"
#include "game/world/world_rig.hpp"
#include "ui/book_bar.hpp"
#include "ui/nest_screen.hpp"
#include "ui/party_screen.hpp"
#include "ui/pause_menu.hpp"

namespace {

// Swaps in the game's own factories before a test calls enter(), so that the screens found by
// peek() are the real ones and not stubs.
struct GameWorld : test::WorldRig {
    explicit GameWorld(const test::Files& files = {}) : test::WorldRig(files) {
        factories = game_world_factories(*services);
    }
    // Runs one frame after the push, so a test can check the result straight away.
    void press(eng::InputEvent e) {
        tree.push_input(e);
        run(1.0 / 60);
    }
    // Each call starts a new generator from the same seed, so the rolls repeat from run to run and
    // monsters are told apart by the name given here.
    MonsterPtr mon(const std::string& name, const std::string& id = "sprigg") {
        eng::Rng rng(9);
        MonsterPtr m = Monster::make(id, 5, {}, gs().breed_tables().mon(), rng);
        m->name = name;
        return m;
    }
};

eng::InputEvent action(const char* name) {
    eng::InputEvent e;
    e.kind = eng::InputKind::action;
    e.action = name;
    e.pressed = true;
    return e;
}

// One key press carries both action names. A screen that closed on "ui_cancel" but let the event
// go on would also open the pause menu, which is why the tests check that the menu stays shut.
eng::InputEvent escape() {
    eng::InputEvent e;
    e.kind = eng::InputKind::key;
    e.pressed = true;
    e.actions = {{"ui_cancel", true}, {"menu", true}};
    return e;
}

}  // namespace

TEST(WorldParty, ThePartyActionOpensItAndEscapeLeavesThePauseMenuShut) {
    GameWorld rig;
    World& w = *rig.enter();
    rig.press(action("party"));
    auto* party = dynamic_cast<PartyScreen*>(w.peek("party_screen"));
    ASSERT_NE(party, nullptr);
    EXPECT_TRUE(party->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(party->title()->text(), PartyView::TITLE);
    // The rows are set in the monospace cut, the rest in the game's font.
    ASSERT_NE(party->list()->get_theme_font(), nullptr);
    EXPECT_NE(party->list()->get_theme_font(), party->note()->get_theme_font());
    EXPECT_EQ(party->offset, (eng::Vec2{0, 18}));  // below the book's strip
    auto* book = w.parts.as<BookBar>("book");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->current(), "party");

    rig.press(escape());
    EXPECT_FALSE(party->shown());
    EXPECT_FALSE(rig.tree.paused());
    ASSERT_NE(rig.scenes->pause_menu, nullptr);
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());

    // The same action opens and closes the screen, and closing it this way must also lift the
    // pause and clear the book's current page.
    rig.press(action("party"));
    EXPECT_TRUE(party->shown());
    rig.press(action("party"));
    EXPECT_FALSE(party->shown());
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_EQ(book->current(), "");
}

TEST(WorldParty, ASwapKeepsTheSizesAndTellsTheWorld) {
    GameWorld rig;
    World& w = *rig.enter();
    GameState& gs = rig.gs();
    gs.party.clear();
    for (int i = 0; i < GameState::PARTY_MAX; ++i) gs.party.push_back(rig.mon("P" + std::to_string(i)));
    gs.box = {rig.mon("B0"), rig.mon("B1"), rig.mon("B2")};
    // Keeps the pointers from before the swap, so the checks below prove that the same monsters
    // moved and were not copied.
    const MonsterPtr lead = gs.party[0], slot2 = gs.party[1], box2 = gs.box[1];
    int changed = 0;
    auto c = gs.party_changed.connect([&] { ++changed; });

    w.parts.book().open_book("party");
    auto* party = dynamic_cast<PartyScreen*>(w.peek("party_screen"));
    ASSERT_NE(party, nullptr);
    party->select(1);
    party->pick_selected();
    EXPECT_EQ(party->title()->text(), "Swap P1 with which box monster?");
    // Rows count the party, then one header, then the box. With a party of n, row n is the header,
    // n + 1 is B0 and n + 2 is B1, which is box index 1.
    const int box_row = GameState::PARTY_MAX + 2;  // past the party and the header
    party->select(box_row);
    party->pick_selected();
    EXPECT_EQ(gs.party.size(), size_t(GameState::PARTY_MAX));
    EXPECT_EQ(gs.box.size(), 3u);
    EXPECT_EQ(gs.party[1], box2);
    EXPECT_EQ(gs.box[1], slot2);
    EXPECT_EQ(gs.party[0], lead);
    // Two lists change, but listeners hear of the swap once.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(party->title()->text(), PartyView::TITLE);
}

TEST(WorldNest, TheNestStationOpensItAndAPairBreeds) {
    // The station "N" lies right beside the spawn "@", so it can be used without walking.
    GameWorld rig(test::Files{{"maps/starter.txt", "#####\n#@N.#\n#####\n"}});
    World& w = *rig.enter();
    GameState& gs = rig.gs();
    // Two of the default kind make a pair that can breed, and the third is of another type for the
    // refusal.
    gs.party = {rig.mon("Leafa"), rig.mon("Leafb"), rig.mon("Drip", "puddlet")};
    gs.box.clear();
    // Puts exactly the cost from the breeding table in the bag, so the test keeps working if the
    // cost changes.
    for (const auto& [id, n] : eng::jobj(gs.breed_tables().breeding, "cost").items()) gs.add_item(id, n.get<int64_t>());

    ASSERT_TRUE(w.enter_act());
    auto* nest = dynamic_cast<NestScreen*>(w.peek("nest_screen"));
    ASSERT_NE(nest, nullptr);
    EXPECT_TRUE(nest->shown());
    EXPECT_TRUE(rig.tree.paused());
    auto pick = [&](int row) {
        nest->select(row);
        nest->pick_selected();
    };
    // Rows 0 and 2 are leaf and water, so the pair is refused and the button stays disabled.
    pick(0);
    pick(2);
    EXPECT_EQ(nest->result()->text(), "They must be the same type (leaf and water).");
    EXPECT_TRUE(nest->breed_button()->disabled());
    pick(2);  // a second pick unpicks it
    EXPECT_TRUE(nest->view()->pick_b().empty());
    // Row 0 is still picked, so this completes the pair of rows 0 and 1.
    pick(1);
    EXPECT_FALSE(nest->breed_button()->disabled());
    ASSERT_TRUE(nest->breed().ok);
    EXPECT_EQ(nest->eggs()->text(), "Eggs in your bag: Egg 0/300 steps");
    EXPECT_EQ(gs.eggs.size(), 1u);

    rig.press(escape());
    EXPECT_FALSE(nest->shown());
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());
}

// The nest screen's model: picking parents, the state of "Breed", its lines and a breed.
#include "ui/nest_view.hpp"

#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/monster.hpp"
#include "game/ui/screen_fixture.hpp"

using eng::Json;

namespace {

// The generator is seeded anew in each call and the genes are named, so the monsters don't depend
// on the order they are made in. Clearing "seen" hides their traits for the info line test.
MonsterPtr mon(GameState& gs, const std::string& name, const std::string& id) {
    eng::Rng rng(5);
    MonsterPtr m = Monster::make(id, 5, {"forager", "prospector"}, gs.breed_tables().mon(), rng);  // no egg effects
    m->name = name;
    m->seen = false;
    return m;
}

// Rows: 0 Leafa, 1 Leafb, 2 Drip (water), 3 header, 4 Leafc (box).
struct NestFixture : ::testing::Test, test::ScreenFixture {
    // The party, the box and the cost are in place before the view opens, because its rows are
    // made from the state at that moment. A test that changes the state later has to call
    // refresh() or open().
    NestFixture() {
        gs().party = {mon(gs(), "Leafa", "sprigg"), mon(gs(), "Leafb", "sprigg"), mon(gs(), "Drip", "puddlet")};
        gs().box = {mon(gs(), "Leafc", "budcap")};
        pay_cost();
        view.open();
        listen();
    }
    // Puts the price of exactly one egg in the bag, whatever the shipped table asks for. A test
    // that breeds twice calls it twice.
    void pay_cost() {
        for (const auto& [id, n] : eng::jobj(gs().breed_tables().breeding, "cost").items()) gs().add_item(id, n.get<int64_t>());
    }
    NestView view{gs(), &state.log};
};

}  // namespace

// A pick on a chosen row takes it out, otherwise it fills the first free slot, and with both full
// it replaces B. After {0, 1, 0} A is free and B holds row 1, so picking row 4 makes box 0 the new
// A and leaves B alone. The header changes nothing.
TEST_F(NestFixture, PickRule) {
    struct Case {
        const char* what;
        std::vector<int> picks;
        RowRef a, b;
    };
    const RowRef none;
    const Case cases[] = {
        {"fill A", {0}, {"party", 0}, none},
        {"fill B", {0, 1}, {"party", 0}, {"party", 1}},
        {"unpick A", {0, 1, 0}, none, {"party", 1}},
        {"unpick B", {0, 1, 1}, {"party", 0}, none},
        {"A again after unpicking it", {0, 1, 0, 4}, {"box", 0}, {"party", 1}},
        {"replace B", {0, 1, 4}, {"party", 0}, {"box", 0}},
        {"the header", {0, 3}, {"party", 0}, none},
    };
    for (const Case& c : cases) {
        // Opening clears the picks, which lets the cases share one view.
        view.open();
        for (int p : c.picks) view.pick(p);
        EXPECT_EQ(view.pick_a(), c.a) << c.what;
        EXPECT_EQ(view.pick_b(), c.b) << c.what;
    }
    view.open();
    // Row 1 is picked before row 0, which shows that the letters follow the order of picking and
    // not the order of rows.
    view.pick(1);
    view.pick(0);
    EXPECT_EQ(view.rows()[1].text, "[A] Leafb  Lv 5  leaf");
    EXPECT_EQ(view.rows()[0].text, "[B] Leafa  Lv 5  leaf");
    EXPECT_EQ(view.rows()[2].text, "    Drip  Lv 5  water");
    EXPECT_EQ(view.selected(), 0);  // the picked row stays selected
}

TEST_F(NestFixture, BreedIsEnabledOnlyForAPairThatCanBreed) {
    view.pick(0);
    EXPECT_FALSE(view.breed_enabled());
    EXPECT_EQ(view.result(), "");  // the reason waits for the second pick
    view.pick(2);
    EXPECT_FALSE(view.breed_enabled());
    EXPECT_EQ(view.result(), "They must be the same type (leaf and water).");
    view.pick(4);  // replaces B with a leaf in the box
    EXPECT_TRUE(view.breed_enabled());
    EXPECT_EQ(view.result(), "");

    gs().inventory = Json::object();  // the cost is no longer in the bag
    // The view doesn't watch the bag, so the button and the reason change only on a refresh.
    view.refresh();
    EXPECT_FALSE(view.breed_enabled());
    // Only the start is compared, since the rest depends on the shipped cost.
    EXPECT_EQ(view.result().rfind("Needs ", 0), 0u) << view.result();
    // Drops earlier sounds, so the one "error" must come from the refused breed.
    state.log.clear();
    EXPECT_FALSE(view.breed().ok);
    EXPECT_EQ(heard("sound "), std::vector<std::string>{"error"});
    EXPECT_TRUE(gs().eggs.empty());
}

TEST_F(NestFixture, ABreedMakesAnEggAndClearsThePicks) {
    EXPECT_EQ(view.eggs_line(), "Eggs in your bag: none");
    view.pick(0);
    view.pick(1);
    const BreedCheck done = view.breed();
    ASSERT_TRUE(done.ok) << done.why;
    EXPECT_EQ(view.result(), NestView::BRED);
    // With the picks cleared, a second press can't breed the same pair by accident, and row 0 goes
    // back to four blanks where "[A] " stood.
    EXPECT_TRUE(view.pick_a().empty());
    EXPECT_TRUE(view.pick_b().empty());
    EXPECT_EQ(view.eggs_line(), "Eggs in your bag: Egg 0/300 steps");
    EXPECT_EQ(gs().party[0]->breeds, 1);
    EXPECT_EQ(view.rows()[0].text, "    Leafa  Lv 5  leaf");

    pay_cost();
    view.pick(0);
    // Leafa breeds again, now with the box monster: it has used one of its three breeds, so it may
    // still be a parent.
    view.pick(4);
    ASSERT_TRUE(view.breed().ok);
    EXPECT_EQ(view.eggs_line(), "Eggs in your bag: Egg 0/300 steps, Egg 0/300 steps");
}

TEST_F(NestFixture, InfoLineOfTheSelection) {
    const std::string head =
        "Cost per egg: " + Breeding::cost_text(gs().breed_tables()) +
        ".  Each monster can breed 3 times, more with some traits.  The egg hatches as you walk and gather.";
    view.select(3);  // the header: no monster line
    EXPECT_EQ(view.info(), head);
    view.select(0);
    EXPECT_EQ(view.info(), head + "\nLeafa: breeds 0/3. Traits: hidden until Lv 10");
    // The "fertile" gene lifts the limit from 3 to 4, so one breed reads 1/4. The genes are listed
    // because "seen" is set, though the monster is still level 5, below the level 10 of the hidden
    // text.
    gs().party[0]->genes = {"fertile", "hardy"};
    gs().party[0]->seen = true;
    gs().party[0]->breeds = 1;
    view.refresh();
    EXPECT_EQ(view.info(), head + "\nLeafa: breeds 1/4 (a trait adds 1). Traits: Fertile, Hardy");
}

TEST_F(NestFixture, TheBoxHeaderShowsWithAnEmptyBox) {
    gs().box.clear();
    view.open();
    // Three party rows and the header make four, so the header is the last row here.
    ASSERT_EQ(view.rows().size(), 4u);
    EXPECT_EQ(view.rows()[3].text, "---- BOX (0) ----");
    EXPECT_TRUE(view.rows()[3].disabled);
    // References that name no monster give null: the header, an index past the end of the box, and
    // an empty reference.
    EXPECT_EQ(view.monster_at({"hdr", -1}), nullptr);
    EXPECT_EQ(view.monster_at({"box", 0}), nullptr);
    EXPECT_EQ(view.monster_at({}), nullptr);
    EXPECT_EQ(view.monster_at({"party", 2}), gs().party[2]);
}

// The replacement breeding.json has no "cost" entry, which must read as "free" and not as an empty
// list. The temporary folder is declared first, so it outlives the state that was loaded from it.
TEST(NestInfo, FreeBreedingReadsFree) {
    test::TempDir dir;
    test::StateFixture state(test::StateFixture::shipped_copy(dir, {{"breeding.json", R"({"max_breeds": 2})"}}));
    state.gs().new_game();
    // The view must work with no sound log at all.
    NestView view(state.gs(), nullptr);
    view.open();
    // Cut at the line feed, as the line of the selected monster follows.
    EXPECT_EQ(view.info().substr(0, view.info().find('\n')),
              "Cost per egg: free.  Each monster can breed 2 times, more with some traits.  The egg hatches as you walk "
              "and gather.");
}

// The party screen's model: row columns, marking and swapping, notes and the lens.
#include "ui/party_view.hpp"

#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/item_info.hpp"
#include "core/monster.hpp"
#include "core/traits.hpp"
#include "game/ui/screen_fixture.hpp"

using eng::Json;

namespace {

// "sprout" evolves into a species in the table, "bush" doesn't evolve, and "odd" names one that
// isn't there. The rows must cope with all three.
const Json MONSTERS = Json::parse(R"({
  "sprout": {"name": "Sprout", "type": "leaf", "evolve": {"into": "bush", "level": 16}},
  "bush": {"name": "Bush", "type": "leaf"},
  "odd": {"name": "Odd", "type": "leaf", "evolve": {"into": "nowhere", "level": 9}}
})");
const Json TRAITS = Json::parse(R"({
  "genes": 2, "reveal_level": 10, "lens_item": "lens_glass",
  "list": {"hardy": {"name": "Hardy", "desc": "Tough."}, "swift": {"name": "Swift", "desc": "Fast."}}
})");

// A bare record that needs no game state. The default id "plain" is missing from MONSTERS, so it
// has no evolution to show. "seen" is left at its default, and the tests count on that hiding the
// genes.
MonsterRecord record(std::string name, std::string id = "plain", int level = 5, int hp = 12, int max_hp = 20) {
    MonsterRecord m;
    m.id = std::move(id);
    m.name = std::move(name);
    m.type = "leaf";
    m.level = level;
    m.hp = hp;
    m.max_hp = max_hp;
    m.genes = {"hardy", "swift"};
    return m;
}

// A named monster of a shipped species, its genes hidden.
MonsterPtr mon(GameState& gs, const std::string& name, const std::string& id = "sprigg") {
    eng::Rng rng(3);
    // No genes are asked for, yet the lens test reads the first one and expects more than one line
    // in the note, so it counts on Monster::make to supply them. The fixed seed keeps them the
    // same from run to run.
    MonsterPtr m = Monster::make(id, 5, {}, gs.breed_tables().mon(), rng);
    m->name = name;
    m->seen = false;
    return m;
}

std::vector<std::string> names(const MonsterList& list) {
    std::vector<std::string> out;
    for (const MonsterPtr& m : list) out.push_back(m->name);
    return out;
}

// Leaves the view unopened, so each test fills the party and the box first and then opens it.
struct PartyFixture : ::testing::Test, test::ScreenFixture {
    PartyFixture() { listen(); }
    PartyView view{gs(), &state.log};
    // Rows: 0 P0, 1 P1, 2 header, 3 B0, 4 B1.
    void two_and_two() {
        // Replaces both lists and reopens the view, so a table test can call this before each case
        // and carry no mark or swap over. The log is cleared last, which leaves only what the test
        // itself causes.
        gs().party = {mon(gs(), "P0"), mon(gs(), "P1")};
        gs().box = {mon(gs(), "B0"), mon(gs(), "B1")};
        view.open();
        state.log.clear();
    }
};

}  // namespace

// A name is padded to 10 letters, the level to 2 places, and the hit points to 3 on each side of
// the slash, so 12/20 and 100/100 line up. A 13-letter name is kept whole and pushes the other
// columns right. Padding by bytes would put the "Ćwirek" row one column short.
TEST(PartyRows, ColumnsPadByLettersAndNeverCut) {
    MonsterRecord revealed = record("Bo");
    revealed.seen = true;
    struct Case {
        MonsterRecord m;
        const char* want;
    };
    const Case cases[] = {
        {record("Bo"), "Bo         Lv  5    12/20   leaf   [??, ??]"},
        {record("Abcdefghij", "plain", 12, 100, 100), "Abcdefghij Lv 12   100/100  leaf   [??, ??]"},
        {record("Abcdefghijklm"), "Abcdefghijklm Lv  5    12/20   leaf   [??, ??]"},
        {record("Ćwirek"), "Ćwirek     Lv  5    12/20   leaf   [??, ??]"},  // 6 letters, 7 bytes
        {record("Sprout", "sprout"), "Sprout     Lv  5    12/20   leaf   > Bush at 16   [??, ??]"},
        {record("Odd", "odd"), "Odd        Lv  5    12/20   leaf   [??, ??]"},  // into no known species
        {revealed, "Bo         Lv  5    12/20   leaf   [Hardy, Swift]"},
    };
    for (const Case& c : cases) EXPECT_EQ(PartyView::row_text(c.m, MONSTERS, TRAITS), c.want) << c.m.name;
}

// The article follows the item's name: "a Lens glass" but "an Eye glass". If the item table
// doesn't know the lens, the text falls back to "a lens". Once the genes are seen, the lines are
// joined with a carriage return and a line feed.
TEST(PartyRows, NotesListGenesOrTellHowToRevealThem) {
    MonsterRecord m = record("Bo");
    const Json lens = {{"lens_glass", {{"name", "Lens glass"}}}};
    const Json eye = {{"lens_glass", {{"name", "Eye glass"}}}};
    EXPECT_EQ(PartyView::note_text(m, TRAITS, lens),
              "Traits are hidden until it earns xp at level 10, or you use a Lens glass.");
    EXPECT_EQ(PartyView::note_text(m, TRAITS, eye),
              "Traits are hidden until it earns xp at level 10, or you use an Eye glass.");
    EXPECT_EQ(PartyView::note_text(m, TRAITS, Json::object()),
              "Traits are hidden until it earns xp at level 10, or you use a lens.");
    m.seen = true;
    EXPECT_EQ(PartyView::note_text(m, TRAITS, lens), "Hardy: Tough.\r\nSwift: Fast.");
}

// Picking a party row sets, moves or removes the mark, and picking a box row swaps only when there
// is a mark. For {1, 4}, row 1 marks P1, and row 4 is box index 1 because the box starts at row 3.
// P1 and B1 then change places, the mark goes, and the selection stays on row 4. The header and
// row 9 leave both mark and selection as they were.
TEST_F(PartyFixture, MarkingAndSwapping) {
    struct Case {
        const char* what;
        std::vector<int> picks;
        int marked;
        std::vector<std::string> party, box;
        int swaps;     // party_changed signals
        int selected;  // after the last pick
    };
    const Case cases[] = {
        {"mark", {1}, 1, {"P0", "P1"}, {"B0", "B1"}, 0, 1},
        {"unmark", {1, 1}, -1, {"P0", "P1"}, {"B0", "B1"}, 0, 1},
        {"move the mark", {0, 1}, 1, {"P0", "P1"}, {"B0", "B1"}, 0, 1},
        {"swap", {1, 4}, -1, {"P0", "B1"}, {"B0", "P1"}, 1, 4},
        {"box row without a mark", {3}, -1, {"P0", "P1"}, {"B0", "B1"}, 0, 3},
        {"the header", {0, 2}, 0, {"P0", "P1"}, {"B0", "B1"}, 0, 0},
        {"off the list", {1, 9}, 1, {"P0", "P1"}, {"B0", "B1"}, 0, 1},
    };
    for (const Case& c : cases) {
        two_and_two();
        // These copies hold pointers to the same monsters, so comparing against them later tells a
        // real exchange from one that only rewrote names.
        const MonsterList before_party = gs().party, before_box = gs().box;
        for (int p : c.picks) view.pick(p);
        EXPECT_EQ(view.marked(), c.marked) << c.what;
        EXPECT_EQ(names(gs().party), c.party) << c.what;
        EXPECT_EQ(names(gs().box), c.box) << c.what;
        // One signal for each swap and none for a mark, so listeners aren't told of a change that
        // didn't happen.
        EXPECT_EQ(heard("party_changed").size(), size_t(c.swaps)) << c.what;
        EXPECT_EQ(view.selected(), c.selected) << c.what;
        // The indices below fit the one swap in the table, party 1 with box 1. A new swap case on
        // other rows would need its own.
        if (c.swaps) {  // the records themselves changed places
            EXPECT_EQ(gs().party[1], before_box[1]) << c.what;
            EXPECT_EQ(gs().box[1], before_party[1]) << c.what;
        }
    }
}

TEST_F(PartyFixture, TitleAndRowsFollowTheMark) {
    two_and_two();
    EXPECT_EQ(view.title(), PartyView::TITLE);
    ASSERT_EQ(view.rows().size(), 5u);
    EXPECT_EQ(view.rows()[2].text, "---- BOX (2) ----");
    EXPECT_TRUE(view.rows()[2].disabled);
    // A row's reference counts within its own list, so row 3, the first after the header, is box
    // 0.
    EXPECT_EQ(view.rows()[3].ref, (RowRef{"box", 0}));
    view.pick(1);
    EXPECT_EQ(view.title(), "Swap P1 with which box monster?");
    // Every monster row starts with two characters for the mark, blank when there is none, so the
    // columns don't shift when a mark is set.
    EXPECT_EQ(view.rows()[1].text.substr(0, 4), "> P1");
    EXPECT_EQ(view.rows()[0].text.substr(0, 4), "  P0");
    EXPECT_EQ(view.rows()[3].text.substr(0, 4), "  B0");
    view.open();  // every opening clears the mark
    EXPECT_EQ(view.marked(), -1);
    EXPECT_EQ(view.title(), PartyView::TITLE);
}

TEST_F(PartyFixture, TheSelectionStaysOrMovesToTheLastRow) {
    two_and_two();
    EXPECT_EQ(view.selected(), 0);  // opening selects the first row
    // Row 4 is the last of five. With one box monster gone there are four rows, so the selection
    // moves to row 3. With the box empty the last row is the header at 2, and the selection
    // becomes -1 instead of moving up to a party row.
    view.select(4);
    gs().box.pop_back();
    view.refresh();
    EXPECT_EQ(view.selected(), 3);
    gs().box.clear();  // the last row is now the header, which is never selected
    view.refresh();
    EXPECT_EQ(view.selected(), -1);
    EXPECT_EQ(view.note(), "");
    EXPECT_FALSE(view.lens_enabled());
}

// The view still holds five rows, and row 4 refers to box index 1, which is gone. The pick has to
// check the box as it is now; trusting the old row would read past its end.
TEST_F(PartyFixture, APickOnARowTheBoxNoLongerHasMovesNothing) {
    two_and_two();
    view.pick(1);
    const MonsterList party = gs().party;
    gs().box.pop_back();  // after the rows were made
    view.pick(4);
    EXPECT_EQ(gs().party, party);
    EXPECT_EQ(names(gs().box), std::vector<std::string>{"B0"});
    EXPECT_TRUE(heard("party_changed").empty());
}

// The "no monsters" line takes up a row of its own, so the header is at 1 and the first box
// monster at 2. Both rows above are disabled, and opening selects row 2.
TEST_F(PartyFixture, AnEmptyPartySaysWhereToGetOne) {
    gs().party.clear();
    gs().box = {mon(gs(), "B0")};
    view.open();
    ASSERT_EQ(view.rows().size(), 3u);
    EXPECT_EQ(view.rows()[0].text, PartyView::NO_MONSTERS);
    EXPECT_TRUE(view.rows()[0].disabled);
    EXPECT_EQ(view.rows()[1].text, "---- BOX (1) ----");
    EXPECT_EQ(view.selected(), 2);
    state.log.clear();
    view.pick(2);  // no slot to swap with: nothing moves
    EXPECT_TRUE(gs().party.empty());
    EXPECT_TRUE(heard("party_changed").empty());
}

TEST_F(PartyFixture, TheLensRevealsOnceAndRefusesOtherwise) {
    gs().party = {mon(gs(), "P0")};
    gs().box.clear();
    const std::string lens = eng::jstr(gs().breed_tables().traits, "lens_item");
    const std::string name = eng::jstr(eng::jobj(gs().data().items, lens), "name");
    // Stops here if the shipped data has no name for the lens, as the sentence expected below is
    // built from it.
    ASSERT_FALSE(name.empty());
    view.open();
    state.log.clear();
    EXPECT_EQ(view.lens_label(), "Use lens (0)");
    EXPECT_FALSE(view.lens_enabled());
    const std::string need = "You need " + ItemInfo::a(name) + ".";
    // A refusal is returned to the caller and also sent as a message with the error sound, so all
    // three are checked.
    EXPECT_EQ(view.use_lens_selected(), need);
    EXPECT_EQ(heard("message "), std::vector<std::string>{need});
    EXPECT_EQ(heard("sound "), std::vector<std::string>{"error"});

    gs().add_item(lens, 2);
    view.refresh();
    EXPECT_EQ(view.lens_label(), "Use lens (2)");
    EXPECT_TRUE(view.lens_enabled());
    state.log.clear();
    // Success returns an empty string, spends one lens of the two and reveals the traits. The
    // button then turns off although a lens is left, because this monster has nothing more to
    // reveal.
    EXPECT_EQ(view.use_lens_selected(), "");
    EXPECT_TRUE(gs().party[0]->seen);
    EXPECT_EQ(heard("sound "), std::vector<std::string>{"quest_done"});  // the state's own, no error
    EXPECT_EQ(view.lens_label(), "Use lens (1)");
    EXPECT_FALSE(view.lens_enabled());
    const Json& traits = gs().breed_tables().traits;
    const std::string first = gs().party[0]->genes.at(0);
    // Just the first line is compared, as name and description of the first gene. The check after
    // it makes sure that another line follows.
    EXPECT_EQ(view.note().substr(0, view.note().find("\r\n")),
              Traits::trait_name(traits, first) + ": " + eng::jstr(eng::jobj(Traits::table(traits), first), "desc"));
    EXPECT_NE(view.note().find("\r\n"), std::string::npos);

    // A second try on the same monster is refused before anything is spent, so the count stays at
    // 1.
    EXPECT_NE(view.use_lens_selected().find("is already known"), std::string::npos);
    EXPECT_EQ(eng::jint64(gs().inventory, lens, 0), 1);
    // With -1 nothing is selected, and that is reported although a lens is in the bag.
    view.select(-1);
    EXPECT_EQ(view.use_lens_selected(), "Pick a monster.");
}

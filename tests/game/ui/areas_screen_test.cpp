// The areas page on a tree of its own: its rows from the tables, secret zones and rebuilds.
#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/monster_record.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/areas_screen.hpp"

using eng::Json;

namespace {

// Monsters are held by shared pointer, so a test can change one in the party after adding it.
MonsterPtr mon(int level, int hp) {
    auto m = std::make_shared<MonsterRecord>();
    m->id = "sprigg";
    m->level = level;
    m->hp = hp;
    return m;
}

// Puts an AreasScreen on the fixture's tree over three zones. Meadow is on both maps, shore on
// town alone and cave on grotto alone. The _event entry is expected in none of the lists.
struct AreasFixture : test::ScreenFixture {
    AreasScreen* screen = nullptr;
    AreasFixture() {
        Data& d = state.data();
        d.encounters = Json::parse(R"({
          "meadow": {"levels": [1, 3], "monsters": ["sprigg", "nobody"]},
          "cave": {"levels": [6, 9], "monsters": []},
          "shore": {"levels": [1, 3]},
          "_event": {"levels": [1, 1]}
        })");
        d.legend = Json::parse(R"({".": {}, "g": {"zone": "meadow", "name": "tall_grass"}, "c": {"zone": "cave"},
                                   "s": {"zone": "shore"}})");
        d.maps = Json::parse(R"({"town": "gs\n", "grotto": "cg\n"})");
        // A secret whose check is a visit to grotto is what makes grotto a secret map.
        d.secrets = Json::parse(R"({"list": [{"id": "g", "name": "G", "check": {"kind": "visited", "value": "grotto"}}]})");
        // Starts from an empty party and no visits, so the lead counts as level 1 and grotto is
        // still hidden.
        gs().party.clear();
        gs().visited = Json::object();
        gs().secrets = Json::object();
        // The tree owns the screen; the fixture keeps a plain pointer, which lasts as long as the
        // tree does.
        screen = static_cast<AreasScreen*>(tree.root()->add_child(std::make_unique<AreasScreen>(AreasScreen::Env{&gs(), {}})));
    }
    std::vector<std::string> zones() const {
        std::vector<std::string> out;
        for (const auto& l : screen->rows()) out.push_back(l.zone);
        return out;
    }
    // Gives null for an empty list, since front() on an empty container is undefined.
    eng::Node* first_row() const {
        return screen->list_rows()->child_count() ? screen->list_rows()->children().front().get() : nullptr;
    }
};

}  // namespace

// A zone is hidden when all of its maps are secret and unvisited. Cave is only on grotto, so it is
// left out, while meadow is also on town and stays.
TEST(AreasScreenModel, LinesHideZonesOnlyOnUnvisitedSecretMaps) {
    AreasFixture f;
    const Data& d = f.state.data();
    auto lines = AreasScreen::lines(d, 2, Json::object());
    ASSERT_EQ(lines.size(), 2u);
    // By id, meadow would come before shore, so the tie is settled by the shown name, Tall Grass.
    EXPECT_EQ(lines[0].zone, "shore") << "same lowest level: by name";
    EXPECT_EQ(lines[1].zone, "meadow");
    EXPECT_EQ(lines[1].name, "Tall Grass");
    EXPECT_EQ(lines[1].levels, "Lv 1-3");
    EXPECT_EQ(lines[1].danger, "Fair");
    EXPECT_EQ(lines[1].on, "on: grotto, town") << "a listed zone names its secret map too";
    ASSERT_EQ(lines[1].monsters.size(), 2u);
    EXPECT_EQ(lines[1].monsters[0].name, "Sprigg");
    EXPECT_EQ(lines[1].monsters[1].name, "nobody") << "an unknown species shows its id";

    // One visit to grotto brings cave back. It sorts last because its lowest level is 6, and a
    // level 2 lead finds 6-9 hard.
    lines = AreasScreen::lines(d, 2, Json::parse(R"({"grotto": true})"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].zone, "cave");
    EXPECT_EQ(lines[2].danger, "Hard");

    Data& dm = f.state.data();
    dm.maps = Json::object();
    lines = AreasScreen::lines(dm, 2, Json::object());
    ASSERT_EQ(lines.size(), 3u) << "with no maps nothing is secret";
    EXPECT_EQ(lines[0].on, "on: no map yet");
}

// The lead is the first in the party even at 0 hit points, so fainting doesn't change the heading
// or the danger words.
TEST(AreasScreenModel, LeadIsTheFirstMonsterWhateverItsHitPoints) {
    AreasFixture f;
    EXPECT_EQ(AreasScreen::lead_level(f.gs()), 1) << "an empty party";
    f.gs().party = {mon(7, 0), mon(12, 30)};
    EXPECT_EQ(AreasScreen::lead_level(f.gs()), 7);
    EXPECT_EQ(AreasScreen::heading(7), "AREAS   (fixed levels, nothing scales to you; your lead is Lv 7)");
}

// The fingerprint decides whether the rows are rebuilt, so it must change with whatever the page
// shows and ignore the rest. Each step compares with the one before, which proves lead, visits and
// secrets separately.
TEST(AreasScreenModel, FingerprintFollowsLeadVisitsAndSecrets) {
    AreasFixture f;
    GameState& gs = f.gs();
    const std::string base = AreasScreen::fingerprint(gs);
    gs.coins += 50;
    gs.inventory["log"] = 3;
    EXPECT_EQ(AreasScreen::fingerprint(gs), base) << "nothing the page shows";
    gs.party = {mon(1, 5)};
    EXPECT_EQ(AreasScreen::fingerprint(gs), base) << "a lead of level 1 is the empty party's level";
    gs.party.front()->level = 2;
    const std::string lead = AreasScreen::fingerprint(gs);
    EXPECT_NE(lead, base);
    gs.visited["town"] = true;
    const std::string visited = AreasScreen::fingerprint(gs);
    EXPECT_NE(visited, lead);
    gs.secrets["g"] = true;
    EXPECT_NE(AreasScreen::fingerprint(gs), visited);
}

// Opening compares what the page shows with the last build and keeps the row nodes if nothing
// differs. Opening also pauses the game and closing resumes it.
TEST(AreasScreenUi, ReopeningKeepsRowsUntilSomethingShownChanges) {
    AreasFixture f;
    f.screen->open();
    EXPECT_TRUE(f.screen->shown());
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.screen->row_count(), 2);
    EXPECT_EQ(f.screen->heading_label()->text(), AreasScreen::heading(1));
    // Kept for its address alone, which tells reused rows from rebuilt ones.
    eng::Node* row = f.first_row();
    ASSERT_NE(row, nullptr);
    f.screen->close();
    EXPECT_FALSE(f.tree.paused());
    f.screen->open();
    EXPECT_EQ(f.first_row(), row) << "nothing changed: the same rows";

    f.screen->close();
    // A lead of 8 with no hit points left still counts, and makes meadow's 1-3 easy.
    f.gs().party = {mon(8, 0)};
    f.screen->open();
    EXPECT_NE(f.first_row(), row);
    EXPECT_EQ(f.screen->heading_label()->text(), AreasScreen::heading(8));
    EXPECT_EQ(f.screen->rows()[1].danger, "Easy");

    // The visit is recorded while the page is open; the new row is looked for after closing and
    // opening again.
    f.gs().visited["grotto"] = true;
    f.screen->close();
    f.screen->open();
    EXPECT_EQ(f.zones(), (std::vector<std::string>{"shore", "meadow", "cave"}));
    EXPECT_EQ(f.screen->list_rows()->child_count(), 6u) << "a box and a gap per zone";
}

// A hidden page returns false so that the key stays free for others; a shown one takes it and
// closes. The back button closes the page too.
TEST(AreasScreenUi, CancelIsConsumedOnlyWhileShown) {
    AreasFixture f;
    EXPECT_FALSE(f.screen->input(test::pressed_action("ui_cancel")));
    f.screen->open();
    EXPECT_TRUE(f.screen->input(test::pressed_action("ui_cancel")));
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
    f.screen->open();
    f.screen->back_button()->pressed.emit();
    EXPECT_FALSE(f.screen->shown());
}

// The map and character pages as the world makes them, through the book's tabs, drawn into
// <build>/test-out/map.png and character.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_state.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/image.hpp"
#include "ui/pause_menu.hpp"
#include "engine/ui/widgets.hpp"
#include "game/world/world_rig.hpp"
#include "support/offscreen.hpp"
#include "ui/book_bar.hpp"
#include "ui/character_screen.hpp"
#include "ui/map_screen.hpp"

namespace {

// Runs the starter map with a display and the game's own factories, so the book opens the real
// pages. The factories need the services that the base constructor sets up, and they must be
// assigned before enter() builds the world from them. A test opens a page through the book, checks
// it and then draws it with shot().
struct GameWorld : test::WorldRig {
    GameWorld() : test::WorldRig({}, {"--map=starter"}, true) { factories = game_world_factories(*services); }
    // Steps one frame and draws the tree as it stands, so the page must already be open. The 640 x
    // 360 picture matches the canvas size both tests set. A failed ASSERT leaves only this
    // function; the calling test carries on.
    void shot(const char* name) {
        test::Offscreen screen(640, 360);
        ASSERT_TRUE(screen.ok());
        tree.step(1.0 / 60);
        tree.draw(screen.canvas);
        const std::string dir = std::string(QUARROW_BUILD_DIR) + "/test-out";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(screen.read().save_png(dir + "/" + name));
    }
    // Turns the chart into ids, with " here" added to the current map, as in "starter here" and
    // "town". One search thus checks both that a map is listed and whether it is marked as
    // current.
    std::vector<std::string> chart(MapScreen& page) {
        std::vector<std::string> out;
        for (const MapChart::Entry& e : page.chart()->entries()) out.push_back(e.id + (e.current ? " here" : ""));
        return out;
    }
};

}  // namespace

TEST(WorldBookPages, MapPageChartsTheMapsAndWalksToTheTappedCell) {
    GameWorld rig;
    // Taken out before the page is first made, so the chart starts without the grotto and the last
    // step can show it being added.
    rig.gs().visited.erase("grotto");
    rig.tree.set_canvas_size(640, 360);
    World& w = *rig.enter();
    rig.run(1.0);  // past the fade-in
    auto* book = w.parts.as<BookBar>("book");
    ASSERT_NE(book, nullptr);
    book->open("map");
    auto* page = dynamic_cast<MapScreen*>(w.peek("map_screen"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(page->title_label()->text(), "MAP   Fernbrook Meadow   (tap the map to walk there)");
    const std::vector<std::string> maps = rig.chart(*page);
    EXPECT_NE(std::find(maps.begin(), maps.end(), "starter here"), maps.end());
    EXPECT_NE(std::find(maps.begin(), maps.end(), "town"), maps.end());
    EXPECT_EQ(std::find(maps.begin(), maps.end(), "grotto"), maps.end()) << "not before a visit";
    EXPECT_GE(page->chart()->drawn().lines.size(), 1u);
    rig.tree.before_draw.emit();
    // A point with negative coordinates gives the invalid cell {-1, -1}; it is not clamped to the
    // nearest cell of the map.
    EXPECT_EQ(page->mini()->cell_at({-1, -1}), (Cell{-1, -1}));
    rig.shot("map.png");

    // The player's own cell: book and page closed, and said.
    std::vector<std::string> said;
    // Connected only now, so `said` holds just what the next walk_to causes, and the exact
    // comparison below also fails if the message comes twice.
    auto c = rig.gs().message.connect([&](const std::string& t) { said.push_back(t); });
    EXPECT_FALSE(page->walk_to(w.player_cell()));
    EXPECT_FALSE(page->shown());
    EXPECT_EQ(book->current(), "");
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_EQ(said, std::vector<std::string>{MapScreen::NO_WAY});

    // A far floor cell: walked to.
    book->open("map");
    const Cell far{12, 1};
    // The cell is fixed by hand. Checking its letter first stops the test here if the starter map
    // is redrawn, instead of letting the walk fail for an unclear reason.
    ASSERT_EQ(w.map.letter_at(far), ".");
    EXPECT_TRUE(page->walk_to(far));
    EXPECT_FALSE(book->visible());
    rig.run(6.0);
    EXPECT_EQ(rig.player_cell(), far);

    // A tree: walked beside and chopped.
    const Cell tree{10, 1};
    ASSERT_EQ(w.map.letter_at(tree), "T");
    // Only a rise in the count is checked, so the test depends neither on how many logs the
    // character already has nor on how many a tree gives.
    const int64_t logs = eng::jint64(rig.gs().inventory, "logs", 0);
    book->open("map");
    EXPECT_TRUE(page->walk_to(tree));
    // Twelve seconds have to cover both the walk to the tree and the chopping, twice the time
    // given to the plain walk.
    rig.run(12.0);
    EXPECT_GT(eng::jint64(rig.gs().inventory, "logs", 0), logs);

    // Visited, the grotto joins the chart.
    rig.gs().visited["grotto"] = true;
    // Opening the page again refreshes its entries. The page is kept between openings, so the
    // pointer from the first one still serves here.
    book->open("map");
    const std::vector<std::string> later = rig.chart(*page);
    EXPECT_NE(std::find(later.begin(), later.end(), "grotto"), later.end());
}

TEST(WorldBookPages, CharacterPageOverThePausedGame) {
    GameWorld rig;
    rig.tree.set_canvas_size(640, 360);
    World& w = *rig.enter();
    rig.run(1.0);
    for (const char* id : {"iron_helm", "iron_plate", "iron_legs"}) {
        // Each piece goes into the inventory before it is worn, and wear() reports whether that
        // worked. All three are needed for the "(full iron set)" text on the page.
        rig.gs().add_item(id, 1);
        ASSERT_TRUE(rig.gs().wear(id, true)) << id;
    }
    auto* book = w.parts.as<BookBar>("book");
    ASSERT_NE(book, nullptr);
    book->open("character");
    auto* page = dynamic_cast<CharacterScreen*>(w.peek("character_screen"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_NE(page->armor_label()->text().find("(full iron set)"), std::string::npos) << page->armor_label()->text();
    // Lays the page out without drawing it. The card's rectangle is read right after, so this has
    // to come first.
    rig.tree.before_draw.emit();
    const eng::Rect2 card = page->card()->global_rect();
    EXPECT_GE(card.x, 0);
    EXPECT_LE(card.right(), 640);
    EXPECT_GT(page->offset.y, 0) << "pushed below the book's strip";
    // Together with the check on the bottom edge, this keeps the card between the book's strip and
    // the foot of the 360 high canvas.
    EXPECT_GE(card.y, page->offset.y);
    EXPECT_LE(card.bottom(), 360);
    rig.shot("character.png");

    // The Escape that closes it is the pause menu's key as well: taken here, it opens nothing.
    eng::InputEvent esc;
    esc.kind = eng::InputKind::key;
    esc.key = eng::keys::escape;
    esc.pressed = true;
    esc.actions = {{"ui_cancel", true, 1, false}, {"menu", true, 1, false}};
    rig.tree.push_input(esc);
    rig.tree.step(1.0 / 60);
    EXPECT_FALSE(page->shown());
    ASSERT_NE(rig.scenes->pause_menu, nullptr);
    EXPECT_FALSE(rig.scenes->pause_menu->is_open());
    EXPECT_FALSE(rig.tree.paused());
}

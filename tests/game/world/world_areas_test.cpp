// The areas page as the world makes it, through the book's tab, drawn into
// <build>/test-out/areas.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/areas.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/widgets.hpp"
#include "game/world/world_rig.hpp"
#include "support/offscreen.hpp"
#include "ui/areas_screen.hpp"
#include "ui/book_bar.hpp"

namespace {

// The factories are replaced after the base is built and before enter(), because enter() makes the
// world's parts from them and the test needs the real book.
struct GameWorld : test::WorldRig {
    explicit GameWorld(bool display = true) : test::WorldRig({}, {}, display) {
        factories = game_world_factories(*services);
    }
};

// The result points into the page's rows, so the test looks a line up again after reopening the
// page. Null means that the zone is not listed.
const AreasScreen::Line* line_of(const AreasScreen& s, const std::string& zone) {
    for (const auto& l : s.rows())
        if (l.zone == zone) return &l;
    return nullptr;
}

}  // namespace

TEST(WorldAreas, BookTabListsTheZonesAndTheGrottoOnceVisited) {
    GameWorld rig;
    // Erasing the entry makes the first half independent of what a new game state has marked as
    // visited.
    rig.gs().visited.erase("grotto");
    // The canvas has the same size as the offscreen target below.
    rig.tree.set_canvas_size(640, 360);
    World& w = *rig.enter();
    rig.run(1.0);  // past the scene's fade-in
    auto* book = w.parts.as<BookBar>("book");
    ASSERT_NE(book, nullptr);
    book->open("areas");
    auto* page = dynamic_cast<AreasScreen*>(w.peek("areas_screen"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(book->current(), "areas");

    const int lead = AreasScreen::lead_level(rig.gs());
    EXPECT_EQ(page->heading_label()->text(), AreasScreen::heading(lead));
    const AreasScreen::Line* meadow = line_of(*page, "meadow");
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->levels, "Lv 1-3");
    EXPECT_EQ(meadow->danger, Areas::danger_word(rig.services->data->encounters["meadow"], lead));
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(meadow->on.rfind("on: ", 0), 0u);
    EXPECT_NE(meadow->on.find("starter"), std::string::npos);
    EXPECT_EQ(line_of(*page, "grotto"), nullptr) << "only on the unvisited secret map";

    {
        test::Offscreen screen(640, 360);
        ASSERT_TRUE(screen.ok());
        // One step runs before drawing, although the tree is paused while the page is open.
        rig.tree.step(1.0 / 60);
        rig.tree.draw(screen.canvas);
        const eng::Image img = screen.read();
        const std::string dir = std::string(QUARROW_BUILD_DIR) + "/test-out";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(img.save_png(dir + "/areas.png"));
        int danger = 0;  // pixels of the meadow's danger colour: its word is drawn
        // The match is exact on red, green and blue, so blended edge pixels do not count and one
        // fully covered pixel is enough.
        const eng::Rgba8 want{eng::to_byte(meadow->color.r), eng::to_byte(meadow->color.g), eng::to_byte(meadow->color.b), 255};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const eng::Rgba8 p = img.get(x, y);
                danger += p.r == want.r && p.g == want.g && p.b == want.b;
            }
        EXPECT_GT(danger, 0);
    }

    page->back_button()->pressed.emit();
    EXPECT_FALSE(page->shown());
    EXPECT_FALSE(rig.tree.paused());

    // The visit is recorded while the page is closed; opening it again must list the zone.
    rig.gs().visited["grotto"] = true;
    book->open("areas");
    const AreasScreen::Line* grotto = line_of(*page, "grotto");
    ASSERT_NE(grotto, nullptr);
    EXPECT_EQ(grotto->on, "on: grotto");
    EXPECT_EQ(grotto->name, "Hidden Grotto");
}

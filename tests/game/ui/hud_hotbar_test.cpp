// The HUD's hot bar: what it hands the world and the HUD's own hint, and its place among the
// HUD's pieces.
#include <gtest/gtest.h>

#include "game/ui/hud_fixture.hpp"
#include "ui/hud/hotbar.hpp"

using Ids = std::vector<std::string>;

TEST(HudHotbar, HandsTheWorldWhatThePressesAsk) {
    test::HudFixture f;
    f.gs().inventory = eng::Json::parse(R"({"axe": 1, "bread": 2, "copper_snare": 1})");
    Hud& h = *f.make();
    f.state.log.clear();
    ASSERT_EQ(h.hotbar()->slots().size(), 3u);

    h.select_slot(1);
    EXPECT_EQ(h.selected_id(), "bread");
    EXPECT_EQ(h.hint_text(), "Bread  heals 6  (tap to eat)");
    EXPECT_TRUE(h.hint_label()->visible());
    EXPECT_EQ(f.state.log.lines, Ids{"sound ui_move"});
    EXPECT_EQ(f.world_calls, Ids{"update_weapon"});

    // No inventory screen: a press stops after selecting.
    f.world_calls.clear();
    h.use_selected();
    EXPECT_TRUE(f.world_calls.empty());
    f.inventory = true;
    h.use_selected();
    h.select_id("copper_snare");
    h.use_selected();
    f.accept_context = true;
    h.set_context({"axe"});
    h.select_id("axe");
    h.use_selected();
    EXPECT_EQ(f.world_calls,
              (Ids{"use_item bread", "use_trap copper_snare", "update_weapon", "use_context_item axe"}));

    // The Bag button, and the bar's rectangle for touch blocking.
    f.world_calls.clear();
    h.hotbar()->bag_button()->pressed.emit();
    EXPECT_EQ(f.world_calls, Ids{"open_bag"});
    ASSERT_TRUE(h.hotbar_rect());
    EXPECT_EQ(h.hotbar_rect()->y + h.hotbar_rect()->h, 360 - Hud::HOTBAR_BOTTOM);
    EXPECT_EQ(h.slot_px(), 36);
    f.touch = true;
    EXPECT_EQ(h.slot_px(), 48);
}

TEST(HudHotbar, EmptyBagNoRectAndTheBagStaysFresh) {
    test::HudFixture f;
    f.gs().inventory = eng::Json::object();
    Hud& h = *f.make();
    EXPECT_TRUE(h.hotbar()->slots().empty());
    EXPECT_FALSE(h.hotbar_rect());
    // A pickup through the state shows at once: the HUD refreshes the bar on every bag change.
    f.gs().add_item("apple", 2);
    ASSERT_EQ(h.hotbar()->slots().size(), 1u);
    EXPECT_EQ(h.hotbar()->slots()[0]->count_label()->text(), "2");
}

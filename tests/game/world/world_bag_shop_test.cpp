// The bag and the shop in the world scene, wired as the game wires them.
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "game/world/world_rig.hpp"
#include "ui/book_bar.hpp"
#include "ui/hud/hud.hpp"
#include "ui/inventory_screen.hpp"
#include "ui/shop_screen.hpp"

namespace {

struct GameWorld : test::WorldRig {
    explicit GameWorld(std::vector<std::string> extra = {}) : test::WorldRig({}, std::move(extra)) {
        factories = game_world_factories(*services);
    }
};

}  // namespace

TEST(WorldBag, TheBookOpensItAndTheHotBarEatsThroughIt) {
    GameWorld rig;
    World& w = *rig.enter();
    auto* bag = w.parts.as<InventoryScreen>("inventory_screen");
    ASSERT_NE(bag, nullptr);
    test::EventLog sounds;
    auto* book = w.parts.as<BookBar>("book");
    ASSERT_NE(book, nullptr);
    book->set_sound(&sounds);
    EXPECT_FALSE(bag->shown());

    eng::InputEvent i;
    i.kind = eng::InputKind::action;
    i.action = "inventory";
    i.pressed = true;
    EXPECT_TRUE(w.unhandled_input(i));
    EXPECT_TRUE(bag->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(sounds.lines, std::vector<std::string>{"sound book_open"});
    EXPECT_EQ(bag->list()->selected(), 0);
    EXPECT_EQ(bag->offset, (eng::Vec2{0, 18}));
    // "inventory" again closes it, and the game runs on.
    rig.tree.push_input(i);
    rig.run(1.0 / 60);
    EXPECT_FALSE(bag->shown());
    EXPECT_FALSE(rig.tree.paused());

    // A food on the hot bar, below full health: its slot eats through the bag, unopened.
    rig.gs().add_item("cooked_fish", 2);
    rig.gs().hp = 1;
    Hud* hud = w.parts.as<Hud>("hud");
    ASSERT_NE(hud, nullptr);
    rig.run(0.1);
    hud->select_id("cooked_fish");
    ASSERT_EQ(hud->selected_id(), "cooked_fish");
    hud->use_selected();
    EXPECT_EQ(eng::jint64(rig.gs().inventory, "cooked_fish", 0), 1);
    EXPECT_GT(rig.gs().hp, 1);
    EXPECT_FALSE(bag->shown());
}

TEST(WorldShop, TheShopOptionOpensTheShopInTown) {
    GameWorld rig({"--map=town", "--shop"});
    World& w = *rig.enter();
    EXPECT_EQ(w.peek("shop_screen"), nullptr);
    rig.run(0.5);
    auto* shop = dynamic_cast<ShopScreen*>(w.peek("shop_screen"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_FALSE(shop->shelf_ids().empty());
}

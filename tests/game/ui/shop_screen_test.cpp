/*
 * Tests for the shop screen: what its shelf and bag lists show, what buying and selling do to
 * coins and inventory, and which messages and sounds follow. ShopFixture puts a small stock list
 * with deliberately odd entries into the game data, then builds the screen over that state and
 * records its quest events. The tests act on rows by index, as the lists do, so the order of rows
 * and the entries left out decide which item a call reaches.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/shop_screen.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

struct ShopFixture : test::ScreenFixture {
    ShopScreen* shop = nullptr;
    std::vector<Json> quest_events;
    bool pets = false;

    // The stock must be in place before the screen is built. It holds an unknown item, an entry
    // that isn't an object, a fractional price and one so large that five of them overflow 64
    // bits.
    ShopFixture() {
        state.data().shop = Json::parse(R"({"keeper": "keeper", "sell_rate": 0.5, "buy": [
            {"item": "bread", "price": 18}, {"item": "nothing_like_it", "price": 3}, {"item": "pie", "price": 2.5},
            "junk", {"item": "copper_sword", "price": 4000000000000000000}]})");
        ShopScreen::Env e;
        e.state = &gs();
        e.sound = &state.log;
        // Asked through a function, so a test can flip pets on a live screen and see the change
        // after refresh().
        e.pets_enabled = [this] { return pets; };
        e.quest_event = [this](const Json& ev) { quest_events.push_back(ev); };
        shop = tree.root()->add<ShopScreen>(std::move(e));
        listen();
    }
    // Gives -1 for a key that isn't on the shelf. Upgrades share the list with items, under keys
    // that start with "up:".
    int row_of(const std::string& key) const {
        const auto& ids = shop->shelf_ids();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == key) return int(i);
        return -1;
    }
    std::vector<std::string> texts(const eng::ItemList* l) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < l->item_count(); ++i) out.push_back(l->item(i).text);
        return out;
    }
};

}  // namespace

TEST(ShopScreen, ShelfRowsGreyWhenTooDearAndUnknownItemsLeftOff) {
    ShopFixture f;
    f.gs().coins = 20;
    f.shop->open();
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.shop->coins_label()->text(), "20 coins");
    const auto rows = f.texts(f.shop->shelf());
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Bread   18 c");
    // The unknown item and "junk" take up no row, so pie is row 1 although it is third in the
    // data. Its price of 2.5 is shown as 2.
    EXPECT_EQ(rows[1], "Pie   2 c");
    EXPECT_EQ(rows[2], "Copper sword   4000000000000000000 c");
    EXPECT_EQ(f.shop->shelf_ids()[1], "pie");
    // A row has a colour of its own only when it is greyed: 20 coins cover the bread at 18 but not
    // the sword.
    EXPECT_FALSE(f.shop->shelf()->item(0).color.has_value());
    EXPECT_TRUE(f.shop->shelf()->item(2).color.has_value());
    // Upgrade rows follow; the pet pen only while pets are on.
    EXPECT_EQ(f.row_of("up:pet_pen"), -1);
    EXPECT_GT(f.row_of("up:sharp_axe"), 2);
    EXPECT_EQ(f.shop->shelf()->selected(), 0);
    f.pets = true;
    f.shop->refresh();
    EXPECT_GT(f.row_of("up:pet_pen"), 2);
    f.shop->close();
    EXPECT_FALSE(f.tree.paused());
}

TEST(ShopScreen, BuyingSetsTheFlagOnlyWhileAddingAndStaysOffTheHudLine) {
    ShopFixture f;
    f.gs().coins = 100;
    std::vector<bool> flag;
    // Reads the flag from inside the signal, the moment at which listeners need it; after buy()
    // returns it is already false again.
    auto c = f.gs().inventory_changed.connect([&] { flag.push_back(f.gs().buying); });
    f.shop->open();
    f.state.log.clear();
    EXPECT_TRUE(f.shop->buy(0, 5));
    EXPECT_EQ(flag, std::vector<bool>{true});
    EXPECT_FALSE(f.gs().buying);
    EXPECT_EQ(eng::jint64(f.gs().inventory, "bread", 0), 5);
    // Five at 18 cost 90, which leaves 10 of the 100.
    EXPECT_EQ(f.gs().coins, 10);
    EXPECT_EQ(f.shop->message()->text(), "Bought 5 Bread for 90 coins.");
    EXPECT_EQ(f.shop->coins_label()->text(), "10 coins");
    EXPECT_TRUE(f.heard("message ").empty());

    struct Case {
        int row;
        int64_t n;
        const char* why;
    };
    // The refusals, none of which may take coins. Five swords would cost 20000000000000000000,
    // beyond what int64_t can hold, so the total stops at its maximum instead of wrapping to
    // something affordable. Rows -1 and 99 lie outside the list.
    for (const Case& k : {Case{0, 1, "You need 18 coins."}, Case{1, 1, "Not for sale."},
                          Case{2, 5, "You need 9223372036854775807 coins."}, Case{-1, 1, "Pick something on the shelf."},
                          Case{99, 1, "Pick something on the shelf."}}) {
        f.state.log.clear();
        EXPECT_FALSE(f.shop->buy(k.row, k.n)) << k.row;
        EXPECT_EQ(f.shop->message()->text(), k.why);
        EXPECT_EQ(f.gs().coins, 10);
        EXPECT_TRUE(f.heard("message ").empty());
    }
    EXPECT_EQ(eng::jint64(f.gs().inventory, "bread", 0), 5);
    EXPECT_FALSE(f.gs().buying);
}

TEST(ShopScreen, BuyFiveOnAnUpgradeRowBuysOneLevel) {
    ShopFixture f;
    f.gs().coins = 1000;
    f.shop->open();
    const int row = f.row_of("up:sharp_axe");
    ASSERT_GE(row, 0);
    // The count of 5 is ignored for an upgrade: one level is bought for 300, leaving 700 of 1000.
    EXPECT_TRUE(f.shop->buy(row, 5));
    EXPECT_EQ(eng::jint(f.gs().upgrades, "sharp_axe", 0), 1);
    EXPECT_EQ(f.gs().coins, 700);
    EXPECT_EQ(f.shop->message()->text(),
              "Bought Sharpened Axe (1 of 3) for 300 coins. Trees need one hit fewer per level.");
    ASSERT_EQ(f.quest_events.size(), 1u);
    EXPECT_EQ(f.quest_events[0], Json({{"kind", "upgrade"}}));
    f.gs().coins = 10;
    f.state.log.clear();
    EXPECT_FALSE(f.shop->buy_upgrade("sharp_axe"));
    EXPECT_EQ(f.heard("sound "), std::vector<std::string>{"error"});
    // Still one event, from the purchase that went through; a refused one must not move a quest
    // along.
    EXPECT_EQ(f.quest_events.size(), 1u);
}

TEST(ShopScreen, SellRowsKeepTheHeldAndBestAndPayTheRowsPrice) {
    ShopFixture f;
    // One of each case: a tool that is kept whole, three swords of which the held one stays, plain
    // goods, and an unknown item that gets no row.
    f.gs().inventory = Json::parse(R"({"axe": 1, "copper_sword": 3, "logs": 9, "mystery": 4})");
    f.gs().weapon = "copper_sword";
    f.shop->open();
    EXPECT_EQ(f.texts(f.shop->bag()),
              (std::vector<std::string>{"Axe   kept", "Copper sword x2   (1 kept)", "Logs x9   2 c each"}));
    EXPECT_EQ(f.shop->bag()->item(0).color, UiTheme::color("muted"));
    EXPECT_FALSE(f.shop->bag()->item(2).color.has_value());

    f.state.log.clear();
    EXPECT_EQ(f.shop->sell(2, 1), 2);
    EXPECT_EQ(f.gs().coins, 2);
    EXPECT_EQ(f.shop->message()->text(), "Sold 1 Logs for 2 coins.");
    // A count of -1 sells all that is left: 8 logs at 2 coins make 16, and with the 2 from before
    // 18. The return value is the coins earned.
    EXPECT_EQ(f.shop->sell(2, -1), 16);
    EXPECT_EQ(f.gs().coins, 18);
    EXPECT_EQ(f.heard("sound "), (std::vector<std::string>{"pickup", "pickup"}));
    EXPECT_EQ(f.shop->sell(0, 1), 0);
    EXPECT_EQ(f.shop->message()->text(), "You keep your Axe. You need it to gather.");
    // However large the count, only the two spare swords go, at 20 each; the one in hand stays.
    EXPECT_EQ(f.shop->sell(1, std::numeric_limits<int64_t>::max()), 40);
    EXPECT_EQ(eng::jint64(f.gs().inventory, "copper_sword", 0), 1);
    EXPECT_EQ(f.shop->sell(1, 1), 0);
    EXPECT_EQ(f.shop->message()->text(), "You keep your Copper sword. You are holding it.");
    EXPECT_EQ(f.shop->sell(7, 1), 0);
    EXPECT_EQ(f.shop->message()->text(), "Pick something in your bag.");
    EXPECT_TRUE(f.heard("message ").empty());
}

// The buttons and the lists answer for as long as the screen lives, not only while it is built.
TEST(ShopScreen, ButtonsAndListsStayWired) {
    ShopFixture f;
    f.gs().coins = 100;
    f.shop->open();
    f.shop->shelf()->select(f.row_of("bread"));
    eng::Button* buy = test::find_button(f.shop, "Buy 1");
    ASSERT_NE(buy, nullptr);
    buy->pressed.emit();
    EXPECT_EQ(eng::jint64(f.gs().inventory, "bread", 0), 1);
    // Activating a row in the list buys one, just as the button does.
    f.shop->shelf()->item_activated.emit(f.row_of("bread"));
    EXPECT_EQ(eng::jint64(f.gs().inventory, "bread", 0), 2);
    eng::Button* done = test::find_button(f.shop, "Done");
    ASSERT_NE(done, nullptr);
    done->pressed.emit();
    EXPECT_FALSE(f.shop->shown());
}

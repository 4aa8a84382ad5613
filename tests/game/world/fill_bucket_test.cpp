/*
 * Checks that filling needs a bucket in the inventory, sets the tool's uses from the item table
 * and reports the change in a fixed order.
 */
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "world/cell_context.hpp"

TEST(CellContext, FillBucket) {
    test::StateFixture f;
    f.record();
    GameState& gs = f.gs();
    gs.inventory.erase("bucket");
    fill_bucket(gs, f.data().items, &f.log);
    EXPECT_EQ(f.log.lines, std::vector<std::string>{"message You need a bucket."});
    // The refusal must not leave an empty tool entry behind.
    EXPECT_FALSE(gs.tools.contains("bucket"));
    f.log.clear();
    gs.inventory["bucket"] = 1;
    gs.tools["bucket"] = 0;
    fill_bucket(gs, f.data().items, &f.log);
    EXPECT_EQ(gs.tools["bucket"], eng::jint(f.data().items["bucket"], "uses"));
    EXPECT_GE(gs.tools["bucket"].get<int>(), 1);
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"inventory_changed", "sound fill", "message You fill the bucket."}));
}

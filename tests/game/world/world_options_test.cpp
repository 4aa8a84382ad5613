/*
 * Checks how command-line options become an ordered list of actions, and how the text of single
 * options becomes cells, window sizes, zooms, counts, poses, times, item lists and facings. The
 * parse tests compare whole lists, so order, text and the number on each action must all match.
 * The value tests give one helper at a time good text and then text it must refuse.
 */
#include <gtest/gtest.h>

#include "world/world_options.hpp"

namespace {

using WorldOptions::Action;

TEST(WorldOptionsParse, KeepsOrderFirstRowAndValues) {
    // Eleven arguments leave seven actions. The unknown "--nonsense", "--map=town" and "--fightx"
    // give nothing, and "--plots=other" fails because only the full text "--plots=demo" is a name.
    const std::vector<std::string> args = {"--at=10,5", "--nonsense", "--map=town", "--edit",
                                           "--edit=map:picker", "--fight", "--fightx", "--craft=furnace",
                                           "--plots=demo", "--plots=other", "--time=0.8"};
    const std::vector<Action> want = {
        {"--at=", "10,5", 0},        {"--edit", "", 0.35},         {"--edit=", "map:picker", 0.35},
        {"--fight", "", 0},          {"--craft=", "furnace", 0.3}, {"--plots=demo", "", 0},
        {"--time=", "0.8", 0},
    };
    EXPECT_EQ(WorldOptions::parse(args), want);
}

TEST(WorldOptionsParse, BurstNeedsAShotBeforeIt) {
    // A burst with no shot earlier in the list is dropped, while the option after it is still
    // read.
    EXPECT_TRUE(WorldOptions::parse({"--burst=6", "--at=1,1"}) == std::vector<Action>({{"--at=", "1,1", 0}}));
    const std::vector<Action> want = {{"--shot=", "hit.png", 0}, {"--burst=", "6", 0}};
    EXPECT_EQ(WorldOptions::parse({"--burst=3", "--shot=hit.png", "--burst=6"}), want);
}

TEST(WorldOptionsParse, ExactNamesDoNotTakeValues) {
    // A name listed without "=" must match to its last letter, so three of these four give
    // nothing.
    EXPECT_TRUE(WorldOptions::parse({"--fight=1", "--shop=x", "--board2", "--touch"}) ==
                std::vector<Action>({{"--touch", "", 0}}));
}

TEST(WorldOptionsValues, BadValuesGiveNothing) {
    EXPECT_EQ(WorldOptions::cell("10,5"), (Cell{10, 5}));
    EXPECT_EQ(WorldOptions::cell("-1,3"), (Cell{-1, 3}));
    // The whole text must be two integers. A leftover character, a third part or a number too
    // large for an int refuses it all, with no half-read cell.
    for (const char* bad : {"", "10", "10,", "1.5,2", "a,b", "1,2,3", "99999999999,1"})
        EXPECT_FALSE(WorldOptions::cell(bad)) << bad;

    EXPECT_EQ(WorldOptions::window("800x600"), (std::pair{800, 600}));
    EXPECT_EQ(WorldOptions::window("320x8192"), (std::pair{320, 8192}));
    // 319 and 8193 sit one outside the accepted 320 and 8192.
    for (const char* bad : {"319x600", "800x8193", "800", "800x", "x600", "800X600", "8e2x600"})
        EXPECT_FALSE(WorldOptions::window(bad)) << bad;

    EXPECT_EQ(WorldOptions::zoom("2.5"), 2.5);
    for (const char* bad : {"0", "-1", "nan", "inf", "", "2x"}) EXPECT_FALSE(WorldOptions::zoom(bad)) << bad;

    EXPECT_EQ(WorldOptions::burst("1"), 1);
    EXPECT_EQ(WorldOptions::burst("60"), 60);
    for (const char* bad : {"0", "61", "2.0", "-3", ""}) EXPECT_FALSE(WorldOptions::burst(bad)) << bad;

    EXPECT_FALSE(WorldOptions::pose(":2"));
    EXPECT_FALSE(WorldOptions::pose("walk:-1"));
    EXPECT_EQ(WorldOptions::pose("walk:2"), (WorldOptions::Pose{"walk", 2}));
    EXPECT_EQ(WorldOptions::pose("idle"), (WorldOptions::Pose{"idle", 0}));
}

TEST(WorldOptionsValues, DayTimeWrapsIntoTheDay) {
    // Whole days are taken off or added: 1.25 gives 0.25, and -0.25 gives 0.75.
    const std::pair<const char*, double> cases[] = {{"0.8", 0.8}, {"1", 0}, {"1.25", 0.25}, {"-0.25", 0.75}, {"0", 0}};
    for (const auto& [in, want] : cases) {
        auto t = WorldOptions::day_time(in);
        ASSERT_TRUE(t) << in;
        EXPECT_NEAR(*t, want, 1e-12) << in;
        EXPECT_LT(*t, 1.0);
        EXPECT_GE(*t, 0.0);
    }
    // Adding 1 to so small a negative rounds to exactly 1.0 in a double, so a plain wrap would
    // land on the excluded end of the range.
    EXPECT_LT(*WorldOptions::day_time("-1e-20"), 1.0);
    for (const char* bad : {"nan", "inf", "-inf", "dusk", ""}) EXPECT_FALSE(WorldOptions::day_time(bad)) << bad;
}

TEST(WorldOptionsValues, GiveCountsDefaultToOne) {
    using G = WorldOptions::Give;
    // A count that is zero, negative, fractional or blank becomes 1, and the empty entry between
    // two commas is skipped.
    const std::vector<G> want = {{"logs", 5}, {"nothing", 2}, {"ore", 1}, {"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}};
    EXPECT_EQ(WorldOptions::gives("logs:5,nothing:2,ore,,a:0,b:-4,c:2.5,d:"), want);
}

TEST(WorldOptionsValues, FacingFallsBackToDown) {
    EXPECT_EQ(WorldOptions::facing("left"), (std::pair{-1, 0}));
    EXPECT_EQ(WorldOptions::facing("up"), (std::pair{0, -1}));
    EXPECT_EQ(WorldOptions::facing("right"), (std::pair{1, 0}));
    EXPECT_EQ(WorldOptions::facing("sideways"), (std::pair{0, 1}));
}

}  // namespace

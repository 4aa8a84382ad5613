// The development options in a real run: bursts of pictures and the seeded lockstep loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

#if QUARROW_DEV_TOOLS
TEST(DevOptionsProcess, BurstWritesNumberedFramesAndEndsTheRun) {
    test::TempDir dir;
    auto r = test::run_game({"--offscreen", "--scene=world", "--fight", "--shot=" + dir.file("hit.png"), "--burst=6",
                             "--quit-after=20", "--user-dir=" + dir.file("user")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(std::filesystem::exists(dir.file("hit-0" + std::to_string(i) + ".png"))) << i;
    EXPECT_FALSE(std::filesystem::exists(dir.file("hit-06.png")));
}
#endif

// Headless with a seed the loop takes one fixed step a frame without sleeping: five game
// minutes end long before the harness's timeout (in seconds even under the sanitizers), and two
// runs print alike.
TEST(DevOptionsProcess, SeededHeadlessRunsRepeatInLockstep) {
    test::TempDir a, b;
    auto run = [](const test::TempDir& d) {
        return test::run_game({"--headless", "--seed=1", "--scene=world", "--wild=sprigg,puddlet", "--fight",
                               "--quit-after=300", "--user-dir=" + d.file("user")},
                              120.0);
    };
    auto ra = run(a), rb = run(b);
    ASSERT_EQ(ra.exit_code, 0) << ra.err;
    ASSERT_EQ(rb.exit_code, 0) << rb.err;
    EXPECT_NE(ra.out.find("READY world"), std::string::npos);
    EXPECT_EQ(ra.out, rb.out);
}

}  // namespace

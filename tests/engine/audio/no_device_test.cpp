/*
 * Starts the game as a child process, once offscreen and once headless, with an audio driver SDL
 * does not have. Both runs must exit with 0 and print no errors.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/env_var.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(GameWithoutSound, RunsWithNoDeviceAndNoError) {
    test::TempDir user;
    for (const char* mode : {"--offscreen", "--headless"}) {
        test::EnvVar driver("SDL_AUDIODRIVER", "no_such_driver");  // the child inherits it
        auto r = test::run_game({mode, "--quit-after=0.2", "--user-dir=" + user.path()});
        EXPECT_EQ(r.exit_code, 0) << mode << ": " << r.err;
        EXPECT_EQ(r.err, "") << mode;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Nothing a test starts may reach a real home folder, sound card or screen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

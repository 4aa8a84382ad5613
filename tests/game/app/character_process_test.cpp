// "--character" in a real run: the character screen over the paused world, in the last picture.
#include <gtest/gtest.h>

#include "engine/render/image.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(CharacterProcess, OptionOpensTheScreen) {
    test::TempDir dir;
    const std::string shot = dir.file("character.png");
    auto r = test::run_game({"--offscreen", "--scene=world", "--map=starter", "--character", "--quit-after=1",
                             "--shot=" + shot, "--user-dir=" + dir.file("user")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("not built yet"), std::string::npos);
    EXPECT_EQ(r.err.find("not built yet"), std::string::npos);
    eng::Image img;
    ASSERT_TRUE(img.load(shot));
    // The preview's square, unshaded, in the active pack's background colour ("#1b2a1e").
    int bg = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const eng::Rgba8 p = img.get(x, y);
            bg += p.r == 0x1b && p.g == 0x2a && p.b == 0x1e;
        }
    EXPECT_GT(bg, 96 * 96 / 3) << "the hero stands on it";
}

}  // namespace

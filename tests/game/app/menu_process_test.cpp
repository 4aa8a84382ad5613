// The main menu as the executable starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/image.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MenuProcess, HeadlessMenuIsReadyOnceWithAndWithoutDataErrors) {
    for (const std::string data : {std::string(QUARROW_SOURCE_DIR) + "/data",
                                   std::string(QUARROW_FIXTURES) + "/data/broken"}) {
        test::TempDir user;
        auto r = test::run_game({"--headless", "--quit-after=1", "--user-dir=" + user.path(), "--data-dir=" + data});
        EXPECT_EQ(r.exit_code, 0) << data << r.err;
        EXPECT_EQ(count_of(r.out, "READY main_menu\n"), 1u) << data << r.out;
    }
}

TEST(MenuProcess, StarsStandOnTheSamePixelsEveryStart) {
    test::TempDir dir;
    eng::Image shots[2];
    for (int i = 0; i < 2; ++i) {
        const std::string shot = dir.file("menu" + std::to_string(i) + ".png");
        auto r = test::run_game({"--offscreen", "--quit-after=0.5", "--shot=" + shot, "--user-dir=" + dir.file("user")});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_TRUE(shots[i].load(shot));
    }
    ASSERT_EQ(shots[0].width(), shots[1].width());
    ASSERT_EQ(shots[0].height(), shots[1].height());
    // The sky above the walkers: stars, title and card only. The last frame's time differs by up
    // to a frame between runs, so a star's twinkle may differ by a few levels, never its place.
    auto apart = [](uint8_t p, uint8_t q) { return std::abs(int(p) - int(q)) > 16; };
    int differ = 0, bright = 0;
    for (int y = 0; y < shots[0].height() * 2 / 5; ++y)
        for (int x = 0; x < shots[0].width(); ++x) {
            const eng::Rgba8 a = shots[0].get(x, y), b = shots[1].get(x, y);
            if (apart(a.r, b.r) || apart(a.g, b.g) || apart(a.b, b.b)) ++differ;
            if (a.r > 120 && a.g > 120 && a.b > 100) ++bright;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(bright, 0);
}

}  // namespace

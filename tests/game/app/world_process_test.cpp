// The world scene started from the command line, as automated runs use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/image.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(WorldProcess, HeadlessWorldIsReadyAndWritesNothing) {
    test::TempDir user;
    auto r = test::run_game({"--headless", "--scene=world", "--quit-after=2", "--boot-times", "--map=town",
                             "--user-dir=" + user.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const size_t ready = r.out.find("READY world\n");
    ASSERT_NE(ready, std::string::npos) << r.out << r.err;
    const size_t first_boot = r.out.find("BOOT ");
    EXPECT_LT(first_boot, ready);
    EXPECT_NE(r.out.find("ms  tiles\n"), std::string::npos);
    EXPECT_NE(r.out.find("ms  timers/veins/secrets\n"), std::string::npos);
    // A scratch game: no save and no account file.
    EXPECT_TRUE(std::filesystem::is_empty(user.path())) << r.err;
}

TEST(WorldProcess, DataErrorsRefuseTheWorld) {
    test::TempDir user;
    auto r = test::run_game({"--headless", "--scene=world", "--quit-after=0.5", "--user-dir=" + user.path(),
                             "--data-dir=" + std::string(QUARROW_FIXTURES) + "/data/broken"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Refusing to leave the main menu: data errors"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("READY world"), std::string::npos);
}

TEST(WorldProcess, OffscreenShotShowsTownAfterTheFadeIn) {
    test::TempDir dir;
    const std::string shot = dir.file("town.png");
    auto r = test::run_game({"--offscreen", "--scene=world", "--map=town", "--quit-after=1", "--shot=" + shot,
                             "--user-dir=" + dir.file("user")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_NE(r.out.find("READY world"), std::string::npos);
    eng::Image img;
    ASSERT_TRUE(img.load(shot));
    ASSERT_GT(img.width(), 0);
    // The fade is gone and the camera stays inside the map: no black border, no black cover.
    int dark = 0;
    for (int y = 0; y < img.height(); y += 8)
        for (int x = 0; x < img.width(); x += 8) {
            const eng::Rgba8 p = img.get(x, y);
            if (p.r + p.g + p.b < 30) ++dark;
        }
    EXPECT_LT(dark, (img.width() / 8) * (img.height() / 8) / 20);
}

}  // namespace

namespace {

TEST(WorldProcess, OffscreenShotShowsTheStatusColumnTopLeft) {
    test::TempDir dir;
    const std::string shot = dir.file("hud.png");
    auto r = test::run_game({"--offscreen", "--scene=world", "--quit-after=1", "--shot=" + shot,
                             "--user-dir=" + dir.file("user")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    eng::Image img;
    ASSERT_TRUE(img.load(shot));
    // The HP bar's red fill and the dark backings under the lines sit in the top-left corner.
    auto count = [&](int x0, int y0, int x1, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(img.get(x, y)) ? 1 : 0;
        return n;
    };
    auto red = [](eng::Rgba8 p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    auto backing = [](eng::Rgba8 p) { return p.r + p.g + p.b < 120; };
    const int w = img.width(), h = img.height();
    EXPECT_GT(count(0, 0, w / 4, h / 8, red), 50);
    EXPECT_GT(count(0, 0, w / 3, h / 3, backing), 500);
}

}  // namespace

// The world scene started from the command line, as automated runs use it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

// Pixels in [x0, x1) x [y0, y1) that pass the test.
template <class Pred>
int count_in(const eng::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(img.get(x, y)) ? 1 : 0;
    return n;
}

// An offscreen world run of one second and its last picture.
bool world_shot(const test::TempDir& dir, std::vector<std::string> extra, eng::Image& img) {
    const std::string shot = dir.file("shot.png");
    std::vector<std::string> args{"--offscreen", "--scene=world", "--quit-after=1", "--shot=" + shot,
                                  "--user-dir=" + dir.file("user")};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = test::run_game(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.exit_code == 0 && img.load(shot);
}

}  // namespace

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
    // The fade is gone and the camera stays inside the map: no black border, no black cover. The
    // HUD's panels, banners and signs are dark too, so a tenth of the samples may be.
    int dark = 0;
    for (int y = 0; y < img.height(); y += 8)
        for (int x = 0; x < img.width(); x += 8) {
            const eng::Rgba8 p = img.get(x, y);
            if (p.r + p.g + p.b < 30) ++dark;
        }
    EXPECT_LT(dark, (img.width() / 8) * (img.height() / 8) / 10);
}

}  // namespace

namespace {

TEST(WorldProcess, OffscreenShotShowsTheStatusColumnTopLeft) {
    test::TempDir dir;
    eng::Image img;
    ASSERT_TRUE(world_shot(dir, {}, img));
    // The HP bar's red fill and the dark backings under the lines sit in the top-left corner.
    auto count = [&](int x0, int y0, int x1, int y1, auto pred) { return count_in(img, x0, y0, x1, y1, pred); };
    auto red = [](eng::Rgba8 p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    auto backing = [](eng::Rgba8 p) { return p.r + p.g + p.b < 120; };
    const int w = img.width(), h = img.height();
    EXPECT_GT(count(0, 0, w / 4, h / 8, red), 50);
    EXPECT_GT(count(0, 0, w / 3, h / 3, backing), 500);
}

}  // namespace

namespace {

TEST(WorldProcess, OffscreenShotShowsTheHotBarAtTheBottomCentre) {
    test::TempDir dir;
    eng::Image img;
    ASSERT_TRUE(world_shot(dir, {"--map=starter"}, img));
    const int w = img.width(), h = img.height();
    const float s = float(w) / 640;  // the canvas is 640 wide, drawn at a whole scale
    auto count = [&](int x0, int y0, int x1, int y1, auto pred) { return count_in(img, x0, y0, x1, y1, pred); };
    // The slots' button face (the theme's "button", #2a3240) and the selected slot's white border.
    auto face = [](eng::Rgba8 p) { return std::abs(p.r - 0x2a) < 8 && std::abs(p.g - 0x32) < 8 && std::abs(p.b - 0x40) < 8; };
    auto white = [](eng::Rgba8 p) { return p.r > 245 && p.g > 245 && p.b > 245; };
    const int top = int(float(h) - (30 + 40) * s), bottom = int(float(h) - 30 * s);
    const int left = int(float(w) / 2 - 140 * s), right = int(float(w) / 2 + 140 * s);
    // Four slots and the Bag button: well over 3000 canvas pixels of face.
    EXPECT_GT(count(left, top, right, bottom, face), int(3000 * s * s));
    EXPECT_GT(count(left, top, right, bottom, white), int(100 * s * s));
    // Nothing of it on the left and right of the bar.
    EXPECT_LT(count(0, top, left - int(20 * s), bottom, face), int(200 * s * s));
}

}  // namespace

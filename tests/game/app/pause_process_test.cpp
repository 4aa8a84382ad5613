// The pause menu and its controls panel as the executable opens them from the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

eng::Image shot_of(const test::TempDir& dir, const std::string& name, std::vector<std::string> extra) {
    const std::string shot = dir.file(name + ".png");
    std::vector<std::string> args{"--offscreen", "--quit-after=0.5", "--shot=" + shot, "--user-dir=" + dir.file(name)};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = test::run_game(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    eng::Image img;
    EXPECT_TRUE(img.load(shot)) << name;
    return img;
}

double brightness(const eng::Image& img, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const eng::Rgba8 p = img.get(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum / (w * h);
}

int ink(const eng::Image& img, eng::Rgba8 colour, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x) n += img.get(x, y) == colour;
    return n;
}

const eng::Rgba8 ACCENT{0xf2, 0xd2, 0x7a, 255};

TEST(PauseProcess, PauseDimsTheTitleAndPanelShowsTheControls) {
    test::TempDir dir;
    const eng::Image plain = shot_of(dir, "plain", {});
    const eng::Image paused = shot_of(dir, "paused", {"--pause"});
    ASSERT_EQ(paused.width(), 640);
    ASSERT_EQ(paused.height(), 360);
    // The grass along the bottom, 60 % darker under the dim.
    const double ratio = brightness(paused, 0, 340, 100, 20) / brightness(plain, 0, 340, 100, 20);
    EXPECT_NEAR(ratio, 0.4, 0.05);
    EXPECT_GT(ink(paused, ACCENT, 100, 200), 20);  // "PAUSED" mid-screen

    // The controls panel covers the game with its own opaque ground and names itself.
    const eng::Image controls = shot_of(dir, "controls", {"--panel=controls"});
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {638, 1}, {1, 358}, {638, 358}})
        EXPECT_EQ(controls.get(x, y), (eng::Rgba8{24, 20, 37, 255})) << x << "," << y;
    EXPECT_GT(ink(controls, ACCENT, 0, 360), 200);  // the title and the accent column
}

}  // namespace

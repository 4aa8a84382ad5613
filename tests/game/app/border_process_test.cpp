// The map border as an offscreen run draws it: zoomed out until starter is smaller than the
// view, the camera centres it and the border fills the rest of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

struct Band {
    int x0, y0, x1, y1;
};

// The offscreen window is 1280 by 720 on a 640 by 360 canvas, so a total zoom of 1 draws a cell
// as 8 canvas pixels: starter (48 by 24 cells) lies at x 128..512, y 84..276, and the border
// (24 cells deep) covers the rest of the canvas.
constexpr int CELL = 8, MAP_X = 128, MAP_Y = 84;
// Above starter's middle: town's bottom rows, clear of the status lines and the toasts.
constexpr Band NORTH{330, 8, 440, MAP_Y - 8};
// Left of starter, clear of the status lines, and the same rows inside the map.
constexpr Band WEST{MAP_X - 8 * CELL, 120, MAP_X - 4, 250};
constexpr Band WEST_INSIDE{MAP_X, 120, MAP_X + 8 * CELL - 4, 250};

eng::Image zoomed_out_shot(const test::TempDir& dir, const std::string& data_dir) {
    fs::create_directories(dir.file("user"));
    std::ofstream(dir.file("user/settings.cfg")) << "[settings]\nzoom_pc = 1.0\n";
    std::vector<std::string> args{"--offscreen", "--scene=world", "--map=starter", "--quit-after=1",
                                  "--shot=" + dir.file("shot.png"), "--user-dir=" + dir.file("user")};
    if (!data_dir.empty()) args.push_back("--data-dir=" + data_dir);
    const auto r = test::run_game(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    eng::Image img;
    EXPECT_TRUE(img.load(dir.file("shot.png")));
    EXPECT_EQ(img.width(), 640);
    EXPECT_EQ(img.height(), 360);
    return img;
}

double brightness(const eng::Image& img, Band b) {
    double sum = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const eng::Rgba8 p = img.get(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum / double((b.x1 - b.x0) * (b.y1 - b.y0));
}

// Share of the band's pixels that differ between two pictures.
double differing(const eng::Image& a, const eng::Image& b, Band band) {
    int n = 0;
    for (int y = band.y0; y < band.y1; ++y)
        for (int x = band.x0; x < band.x1; ++x) n += a.get(x, y) == b.get(x, y) ? 0 : 1;
    return double(n) / double((band.x1 - band.x0) * (band.y1 - band.y0));
}

int colours(const eng::Image& img, Band b) {
    std::vector<uint32_t> seen;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const eng::Rgba8 p = img.get(x, y);
            const uint32_t c = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    return int(seen.size());
}

TEST(BorderProcess, StarterShowsTownPastItsTopEdgeAndItsOwnMirrorElsewhere) {
    test::TempDir with_town, alone;
    // The shipped data with only town beside starter on the world map.
    const std::string town_only = with_town.file("data");
    fs::copy(QUARROW_SOURCE_DIR "/data", town_only, fs::copy_options::recursive);
    std::ofstream(town_only + "/world_map.json") << R"({"where": {"starter": [0, 0], "town": [0, -1]}})";
    const eng::Image shipped = zoomed_out_shot(with_town, town_only);
    // The same data without the world map: no neighbours, a mirror on every side.
    const std::string data = alone.file("data");
    fs::copy(QUARROW_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    std::ofstream(data + "/world_map.json") << R"({"where": {}})";
    const eng::Image mirrored = zoomed_out_shot(alone, data);
    ASSERT_GT(shipped.width(), 0);
    ASSERT_GT(mirrored.width(), 0);

    // Never a void: tiles, not one flat colour, on both sides.
    for (const eng::Image* img : {&shipped, &mirrored}) {
        EXPECT_GT(colours(*img, NORTH), 12);
        EXPECT_GT(colours(*img, WEST), 12);
    }
    // Town's edge replaces the mirror only past the shared side.
    EXPECT_GT(differing(shipped, mirrored, NORTH), 0.3);
    EXPECT_LT(differing(shipped, mirrored, WEST), 0.05);
    // The border is dimmed: the mirrored columns are darker than the same columns in the map.
    const double ratio = brightness(shipped, WEST) / brightness(shipped, WEST_INSIDE);
    EXPECT_GT(ratio, 0.4);
    EXPECT_LT(ratio, 0.8);
}

}  // namespace

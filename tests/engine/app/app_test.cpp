/*
 * Checks the pieces a game start relies on, then the start itself. Argument parsing, folder lookup
 * and canvas scaling are called directly in the test process. The later tests launch the game as a
 * child process and judge it by exit code, time used or the picture it leaves. Each of those runs
 * gets its own temporary user folder, so no run sees another's files.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/app/app.hpp"
#include "engine/app/args.hpp"
#include "engine/app/paths.hpp"
#include "support/env_var.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(Args, NamesValuesAndPrefixes) {
    const char* argv[] = {"quarrow", "--headless", "--", "--map=town", "--map=starter", "--at=3,4", "--demo-x", "--empty="};
    // The count must match the array above, since the parser is told the length rather than
    // finding it.
    eng::Args args(8, const_cast<char**>(argv));
    EXPECT_EQ(args.list().size(), 6u);  // program name and the lone "--" are not arguments
    EXPECT_TRUE(args.has("--headless"));
    EXPECT_FALSE(args.has("--head"));
    // Only whole arguments match here: "--map" appears just as "--map=...", so it does not count
    // as present.
    EXPECT_FALSE(args.has("--map"));
    EXPECT_EQ(args.value("--map").value(), "starter");  // last wins
    EXPECT_EQ(args.value("--at").value(), "3,4");
    EXPECT_EQ(args.value("--empty").value(), "");
    EXPECT_FALSE(args.value("--m").has_value());
    // An argument without "=" has no value at all, unlike "--empty=", whose value is an empty
    // string.
    EXPECT_FALSE(args.value("--headless").has_value());
    EXPECT_TRUE(args.any_prefix("--demo"));
    // Both "--map=" entries are kept here, although value() answers with the last alone.
    EXPECT_EQ(args.with_prefix("--map=").size(), 2u);
}

TEST(Paths, OverridesAndUserFolderFromEnvironment) {
    eng::Args args(std::vector<std::string>{"--data-dir=/d", "--user-dir=/u"});
    auto p = eng::Paths::resolve(args, "/nowhere/quarrow");
    EXPECT_EQ(p.data, "/d");
    EXPECT_EQ(p.user, "/u");
    EXPECT_EQ(p.root, QUARROW_SOURCE_DIR);  // no data/ beside /nowhere: the source tree
    {
        test::EnvVar xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(eng::default_user_dir(), "/xdg/quarrow");
    }
    // A null value leaves the variable unset, so the lookup falls through to the folder under
    // HOME.
    test::EnvVar xdg("XDG_DATA_HOME", nullptr);
    test::EnvVar home("HOME", "/home/someone");
    EXPECT_EQ(eng::default_user_dir(), "/home/someone/.local/share/quarrow");
}

// The smaller of the two whole quotients decides: 1919 / 640 rounds down to 2 although 1080 / 360
// is 3. A window of 300x200 would give 0, so the result is held at 1.
TEST(FitScale, LargestWholeFactorThatFits640x360) {
    EXPECT_EQ(eng::fit_scale(1280, 720), 2);
    EXPECT_EQ(eng::fit_scale(1920, 1080), 3);
    EXPECT_EQ(eng::fit_scale(1919, 1080), 2);
    EXPECT_EQ(eng::fit_scale(300, 200), 1);
}

TEST(FitScale, ARuleAnsweringZeroKeepsTheCanvas) {
    eng::App app;  // never started: headless, 1280x720
    int calls = 0;
    app.hooks.canvas_resized = [&](int, int) { ++calls; };
    // A factor of 1 makes the canvas as large as the window, 1280 wide, and the resize hook fires
    // once.
    app.scale_rule = [](int, int) { return 1; };
    app.refit();
    EXPECT_EQ(app.canvas_w(), 1280);
    EXPECT_EQ(app.scale(), 1);
    EXPECT_EQ(calls, 1);
    // Zero means no answer: size and scale stay as they were, and the hook count stays at 1
    // because nothing was resized.
    app.scale_rule = [](int, int) { return 0; };
    app.refit();
    EXPECT_EQ(app.canvas_w(), 1280);
    EXPECT_EQ(app.canvas_h(), 720);
    EXPECT_EQ(app.scale(), 1);
    EXPECT_EQ(calls, 1);
}

TEST(AppProcess, HeadlessRunEndsAfterOneGameSecond) {
    test::TempDir user;
    auto r = test::run_game({"--headless", "--quit-after=1", "--user-dir=" + user.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Nothing paces a headless loop but its own sleep: a spin would use all of its wall time.
TEST(AppProcess, HeadlessRunSleepsBetweenFrames) {
    test::TempDir user;
    auto r = test::run_game({"--headless", "--quit-after=2", "--user-dir=" + user.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The run must take at least as much real time as the game time asked for, or the processor
    // share below would say little.
    EXPECT_GE(r.wall_s, 2.0);
    EXPECT_LT(r.cpu_s, r.wall_s / 2) << "cpu " << r.cpu_s << " s in " << r.wall_s << " s";
}

TEST(AppProcess, OffscreenShotWritesTheCanvas) {
    test::TempDir dir;
    const auto shot = dir.file("shot.png");
    auto r = test::run_game({"--offscreen", "--quit-after=0.2", "--shot=" + shot, "--user-dir=" + dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr) << "no PNG at " << shot;
    // The picture has the size of the canvas, 640x360.
    EXPECT_EQ(img->w, 640);
    EXPECT_EQ(img->h, 360);
    SDL_FreeSurface(img);
}

TEST(AppProcess, SigtermQuitsThroughTheNormalPath) {
    test::TempDir user;
    // Late enough that a sanitizer build on a busy machine has installed its handlers.
    auto r = test::run_game({"--headless", "--quit-after=20", "--user-dir=" + user.path()}, 30.0, 2.0);
    EXPECT_EQ(r.exit_code, 0) << r.err;  // 143 would mean the signal killed it
}

}  // namespace

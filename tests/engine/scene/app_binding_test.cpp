#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app.hpp"
#include "engine/scene/app_binding.hpp"
#include "engine/scene/sprite.hpp"

namespace {

// The tree inside the App's real loop, offscreen on a fake clock: input arrives before the
// frame's first fixed step, the passes run at their rates and the drawing lands in the canvas.
TEST(AppBinding, LoopDrivesTheTree) {
    struct Probe : eng::Node {
        std::vector<char> log;
        bool input(const eng::InputEvent& e) override {
            if (e.kind == eng::InputKind::key && e.pressed) log.push_back('k');
            return true;
        }
        void physics_process(double) override { log.push_back('f'); }
        void process(double) override { log.push_back('p'); }
    };
    eng::App app;
    ASSERT_TRUE(app.init(eng::Args(std::vector<std::string>{"--offscreen", "--quit-after=0.1"})));
    eng::FakeClock clock;
    app.set_clock(&clock);
    eng::SceneTree tree;
    eng::Canvas canvas;
    eng::Input input(&clock);
    eng::bind_scene_tree(app, tree, canvas, &input);
    auto* probe = tree.root()->add<Probe>();
    tree.root()->add<eng::ColorRect>(eng::Vec2{4, 4}, eng::Color(0, 1, 0));
    EXPECT_EQ(tree.canvas_size(), eng::Vec2(640, 360));

    auto frame = app.hooks.frame;
    int frames = 0;
    app.hooks.frame = [&](double dt) {
        frame(dt);
        if (++frames == 1) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&key);
        }
        clock.advance_ms(20);
    };
    uint8_t px[4] = {};
    app.hooks.before_quit = [&] {
        SDL_Rect r{1, 1, 1, 1};
        SDL_RenderReadPixels(app.renderer(), &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    };
    EXPECT_EQ(app.run(), 0);

    // The key went in at the start of the second frame, before its fixed step.
    const std::string log(probe->log.begin(), probe->log.end());
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.find('k'), log.find('p') + 1) << log;
    EXPECT_EQ(log[log.find('k') + 1], 'f') << log;
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_GE(tree.frame(), 5u);
}

}  // namespace

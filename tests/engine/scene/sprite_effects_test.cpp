/*
 * Exercises sprite frame selection, frame animation and particle emission. A sprite's rectangles
 * follow directly from its fields, so that test needs no tree; animations and particles advance as
 * their SceneTree steps, which makes the step lengths below part of the expected results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/effects.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/sprite.hpp"

namespace {

TEST(Sprite, FrameGridRegionAndPlacement) {
    eng::Sprite s;
    s.texture = std::make_shared<eng::Texture>(64, 32);
    s.hframes = 4;
    s.vframes = 2;
    s.frame = 5;
    // Frames count row by row: 5 is column 1, row 1 of the 4x2 grid of 16 px cells.
    EXPECT_EQ(s.frame_rect(), (eng::Recti{16, 16, 16, 16}));
    s.frame = 99;  // clamped to the last
    EXPECT_EQ(s.frame_rect(), (eng::Recti{48, 16, 16, 16}));
    s.region_enabled = true;
    s.region = {32, 0, 32, 32};
    s.frame = 1;
    // The grid now divides the region instead of the texture: 32 / 4 = 8 wide, and frame 1 starts
    // at 32 + 8.
    EXPECT_EQ(s.frame_rect(), (eng::Recti{40, 0, 8, 16}));
    s.offset = {1, 2};
    EXPECT_EQ(s.rect(), (eng::Rect2{-3, -6, 8, 16}));
    s.centered = false;
    EXPECT_EQ(s.rect(), (eng::Rect2{1, 2, 8, 16}));
}

TEST(AnimatedSprite, PlaysLoopsAndFinishes) {
    eng::SceneTree tree;
    auto* s = tree.root()->add<eng::AnimatedSprite>();
    s->texture = std::make_shared<eng::Texture>(64, 16);
    s->hframes = 4;
    s->add_animation("walk", {2, 3, 1}, 10);
    s->add_animation("hit", {0, 3}, 4, false);
    int done = 0;
    s->animation_finished.connect([&] { ++done; }).release();
    s->play("nothing");  // unknown: ignored
    EXPECT_FALSE(s->is_playing());
    s->play("walk");
    EXPECT_EQ(s->frame, 2);
    std::vector<int> seen;
    // At 10 fps each step advances one entry of {2, 3, 1}, wrapping after the third.
    for (int i = 0; i < 4; ++i) {
        tree.step(0.1);
        seen.push_back(s->frame);
    }
    EXPECT_EQ(seen, std::vector<int>({3, 1, 2, 3}));
    s->play("walk");  // already playing: carries on
    EXPECT_EQ(s->frame, 3);
    s->play("hit");
    tree.step(0.25);
    EXPECT_EQ(s->frame, 3);
    // The second step runs past the end of a non-looping animation, which stops it and emits the
    // signal.
    tree.step(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->frame, 3);  // stays on the last frame
}

TEST(Particles, BurstsAndStreamsThroughTheCallersRng) {
    eng::SceneTree tree;
    eng::Rng rng(42);
    auto* burst = tree.root()->add<eng::Particles>();
    burst->set_rng(&rng);
    burst->one_shot = true;
    burst->amount = 12;
    burst->lifetime = 0.5;
    burst->direction = {0, -1};
    burst->spread = 0;
    burst->speed_min = burst->speed_max = 100;
    int finished = 0;
    burst->finished.connect([&] { ++finished; }).release();
    tree.step(0.1);
    EXPECT_EQ(burst->alive_count(), 12);
    for (int i = 0; i < 6; ++i) tree.step(0.1);
    EXPECT_EQ(burst->alive_count(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(burst->emitting);

    auto* stream = tree.root()->add<eng::Particles>();
    stream->amount = 10;
    stream->lifetime = 1.0;
    for (int i = 0; i < 40; ++i) tree.step(0.05);
    EXPECT_GE(stream->alive_count(), 9);  // about amount alive once it has filled
    EXPECT_LE(stream->alive_count(), 10);

    // Stops are evenly spaced: 0.75 falls midway between the second and third, so 0 and 2 blend to
    // 1.
    EXPECT_FLOAT_EQ(eng::ramp_at(std::vector<float>{1, 0, 2}, 0.75f), 1.f);
    EXPECT_EQ(eng::ramp_at(std::vector<eng::Color>{}, 0.5f), eng::Color::white());
}

}  // namespace

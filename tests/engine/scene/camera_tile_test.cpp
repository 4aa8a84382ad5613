/*
 * Checks the coordinate arithmetic of a camera and a tile layer against numbers worked out by
 * hand. The camera test keeps one tree and one camera throughout, and limits, zoom and position
 * carry over from block to block, so the order of the blocks matters. Unsmoothed changes are read
 * back straight after a field is set, while smoothed ones need tree steps. The tile test uses a
 * layer without a tree and passes the animation time in.
 */
#include <gtest/gtest.h>

#include "engine/scene/canvas_item.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tile_layer.hpp"

namespace {

using eng::Vec2;
using eng::Vec2i;

TEST(Camera2D, LimitsZoomAndScreenToWorld) {
    eng::SceneTree tree;
    tree.set_canvas_size(320, 180);
    auto* cam = tree.root()->add<eng::Camera2D>("cam");
    EXPECT_TRUE(cam->is_current());  // the first camera in
    cam->limit_left = 0;
    cam->limit_top = 0;
    cam->limit_right = 1000;
    cam->limit_bottom = 500;

    struct Case {
        Vec2 pos, zoom, centre;
    };
    // The view measures 320x180 divided by the zoom, and where it fits, its centre stays half a
    // view inside the limits: at zoom 1 it can go no further than 1000 - 160 = 840 and 500 - 90 =
    // 410.
    const Case cases[] = {
        {{500, 250}, {1, 1}, {500, 250}},   // free inside the limits
        {{10, 10}, {1, 1}, {160, 90}},      // held off the top-left corner
        {{990, 490}, {1, 1}, {840, 410}},   // and the bottom-right one
        {{10, 10}, {2, 2}, {80, 45}},       // zoomed in, the view is half as large
        {{500, 250}, {0.25f, 0.25f}, {640, 360}},  // view wider than the limits: pinned top-left
    };
    for (const Case& c : cases) {
        cam->position = c.pos;
        cam->zoom = c.zoom;
        EXPECT_EQ(cam->screen_center(), c.centre) << c.pos.x << "," << c.pos.y;
        const eng::Rect2 v = cam->view_rect();
        // At zoom 0.25 the view is 1280 wide and must overrun the right limit, so that row is left
        // out.
        if (c.zoom.x >= 1) {
            EXPECT_GE(v.x, 0);
            EXPECT_LE(v.right(), 1000);
        }
    }
    cam->zoom = {2, 2};
    cam->position = {500, 250};
    EXPECT_EQ(tree.screen_to_world({160, 90}), Vec2(500, 250));
    // Half the canvas covers 80x45 world units at zoom 2, so its corner is 500 - 80 and 250 - 45.
    EXPECT_EQ(tree.screen_to_world({0, 0}), Vec2(420, 205));
    EXPECT_EQ(tree.world_to_screen({510, 260}), Vec2(180, 110));
    auto* thing = tree.root()->add<eng::Node2D>();
    thing->position = {500, 250};
    thing->add<eng::Node2D>()->position = {5, 5};
    EXPECT_EQ(static_cast<eng::Node2D*>(thing->child(0))->screen_transform().origin(), Vec2(170, 100));
    auto* hud = tree.root()->add<eng::CanvasLayer>(3);
    hud->offset = {4, 0};
    auto* badge = hud->add<eng::Node2D>();
    badge->position = {10, 10};
    EXPECT_EQ(badge->screen_transform().origin(), Vec2(14, 10));  // layers ignore the camera
    cam->offset = {5, 0};
    EXPECT_EQ(cam->screen_center(), Vec2(505, 250));

    // Smoothing moves toward the target, never outside the limits.
    cam->offset = {};
    cam->smoothing = true;
    cam->reset_smoothing();
    cam->position = {900, 250};
    tree.step(0.1);
    const float x1 = cam->screen_center().x;
    EXPECT_GT(x1, 500);
    EXPECT_LT(x1, 900);
    for (int i = 0; i < 200; ++i) tree.step(0.05);
    EXPECT_NEAR(cam->screen_center().x, 900, 0.5);
    cam->position = {5000, 250};
    for (int i = 0; i < 200; ++i) tree.step(0.05);
    EXPECT_NEAR(cam->screen_center().x, 920, 0.01);  // 1000 - 160 / 2

    auto* other = tree.root()->add<eng::Camera2D>("other");
    EXPECT_FALSE(other->is_current());
    other->make_current();
    EXPECT_TRUE(other->is_current());
    other->queue_free();
    tree.step(0.01);
    // The current camera is left empty; the first one doesn't take over again.
    EXPECT_EQ(tree.camera(), nullptr);
}

TEST(TileLayer, CellsAtlasRectsAndAnimationFrames) {
    eng::TileLayer layer;
    // A 4x2 atlas of 16 px cells with a 1 px gap and a 2 px margin: 2 + 4*16 + 3 = 69 wide.
    auto tex = std::make_shared<eng::Texture>(69, 36);
    EXPECT_EQ(layer.add_source(tex, {1, 1}, {2, 2}), 0);
    EXPECT_EQ(layer.atlas_grid(0), Vec2i(4, 2));

    layer.set_cell({0, 0}, 0, {1, 0});
    layer.set_cell({-1, -17}, 0, {3, 1});
    layer.set_cell({40, 3}, 0, {0, 1});
    EXPECT_EQ(layer.get_cell({-1, -17}), (eng::TileCell{0, 3, 1}));
    EXPECT_TRUE(layer.get_cell({-1, -16}).empty());
    EXPECT_EQ(layer.used_count(), 3u);
    // Columns -1 to 40 and rows -17 to 3, both ends counted, give 42 by 21.
    EXPECT_EQ(layer.used_rect(), (eng::Recti{-1, -17, 42, 21}));
    layer.erase_cell({40, 3});
    layer.erase_cell({40, 3});
    EXPECT_EQ(layer.used_count(), 2u);
    EXPECT_EQ(layer.used_rect(), (eng::Recti{-1, -17, 2, 18}));

    // Cells are found by rounding down, not toward zero: -0.5 / 16 lands in column -1, and -16.1 /
    // 16 in row -2.
    EXPECT_EQ(layer.local_to_map({-0.5f, 15.9f}), Vec2i(-1, 0));
    EXPECT_EQ(layer.local_to_map({-16.f, -16.1f}), Vec2i(-1, -2));
    EXPECT_EQ(layer.map_to_local({2, -1}), Vec2(40, -8));

    EXPECT_EQ(layer.atlas_rect(0, {1, 1}, 0), (eng::Recti{2 + 17, 2 + 17, 16, 16}));
    // Two frames at 4 fps, one cell skipped between them: frame 1 sits two columns on.
    EXPECT_TRUE(layer.set_animation(0, {0, 0}, {2, 4.0, 1}));
    EXPECT_FALSE(layer.set_animation(0, {4, 0}, {2, 4.0, 0}));  // outside the atlas
    EXPECT_FALSE(layer.set_animation(3, {0, 0}, {2, 4.0, 0}));
    struct Case {
        double t;
        int frame, x;
    };
    // Each frame lasts 0.25 s and the cycle 0.5 s, so 1.3 s is 0.3 s into the third cycle, which
    // is frame 1.
    for (const Case& c : {Case{0, 0, 2}, Case{0.24, 0, 2}, Case{0.25, 1, 2 + 2 * 17}, Case{0.5, 0, 2}, Case{1.3, 1, 36}}) {
        EXPECT_EQ(layer.anim_frame(0, {0, 0}, c.t), c.frame) << c.t;
        EXPECT_EQ(layer.atlas_rect(0, {0, 0}, c.t).x, c.x) << c.t;
    }
    EXPECT_EQ(layer.anim_frame(0, {1, 0}, 0.25), 0);  // not animated
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/canvas_item.hpp"
#include "engine/scene/effects.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/tile_layer.hpp"
#include "support/offscreen.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Color;
using eng::Rgba8;
using eng::Vec2;

using test::near;

// A small world: tiles under a limited camera, overlapping sprites at two depths, a modulated,
// a brightened and a tweened sprite, a light, a custom-drawn circle, a darkening day tint and an
// overlay layer the tint leaves alone.
TEST(SceneRender, OffscreenShotShowsWhatTheSceneAsked) {
    test::Offscreen off(160, 90);
    ASSERT_TRUE(off.ok());
    eng::SceneTree tree;
    tree.world_tint = Color(0.5f, 0.5f, 0.5f);
    tree.clear_color = Color(1, 1, 1);

    // Atlas: green, blue (green's second animation frame), brown.
    eng::Image atlas(48, 16, {0, 128, 0, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 48; ++x) atlas.set(x, y, x < 32 ? Rgba8{0, 0, 200, 255} : Rgba8{120, 80, 40, 255});
    auto* tiles = tree.root()->add<eng::TileLayer>("ground");
    tiles->z_index = -10;
    const int src = tiles->add_source(off.texture(atlas));
    tiles->set_animation(src, {0, 0}, {2, 1.0, 0});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) tiles->set_cell({x, y}, src, {x == 0 && y == 0 ? 2 : 0, 0});

    auto* cam = tree.root()->add<eng::Camera2D>("cam");
    cam->position = {10, 10};  // wants the world's corner in the middle of the view
    cam->limit_left = 0;
    cam->limit_top = 0;
    cam->limit_right = 320;
    cam->limit_bottom = 160;

    auto sprite = [&](const char* name, Vec2 pos, Rgba8 c, int w, int z) {
        auto* s = tree.root()->add<eng::Sprite>(name);
        s->texture = off.solid(w, w, c);
        s->centered = false;
        s->position = pos;
        s->z_index = z;
        return s;
    };
    sprite("a", {40, 40}, {255, 0, 0, 255}, 10, 1);
    sprite("b", {45, 45}, {0, 0, 255, 255}, 10, 0);  // later in the tree, lower depth: under a
    sprite("c", {47, 47}, {255, 255, 0, 255}, 10, 1);  // same depth as a, later: over it
    sprite("dim", {70, 10}, {255, 255, 255, 255}, 6, 0)->modulate = Color(0.5f, 0.5f, 0.5f);
    sprite("bright", {80, 10}, {100, 100, 100, 255}, 6, 0)->self_modulate = Color(2, 2, 2);
    auto* moving = sprite("moving", {100, 30}, {0, 255, 255, 255}, 4, 0);
    moving->create_tween()->tween([moving](Vec2 p) { moving->position = p; }, Vec2{100, 30}, Vec2{120, 30}, 1.0);

    auto* light = tree.root()->add<eng::PointLight>("lamp");
    light->texture = off.solid(8, 8, {255, 255, 255, 255});
    light->color = Color(0.25f, 0, 0);
    light->position = {140, 70};

    auto* shapes = tree.root()->add<eng::Node2D>("shapes");
    shapes->position = {20, 70};
    shapes->draw_hook = [](eng::Canvas& cv) { cv.draw_circle({0, 0}, 4, Color::white()); };

    auto* hud = tree.root()->add<eng::CanvasLayer>(5, "hud");
    hud->add<eng::ColorRect>(Vec2{10, 10}, Color(1, 0, 1))->position = {150, 0};

    tree.step(0.5, &off.canvas);
    tree.step(0.5, &off.canvas);  // the tween has arrived, the animated tile is on frame 1

    test::TempDir dir;
    ASSERT_TRUE(off.read().save_png(dir.file("shot.png")));
    eng::Image shot;
    ASSERT_TRUE(shot.load(dir.file("shot.png")));

    EXPECT_TRUE(near(shot.get(5, 5), 60, 40, 20));    // the corner tile: the limits held the camera
    EXPECT_TRUE(near(shot.get(30, 5), 0, 0, 100));    // animated tile, second frame, tinted
    EXPECT_TRUE(near(shot.get(42, 42), 128, 0, 0));   // a alone
    EXPECT_TRUE(near(shot.get(46, 46), 128, 0, 0));   // a over b (depth beats tree order)
    EXPECT_TRUE(near(shot.get(52, 46), 0, 0, 128));   // b where nothing covers it
    EXPECT_TRUE(near(shot.get(48, 48), 128, 128, 0)); // c over a (same depth, later)
    EXPECT_TRUE(near(shot.get(72, 12), 64, 64, 64));  // modulated to half, then tinted
    EXPECT_TRUE(near(shot.get(82, 12), 100, 100, 100));  // brightened to 200, then tinted
    EXPECT_TRUE(near(shot.get(121, 31), 0, 128, 128));   // the tweened sprite at its end
    EXPECT_TRUE(near(shot.get(101, 31), 0, 0, 100));     // and gone from its start
    EXPECT_TRUE(near(shot.get(140, 70), 64, 0, 100));    // light added after the tint
    EXPECT_TRUE(near(shot.get(130, 70), 0, 0, 100));
    EXPECT_TRUE(near(shot.get(20, 70), 128, 128, 128));  // the custom-drawn circle
    EXPECT_TRUE(near(shot.get(155, 5), 255, 0, 255));    // the overlay, untinted
    EXPECT_EQ(tree.draw_stats().lights, 1);

    // Culling: a sprite far outside the view costs no draw.
    sprite("far", {5000, 5000}, {255, 0, 0, 255}, 4, 0);
    tree.step(0.01, &off.canvas);
    EXPECT_EQ(tree.draw_stats().culled, 1);
    EXPECT_LE(tiles->drawn_last(), 11 * 7);  // only the cells in view
}

TEST(SceneRender, YSortAndLayersOrder) {
    test::Offscreen off(40, 40);
    ASSERT_TRUE(off.ok());
    eng::SceneTree tree;
    auto* group = tree.root()->add<eng::Node2D>("walkers");
    group->y_sort = true;
    auto add = [&](eng::Node* parent, Vec2 pos, Rgba8 c) {
        auto* s = parent->add<eng::Sprite>();
        s->texture = off.solid(10, 10, c);
        s->position = pos;
        return s;
    };
    add(group, {10, 14}, {255, 0, 0, 255});  // lower on screen: in front although first
    add(group, {12, 10}, {0, 255, 0, 255});
    auto* under = tree.root()->add<eng::CanvasLayer>(-1);
    add(under, {30, 30}, {0, 0, 255, 255});
    auto* ground = tree.root()->add<eng::ColorRect>(Vec2{40, 40}, Color(0.2f, 0.2f, 0.2f));
    ground->z_index = -10;
    auto* above = tree.root()->add<eng::CanvasLayer>(2);
    auto* above_low = tree.root()->add<eng::CanvasLayer>(1);
    add(above, {35, 5}, {255, 255, 255, 255});
    add(above_low, {35, 5}, {255, 0, 255, 255});
    tree.step(0.016, &off.canvas);
    const eng::Image img = off.read();
    EXPECT_TRUE(near(img.get(11, 12), 255, 0, 0));
    EXPECT_TRUE(near(img.get(12, 6), 0, 255, 0));
    EXPECT_TRUE(near(img.get(30, 30), 51, 51, 51));  // the world covers the layer below it
    EXPECT_TRUE(near(img.get(35, 5), 255, 255, 255));  // layer 2 over layer 1
}

}  // namespace

namespace {

// The shortcuts (cached tile chunks, tint and lights written straight into a software canvas)
// must give the same picture as SDL's plain path, also after cells change.
TEST(SceneRender, FastPathsMatchThePlainPath) {
    auto build = [](test::Offscreen& off, eng::SceneTree& tree, bool fast) {
        if (!fast) off.canvas.set_target(off.renderer(), off.canvas.width(), off.canvas.height(), nullptr);
        eng::Image atlas(48, 16, {200, 150, 100, 255});
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 48; ++x) atlas.set(x, y, x < 32 ? Rgba8{20, 40, 220, 255} : Rgba8{30, 230, 30, 255});
        auto* tiles = tree.root()->add<eng::TileLayer>("tiles");
        tiles->chunk_cache = fast;
        const int src = tiles->add_source(off.texture(atlas));
        tiles->set_animation(src, {0, 0}, {2, 2.0, 0});
        for (int y = -2; y < 30; ++y)
            for (int x = -3; x < 40; ++x) tiles->set_cell({x, y}, src, {(x * 7 + y) % 3 == 0 ? 0 : 1, 0});
        tiles->erase_cell({5, 5});
        auto* light = tree.root()->add<eng::PointLight>();
        light->position = {250, 30};
        light->color = Color(0.8f, 0.6f, 0.2f);
        light->energy = 1.5f;
        auto* small = tree.root()->add<eng::PointLight>();  // drawn scaled
        small->position = {236, 80};
        small->color = Color(0.3f, 0.9f, 0.6f);
        small->texture_scale = 0.7f;
        tree.world_tint = Color(0.6f, 0.7f, 0.9f);
        auto* cam = tree.root()->add<eng::Camera2D>();
        cam->position = {256, 70};  // across the edge of two chunks
        return tiles;
    };
    test::Offscreen fast_off(120, 80), plain_off(120, 80);
    eng::SceneTree fast_tree, plain_tree;
    auto* fast_tiles = build(fast_off, fast_tree, true);
    auto* plain_tiles = build(plain_off, plain_tree, false);
    for (int round = 0; round < 3; ++round) {
        fast_tree.step(0.3, &fast_off.canvas);
        plain_tree.step(0.3, &plain_off.canvas);
        const eng::Image a = fast_off.read(), b = plain_off.read();
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const Rgba8 p = a.get(x, y), q = b.get(x, y);
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        EXPECT_LE(worst, 3) << "round " << round;
        // Change the world between frames: the cache must follow.
        fast_tiles->set_cell({13 + round, 5}, 0, {2, 0});
        plain_tiles->set_cell({13 + round, 5}, 0, {2, 0});
        fast_tiles->erase_cell({17, 3 + round});
        plain_tiles->erase_cell({17, 3 + round});
    }
}

}  // namespace

namespace {

// Tiles written straight into a software canvas must give SDL's own picture pixel for pixel, at
// whole and broken zooms and camera positions between pixels; clear cells and gaps leave what is
// under the layer, and a cell that needs blending hands the frame back to SDL.
TEST(SceneRender, DirectTilesMatchSdlsScaledCopies) {
    // Atlas of 16x16 cells with a 1-pixel gap: two patterned opaque cells, a clear one, a
    // half-transparent one, and a second animation frame.
    eng::Image atlas(16 * 5 + 4, 16, {0, 0, 0, 0});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            atlas.set(x, y, {uint8_t(x * 16), uint8_t(y * 16), 40, 255});
            atlas.set(17 + x, y, {uint8_t(255 - y * 15), 90, uint8_t(x * 15), 255});
            atlas.set(51 + x, y, {200, 10, 10, 120});
            atlas.set(68 + x, y, {uint8_t(x * 7), 250, uint8_t(y * 9), 255});
        }
    auto image = std::make_shared<const eng::Image>(atlas);
    struct View {
        float zoom;
        Vec2 cam;
        bool mixed;  // a half-transparent cell in view
    };
    const View views[] = {
        {1, {100.3f, 60.6f}, false},  {2, {101.25f, 70.5f}, false}, {2.5f, {99.7f, 80.1f}, false},
        {3, {140.5f, 75.25f}, false}, {5, {90.6f, 41.4f}, false},  {1.5f, {160.1f, 95.9f}, false},
        {0.75f, {120, 150}, false},    {2.5f, {260, 60}, true},
    };
    for (const View& v : views) {
        test::Offscreen direct_off(160, 90), plain_off(160, 90);
        eng::SceneTree direct_tree, plain_tree;
        eng::TileLayer* layers[2] = {};
        for (int i = 0; i < 2; ++i) {
            eng::SceneTree& tree = i == 0 ? direct_tree : plain_tree;
            tree.clear_color = Color(0.2f, 0.3f, 0.9f);
            auto* below = tree.root()->add<eng::ColorRect>();
            below->color = Color(0.9f, 0.8f, 0.1f);
            below->size = {70, 500};
            auto* tiles = tree.root()->add<eng::TileLayer>("tiles");
            tiles->chunk_cache = false;
            tiles->direct = i == 0;
            const int src = tiles->add_source(eng::Texture::from_pixels(image), {1, 1});
            tiles->set_animation(src, {1, 0}, {2, 4.0, 2});  // its second frame is the cell at column 4
            for (int y = -1; y < 20; ++y)
                for (int x = -2; x < 24; ++x) {
                    if ((x * 5 + y * 3) % 11 == 0) continue;  // gaps
                    const int col = x >= 15 && y < 6 ? 3 : (x + y) % 5 == 0 ? 2 : (x * 3 + y) % 2;
                    tiles->set_cell({x, y}, src, {col, 0});
                }
            auto* cam = tree.root()->add<eng::Camera2D>();
            cam->position = v.cam;
            cam->zoom = {v.zoom, v.zoom};
            layers[i] = tiles;
        }
        for (int round = 0; round < 2; ++round) {
            direct_off.canvas.stats.reset();
            direct_tree.step(0.15, &direct_off.canvas);
            plain_tree.step(0.15, &plain_off.canvas);
            const eng::Image a = direct_off.read(), b = plain_off.read();
            int differ = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) differ += a.get(x, y) == b.get(x, y) ? 0 : 1;
            EXPECT_EQ(differ, 0) << "zoom " << v.zoom << " round " << round;
            EXPECT_EQ(layers[0]->drawn_last(), layers[1]->drawn_last()) << "zoom " << v.zoom << " round " << round;
            // One write for the whole layer, or SDL's copies when a cell needs blending.
            if (v.mixed) EXPECT_GT(direct_off.canvas.stats.textures, 5) << "zoom " << v.zoom;
            else EXPECT_LE(direct_off.canvas.stats.textures, 2) << "zoom " << v.zoom;
        }
    }
}

}  // namespace

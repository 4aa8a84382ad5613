// A world-sized frame offscreen at 640x360: a 60x40 tile layer with 4 animated tiles, 200
// sprites over 4 depths and 20 lights, updated and drawn through the scene tree.
// parts=7 is the whole frame; 0 tiles alone, 1 adds the sprites, 2 the lights, 4 the day tint.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/render/canvas.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/effects.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/tile_layer.hpp"
#include "engine/util/rng.hpp"

namespace {

struct World {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    eng::Canvas canvas{renderer, 640, 360, surface};
    eng::SceneTree tree;
    eng::Camera2D* cam = nullptr;

    explicit World(int parts = 7) {
        // One generator serves the tiles, then the sprites, then the lights. Tiles are therefore
        // the same for every parts value, but the lights of parts=2 lie elsewhere than those of
        // parts=7, where the sprites have taken 400 draws first.
        eng::Rng rng(7);
        // An 8x4 atlas of 16 px cells with a 1 px gap, each cell its own colour.
        eng::Image atlas(8 * 17, 4 * 17);
        // Red wraps from x = 128 on: x = 135 gives 270, stored as 14. Only the variety of colours
        // matters.
        for (int y = 0; y < atlas.height(); ++y)
            for (int x = 0; x < atlas.width(); ++x)
                atlas.set(x, y, {uint8_t(x * 2), uint8_t(y * 3), uint8_t(90 + (x ^ y) % 40), 255});
        auto* tiles = tree.root()->add<eng::TileLayer>("ground");
        tiles->z_index = -10;
        const int src = tiles->add_source(eng::Texture::from_image(renderer, atlas), {1, 1});
        // The four start two columns apart in the bottom row, at (0, 3), (2, 3), (4, 3) and (6,
        // 3).
        for (int i = 0; i < 4; ++i) tiles->set_animation(src, {i * 2, 3}, {2, 4.0, 0});
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) tiles->set_cell({x, y}, src, {int(rng.index(8)), int(rng.index(4))});

        eng::Image sheet(64, 64);
        // Each 16 px frame is opaque in columns 3 to 12 and clear in the three columns on either
        // side, so the sprites mix both kinds of pixel.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sheet.set(x, y, (x % 16 > 2 && x % 16 < 13) ? eng::Rgba8{200, uint8_t(x * 3), 60, 255} : eng::TRANSPARENT8);
        auto sheet_tex = eng::Texture::from_image(renderer, sheet);
        auto* walkers = tree.root()->add<eng::Node2D>("walkers");
        walkers->y_sort = true;
        for (int i = 0; i < ((parts & 1) ? 200 : 0); ++i) {
            auto* s = walkers->add<eng::Sprite>();
            s->texture = sheet_tex;
            s->hframes = 4;
            s->vframes = 4;
            s->frame = i % 16;
            s->z_index = i % 4;
            // Spread over the whole map, 60 * 16 by 40 * 16 pixels, which is larger than the
            // 640x360 view, so part of them can fall outside it.
            s->position = {float(rng.randf_range(0, 960)), float(rng.randf_range(0, 640))};
            if (i % 10 == 0) s->self_modulate = eng::Color(1.5f, 1.5f, 1.5f);
        }
        for (int i = 0; i < ((parts & 2) ? 20 : 0); ++i) {
            auto* l = tree.root()->add<eng::PointLight>();
            l->position = {float(rng.randf_range(0, 960)), float(rng.randf_range(0, 640))};
            l->color = eng::Color(0.6f, 0.5f, 0.3f);
        }
        if (parts & 4) tree.world_tint = eng::Color(0.7f, 0.7f, 0.85f);
        cam = tree.root()->add<eng::Camera2D>();
        // The limits are the map's edges in pixels. BM_WorldFrame swings the camera to x = 680,
        // where a 640 px view centred on it would reach 1000, past the map's 960.
        cam->limit_left = 0;
        cam->limit_top = 0;
        cam->limit_right = 960;
        cam->limit_bottom = 640;
        cam->position = {480, 320};
    }
    // The tree and its textures are members, so they are destroyed after this body. The renderer
    // is therefore reported as gone while it still exists, and it goes before the surface it draws
    // into.
    ~World() {
        eng::forget_renderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_WorldFrame(benchmark::State& state) {
    World w(int(state.range(0)));
    float t = 0;
    for (auto _ : state) {
        t += 1.f / 60;
        w.cam->position = {480 + 200 * std::sin(t), 320 + 100 * std::cos(t)};
        w.tree.step(1.0 / 60, &w.canvas);
        // SDL may batch draw calls; the flush makes their cost fall inside the timed iteration.
        SDL_RenderFlush(w.renderer);
    }
    state.counters["items"] = w.tree.draw_stats().items;
    state.counters["culled"] = w.tree.draw_stats().culled;
}
BENCHMARK(BM_WorldFrame)->ArgName("parts")->Arg(7)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

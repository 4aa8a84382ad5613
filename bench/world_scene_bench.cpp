// One whole world frame as the game runs it: the shipped starter map with the game's parts,
// the avatar walking, update and draw offscreen at 640x360. The window size sets the camera zoom
// (640x360: 5, 3200x1800: 1); the software renderer's scaled copies cost most at large zooms.
// "allocs" is per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"

#include <SDL.h>

#include <filesystem>

#include "app/scenes.hpp"
#include "app/world_factories.hpp"
#include "core/services.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui_root.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"

namespace {

const std::string kRoot = QUARROW_SOURCE_DIR;

struct Rig {
    std::string user = (std::filesystem::temp_directory_path() / "quarrow_world_bench").string();
    eng::FakeClock clock;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    eng::Canvas canvas{renderer, 640, 360, surface};
    eng::FontRef font = eng::Font::load(kRoot + "/assets/fonts/quarrow.ttf");
    eng::FontTextRenderer text{font};
    std::unique_ptr<Services> services;
    WorldFactories factories;
    eng::SceneTree tree;
    eng::UiRoot ui{tree};
    Scenes* scenes = nullptr;

    // The window's size decides the camera zoom: 5 on-screen pixels per world pixel in all.
    explicit Rig(eng::Vec2i window) {
        std::filesystem::create_directories(user);
        eng::Args args(std::vector<std::string>{"--data-dir=" + kRoot + "/data", "--user-dir=" + user});
        services = std::make_unique<Services>(args, eng::Paths::resolve(args, ""), &clock, [] { return true; });
        services->window_px = [window] { return window; };
        services->start();
        eng::Theme::default_theme()->default_font = font;
        canvas.set_text_renderer(&text);
        tree.set_canvas_size(640, 360);
        factories = game_world_factories(*services);
        scenes = static_cast<Scenes*>(tree.root()->add_child(std::make_unique<Scenes>(*services, ScenesPlatform{})));
        register_world_scene(*scenes, *services, factories);
        scenes->go("world");
        for (int i = 0; i < 30; ++i) tree.step(1.0 / 60, &canvas);
    }
    ~Rig() {
        tree.root()->remove_child(scenes);
        eng::forget_renderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_WorldFrame(benchmark::State& state) {
    Rig rig({int(state.range(0)), int(state.range(1))});
    auto* world = dynamic_cast<World*>(rig.scenes->current());
    if (!world || !world->player.get()) {
        state.SkipWithError("no world");
        return;
    }
    // A third argument fills the meadow up to that many wild monsters.
    if (state.range(2) > 0) {
        auto* wild = world->parts.as<WildPart>("wild");
        for (int i = 0; wild && int(wild->model().count()) < state.range(2) && i < 1000; ++i)
            wild->model().spawn("meadow", "plain");
        if (!wild || int(wild->model().count()) < state.range(2)) {
            state.SkipWithError("the meadow takes too few monsters");
            return;
        }
        for (int i = 0; i < 30; ++i) rig.tree.step(1.0 / 60, &rig.canvas);
    }
    eng::Node2D* p = world->player.get();
    const eng::Vec2 home = p->position;
    int frame = 0;
    const long before = bench::allocs();
    for (auto _ : state) {
        // The avatar paces along a row so the context, markers and props see it move.
        p->position = home + eng::Vec2{float((frame++ % 64) - 32) * 0.5f, 0};
        rig.tree.step(1.0 / 60, &rig.canvas);
    }
    state.counters["allocs"] = double(bench::allocs() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_WorldFrame)
    ->Args({640, 360, 0})
    ->Args({640, 360, 30})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({3200, 1800, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

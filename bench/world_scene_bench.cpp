// One whole world frame as the game runs it: a shipped map with the game's parts at midnight
// (every lamp, fire and glow lit), the avatar walking, update and draw offscreen at 640x360. The
// window size sets the camera zoom (640x360: 5, 1280x720: 2.5, 3200x1800: 1). BM_WorldFrame is
// the starter map, with effects and ambient life on or off; BM_CrowdedFrame the largest shipped
// map with 30 walkers roaming around the avatar. "allocs" is per frame; "monsters" counts the wild
// monsters on the map.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "app/scenes.hpp"
#include "app/world_factories.hpp"
#include "core/map_loader.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/sprite.hpp"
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
    explicit Rig(eng::Vec2i window, const std::string& map = "", bool effects = true) {
        std::filesystem::create_directories(user);
        std::vector<std::string> list{"--data-dir=" + kRoot + "/data", "--user-dir=" + user};
        if (!map.empty()) list.push_back("--map=" + map);
        eng::Args args(list);
        services = std::make_unique<Services>(args, eng::Paths::resolve(args, ""), &clock, [] { return true; });
        services->window_px = [window] { return window; };
        services->start();
        services->settings->set_value(SettingKeys::EFFECTS.name, effects);
        eng::Theme::default_theme()->default_font = font;
        canvas.set_text_renderer(&text);
        tree.set_canvas_size(640, 360);
        factories = game_world_factories(*services);
        scenes = static_cast<Scenes*>(tree.root()->add_child(std::make_unique<Scenes>(*services, ScenesPlatform{})));
        register_world_scene(*scenes, *services, factories);
        services->game_state->new_game();
        services->game_state->autosave = false;
        services->game_state->hero = "adventurer";
        services->game_state->day_time = 0;  // midnight: the lights draw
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

// The largest shipped map, by cells.
std::string largest_map(const Data& data) {
    std::string id;
    size_t area = 0;
    for (auto it = data.maps.begin(); it != data.maps.end(); ++it) {
        const MapRecord m = MapLoader::parse(eng::jstr(data.maps, it.key()), data.legend, false);
        if (size_t(m.w) * size_t(m.h) > area) area = size_t(m.w) * size_t(m.h), id = it.key();
    }
    return id;
}

// Out of line, so an instruction count can be taken of the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*measured_frame*').
[[gnu::noinline]] void measured_frame(Rig& rig, eng::Node2D* player, eng::Vec2 at, std::vector<eng::Sprite*>& walkers,
                                      int frame) {
    player->position = at;
    for (size_t i = 0; i < walkers.size(); ++i) {
        const float t = float(frame) / 60.f + float(i);
        walkers[i]->position = at + eng::Vec2{float(int(i % 6) - 3) * 40.f + 12.f * std::sin(t),
                                              float(int(i / 6) - 2) * 30.f + 9.f * std::cos(t)};
    }
    rig.tree.step(1.0 / 60, &rig.canvas);
}

void run_frames(benchmark::State& state, const std::string& map, int walker_count, bool effects, int wild_count = 0) {
    Rig probe_data({640, 360});
    const std::string id = map == "largest" ? largest_map(*probe_data.services->data) : map;
    Rig rig({int(state.range(0)), int(state.range(1))}, id, effects);
    auto* world = dynamic_cast<World*>(rig.scenes->current());
    if (!world || !world->player.get()) {
        state.SkipWithError("no world");
        return;
    }
    // The meadow filled up to that many real wild monsters, which wander, bob and draw.
    if (wild_count > 0) {
        auto* wild = world->parts.as<WildPart>("wild");
        for (int i = 0; wild && int(wild->model().count()) < wild_count && i < 1000; ++i)
            wild->model().spawn("meadow", "plain");
        if (!wild || int(wild->model().count()) < wild_count) {
            state.SkipWithError("the meadow takes too few monsters");
            return;
        }
        for (int i = 0; i < 30; ++i) rig.tree.step(1.0 / 60, &rig.canvas);
    }
    eng::Node2D* p = world->player.get();
    std::vector<eng::Sprite*> walkers;
    const eng::TextureRef look = rig.services->art->picture("assets/sprites/monsters/budcap.png");
    for (int i = 0; i < walker_count; ++i) {
        auto* s = world->add<eng::Sprite>("Walker");
        s->texture = look;
        s->z_index = 1;
        world->wild.push_back({NodeHandle<eng::Node2D>(s), std::nullopt});
        walkers.push_back(s);
    }
    const eng::Vec2 home = p->position;
    int frame = 0;
    for (int i = 0; i < 10; ++i, ++frame) measured_frame(rig, p, home, walkers, frame);  // lists reach their size
    const long before = bench::allocs();
    for (auto _ : state) {
        // The avatar paces along a row so the context, markers and props see it move.
        measured_frame(rig, p, home + eng::Vec2{float((frame % 64) - 32) * 0.5f, 0}, walkers, frame);
        ++frame;
    }
    state.counters["monsters"] = double(world->parts.wild().wild_cells().size());
    state.counters["allocs"] = double(bench::allocs() - before) / double(std::max<int64_t>(1, state.iterations()));
    state.SetLabel(id);
}

void BM_WorldFrame(benchmark::State& state) { run_frames(state, "", 0, state.range(2) != 0); }
void BM_CrowdedFrame(benchmark::State& state) { run_frames(state, "largest", 30, true); }
void BM_WildFrame(benchmark::State& state) { run_frames(state, "starter", 0, true, 30); }
// The third argument: effects and ambient life on (1) or off (0).
BENCHMARK(BM_WorldFrame)
    ->ArgNames({"w", "h", "effects"})
    ->Args({640, 360, 1})
    ->Args({640, 360, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({3200, 1800, 1})
    ->Args({3200, 1800, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WildFrame)->Args({640, 360})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdedFrame)->Args({640, 360})->Args({1280, 720})->Args({3200, 1800})->Unit(benchmark::kMicrosecond);

}  // namespace

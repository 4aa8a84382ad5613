// A menu screen offscreen at 640x360: a card with a title, a 60-row list in a scroll area, a
// grid of 40 buttons, a slider and a text field. Steady frames lay out nothing and only draw;
// "relayout" changes one label each frame, which lays out its column again.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/render/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"

namespace {

struct Menu {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    eng::Canvas canvas{renderer, 640, 360, surface};
    eng::SceneTree tree;
    eng::UiRoot ui{tree};
    eng::Label* title = nullptr;

    Menu() {
        eng::Theme::default_theme()->default_font = eng::Font::load(QUARROW_SOURCE_DIR "/assets/fonts/quarrow.ttf");
        auto* layer = tree.root()->add<eng::CanvasLayer>(1);
        auto* card = layer->add<eng::Panel>();
        card->set_centered({600, 340});
        auto* box = card->add<eng::VBox>();
        title = box->add<eng::Label>("Quarrow");
        auto* scroll = box->add<eng::Scroll>();
        scroll->set_custom_minimum_size({0, 120});
        auto* list = scroll->add<eng::ItemList>();
        list->set_auto_height(true);
        for (int i = 0; i < 60; ++i) list->add_item(eng::strf("Row %d", i));
        auto* grid = box->add<eng::Grid>(8);
        for (int i = 0; i < 40; ++i) grid->add<eng::Button>(eng::strf("B%d", i));
        box->add<eng::Slider>();
        box->add<eng::LineEdit>();
        tree.draw(canvas);
    }
    ~Menu() {
        eng::forget_renderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_UiSteadyFrame(benchmark::State& st) {
    Menu m;
    for (auto _ : st) {
        m.tree.process_frame(1.0 / 60);
        m.tree.draw(m.canvas);
    }
    st.counters["laid_out"] = m.ui.last_layout_count();
}
BENCHMARK(BM_UiSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_UiRelayout(benchmark::State& st) {
    Menu m;
    int n = 0;
    for (auto _ : st) {
        m.title->set_text(n++ % 2 ? "Quarrow" : "Quarrow!");
        m.ui.layout();
    }
}
BENCHMARK(BM_UiRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

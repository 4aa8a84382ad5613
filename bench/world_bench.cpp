// The world's per-frame object steps (people, then props) on the largest shipped map with 30
// wild walkers roaming among its trees. They must not allocate: "allocs" is per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/services.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/files.hpp"
#include "world/world.hpp"


namespace {

const std::string kRoot = QUARROW_SOURCE_DIR;

// Pictures as sizes only, read from the source tree.
class SizeArt : public WorldArt {
public:
    // Keeps a reference only, so the Data has to outlive this object.
    explicit SizeArt(const Data& d) : _data(d) {}
    eng::Vec2i sheet_cells(const std::string& pack, const std::string&) override {
        eng::TextureRef t = picture(eng::jstr(eng::jobj(_data.tilesets, pack), "sheet"));
        // Whole division: a sheet 64 px wide gives 65 / 16 = 4 columns. Without a picture the
        // result is a default Vec2i.
        return t ? eng::Vec2i{(t->width() + 1) / 16, (t->height() + 1) / 16} : eng::Vec2i{};
    }
    eng::TextureRef picture(const std::string& path) override {
        // An empty path is refused first, since joined to the root it would name the source folder
        // itself. A missing file gives null, which sheet_cells tests for.
        if (path.empty() || !eng::file_exists(eng::join_path(kRoot, path))) return nullptr;
        return _cache.get(eng::join_path(kRoot, path));
    }
    bool hero_setup(eng::Sprite&, const std::string&) override { return false; }
    int hero_frame(const std::string&, eng::Vec2i, const std::string&, int, int) override { return 0; }
    bool hd_on() override { return false; }
    void clear_cache() override {}

private:
    const Data& _data;
    eng::TextureCache _cache{nullptr};
};

void BM_PeopleThenProps(benchmark::State& state) {
    const std::string user = (std::filesystem::temp_directory_path() / "quarrow-bench-world").string();
    std::filesystem::create_directories(user);
    eng::FakeClock clock;
    eng::Args args(std::vector<std::string>{"--data-dir=" + kRoot + "/data", "--user-dir=" + user});
    Services s(args, eng::Paths::resolve(args, ""), &clock, nullptr);
    s.start();
    SizeArt art(*s.data);
    eng::SceneTree tree;
    // The world is built on the services and the art, so the tree that owns it is declared after
    // both and destroyed before them. w is a plain pointer into that tree.
    auto* w = static_cast<World*>(tree.root()->add_child(std::make_unique<World>(s, art)));

    // The largest shipped map.
    std::string id;
    size_t area = 0;
    for (auto it = s.data->maps.begin(); it != s.data->maps.end(); ++it) {
        MapRecord m = MapLoader::parse(it.value().get<std::string>(), s.data->legend, false);
        // The comma makes area and id change together; on a tie the earlier map stays.
        if (size_t(m.w * m.h) > area) area = size_t(m.w * m.h), id = it.key();
    }
    // The id and the parsed map are set first, because the two calls below take no arguments and
    // work on the world's own fields.
    w->map_id = id;
    w->map = MapLoader::parse(eng::jstr(s.data->maps, id), s.data->legend, false);
    w->load_pack_state();
    w->build_map();
    // A bare node takes the place of the avatar: the world owns it and player holds a handle to
    // it.
    auto* pl = static_cast<eng::Node2D*>(w->add_child(std::make_unique<eng::Node2D>()));
    w->player = NodeHandle<eng::Node2D>(pl);
    std::vector<eng::Node2D*> mons;
    for (int i = 0; i < 30; ++i) {
        auto* n = static_cast<eng::Node2D*>(w->add_child(std::make_unique<eng::Node2D>()));
        n->z_index = 1;
        w->wild.push_back({NodeHandle<eng::Node2D>(n), std::nullopt});
        mons.push_back(n);
    }
    float t = 0;
    w->animate_people(1.0 / 60);
    w->update_props();  // the reused lists reach their size
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        t += 1.f / 60;
        // The avatar sways 40 px either side of the map's middle and between y = 70 and y = 130.
        pl->position = {float(16 * w->map.w) * 0.5f + 40 * std::sin(t), 100 + 30 * std::cos(t)};
        // The factors 37 and 53 scatter the walkers, wrapped at the map's size in pixels: on a map
        // 60 cells wide, walker 29 is based at 1073 % 960 = 113. Adding i to the phase keeps them
        // from swaying sideways in step.
        for (size_t i = 0; i < mons.size(); ++i)
            mons[i]->position = {float((i * 37) % size_t(16 * w->map.w)) + 8 * std::sin(t + float(i)),
                                 float((i * 53) % size_t(16 * w->map.h)) + 8 * std::cos(t)};
        // Read after the moves, so only the two steps count towards "allocs"; the measured time
        // still includes the moves.
        const long before = bench::allocs();
        w->animate_people(1.0 / 60);
        w->update_props();
        allocs += bench::allocs() - before;
        ++frames;
    }
    state.counters["allocs"] = frames ? double(allocs) / double(frames) : 0;
    state.counters["tall_props"] = double(w->_tall_props.size());
    // The label names the map, since which one is largest depends on the shipped data.
    state.SetLabel(id);
}
BENCHMARK(BM_PeopleThenProps);

}  // namespace

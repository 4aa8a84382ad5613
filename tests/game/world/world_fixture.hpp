#pragma once
// A world over a data folder (the shipped one unless told), headless, with pictures read from the
// source tree as sizes only and hero sheets faked: the fake records the frame it was asked for.
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/art.hpp"
#include "core/services.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/files.hpp"
#include "support/temp_dir.hpp"
#include "world/world.hpp"

namespace test {

class FolderArt : public WorldArt {
public:
    FolderArt(const Data& data, std::string root, SDL_Renderer* renderer = nullptr)
        : _data(data), _root(std::move(root)), _cache(renderer) {}

    eng::Vec2i sheet_cells(const std::string& pack, const std::string& sheet) override {
        const eng::Json& p = eng::jobj(_data.tilesets, pack);
        const std::string file = sheet.empty() ? eng::jstr(p, "sheet") : eng::jstr(eng::jobj(p, "extra"), sheet);
        eng::TextureRef t = picture(file);
        if (!t) return {};
        const int step = 16 + std::max(0, eng::jint(p, "gap"));
        return {(t->width() + 1) / step, (t->height() + 1) / step};
    }
    eng::TextureRef picture(const std::string& path) override {
        const std::string own = Art::pack_path(eng::jobj(_data.tilesets, eng::jstr(_data.tilesets, "active")), path,
                                               [this](const std::string& p) { return _found(p); });
        if (!_found(own)) return nullptr;
        return _cache.get(eng::join_path(_root, own));
    }
    bool hero_setup(eng::Sprite& s, const std::string& hero) override {
        if (!heroes.count(hero)) return false;
        s.texture = std::make_shared<eng::Texture>(512, 1024);
        s.region_enabled = false;
        s.hframes = 8;
        s.vframes = 16;
        s.offset = {0, -8};
        return true;
    }
    int hero_frame(const std::string&, eng::Vec2i facing, const std::string& state, int step, int loop) override {
        last_facing = facing;
        last_state = state;
        last_step = step;
        last_loop = loop;
        // Rows by facing as a tall sheet orders them: down, up, right, left.
        const int row = facing.y < 0 ? 1 : facing.x > 0 ? 2 : facing.x < 0 ? 3 : 0;
        return row;
    }
    bool hd_on() override { return hd; }
    void clear_cache() override { ++cleared; }

    std::set<std::string> heroes;
    bool hd = false;
    int cleared = 0;
    eng::Vec2i last_facing{9, 9};
    std::string last_state;
    int last_step = -1, last_loop = -1;

private:
    bool _found(const std::string& path) const { return !path.empty() && eng::file_exists(eng::join_path(_root, path)); }

    const Data& _data;
    std::string _root;
    eng::TextureCache _cache;
};

inline std::string source_dir() { return QUARROW_SOURCE_DIR; }

class WorldFixture {
public:
    // `files`: data files replaced in a copy of the shipped data folder (none: the shipped one).
    // `real_art`: the game's art service draws, in place of the folder pictures.
    explicit WorldFixture(const std::vector<std::pair<std::string, std::string>>& files = {}, bool display = false,
                          bool real_art = false) {
        std::string data = source_dir() + "/data";
        if (!files.empty()) {
            data = _tmp.file("data");
            std::filesystem::copy(source_dir() + "/data", data, std::filesystem::copy_options::recursive);
            for (const auto& [name, text] : files) std::ofstream(data + "/" + name, std::ios::trunc) << text;
        }
        const std::string user = _tmp.file("user");
        std::filesystem::create_directories(user);
        eng::Args a(std::vector<std::string>{"--data-dir=" + data, "--user-dir=" + user});
        services = std::make_unique<Services>(a, eng::Paths::resolve(a, ""), &clock,
                                              [display] { return display; });
        services->start();
        art = std::make_unique<FolderArt>(*services->data, source_dir());
        if (real_art) game_art = std::make_unique<ArtPictures>(*services->art);
        auto w = std::make_unique<World>(*services, real_art ? static_cast<WorldArt&>(*game_art) : *art);
        world = w.get();
        tree.root()->add_child(std::move(w));
    }

    // Parses a shipped map into the world and builds it.
    World& build(const std::string& id) {
        world->map_id = id;
        world->map = MapLoader::parse(eng::jstr(services->data->maps, id), services->data->legend, false);
        world->load_pack_state();
        world->build_map();
        return *world;
    }

    Data& data() { return *services->data; }

    eng::FakeClock clock;
    TempDir _tmp;
    std::unique_ptr<Services> services;
    std::unique_ptr<FolderArt> art;
    std::unique_ptr<ArtPictures> game_art;
    eng::SceneTree tree;
    World* world = nullptr;
};

}  // namespace test

// Every shipped map drawn offscreen in each pack into <build>/test-out/: ground under every cell,
// every object with its picture, tall props standing on their cell's bottom edge.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/image.hpp"
#include "game/world/world_fixture.hpp"
#include "support/offscreen.hpp"

namespace {

std::string out_dir() {
    const std::string dir = std::filesystem::path(QUARROW_BIN).parent_path().string() + "/test-out";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(MapLook, EveryShippedMapInEveryPack) {
    for (const char* pack : {"vantle", "ruvo", "tiny"}) {
        test::WorldFixture f({}, true);
        const std::vector<std::string> ids = [&] {
            std::vector<std::string> v;
            for (auto it = f.data().maps.begin(); it != f.data().maps.end(); ++it) v.push_back(it.key());
            return v;
        }();
        for (const std::string& id : ids) {
            SCOPED_TRACE(std::string(pack) + " " + id);
            MapRecord m = MapLoader::parse(eng::jstr(f.data().maps, id), f.data().legend, false);
            test::Offscreen screen(m.w * 16, m.h * 16);
            ASSERT_TRUE(screen.ok());
            test::WorldFixture w({}, true);
            w.data().tilesets["active"] = pack;
            w.art = std::make_unique<test::FolderArt>(w.data(), test::source_dir(), screen.renderer());
            auto world = std::make_unique<World>(*w.services, *w.art);
            World* wp = world.get();
            w.tree.root()->remove_child(w.world);
            w.tree.root()->add_child(std::move(world));
            w.world = wp;
            World& built = w.build(id);

            EXPECT_EQ(built.ground->used_count(), size_t(m.w * m.h)) << "a ground tile in every cell";
            for (const auto& [c, s] : built._node_sprites) {
                EXPECT_NE(s->texture, nullptr) << s->letter << " at " << c.x << "," << c.y;
                for (eng::Sprite* ch : s->prop_children) EXPECT_NE(ch->texture, nullptr);
                if (s->prop_tall || s->big) {
                    const eng::Rect2 r = s->rect();
                    EXPECT_NEAR(s->position.y + (r.y + r.h) * s->scale.y, float(c.y * 16 + 16), 0.01f)
                        << s->letter << " stands on its cell's bottom edge";
                }
            }
            w.tree.set_canvas_size(m.w * 16, m.h * 16);
            w.tree.clear_color = eng::Color::rgba8(1, 2, 3);
            w.tree.step(1.0 / 60, &screen.canvas);
            const eng::Image img = screen.read();
            EXPECT_TRUE(img.save_png(out_dir() + "/map_" + id + "_" + pack + ".png"));
            // Nothing of the clear colour shows: the ground covers the whole map.
            int bare = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const eng::Rgba8 p = img.get(x, y);
                    bare += p.r == 1 && p.g == 2 && p.b == 3;
                }
            EXPECT_EQ(bare, 0);
        }
    }
}

}  // namespace

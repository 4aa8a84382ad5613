// Every shipped map drawn offscreen in each pack by the game's art service into
// <build>/test-out/: ground under every cell, no placeholder picture, tall props drawn from the
// pack's own pictures and standing on their cell's bottom edge. And Rue drawn from her tall sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/art.hpp"
#include "engine/render/image.hpp"
#include "game/world/world_fixture.hpp"
#include "support/offscreen.hpp"

namespace {

std::string out_dir() {
    const std::string dir = std::string(QUARROW_BUILD_DIR) + "/test-out";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(MapLook, EveryShippedMapInEveryPack) {
    for (const char* pack : {"vantle", "ruvo", "tiny"}) {
        // The ids are copied into strings, so they outlive the probe fixture, which is gone before
        // the first world is built.
        std::vector<std::string> ids;
        {
            test::WorldFixture probe;
            for (auto it = probe.data().maps.begin(); it != probe.data().maps.end(); ++it) ids.push_back(it.key());
        }
        // Stops the test when few maps are found; with an empty list the loop below would pass
        // without checking a thing.
        ASSERT_GE(ids.size(), 3u);
        for (const std::string& id : ids) {
            SCOPED_TRACE(std::string(pack) + " " + id);
            test::WorldFixture w({}, true, true);
            // The pack has to be chosen before build(), since the sprites checked below get their
            // textures there.
            w.data().tilesets["active"] = pack;
            World& built = w.build(id);
            const Art& art = *w.services->art;
            // A texture counts as real when it is set and is not the placeholder's.
            auto real = [&art](const eng::TextureRef& t) { return t && t != art.placeholder().texture; };

            EXPECT_EQ(built.ground->used_count(), size_t(built.map.w * built.map.h)) << "a ground tile in every cell";
            for (const auto& [c, s] : built._node_sprites) {
                EXPECT_TRUE(real(s->texture)) << s->letter << " at " << c.x << "," << c.y;
                for (eng::Sprite* ch : s->prop_children) EXPECT_TRUE(real(ch->texture));
                const eng::Json& glyph = eng::jobj(eng::jobj(w.data().props, "glyphs"), s->letter);
                // Only tall props listed under "glyphs" are held to this. pack_path() must give a
                // path other than the plain file name, and the sprite must carry the very texture
                // loaded from that path.
                if (s->prop_tall && !glyph.empty()) {
                    const std::string own = w.services->art->pack_path(eng::jstr(glyph, "file"));
                    EXPECT_NE(own, eng::jstr(glyph, "file")) << s->letter << " drawn from the pack's own picture";
                    EXPECT_EQ(s->texture, w.services->art->picture(own)) << s->letter;
                }
                if (s->prop_tall || s->big) {
                    const eng::Rect2 r = s->rect();
                    // The rect is local to the sprite, so its lower edge is scaled and then moved
                    // by the position. For a cell in row 3 the result must be 3 * 16 + 16 = 64,
                    // the bottom of that row.
                    EXPECT_NEAR(s->position.y + (r.y + r.h) * s->scale.y, float(c.y * 16 + 16), 0.01f)
                        << s->letter << " stands on its cell's bottom edge";
                }
            }

            test::Offscreen screen(built.map.w * 16, built.map.h * 16);
            ASSERT_TRUE(screen.ok());
            // The canvas gets the map's size at 16 px per cell, so the whole map is in the picture
            // and no edge goes unchecked.
            w.tree.set_canvas_size(built.map.w * 16, built.map.h * 16);
            // An almost black but unusual colour, so that a pixel left bare can be told from dark
            // artwork.
            w.tree.clear_color = eng::Color::rgba8(1, 2, 3);
            w.tree.step(1.0 / 60, &screen.canvas);
            const eng::Image img = screen.read();
            EXPECT_TRUE(img.save_png(out_dir() + "/map_" + id + "_" + pack + ".png"));
            // Nothing of the clear colour shows: the ground covers the whole map.
            int bare = 0, magenta = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const eng::Rgba8 p = img.get(x, y);
                    // Each comparison adds 0 or 1. The match is exact, so a bare pixel blended
                    // with something drawn over it is not counted.
                    bare += p.r == 1 && p.g == 2 && p.b == 3;
                    magenta += p.r == 255 && p.g == 0 && p.b == 255;
                }
            EXPECT_EQ(bare, 0);
            EXPECT_EQ(magenta, 0);
        }
    }
}

TEST(MapLook, RueIdlesFromHerTallSheetAndTurnsToThePlayer) {
    test::WorldFixture w({}, false, true);
    World& built = w.build("town");
    ASSERT_EQ(built._people.size(), 1u);
    ObjectSprite* rue = built._people[0];
    EXPECT_EQ(rue->look, "rue");
    EXPECT_EQ(rue->texture->width(), 512);
    EXPECT_EQ(rue->hframes, 8);
    EXPECT_EQ(rue->idle_loop, 8);
    built.animate_people(0);
    const int down = rue->frame;
    // With 8 frames to a row, row 8 holds frames 64 to 71 and row 11 holds 88 to 95. No player is
    // set yet, so this is the pose without anyone to look at.
    EXPECT_GE(down, 8 * 8) << "an idle row";
    EXPECT_LT(down, 9 * 8) << "facing down";
    auto* pl = static_cast<eng::Node2D*>(built.add_child(std::make_unique<eng::Node2D>()));
    // The offset is 30 px left and only 4 px down, so the sideways direction has to win.
    pl->position = rue->position + eng::Vec2{-30, 4};
    // The world's child list owns the node; player is only a handle to it.
    built.player = NodeHandle<eng::Node2D>(pl);
    built.animate_people(0.25);
    EXPECT_GE(rue->frame, 11 * 8) << "facing left: the last idle row";
    EXPECT_LT(rue->frame, 12 * 8);
}

}  // namespace

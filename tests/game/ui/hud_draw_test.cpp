// The HUD drawn offscreen: the status column in the top-left corner, each line on its backing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/tile_ref.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/strings.hpp"
#include "game/ui/hud_fixture.hpp"
#include "support/offscreen.hpp"
#include "ui/hud/hud_line.hpp"
#include "ui/hud/hud_look.hpp"

TEST(HudDraw, StatusColumnTopLeftOnBackings) {
    test::ThemeFile theme(std::nullopt);  // the built-in backing, whatever ran before
    test::HudFixture f;
    f.tree.clear_color = eng::Color::rgba8(80, 160, 80);
    f.gs().hp = f.gs().max_hp();
    Hud& h = *f.make();
    f.step(1.0 / 60);  // the first status tick fills the clock line
    h.show_message("Hello there");
    h.toast("logs", 3);
    test::Offscreen off(640, 360);
    ASSERT_TRUE(off.ok());
    f.tree.draw(off.canvas);
    const eng::Image img = off.read();
    if (const char* dir = std::getenv("QUARROW_UI_SHOTS")) img.save_png(std::string(dir) + "/hud.png");

    const eng::Rect2 bar = h.hp_bar()->global_rect();
    const eng::Rect2 pet = h.pet_line()->global_rect(), coins = h.coins_line()->global_rect(),
                     clock = h.clock_line()->global_rect();
    EXPECT_LT(bar.x, 20);
    EXPECT_LT(bar.y, 20);
    EXPECT_LT(bar.y, pet.y);
    EXPECT_LT(pet.y, coins.y);
    EXPECT_LT(coins.y, clock.y);
    EXPECT_TRUE(test::near(img.get(int(bar.x + bar.w / 2), int(bar.y + bar.h / 2)), 206, 52, 52)) << "a full HP bar";
    // Backings darken the ground by 45 %; the empty coins line keeps its place and draws nothing.
    auto edge = [&](const eng::Rect2& r) { return img.get(int(r.x) + 1, int(r.y + r.h / 2)); };
    EXPECT_TRUE(test::near(edge(pet), 44, 88, 44, 3));
    EXPECT_TRUE(test::near(edge(clock), 44, 88, 44, 3));
    EXPECT_FALSE(h.coins_line()->shown());
    EXPECT_TRUE(test::near(edge(coins), 80, 160, 80));
    // Text ink inside the clock line.
    int ink = 0;
    for (int y = int(clock.y); y < int(clock.y + clock.h); ++y)
        for (int x = int(clock.x); x < int(clock.x + clock.w); ++x) ink += img.get(x, y).r > 200;
    EXPECT_GT(ink, 50);
}

namespace {

double luminance(eng::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(eng::Color a, eng::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
eng::Color over(eng::Color top, eng::Rgba8 under) {
    const eng::Color u = eng::to_color(under);
    auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
    return {mix(top.r, u.r), mix(top.g, u.g), mix(top.b, u.b), 1};
}

}  // namespace

// The shipped backing over the ground of every tile pack keeps the lines readable: 4.5 : 1, the
// usual bar for small text, for the plain and gold lines; 3 : 1 for the red hardcore tag, which
// cannot pass 4.5 on any see-through backing (even on black it reaches only 5.4).
TEST(HudDraw, ShippedBackingReadsOverEveryPacksGround) {
    test::ThemeFile theme{test::ThemeFile::Shipped{}};
    const eng::Json manifest = eng::read_json_file(QUARROW_SOURCE_DIR "/assets/tiles/manifest.json", "manifest").value;
    const eng::Json& packs = eng::jobj(manifest, "packs");
    ASSERT_EQ(packs.size(), 3u);
    const eng::Color back = HudLook::backing();
    for (const auto& [pack, info] : packs.items()) {
        eng::Image sheet;
        ASSERT_TRUE(sheet.load(std::string(QUARROW_SOURCE_DIR "/") + eng::jstr(info, "sheet"))) << pack;
        for (const char* cell : {"grass", "floor_wood"}) {
            SCOPED_TRACE(pack + "/" + cell);
            const eng::Json& ref = eng::jobj(info, "cells")[cell];
            ASSERT_TRUE(TileRef::is_ref(ref));
            const eng::Recti r = TileRef::cell_rect(TileRef::col(ref), TileRef::row(ref), eng::jint(info, "gap"));
            const eng::Image tile = sheet.sub_image(r.x, r.y, r.w, r.h);

            // The ground at twice its size under the whole screen.
            eng::Image ground(640, 360);
            for (int y = 0; y < ground.height(); ++y)
                for (int x = 0; x < ground.width(); ++x) ground.set(x, y, tile.get((x / 2) % r.w, (y / 2) % r.h));
            test::HudFixture f;
            test::Offscreen off(640, 360);
            ASSERT_TRUE(off.ok());
            auto* floor = static_cast<eng::Sprite*>(f.tree.root()->add_child(std::make_unique<eng::Sprite>("ground")));
            floor->texture = off.texture(ground);
            floor->centered = false;
            f.gs().hp = f.gs().max_hp();
            f.gs().coins = 12345;
            Hud& h = *f.make();
            f.step(1.0 / 60);
            h.show_message("Logs are stacked by the gate");
            f.tree.draw(off.canvas);
            const eng::Image img = off.read();
            if (const char* dir = std::getenv("QUARROW_UI_SHOTS"))
                img.save_png(eng::strf("%s/hud_%s_%s.png", dir, pack.c_str(), cell));

            // What is drawn is the theme's colour laid over the ground.
            const eng::Rect2 line = h.clock_line()->global_rect();
            const int ex = int(line.x) + 1, ey = int(line.y + line.h / 2);
            const eng::Color want = over(back, ground.get(ex, ey));
            EXPECT_TRUE(test::near(img.get(ex, ey), int(want.r * 255 + 0.5f), int(want.g * 255 + 0.5f),
                                   int(want.b * 255 + 0.5f), 3));

            // Worst case: the lightest pixel of the tile right under a letter.
            for (const auto& [ink, bar] : {std::pair{HudLook::TEXT, 4.5}, std::pair{HudLook::GOLD, 4.5}, std::pair{HudLook::RED, 3.0}}) {
                double worst = 1e9;
                for (int y = 0; y < r.h; ++y)
                    for (int x = 0; x < r.w; ++x) worst = std::min(worst, contrast(ink, over(back, tile.get(x, y))));
                EXPECT_GE(worst, bar) << "ink " << int(ink.r * 255) << "," << int(ink.g * 255) << "," << int(ink.b * 255);
            }
        }
    }
}

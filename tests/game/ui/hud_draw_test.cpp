// The HUD drawn offscreen: the status column in the top-left corner, each line on its backing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/ui/hud_fixture.hpp"
#include "support/offscreen.hpp"
#include "ui/hud/hud_line.hpp"

TEST(HudDraw, StatusColumnTopLeftOnBackings) {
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

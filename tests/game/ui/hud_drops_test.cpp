// The HUD's experience drops, tracker and low-HP pulse on a scene tree.
#include <gtest/gtest.h>

#include <cmath>

#include "core/xp_curve.hpp"
#include "engine/util/strings.hpp"
#include "game/ui/hud_fixture.hpp"
#include "ui/hud/xp_drops.hpp"

using eng::Json;
using test::HudFixture;

TEST(XpDropsRules, NamesTextsAndTracker) {
    EXPECT_EQ(XpDrops::skill_name("woodcutting"), "Woodcutting");
    EXPECT_EQ(XpDrops::skill_name("sea_fishing"), "Sea Fishing");
    EXPECT_EQ(XpDrops::drop_text("mining", 25), "+25 Mining");

    // 1.28 lies midway between 0.96 and 1.6, so an alpha of 0.5 there fits an even fade over that
    // last 0.64 s, with full strength before it.
    EXPECT_FLOAT_EQ(XpDrops::drop_alpha(0.0), 1.f);
    EXPECT_FLOAT_EQ(XpDrops::drop_alpha(0.95), 1.f);
    EXPECT_NEAR(XpDrops::drop_alpha(1.28), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(XpDrops::drop_alpha(1.6), 0.f);

    // Both bounds come from the curve, so the expected text and percent follow it: 10 xp into the
    // level leaves hi - lo - 10 to go.
    const int64_t lo = XpCurve::xp_for_level(10), hi = XpCurve::xp_for_level(11);
    const XpDrops::Tracker mid = XpDrops::tracker("hitpoints", lo + 10);
    EXPECT_EQ(mid.text, eng::strf("Hitpoints 10   10 / %lld   (%lld to 11)", (long long)(hi - lo),
                                  (long long)(hi - lo - 10)));
    EXPECT_NEAR(mid.percent, 1000.0 / double(hi - lo), 1e-9);
    // At level 99 there is no next level to count towards, so the text gives the total xp, grouped
    // by thousands, and the bar stays full.
    const XpDrops::Tracker top = XpDrops::tracker("mining", 13034431 + 5);
    EXPECT_EQ(top.text, "Mining 99   13,034,436 xp");
    EXPECT_DOUBLE_EQ(top.percent, 100);
}

TEST(XpDropsHud, GainsStackRiseAndFade) {
    HudFixture f;
    Hud* hud = f.make();
    GameState& gs = f.gs();
    gs.xp_gained.emit("mining", 0);
    EXPECT_TRUE(hud->xp_drops().empty());
    EXPECT_FALSE(hud->tracker_visible());

    for (int i = 1; i <= 6; ++i) gs.xp_gained.emit("woodcutting", i);
    ASSERT_EQ(hud->xp_drops().size(), 6u);
    EXPECT_EQ(hud->xp_drops()[0], "+1 Woodcutting");
    const auto at = hud->drop_positions();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(at[i].x, 320 + 90);
        // Rows are 14 px apart and stop at the fifth: gains 5 and 6 both start at 30 + 14 * 4 =
        // 86.
        EXPECT_FLOAT_EQ(at[i].y, 30 + 14 * float(std::min<size_t>(i, 4))) << i;
    }
    EXPECT_TRUE(hud->tracker_visible());
    EXPECT_EQ(hud->tracker_text().rfind("Woodcutting ", 0), 0u);

    // A gain of 0 leaves the tracker on the skill it showed.
    const std::string shown = hud->tracker_text();
    gs.xp_gained.emit("mining", 0);
    EXPECT_EQ(hud->tracker_text(), shown);

    // Half of the 1.6 s life has passed, and the first drop has risen 22 px, from 30 to 8.
    f.run(0.8);
    EXPECT_NEAR(hud->drop_positions()[0].y, 30 - 22, 0.5);
    // 1.65 s in total, just past the drops' life; the tracker outlasts them and is gone by 5.05 s.
    f.run(0.85);
    EXPECT_TRUE(hud->xp_drops().empty());
    EXPECT_TRUE(hud->tracker_visible());
    f.run(3.4);
    EXPECT_FALSE(hud->tracker_visible());
}

TEST(XpDropsHud, FightHidesTrackerWithinATick) {
    HudFixture f;
    Hud* hud = f.make();
    f.gs().xp_gained.emit("fishing", 5);
    ASSERT_TRUE(hud->tracker_visible());
    // Setting the flag emits nothing, so the HUD has to notice the fight while time runs.
    f.fight = true;
    f.run(0.25);
    EXPECT_FALSE(hud->tracker_visible());
}

TEST(LowHpPulseHud, HardcoreDropsPulseAdventurersNever) {
    struct Case { const char* mode; int max, from, to; bool want; } cases[] = {
        {"hardcore", 10, 10, 2, true}, {"hardcore", 10, 2, 1, true}, {"hardcore", 10, 2, 0, false},
        {"hardcore", 10, 1, 2, false}, {"adventurer", 10, 10, 2, false},
    };
    for (const auto& c : cases) {
        HudFixture f;
        std::vector<Json> vibes;
        GameState& gs = f.gs();
        gs.mode = c.mode;
        // Set before the HUD exists: hp_changed carries no values, so a drop can only be told from
        // a heal by an hp the HUD already knew.
        gs.hp = c.from;
        HudEnv env = f.env();
        env.vibrate = [&](const Json& p) { vibes.push_back(p); };
        auto* hud = static_cast<Hud*>(f.tree.root()->add_child(std::make_unique<Hud>(env)));
        gs.hp = c.to;
        gs.hp_changed.emit();
        EXPECT_EQ(hud->pulse()->active(), c.want) << c.mode << " " << c.from << "->" << c.to;
        EXPECT_EQ(vibes.size(), c.want ? 1u : 0u);
        if (c.want) EXPECT_EQ(vibes[0], f.gs().data().hardcore["warn_vibrate_ms"]);
    }
}

TEST(LowHpPulseHud, RingsSwellFadeAndRestart) {
    const auto start = LowHpPulse::ring_alphas(1.0), mid = LowHpPulse::ring_alphas(0.5);
    EXPECT_NEAR(start[0], 0, 1e-6);
    EXPECT_NEAR(mid[0], 0.55, 1e-6);
    // Ring 4 has half the strength of ring 0, 0.275 against 0.55, and the rings between fall
    // steadily.
    EXPECT_NEAR(mid[4], 0.55 * 0.5, 1e-6);
    for (size_t i = 1; i < mid.size(); ++i) EXPECT_LT(mid[i], mid[i - 1]);

    LowHpPulse p;
    p.pulse(0.9);
    p.advance(0.3);
    EXPECT_GT(p.ring_alphas()[0], 0.3f);
    p.pulse(0.9);  // a second warning starts from nothing
    EXPECT_NEAR(p.ring_alphas()[0], 0, 1e-6);
    // Counted from the restart, 0.89 s is still inside the 0.9 s pulse; counted from the first
    // call it would be 1.19 s and already over.
    p.advance(0.89);
    EXPECT_TRUE(p.active());
    p.advance(0.02);
    EXPECT_FALSE(p.active());
    EXPECT_FALSE(p.visible());
    p.pulse(0);
    p.advance(0.09);
    EXPECT_TRUE(p.active());  // never shorter than 0.1 s
}

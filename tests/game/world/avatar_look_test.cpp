/*
 * Checks how the avatar's look shows hero, weapon, marks, swings and fading, using the shipped
 * data and art with a temporary user folder. The Rig starts the services, begins a game, then adds
 * a Player and gives it its look. Tests change the game state or the FakeLook fields and step the
 * tree to see the effect. Time is advanced by explicit steps, so durations can be checked closely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/hero_sheet.hpp"
#include "core/services.hpp"
#include "engine/scene/scene_tree.hpp"
#include "support/temp_dir.hpp"
#include "world/avatar_look.hpp"
#include "world/hc_mark.hpp"
#include "world/player.hpp"
#include "game/world/hook_views.hpp"

using eng::Vec2i;

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr float DEG = 3.14159265f / 180.f;

struct FakeLook : LookWorld {
    std::string selected;
    bool fight = false, busy = false;
    Cell monster{-1, -1};
    std::string selected_id() const override { return selected; }
    bool fight_active() const override { return fight; }
    bool gather_busy() const override { return busy; }
    bool wild_at(Cell c) const override { return c == monster; }
};

// The avatar with its look over the shipped data and art, the adventurer chosen.
struct Rig {
    test::TempDir tmp;
    eng::FakeClock clock;
    std::unique_ptr<Services> services;
    eng::SceneTree tree;
    FakeLook fake;
    test::HookPlayerView view;
    Player* p = nullptr;

    explicit Rig(const std::string& hero = "adventurer") {
        const std::string user = tmp.file("user");
        std::filesystem::create_directories(user);
        eng::Args a(std::vector<std::string>{"--data-dir=" + std::string(QUARROW_SOURCE_DIR) + "/data", "--user-dir=" + user});
        services = std::make_unique<Services>(a, eng::Paths::resolve(a, ""), &clock, [] { return true; });
        services->start();
        GameState& gs = *services->game_state;
        // Hero and weapon are set after new_game so that starting the game cannot overwrite them,
        // and before set_look, which receives the finished state.
        gs.new_game();
        gs.hero = hero;
        gs.weapon = "copper_sword";
        p = tree.root()->add<Player>(view);
        p->position = {40, 40};
        p->set_look({services->art.get(), services->data.get(), &gs, services->settings.get(), true, &fake});
    }
    AvatarLook& look() { return *p->look(); }
    void run(double secs) {
        for (double t = 0; t < secs - 1e-9; t += DT) tree.step(DT);
    }
};

TEST(AvatarLook, TheTallHeroWithItsSwordAndMarks) {
    Rig r;
    EXPECT_TRUE(r.look().hero_sheet_shown());
    EXPECT_FALSE(r.p->plain()->visible());
    r.run(DT);
    EXPECT_EQ(r.look().shown_weapon(), "copper_sword");
    EXPECT_TRUE(r.look().weapon()->visible());
    // An adventurer wears no mark.
    EXPECT_FALSE(r.look().marks()[0]->visible());
    EXPECT_FALSE(r.look().marks()[1]->visible());
    EXPECT_TRUE(r.look().death_anim().contains("row"));

    Rig plain("");
    EXPECT_FALSE(plain.look().hero_sheet_shown());
    EXPECT_TRUE(plain.p->plain()->visible());
    EXPECT_TRUE(plain.look().death_anim().empty());  // the death screen turns the body instead
}

TEST(AvatarLook, SwingTurnsOverFortyHundredthsEvenPaused) {
    Rig r;
    r.p->face({-1, 0});
    r.run(DT);
    // Read after a step, once the weapon has its resting pose, and used as zero for the angles
    // below.
    const float base = r.look().weapon()->rotation / DEG;
    r.fake.fight = true;  // the sword stays in the hand
    r.tree.set_paused(true);
    r.look().swing_anim();
    EXPECT_EQ(r.look().swing_kind(), "attack");
    // The steps end on the phase borders: 0.12 s to +95 degrees, 0.08 to -80, 0.04 held there,
    // 0.16 back to rest, 0.40 s in all.
    r.tree.step(0.12);
    EXPECT_NEAR(r.look().weapon()->rotation / DEG, base + 95, 0.01);  // facing left the first turn is up
    r.tree.step(0.08);
    EXPECT_NEAR(r.look().weapon()->rotation / DEG, base - 80, 0.01);
    r.tree.step(0.04);
    EXPECT_NEAR(r.look().weapon()->rotation / DEG, base - 80, 0.01);
    r.tree.step(0.16);
    EXPECT_NEAR(r.look().weapon()->rotation / DEG, base, 0.01);
    EXPECT_FALSE(r.look().swinging());
}

TEST(AvatarLook, APickaxeHitPlaysCrushAndHidesThePickaxe) {
    Rig r;
    r.fake.busy = true;
    r.look().set_held_tool("pickaxe");
    r.run(DT);
    ASSERT_TRUE(r.look().weapon()->visible());
    r.look().swing_anim();
    EXPECT_EQ(r.look().swing_kind(), "crush");
    const eng::Json crush = HeroSheet::anim_of(eng::jobj(eng::jobj(r.services->data->heroes_tall, "heroes"), "adventurer"), "crush");
    ASSERT_FALSE(crush.empty());
    double hidden = 0;
    // Forty steps are about 0.67 s, enough for the whole hidden span. Each step without the weapon
    // adds 1/60 s, so 0.34 s can come out as 20 or 21 steps, hence the tolerance of one step.
    for (int i = 0; i < 40; ++i) {
        r.tree.step(DT);
        if (!r.look().weapon()->visible()) {
            hidden += DT;
            // Frames are numbered across rows of eight, so row * 8 is the first frame of the crush
            // row; a smaller number would mean an earlier row still showed.
            EXPECT_GE(r.look().hero()->frame, eng::jint(crush, "row") * 8);
        }
    }
    EXPECT_NEAR(hidden, 0.34, DT);
    EXPECT_TRUE(r.look().weapon()->visible());
}

TEST(AvatarLook, AMonsterBehindFadesTheTallHero) {
    Rig r;
    r.fake.monster = {r.p->cell().x, r.p->cell().y - 1};
    // At 4 a second, 0.125 s takes the alpha from 1 to 0.5. The return adds 0.0625 * 4 = 0.25,
    // giving 0.75, and stops at 1 however long it runs on.
    r.tree.step(0.125);
    EXPECT_NEAR(r.look().hero()->modulate.a, 0.5f, 1e-4);
    EXPECT_NEAR(r.look().weapon()->modulate.a, 0.5f, 1e-4);
    r.fake.monster = {-1, -1};
    r.tree.step(0.0625);
    EXPECT_NEAR(r.look().hero()->modulate.a, 0.75f, 1e-4);  // back at 4 a second
    r.run(0.2);
    EXPECT_EQ(r.look().hero()->modulate.a, 1.f);

    // The same monster placement leaves the scout opaque, so the fade depends on the hero chosen.
    Rig small("scout");
    small.fake.monster = {small.p->cell().x, small.p->cell().y - 1};
    small.run(0.3);
    EXPECT_EQ(small.look().hero()->modulate.a, 1.f);
}

TEST(AvatarLook, HardcoreMarkFollowsPlayTime) {
    Rig r;
    GameState& gs = *r.services->game_state;
    gs.mode = "hardcore";
    r.run(2.1);
    HcMark* skull = r.look().marks()[1];
    ASSERT_TRUE(skull->visible());
    EXPECT_EQ(skull->mark().id, "");
    EXPECT_LT(skull->position.y, -20.f);  // above the tall hero's head
    gs.play_seconds = 3600;
    // This brings the total to 3.1 s, short of the second poll at about 4 s; the 1.1 s that follow
    // pass that point.
    r.run(1.0);
    EXPECT_EQ(skull->mark().id, "") << "polled only every 2 s";
    r.run(1.1);
    EXPECT_EQ(skull->mark().id, "bronze");
    EXPECT_FALSE(r.look().marks()[0]->visible());  // no aura below the top
}

}  // namespace

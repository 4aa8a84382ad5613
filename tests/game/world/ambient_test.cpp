/*
 * Checks the wind, sway and light effects of Ambient by stepping a small scene tree and reading
 * what was left on the nodes. A Rig joins the settings, an in-memory world and the tree; a test
 * sets darkness, props or monsters on it, steps, then reads skew, scale and child lights. Ambient
 * holds pointers to the world and settings, so set-up has to come before the step whose result is
 * read. The wind formula needs no scene and is called directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/scene/effects.hpp"
#include "engine/scene/scene_tree.hpp"
#include "support/temp_dir.hpp"
#include "world/ambient.hpp"
#include "world/object_sprite.hpp"

using eng::Json;
using eng::PointLight;
using eng::Vec2;

namespace {

constexpr double DT = 1.0 / 60.0;

// Plain fields lie behind the queries, so a test changes the world by assigning to them. props()
// and legend() hand out these members themselves, not copies.
struct FakeWorld : AmbientWorld {
    bool map = true;
    int width = 320;
    CellMap<ObjectSprite*> sprites;
    // The letters f, &, W and b used by the tests are absent here, so their sway and light cannot
    // come from this legend.
    Json leg = Json::parse(R"({"L": {"name": "lamp", "light": "lamp"}, "T": {"name": "tree"}})");
    Json tuning = Json::object();
    double dark = 0;
    eng::Node2D* me = nullptr;
    bool wild = false;
    std::vector<eng::Node2D*> mons;
    eng::TextureRef light_sheet;

    bool has_map() const override { return map; }
    int map_width_px() const override { return width; }
    const CellMap<ObjectSprite*>* props() const override { return &sprites; }
    const Json& legend() const override { return leg; }
    const Json& feel() const override { return tuning; }
    double darkness() const override { return dark; }
    eng::Node2D* avatar() const override { return me; }
    eng::TextureRef picture(const std::string& p) const override {
        return p == Ambient::LIGHT_SHEET ? light_sheet : nullptr;
    }
    bool has_wild() const override { return wild; }
    size_t wild_count() const override { return mons.size(); }
    eng::Node2D* wild_sprite(size_t i) const override { return mons[i]; }
    eng::Color wild_tag_color(size_t) const override { return {0.2f, 1.f, 0.2f}; }
};

// Members are destroyed in reverse order, so the tree goes before the world and settings whose
// addresses Ambient was given. user comes first because settings is built from its path.
struct Rig {
    test::TempDir user;
    Settings settings{user.path()};
    FakeWorld w;
    eng::SceneTree tree;
    Ambient* amb = nullptr;

    explicit Rig(bool display = true) {
        auto img = std::make_shared<eng::Image>(320, 160, eng::Rgba8{255, 255, 255, 255});
        w.light_sheet = eng::Texture::from_pixels(img);
        amb = tree.root()->add<Ambient>(Ambient::Env{&settings, display, &w});
        amb->rng.set_seed(3);
        w.me = tree.root()->add<eng::Node2D>("Player");
        w.me->position = {8, 8};
    }
    // Puts the prop at the centre of its 16 px cell, so cell (2, 3) gives (40, 56), and enters it
    // in the map that props() returns. The letter serves as node name before it is moved into the
    // sprite.
    ObjectSprite* prop(std::string letter, Cell c) {
        auto* s = tree.root()->add<ObjectSprite>(letter);
        s->letter = std::move(letter);
        s->cell = c;
        s->position = {float(c.x * 16 + 8), float(c.y * 16 + 8)};
        w.sprites.set(c, s);
        return s;
    }
    void run(double secs) {
        // The small margin stops rounding in the summed time from adding a step: 0.5 s is 30
        // steps, not 31.
        for (double t = 0; t < secs - 1e-9; t += DT) tree.step(DT);
    }
};

// Gives null when the node has no such light, which lets tests tell a missing light from one at
// energy 0.
PointLight* light(eng::Node& n, const char* name) { return n.find<PointLight>(name, false); }

TEST(AmbientWind, GustsSweepEastward) {
    const float W = 320;
    // West in full gust while the east still lies calm; the east's gust comes 0.6 cycles later.
    EXPECT_NEAR(Ambient::wind_at(0, 0.25 * 7, W, 7), 1.f, 1e-5);
    // The east is at 0.25 - 0.6 = -0.35 of a cycle, which wraps to 0.65 and falls in the calm
    // half.
    EXPECT_NEAR(Ambient::wind_at(W, 0.25 * 7, W, 7), 0.25f, 1e-5);
    EXPECT_NEAR(Ambient::wind_at(W, 0.85 * 7, W, 7), 1.f, 1e-5);
    EXPECT_NEAR(Ambient::wind_at(0, 0.75 * 7, W, 7), 0.25f, 1e-5);   // calm half of the cycle
    EXPECT_NEAR(Ambient::wind_at(0, 0.25 * 2, W, 0.5), 1.f, 1e-5);   // a cycle never under 2 s
    EXPECT_NEAR(Ambient::wind_at(0, 0.25 * 7, 0, 7), 1.f, 1e-5);     // no width: one gust for all
    for (double t = 0; t < 20; t += 0.37) {
        const float v = Ambient::wind_at(100, t, W, 7);
        EXPECT_GE(v, 0.25f);
        EXPECT_LE(v, 1.f);
    }
}

TEST(AmbientLights, EnergiesFollowTheDark) {
    // Darkness is held to 0..1: 3 gives the same energies as 1, and -1 the same as 0.
    struct Case { double dark; float lamp, player; } cases[] = {{0, 0, 0}, {1, 0.45f, 0.35f}, {3, 0.45f, 0.35f}, {-1, 0, 0}};
    for (const auto& c : cases) {
        Rig r;
        r.w.dark = c.dark;
        auto* lamp = r.prop("L", {1, 1});
        lamp->light_y = -20;
        auto* fire = r.prop("f", {2, 1});
        auto* glow = r.prop("&", {3, 1});
        auto* sway_glow = r.prop("W", {4, 1});
        auto* tree = r.prop("T", {5, 1});
        r.tree.step(DT);
        // Read after the step, since the expected sines must use the clock value the lights were
        // set with.
        const float t = float(r.amb->t);
        ASSERT_TRUE(light(*lamp, Ambient::GLOW));
        EXPECT_FLOAT_EQ(light(*lamp, Ambient::GLOW)->energy, c.lamp);
        EXPECT_EQ(light(*lamp, Ambient::GLOW)->position, (Vec2{0, -20}));
        const float clamped = float(std::clamp(c.dark, 0.0, 1.0));
        // The 2 in the phase equals the fire's column, and the glows below add 3 and 4 likewise,
        // so neighbours do not pulse together.
        EXPECT_NEAR(light(*fire, Ambient::GLOW)->energy, clamped * (0.8f + 0.12f * std::sin(11 * t + 2)), 1e-5);
        const float shimmer3 = 0.9f + 0.1f * std::sin(1.7f * t + 3), shimmer4 = 0.9f + 0.1f * std::sin(1.7f * t + 4);
        EXPECT_NEAR(light(*glow, Ambient::SHINE)->energy, clamped * 0.55f * shimmer3, 1e-5);
        // A swaying glow gets 0.3 of the plain one's strength, at most 0.55 * 0.3 = 0.165 in full
        // dark.
        EXPECT_NEAR(light(*sway_glow, Ambient::SHINE)->energy, clamped * 0.55f * 0.3f * shimmer4, 1e-5);
        EXPECT_FLOAT_EQ(r.amb->player_light()->energy, c.player);
        // Day or night, plants sway and fires breathe.
        EXPECT_NE(tree->skew, 0.f);
        EXPECT_NE(sway_glow->skew, 0.f);
        EXPECT_NE(fire->scale.y, 1.f);
        EXPECT_EQ(light(*tree, Ambient::GLOW), nullptr);
    }
}

TEST(AmbientLights, MonstersNearThePlayerCarryALight) {
    Rig r;
    r.w.dark = 1;
    r.w.wild = true;
    auto* far = r.tree.root()->add<eng::Node2D>("Far");
    auto* edge = r.tree.root()->add<eng::Node2D>("Edge");
    auto* near = r.tree.root()->add<eng::Node2D>("Near");
    // The limit is 144 px, nine cells, and is exclusive: 145 and exactly 144 get no light, 143.5
    // does.
    far->position = r.w.me->position + Vec2{145, 0};
    edge->position = r.w.me->position + Vec2{0, 144};
    near->position = r.w.me->position + Vec2{143.5f, 0};
    r.w.mons = {far, edge, near};
    r.tree.step(DT);
    EXPECT_EQ(light(*far, Ambient::GLOW), nullptr);
    EXPECT_EQ(light(*edge, Ambient::GLOW), nullptr);
    ASSERT_TRUE(light(*near, Ambient::GLOW));
    EXPECT_FLOAT_EQ(light(*near, Ambient::GLOW)->energy, 0.45f);
    EXPECT_FLOAT_EQ(light(*near, Ambient::GLOW)->texture_scale, 0.3f);
    EXPECT_FLOAT_EQ(light(*near, Ambient::GLOW)->color.g, 1.f);
    near->position = r.w.me->position + Vec2{300, 0};
    r.tree.step(DT);
    ASSERT_TRUE(light(*near, Ambient::GLOW));  // walked off: kept, dark
    EXPECT_FLOAT_EQ(light(*near, Ambient::GLOW)->energy, 0.f);
}

TEST(AmbientSway, PropsInARowRockOutOfStepAndPivotAtTheFoot) {
    Rig r;
    auto* a = r.prop("T", {2, 3});
    auto* b = r.prop("b", {3, 3});
    const Vec2 a_at = a->position;
    r.run(0.5);
    EXPECT_TRUE(a->sway);
    // The node goes down 8 px and its picture up 8, so the image stays where it was while the skew
    // pivots lower down.
    EXPECT_EQ(a->position, (a_at + Vec2{0, 8}));
    EXPECT_EQ(a->offset, (Vec2{0, -8}));
    EXPECT_NE(a->skew, b->skew);
    const float sway = 0.045f;
    EXPECT_LE(std::abs(a->skew), sway + 1e-6);
}

TEST(AmbientSway, NothingWithoutEffectsADisplayOrAMap) {
    // Way 0 turns the setting off, way 1 has no display, way 2 no map. It is dark and there is a
    // tree and a lamp, so effects would show if one of these were ignored.
    for (int way = 0; way < 3; ++way) {
        Rig r(way != 1);
        if (way == 0) r.settings.set_value(SettingKeys::EFFECTS.name, false);
        if (way == 2) r.w.map = false;
        r.w.dark = 1;
        auto* t = r.prop("T", {1, 1});
        auto* l = r.prop("L", {2, 1});
        r.run(0.3);
        EXPECT_EQ(t->skew, 0.f) << way;
        EXPECT_FALSE(t->sway) << way;
        EXPECT_EQ(l->child_count(), 0u) << way;
        EXPECT_EQ(r.w.me->child_count(), 0u) << way;
        // The clock staying at 0 shows that the step stops before it advances time.
        EXPECT_EQ(r.amb->t, 0.0) << way;
    }
}

TEST(AmbientLights, WithoutTheLightSheetGlowsAreWarmLights) {
    Rig r;
    r.w.light_sheet = nullptr;
    r.w.dark = 1;
    auto* g = r.prop("&", {1, 1});
    r.tree.step(DT);
    EXPECT_EQ(light(*g, Ambient::SHINE), nullptr);
    ASSERT_TRUE(light(*g, Ambient::GLOW));
    EXPECT_GT(light(*g, Ambient::GLOW)->energy, 0.4f);
    EXPECT_FLOAT_EQ(light(*g, Ambient::GLOW)->color.g, 0.62f);
}

}  // namespace

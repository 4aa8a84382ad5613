/*
 * Runs the effects node on a scene tree where time moves only when a test steps it. Each test
 * builds its own Rig, which wires fake art, settings and tuning into one Fx node and adds a plain
 * node for the effects to move. The test then starts effects, steps the tree and reads back
 * positions, tints, tweens and the children Fx gained. What an effect moves has to end at home,
 * even when hits or nudges overlap.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/scene/effects.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/widgets.hpp"
#include "support/temp_dir.hpp"
#include "world/fx.hpp"

using eng::Color;
using eng::Json;
using eng::Vec2;

namespace {

constexpr double DT = 1.0 / 60.0;

class FakeArt : public FxArt {
public:
    eng::TextureRef picture(const std::string& path) override {
        return pictures.count(path) ? std::make_shared<eng::Texture>(128, 32) : nullptr;
    }
    eng::Image item_icon(const std::string& id) override {
        // Counts lookups, found or not, so a test can tell a cached colour from a second request.
        ++asked;
        auto it = icons.find(id);
        return it == icons.end() ? eng::Image() : it->second;
    }
    std::map<std::string, bool> pictures{{Fx::SLASH_PNG, true}};
    std::map<std::string, eng::Image> icons;
    int asked = 0;
};

class Wall : public eng::Node2D, public Blocking {
public:
    bool blocked = false;
    bool _blocked(Vec2) const override { return blocked; }
};

// Fx gets bare pointers to settings, feel, items and art, so these are declared before the tree:
// members are destroyed in reverse order, and the tree goes first. A test may still change feel or
// the icons after construction.
struct Rig {
    test::TempDir user;
    Settings settings{user.path()};
    FakeArt art;
    Json feel = Json::object();
    Json items = Json::parse(R"({"ore": {}, "blank": {}, "dot": {}, "ghost": {}})");
    eng::SceneTree tree;
    Fx* fx = nullptr;
    eng::Node2D* mon = nullptr;

    explicit Rig(bool display = true) {
        fx = tree.root()->add<Fx>(Fx::Env{&settings, display, &feel, &items, &art});
        fx->rng.set_seed(7);
        mon = tree.root()->add<eng::Node2D>("Mon");
        mon->position = {100, 50};
    }
    void run(double secs) {
        // Whole frames only, so the time is rounded up: 0.02 s takes two steps, about 0.033 s. The
        // 1e-9 keeps a sum that lands a hair under the target from adding a frame.
        for (double t = 0; t < secs - 1e-9; t += DT) tree.step(DT);
    }
    size_t effects() const { return fx->child_count() - 1; }  // the flash layer stays
};

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void every_effect(Rig& r) {
    r.fx->burst({1, 1}, Color::white());
    r.fx->hit(r.mon, {0, 0}, 3, true);
    r.fx->slash({5, 5}, {0, 0}, false);
    r.fx->sheet(Fx::SLASH_PNG, 4, {}, 0.4);
    r.fx->leaf({});
    r.fx->shake(r.mon, 2, 0.2);
    r.fx->nudge(r.mon, {0, 0});
    r.fx->float_text({}, "hi", Color::white());
    r.fx->hit_number({}, 4, false);
    r.fx->flash(Color::white());
    r.fx->lunge(r.mon, {0, 0}, 6);
    r.fx->pop(r.mon);
    r.fx->sink_fade(r.mon);
    r.fx->arc(std::make_shared<eng::Texture>(8, 8), {}, {10, 0}, 0.3);
    r.fx->scuff({}, Color::white());
}

TEST(Fx, OffOrWithoutDisplayAddsNothing) {
    for (bool display : {true, false}) {
        Rig r(display);
        // Two ways to be off: with a display the setting is turned off; without one the setting
        // keeps its default, so enabled() is false in the first pass and true in the second.
        if (display) r.settings.set_value(SettingKeys::EFFECTS.name, false);
        EXPECT_EQ(r.fx->enabled(), !display);  // the setting alone
        every_effect(r);
        EXPECT_EQ(r.fx->sheet(Fx::SLASH_PNG, 2, {}, 1, true), nullptr);
        EXPECT_EQ(r.effects(), 0u);
        EXPECT_EQ(r.tree.tween_count(), 0u);
        EXPECT_EQ(r.mon->position, (Vec2{100, 50}));
        EXPECT_FALSE(r.fx->flash_rect()->visible());
        EXPECT_TRUE(same(r.fx->item_color("nothing"), Color::white()));
    }
    Rig on;
    // The same calls with effects on must add children, or the zeros above would prove nothing.
    every_effect(on);
    EXPECT_GT(on.effects(), 5u);
    on.fx->hit(nullptr, {}, 1, false);  // no object: nothing, no crash
}

TEST(Fx, OverlappingHitsEndHomeWithTheirTint) {
    Rig r;
    const Color tint{0.5f, 1.f, 0.5f, 1.f};  // a champion's colour
    r.mon->modulate = tint;
    r.fx->hit(r.mon, {90, 50}, 3, false);
    r.run(0.05);
    EXPECT_NE(r.mon->position, (Vec2{100, 50}));
    r.fx->hit(r.mon, {90, 50}, 3, true);
    EXPECT_EQ(r.mon->position, (Vec2{100, 50}));  // the second starts from home, not from the first's lean
    EXPECT_GT(r.mon->modulate.r, 1.f);            // flashing beyond white
    r.tree.step(0.04);
    EXPECT_GT(r.mon->position.x, 100.f);  // knocked away from the attacker
    r.run(0.25);
    EXPECT_EQ(r.mon->position, (Vec2{100, 50}));
    EXPECT_TRUE(same(r.mon->modulate, tint));
    // The remembered home is dropped once the hit is over, so it cannot pull the node back later.
    EXPECT_EQ(r.fx->home_of(r.mon, Fx::HIT), nullptr);
}

TEST(Fx, AnAttackerOnTheTargetKnocksItUp) {
    Rig r;
    r.feel["knockback_px"] = 4;
    // Attacker and target share a point, so there is no direction between them; the knock goes
    // straight up, 4 px from y 50 to 46.
    r.fx->hit(r.mon, r.mon->position, 1, false);
    r.tree.step(0.04);  // the end of the knock
    EXPECT_NEAR(r.mon->position.x, 100.f, 1e-4);
    EXPECT_NEAR(r.mon->position.y, 46.f, 1e-3);
}

TEST(Fx, ShortShakeStillJittersTwice) {
    for (double secs : {0.05, 0.12}) {
        Rig r;
        r.fx->shake(r.mon, 3, secs);
        // Jitters last 0.04 s each: 0.12 s gives 3, while 0.05 s would give 1 and is raised to 2.
        // One more leg of 0.04 s leads home, so the short shake takes 0.12 s and is still running
        // after 0.10 s.
        const int jitters = secs < 0.1 ? 2 : 3;
        r.run(0.04 * (jitters + 1) - 0.02);
        EXPECT_EQ(r.tree.tween_count(), 1u) << secs;  // still on its way back
        r.run(0.04);
        EXPECT_EQ(r.tree.tween_count(), 0u) << secs;
        EXPECT_EQ(r.mon->position, (Vec2{100, 50}));
    }
}

TEST(Fx, NudgeIntoAWallDoesNothing) {
    Rig r;
    auto* w = r.tree.root()->add<Wall>();
    w->position = {40, 40};
    w->blocked = true;
    r.fx->nudge(w, {40, 0});
    r.run(0.03);
    EXPECT_EQ(w->position, (Vec2{40, 40}));
    w->blocked = false;
    r.fx->nudge(w, {40, 0});
    r.tree.step(0.06);  // leaning furthest
    EXPECT_NEAR(w->position.y, 37.f, 1e-3);
    r.fx->nudge(w, {40, 0});  // a second before the first ended starts from home
    EXPECT_EQ(w->position, (Vec2{40, 40}));
    r.run(0.3);
    EXPECT_EQ(w->position, (Vec2{40, 40}));
}

const eng::Label* last_label(const Fx& fx) {
    // The newest effect is the last child of Fx, so this has to be called right after the one it
    // should find; a first child that is no label gives null.
    const eng::Node* box = fx.child(fx.child_count() - 1);
    return box && box->child_count() ? dynamic_cast<const eng::Label*>(box->child(0)) : nullptr;
}

TEST(Fx, HitNumbers) {
    Rig r;
    // Zero damage has its own colour and stays at size 10 even when big; for other damage big
    // changes only the size.
    struct Case { int dmg; bool big; Color color; float size; } cases[] = {
        {0, true, {0.5f, 0.6f, 1.0f}, 10}, {7, false, {1, 0.3f, 0.3f}, 10}, {7, true, {1, 0.3f, 0.3f}, 14}};
    for (const auto& c : cases) {
        r.fx->hit_number({10, 10}, c.dmg, c.big);
        const eng::Label* l = last_label(*r.fx);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->text(), std::to_string(c.dmg));
        ASSERT_TRUE(l->color.has_value());
        EXPECT_TRUE(same(*l->color, c.color)) << c.dmg << " big " << c.big;
        // Size shows as a scale against 16: 10 gives 0.625 and 14 gives 0.875.
        EXPECT_FLOAT_EQ(l->scale().x, c.size / 16.f);
    }
    r.run(1.2);
    EXPECT_EQ(r.effects(), 0u);  // every label removed itself
}

eng::Image icon(eng::Rgba8 centre, eng::Rgba8 ring) {
    eng::Image img(16, 16);
    for (int x = 2; x < 6; ++x) img.set(x, 2, ring);
    img.set(8, 8, centre);
    return img;
}

TEST(Fx, ItemColourFromCentreMeanOrNone) {
    Rig r;
    r.settings.set_value(SettingKeys::EFFECTS.name, false);  // answers with effects off too
    // An opaque centre wins outright: a mean over the five pixels set would give 40, 20, 10
    // instead.
    r.art.icons["ore"] = icon({200, 100, 50, 255}, {0, 0, 0, 255});
    // The faint centre is left out of the mean too; counted in, its 255 would lift blue above 0.
    r.art.icons["dot"] = icon({255, 255, 255, 100}, {100, 200, 0, 200});  // centre too faint
    r.art.icons["blank"] = eng::Image(16, 16);
    struct Case { const char* id; Color want; } cases[] = {
        {"ore", {200 / 255.f, 100 / 255.f, 50 / 255.f, 1}},
        {"dot", {100 / 255.f, 200 / 255.f, 0, 1}},
        {"blank", Color::white()},
        {"ghost", Color::white()},      // known, but no picture
        {"not_an_item", Color::white()},
    };
    for (const auto& c : cases) {
        const Color got = r.fx->item_color(c.id);
        EXPECT_NEAR(got.r, c.want.r, 1e-5) << c.id;
        EXPECT_NEAR(got.g, c.want.g, 1e-5) << c.id;
        EXPECT_NEAR(got.b, c.want.b, 1e-5) << c.id;
        EXPECT_EQ(got.a, 1.f) << c.id;
    }
    const int asked = r.art.asked;
    r.fx->item_color("ore");
    EXPECT_EQ(r.art.asked, asked);  // cached
}

TEST(Fx, PausedColumn) {
    Rig r;
    auto* a = r.tree.root()->add<eng::Node2D>("A");
    auto* b = r.tree.root()->add<eng::Node2D>("B");
    a->position = b->position = {0, 0};
    r.tree.set_paused(true);
    r.fx->lunge(a, {20, 0}, 6);     // goes on
    r.fx->nudge(b, {20, 0});        // stops
    r.fx->burst({0, 0}, Color::white());
    r.fx->float_text({0, 0}, "x", Color::white());
    r.fx->slash({30, 0}, {0, 0}, false);
    // Child 0 is the flash layer, and lunge and nudge add no child, so the next three follow the
    // order of the calls. The casts turn a wrong index into null for the assert below.
    auto* burst = dynamic_cast<eng::Particles*>(r.fx->child(1));
    auto* text = dynamic_cast<eng::Node2D*>(r.fx->child(2));
    auto* slash = dynamic_cast<eng::Sprite*>(r.fx->child(3));
    ASSERT_TRUE(burst && text && slash);
    const Vec2 text_at = text->position;
    r.run(0.1);
    EXPECT_NE(a->position, (Vec2{0, 0}));
    EXPECT_EQ(b->position, (Vec2{0, 0}));
    EXPECT_EQ(burst->alive_count(), 0);
    EXPECT_EQ(text->position, text_at);
    EXPECT_GT(slash->frame, 0);
    r.tree.set_paused(false);
    // The pause held these effects without dropping them: the nudge, the burst and the text now
    // start moving.
    r.run(0.05);
    EXPECT_NE(b->position, (Vec2{0, 0}));
    EXPECT_GT(burst->alive_count(), 0);
    EXPECT_NE(text->position, text_at);
}

TEST(Fx, AnObjectFreedMidEffectIsNeverTouched) {
    Rig r;
    r.fx->hit(r.mon, {0, 0}, 2, false);
    r.fx->lunge(r.mon, {0, 0}, 5);
    r.run(0.02);
    r.mon->queue_free();
    r.run(0.5);  // the tweens end with their object; under the sanitizers a touch would show
    auto* fresh = r.tree.root()->add<eng::Node2D>("Next");
    // A new node may get the freed one's address; a home still kept under that address would show
    // up here.
    EXPECT_EQ(r.fx->home_of(fresh, Fx::HIT), nullptr);
    r.fx->hit(fresh, {-5, 0}, 2, false);
    r.run(0.3);
    EXPECT_EQ(fresh->position, (Vec2{0, 0}));
}

}  // namespace

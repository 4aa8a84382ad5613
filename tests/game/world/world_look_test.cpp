// The look parts in the world scene, entered through the scene switcher with the game's parts:
// the avatar's drawing, the effects, ambient life and the HUD's hardcore mark.
#include <gtest/gtest.h>

#include <string>

#include "app/world_factories.hpp"
#include "core/hero_sheet.hpp"
#include "engine/scene/effects.hpp"
#include "game/world/world_rig.hpp"
#include "skills/crafting.hpp"
#include "support/offscreen.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/hud_line.hpp"
#include "world/ambient.hpp"
#include "world/fx.hpp"
#include "world/hc_mark.hpp"
#include "world/node_look.hpp"
#include "world/player.hpp"
#include "world/world_views.hpp"

namespace {

constexpr double DT = 1.0 / 60.0;

// The shipped starter map with the game's parts, the adventurer chosen.
struct LookRig : test::WorldRig {
    explicit LookRig(bool with_display, test::Files files = {}) : test::WorldRig(files, {}, with_display) {
        factories = game_world_factories(*services);
        gs().autosave = false;
        gs().new_game();
        gs().hero = "adventurer";
    }
    Player& avatar() { return *dynamic_cast<Player*>(world()->player.get()); }
};

TEST(WorldLook, EffectsAndAmbientLifeOnlyWithADisplay) {
    for (bool display : {true, false}) {
        SCOPED_TRACE(display);
        LookRig rig(display);
        World* w = rig.enter();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(rig.avatar().look(), nullptr);
        Fx* fx = w->parts.as<Fx>(World::FX);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(&w->parts.fx(), fx);
        EXPECT_EQ(w->views().fx().on(), display);
        auto* ambient = w->parts.as<Ambient>("ambient");
        ASSERT_NE(ambient, nullptr);
        EXPECT_EQ(ambient->works(), display);

        rig.gs().day_time = 0;  // midnight
        rig.run(0.5);
        int swaying = 0;
        for (const auto& [c, s] : w->_node_sprites)
            if (s && s->letter == "T" && s->sway && s->skew != 0) ++swaying;
        if (display) {
            EXPECT_GT(swaying, 0);
            ASSERT_NE(ambient->player_light(), nullptr);
            EXPECT_GT(ambient->player_light()->energy, 0.f);
            EXPECT_EQ(ambient->player_light()->parent(), w->player.get());
        } else {
            EXPECT_EQ(swaying, 0);
            EXPECT_EQ(ambient->player_light(), nullptr);
        }
        // Footsteps go to the effects part; without a display it adds nothing.
        const size_t before = fx->children().size();
        w->views().scuff({40, 40}, {1, 1, 1});
        EXPECT_EQ(fx->children().size(), before + (display ? 1 : 0));
    }
}

TEST(WorldLook, APickaxeSwingThroughTheWorldPlaysCrush) {
    LookRig rig(true);
    World* w = rig.enter();
    ASSERT_NE(w, nullptr);
    AvatarLook& look = *rig.avatar().look();
    w->avatar().set_held_tool("pickaxe");
    rig.run(DT);
    ASSERT_TRUE(look.weapon()->visible());
    EXPECT_EQ(look.shown_weapon(), "pickaxe");
    w->views().swing_anim();
    EXPECT_EQ(look.swing_kind(), "crush");
    const eng::Json crush =
        HeroSheet::anim_of(eng::jobj(eng::jobj(rig.services->data->heroes_tall, "heroes"), "adventurer"), "crush");
    ASSERT_FALSE(crush.empty());
    double hidden = 0;
    for (int i = 0; i < 40; ++i) {
        rig.tree.step(DT);
        if (!look.weapon()->visible()) {
            hidden += DT;
            EXPECT_GE(look.hero()->frame, eng::jint(crush, "row") * 8);
        }
    }
    EXPECT_NEAR(hidden, 0.34, DT);
    EXPECT_TRUE(look.weapon()->visible());
    w->avatar().set_held_tool("");
    rig.run(DT);
    EXPECT_NE(look.shown_weapon(), "pickaxe");
}

TEST(WorldLook, TheHudNamesTheHardcoreTier) {
    LookRig rig(false);
    rig.gs().mode = "hardcore";
    rig.gs().play_seconds = 3600;  // one hour: the first tier
    World* w = rig.enter();
    ASSERT_NE(w, nullptr);
    auto* hud = w->parts.as<Hud>("hud");
    ASSERT_NE(hud, nullptr);
    rig.run(DT);
    EXPECT_EQ(hud->coins_line()->text().rfind("HARDCORE BRONZE SKULL", 0), 0u) << hud->coins_line()->text();
}

TEST(WorldLook, AGemVeinRevealFloatsItsWordsButTheStoredVeinsOnlyTint) {
    const test::Files map{{"maps/starter.txt", "#####\n#@.C#\n#####\n"}};
    {
        LookRig rig(true, map);
        World* w = rig.enter();
        ASSERT_NE(w, nullptr);
        Fx& fx = *w->parts.as<Fx>(World::FX);
        w->set_vein({3, 1}, true);
        EXPECT_NE(fx.find_child("FloatText"), nullptr);
    }
    LookRig rig(true, map);
    rig.gs().veins["starter:3,1"] = true;
    World* w = rig.enter();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parts.as<Fx>(World::FX)->find_child("FloatText"), nullptr);
    EXPECT_EQ(w->_node_sprites.get({3, 1}, nullptr)->self_modulate.b, NodeLook::VEIN.b);
}

TEST(WorldLook, TheWarmUpFetchesTheStationsItemPictures) {
    LookRig rig(true);
    rig.factories = WorldFactories{};  // no screens: the warm-up goes on to the stations
    World* w = rig.enter();
    ASSERT_NE(w, nullptr);
    rig.run(12.0, 0.1);  // the stations follow the craft screen, ninth in the warm-up
    Art& art = *rig.services->art;
    const std::vector<eng::Json> fire = Crafting::recipes_for(rig.services->data->recipes, "fire");
    ASSERT_FALSE(fire.empty());
    const size_t cached = art.cached_pictures();
    for (const eng::Json& r : fire) art.texture("items", eng::jstr(r, "output"));
    EXPECT_EQ(art.cached_pictures(), cached) << "every output of the fire was fetched already";
}

}  // namespace

namespace {

// The world drawn offscreen at zoom 1 (a window five times the base size): the whole small map
// in view, each world pixel one canvas pixel.
struct DrawnRig : LookRig {
    test::Offscreen off{640, 360};
    explicit DrawnRig(test::Files files) : LookRig(true, std::move(files)) {
        services->window_px = [] { return eng::Vec2i{3200, 1800}; };
        tree.set_canvas_size(640, 360);
    }
    eng::Image draw() {
        tree.draw(off.canvas);
        return off.read();
    }
    // The mean brightness of a 5 by 5 patch around a world point.
    static double bright(const eng::Image& img, eng::Vec2 screen) {
        double sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const eng::Rgba8 p = img.get(int(screen.x) + dx, int(screen.y) + dy);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return sum / 25;
    }
};

void hide_lights(eng::Node& n) {
    if (auto* l = dynamic_cast<eng::PointLight*>(&n)) l->set_visible(false);
    for (const auto& c : n.children()) hide_lights(*c);
}

TEST(WorldLookDrawn, AtNightTheLampTheFireAndThePlayerShineByDayNone) {
    // A lamp, a fire and the player far apart; a patch of grass far from all three.
    const test::Files map{{"maps/starter.txt",
                           "########################\n"
                           "#......................#\n"
                           "#.L..................f.#\n"
                           "#......................#\n"
                           "#......................#\n"
                           "#......................#\n"
                           "#...........@..........#\n"
                           "#......................#\n"
                           "#......................#\n"
                           "#......................#\n"
                           "#......................#\n"
                           "########################\n"}};
    for (double day_time : {0.0, 0.5}) {
        SCOPED_TRACE(day_time);
        DrawnRig rig(map);
        ASSERT_TRUE(rig.off.ok());
        rig.gs().day_time = day_time;
        World* w = rig.enter();
        ASSERT_NE(w, nullptr);
        rig.gs().day_time = day_time;
        rig.run(1.0);  // past the fade-in
        // The HUD's tutorial line sits over the lamp's corner.
        w->parts.as<Hud>("hud")->set_visible(false);
        // The same frame drawn again with every light hidden: what is left is what they add.
        const eng::Image lit = rig.draw();
        hide_lights(*w);
        const eng::Image unlit = rig.draw();
        auto added = [&](Cell c, eng::Vec2 d) {
            const eng::Vec2 at = rig.tree.world_to_screen(World::cell_centre(c) + d);
            return DrawnRig::bright(lit, at) - DrawnRig::bright(unlit, at);
        };
        const double lamp = added({2, 3}, {0, -4}), fire = added({21, 3}, {0, -4});
        const double me = added(rig.player_cell(), {12, 0}), far = added({3, 10}, {});
        EXPECT_EQ(far, 0);
        if (day_time == 0.0) {
            EXPECT_GT(lamp, 30);
            EXPECT_GT(fire, 30);
            EXPECT_GT(me, 20);
        } else {
            EXPECT_EQ(lamp, 0);
            EXPECT_EQ(fire, 0);
            EXPECT_EQ(me, 0);
        }
    }
}

TEST(WorldLookDrawn, AHardcoreCharacterWearsTheSkullAndItsTierAnAdventurerNothing) {
    // Pets off: the pet's bar would sit over the mark.
    eng::Json combat = eng::read_json_file(std::string(QUARROW_SOURCE_DIR) + "/data/combat.json", "combat").value;
    combat["pets_enabled"] = false;
    const test::Files map{{"maps/starter.txt", "#########\n#.......#\n#...@...#\n#.......#\n#########\n"},
                          {"combat.json", combat.dump()}};
    for (const char* mode : {"adventurer", "hardcore"}) {
        SCOPED_TRACE(mode);
        DrawnRig rig(map);
        rig.gs().mode = mode;
        rig.gs().day_time = 0.5;  // noon: no tint
        World* w = rig.enter();
        ASSERT_NE(w, nullptr);
        rig.run(1.0);
        auto* p = dynamic_cast<Player*>(w->player.get());
        HcMark* skull = p->look()->marks()[1];
        // Inside the skull, above its eyes.
        auto skull_px = [&] {
            const eng::Image img = rig.draw();
            return img.get(int(rig.tree.world_to_screen(skull->global_position()).x),
                           int(rig.tree.world_to_screen(skull->global_position() + eng::Vec2{0, -2}).y));
        };
        if (std::string(mode) == "adventurer") {
            EXPECT_FALSE(test::near(skull_px(), 0xe8, 0xe4, 0xdc, 8));
            continue;
        }
        EXPECT_TRUE(test::near(skull_px(), 0xe8, 0xe4, 0xdc, 8));
        rig.gs().play_seconds = 3600;  // an hour: the bronze tier
        rig.run(2.1);
        EXPECT_TRUE(test::near(skull_px(), 0xd0, 0x8a, 0x4a, 8));
    }
}

}  // namespace

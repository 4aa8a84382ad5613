// Magic, the spell bar and the pet inside the world scene over the shipped data.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "core/xp_curve.hpp"
#include "engine/input/keys.hpp"
#include "game/world/world_rig.hpp"
#include "ui/hud/hud.hpp"
#include "ui/spell_bar.hpp"
#include "world/fight.hpp"
#include "world/magic.hpp"
#include "world/pet.hpp"
#include "world/wild_part.hpp"
#include "world/world_views.hpp"

namespace {

using test::WorldRig;

// Enters the world with the game's own factories and keeps each message emitted after that. The
// listener is connected after enter(), so lines spoken while the world is being built are not in
// said.
struct MagicRig : WorldRig {
    std::vector<std::string> said;
    eng::Connection heard;
    explicit MagicRig(test::Files files = {}) : WorldRig(std::move(files)) {
        factories = game_world_factories(*services);
        enter();
        heard = gs().message.connect([this](const std::string& t) { said.push_back(t); });
    }
    // Sends a press with no release and steps one frame, so timers have already moved by 1/60 s
    // when it returns. The frost test subtracts that frame from the wait it expects.
    void key(const char* name) {
        eng::InputEvent e;
        e.kind = eng::InputKind::key;
        e.key = eng::key_from_name(name);
        e.pressed = true;
        tree.push_input(e);
        tree.step(1.0 / 60);
    }
    // Matches the whole line, not a part of it.
    bool heard_line(const std::string& t) const { return std::find(said.begin(), said.end(), t) != said.end(); }
};

TEST(WorldMagic, TheBarTheKeysAndMana) {
    MagicRig r;
    World& w = *r.world();
    auto* bar = w.parts.as<SpellBar>("spell_bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 5u);
    const char* keys[] = {"Z", "X", "C", "V", "B"};
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_NE(bar->key_label(i), nullptr);
        EXPECT_EQ(bar->key_label(i)->text(), keys[i]);
    }
    EXPECT_TRUE(bar->visible());
    EXPECT_EQ(w.views().magic_max_mp(), 12);
    EXPECT_EQ(r.gs().max_mp(), 12);
    auto* hud = w.parts.as<Hud>("hud");
    ASSERT_NE(hud, nullptr);
    // The bar text is read only after a frame has run, so the HUD has had an update in which to
    // write it.
    r.run(1.0 / 60);  // the first frame
    EXPECT_NE(hud->hp_label()->text().find("MP 12/12"), std::string::npos) << hud->hp_label()->text();
    // A spell above the Magic level shows its level.
    EXPECT_EQ(bar->label(2)->text(), "3");

    // X heals by key.
    r.gs().hp = 2;
    r.gs().mp = 12;
    r.key("X");
    // The heal costs 5 of the 12 points. The exact 7 also shows that the frame stepped by key()
    // adds no fraction of a point.
    EXPECT_DOUBLE_EQ(r.gs().mp, 7);
    EXPECT_GT(r.gs().hp, 2);
    r.run(0.1);
    EXPECT_EQ(bar->label(1)->text(), "4") << "cooling down";

    // C is above Magic 1: refused with the reason.
    r.key("C");
    EXPECT_TRUE(r.heard_line("You need Magic 3 for Shield."));

    // One point per 2 s, up to the maximum.
    const double before = r.gs().mp;
    // Longer than one 2 s period and shorter than two, so a single whole point is due.
    r.run(2.05);
    EXPECT_DOUBLE_EQ(r.gs().mp, before + 1);
    // Time for ten points when fewer are missing, so the exact 12 shows that regeneration stops at
    // the maximum.
    r.run(20);
    EXPECT_DOUBLE_EQ(r.gs().mp, 12);
    EXPECT_NE(hud->hp_label()->text().find("MP 12/12"), std::string::npos);
}

TEST(WorldMagic, TheShieldThroughTheWorld) {
    MagicRig r;
    // The lowest experience that counts as Magic 3, the level Shield asks for in the refusal
    // message of the test above.
    r.gs().skills_xp["magic"] = XpCurve::xp_for_level(3);
    r.gs().mp = 12;
    MagicPort& magic = r.world()->parts.magic();
    r.key("C");
    EXPECT_TRUE(r.heard_line("A shield wraps around you."));
    EXPECT_DOUBLE_EQ(magic.damage_mult(), 0.5);
    // Counted from after the cast frame: by then the shield has run out, and the multiplier must
    // be back at exactly 1.
    r.run(15.1);
    EXPECT_TRUE(r.heard_line("Your shield fades."));
    EXPECT_DOUBLE_EQ(magic.damage_mult(), 1.0);
}

TEST(WorldMagic, ThePetFollowsAndGoesWithPetsOff) {
    for (bool on : {true, false}) {
        MagicRig r(on ? test::Files{} : test::Files{{"combat.json", R"({"pets_enabled": false})"}});
        World& w = *r.world();
        // Checked in both rounds, so a missing pet in the second one comes from the setting and
        // not from an empty party.
        ASSERT_FALSE(r.gs().party.empty());
        auto* pet = w.parts.as<Pet>("pet");
        EXPECT_EQ(pet != nullptr, on);
        if (!on) {
            EXPECT_EQ(w.pet.get(), nullptr);
            continue;
        }
        ASSERT_NE(w.pet.get(), nullptr);
        EXPECT_TRUE(w.pet.get()->visible());
        r.run(2);
        const eng::Vec2 d = w.pet.get()->position - w.player.get()->position;
        // Positions are in pixels and a tile is 16 wide, so 17 leaves one pixel of slack.
        EXPECT_LT(d.length(), 17.f) << "a tile behind at most";
        // Writing hp tells nobody, so the signal is emitted by hand. With the whole party down the
        // pet node stays but is hidden.
        for (const MonsterPtr& m : r.gs().party) m->hp = 0;
        r.gs().party_changed.emit();
        EXPECT_FALSE(w.pet.get()->visible());
    }
}

}  // namespace

namespace {

// The player starts on (1, 1) with nine free cells to the right, room for a monster several tiles
// away.
const test::Files OPEN_MAP = {
    {"maps/starter.txt", "############\n#@.........#\n#..........#\n############\n"},
};

struct FightMagicRig : MagicRig {
    FightMagicRig() : MagicRig(OPEN_MAP) { gs().mp = 12; }
    WildPart& wild() { return *dynamic_cast<WildPart*>(world()->parts.find<WildPort>()); }
    Fight& fight() { return *world()->parts.as<Fight>("fight"); }
    // The fixed seed gives the same monster for a given level on each run. The returned pointer
    // shares the monster with the model, so a test can watch its hp fall.
    MonsterPtr put(Cell c, int level = 3) {
        MonsterRules& r = *services->monster_rules;
        eng::Rng rng(3);
        MonsterPtr m = Monster::make("sprigg", level, {}, MonTables{services->data->monsters, r.traits(), r.variants()}, rng);
        wild().model().place(c, "meadow", m);
        return m;
    }
};

TEST(WorldMagicFight, ZEngagesAndStrikesAtTheReachEdgeThenBacksOff) {
    FightMagicRig r;
    // The first whole tile beyond the disengage distance: 3.5 would give 3 + 1 = 4. The spell can
    // still open the fight there, but the next updates find the monster too far away and end it.
    const int reach = int(r.fight().disengage_tiles()) + 1;
    const Cell at{r.player_cell().x + reach, r.player_cell().y};
    ASSERT_FALSE(r.world()->is_solid(at)) << "the map is wide enough";
    MonsterPtr m = r.put(at);
    const int hp = m->hp;
    r.key("Z");
    EXPECT_LT(m->hp, hp);
    EXPECT_DOUBLE_EQ(r.gs().mp, 9);
    r.run(0.1);
    EXPECT_FALSE(r.fight().active);
    EXPECT_TRUE(r.heard_line("You back off."));
}

TEST(WorldMagicFight, ShieldReachesTheFightAndFrostDelaysTheMonster) {
    FightMagicRig r;
    r.gs().skills_xp["magic"] = XpCurve::xp_for_level(5);
    r.gs().mp = r.gs().max_mp();
    const Cell at{r.player_cell().x + 1, r.player_cell().y};
    r.put(at, 2);
    r.key("C");
    // Read through the fight's own view of the world rather than the magic part, which shows that
    // the two are joined.
    EXPECT_DOUBLE_EQ(r.fight().world().damage_mult(), 0.5) << "the fight's monster attack sees the shield";
    r.key("V");  // engages and freezes at once
    ASSERT_TRUE(r.fight().active);
    // With a speed of 1.5, for example, the wait would be 1.5 + 2.0 less the one frame that key()
    // steps, about 3.483.
    EXPECT_NEAR(r.fight().mon_t, r.fight().monster_speed("meadow") + 2.0 - 1.0 / 60, 1e-9)
        << "freeze_s on top of the first attack's wait";
    r.key("V");  // cooling down: refused, no delay
    // Just one more frame has passed since the last check; a second freeze would have added
    // another 2 s.
    EXPECT_NEAR(r.fight().mon_t, r.fight().monster_speed("meadow") + 2.0 - 2.0 / 60, 1e-9);
}

}  // namespace

// Magic on a fake world and fight: casting, targets, strikes, the shield and regeneration.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/state/state_fixture.hpp"
#include "core/spells.hpp"
#include "core/xp_curve.hpp"
#include "engine/scene/scene_tree.hpp"
#include "ui/spell_bar.hpp"
#include "world/magic.hpp"
#include "world/world.hpp"

namespace {

using eng::Json;

// Stands in for the fight and records what magic asks of it. Tests set active, target and refuse
// beforehand, then read engaged, hits and frozen.
struct FakeFight : FightPort {
    bool active = false, refuse = false;
    Cell target{-1, -1};
    double frozen = 0;
    std::vector<Cell> engaged;
    std::vector<std::pair<Cell, int>> hits;
    bool fight_active() const override { return active; }
    Cell fight_target() const override { return target; }
    bool engage(Cell c, bool force) override {
        EXPECT_FALSE(force) << "magic engages without force";
        // The cell is recorded before the refusal check, so engaged also holds attempts that
        // failed. An engage during a running fight is refused and leaves the target as it was.
        engaged.push_back(c);
        if (refuse || active) return false;
        active = true;
        target = c;
        return true;
    }
    // Adds up instead of overwriting, so a delay applied twice would show as a doubled total.
    void delay_monster(double s) override { frozen += s; }
    bool spell_damage(Cell c, int dmg) override {
        hits.emplace_back(c, dmg);
        return false;
    }
};

// Stands in for the world around the magic part. It keeps a reference to the fight, which
// therefore has to outlive it. With fx_root null, sheet gives no node and a strike lands within
// the cast itself; with a root set, the projectile has to fly first.
struct FakeHost : MagicHost {
    explicit FakeHost(FakeFight& f) : f(f) {}
    FakeFight& f;
    std::vector<Cell> wild;
    Cell player{5, 5};
    int swings = 0;
    eng::Node* fx_root = nullptr;  // none: effects off
    std::vector<std::string> sheets;
    FightPort& fight() override { return f; }
    // Distance is the larger of the two axis offsets, so a diagonal step counts as 1: from (5,5),
    // (6,6) is 1 away and (8,5) is 3. On a tie the cell listed first wins, and {-1,-1} means none
    // within the radius.
    Cell nearest_wild(int radius) override {
        Cell best{-1, -1};
        int best_d = 1 << 20;
        for (Cell c : wild) {
            const int d = std::max(std::abs(c.x - player.x), std::abs(c.y - player.y));
            if (d <= radius && d < best_d) best = c, best_d = d;
        }
        return best;
    }
    bool wild_at(Cell c) const override { return std::find(wild.begin(), wild.end(), c) != wild.end(); }
    eng::Vec2 player_pos() const override { return World::cell_centre(player); }
    void swing_anim() override { ++swings; }
    eng::Node2D* sheet(const std::string& path, int, eng::Vec2 pos, double, bool) override {
        // Recorded before the root check, so the paths are kept even when no node is made.
        sheets.push_back(path);
        if (!fx_root) return nullptr;
        auto* n = fx_root->add<eng::Node2D>("effect");
        n->position = pos;
        return n;
    }
};

// One spell of each kind with small numbers that can be worked out by hand. Bolt starts at base 0
// so that its power at Magic 1 is 0, which brings the minimum damage of 1 into play.
const char* SPELLS = R"({
  "keys": ["Z", "X", "C", "V"],
  "spells": [
    {"id": "bolt", "name": "Bolt", "kind": "damage", "level": 1, "mp": 3, "cooldown_s": 2, "xp": 7,
     "base": 0, "per_level": 4, "fx": {"sheet": "b_fx.png", "frames": 4},
     "projectile": {"sheet": "b_fly.png", "frames": 4}},
    {"id": "mend", "name": "Mend", "kind": "heal", "level": 1, "mp": 4, "base": 3, "per_level": 4},
    {"id": "shield", "name": "Shield", "kind": "shield", "level": 1, "mp": 2, "cooldown_s": 0, "duration_s": 10,
     "shield_cut": 0.5, "fx": {"sheet": "s_fx.png", "frames": 4}},
    {"id": "frost", "name": "Frost", "kind": "freeze", "level": 3, "mp": 4, "freeze_s": 2.5, "base": 1}
  ]
})";

// Builds a magic part in its own scene tree over the fakes. Members are destroyed in reverse
// order, so the tree goes before the fight that the host inside it refers to. host and magic are
// plain pointers into objects the tree keeps alive; once the magic part is freed, read the fight
// member and not host.
struct Rig {
    test::StateFixture st;
    FakeFight fight;  // outlives the magic part
    eng::SceneTree tree;
    FakeHost* host = nullptr;
    Magic* magic = nullptr;

    explicit Rig(const char* spells = SPELLS) {
        st.data().spells = eng::parse_json(spells, "spells").value;
        // Sets the reach of a strike: 2 + 1 = 3 tiles.
        st.data().combat["disengage_tiles"] = 2;
        gs().new_game();
        gs().mp = 12;
        auto h = std::make_unique<FakeHost>(fight);
        // Taken before the unique_ptr is moved into the Env, since h is empty after that.
        host = h.get();
        Magic::Env e{&gs(), &st.data().spells, &st.data().combat, &st.log, std::move(h)};
        magic = static_cast<Magic*>(tree.root()->add_child(std::make_unique<Magic>(std::move(e))));
        // A fixed seed lets a test repeat the draws with a generator of its own.
        magic->rng().set_seed(3);
        st.record();
        // Drops what the setup logged, so said() and the counts see only lines from the test
        // itself.
        st.log.clear();
    }
    GameState& gs() { return st.gs(); }
    void level(int lv) { gs().skills_xp["magic"] = XpCurve::xp_for_level(lv); }
    void run(double seconds, double dt = 0.1) {
        // The small slack absorbs rounding: ten additions of 0.1 end just below 1.0, which would
        // otherwise run an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += dt) tree.step(dt);
    }
    bool said(const std::string& line) const {
        return std::find(st.log.lines.begin(), st.log.lines.end(), line) != st.log.lines.end();
    }
};

TEST(Magic, StrikeEngagesTheNearestWithinDisengagePlusOne) {
    const struct {
        Cell wild;
        bool refuse;
        bool struck;
        const char* what;
    } cases[] = {
        {{8, 5}, false, true, "exactly disengage_tiles + 1 away"},
        {{9, 5}, false, false, "one further"},
        {{6, 6}, true, false, "the danger warning holds the player back"},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, so that mana, cooldown and hits do not carry over.
        Rig r;
        r.host->wild = {c.wild};
        r.host->f.refuse = c.refuse;
        const std::string why = r.magic->cast("bolt");
        EXPECT_EQ(why.empty(), c.struck) << c.what;
        if (c.struck) {
            ASSERT_EQ(r.host->f.hits.size(), 1u) << c.what;
            EXPECT_EQ(r.host->f.hits[0].first, c.wild);
            // 12 at the start less the listed cost of 3.
            EXPECT_DOUBLE_EQ(r.gs().mp, 9);
            EXPECT_EQ(r.magic->cooldown("bolt"), 2);
            EXPECT_EQ(r.host->swings, 1);
            EXPECT_TRUE(r.said("sound spell_cast"));
        } else {
            // The returned reason is short, while the player reads the fuller line checked next.
            EXPECT_EQ(why, "no target") << c.what;
            EXPECT_TRUE(r.said("message No monster in reach for Bolt.")) << c.what;
            EXPECT_TRUE(r.said("sound error"));
            EXPECT_TRUE(r.host->f.hits.empty());
            EXPECT_DOUBLE_EQ(r.gs().mp, 12) << "a refused cast costs nothing";
            EXPECT_EQ(r.host->swings, 0);
        }
    }
}

TEST(Magic, ARunningFightsTargetComesFirst) {
    Rig r;
    r.host->wild = {{6, 5}, {9, 9}};
    r.host->f.active = true;
    // (9,9) is 4 tiles from the player at (5,5) and the reach is 3, while (6,5) is only 1 away.
    // The running fight still decides, and nothing new is engaged.
    r.host->f.target = {9, 9};  // beyond reach, still the target
    EXPECT_EQ(r.magic->cast("bolt"), "");
    ASSERT_EQ(r.host->f.hits.size(), 1u);
    EXPECT_EQ(r.host->f.hits[0].first, (Cell{9, 9}));
    EXPECT_TRUE(r.host->f.engaged.empty());
}

TEST(Magic, RefusalsSayWhyAndChangeNothing) {
    Rig r;
    r.host->wild = {{6, 5}};
    EXPECT_EQ(r.magic->cast("frost"), "You need Magic 3 for Frost.");
    EXPECT_EQ(r.magic->cast("nope"), "No such spell.");
    EXPECT_EQ(r.magic->cast("bolt"), "");
    EXPECT_EQ(r.magic->cast("bolt"), "Bolt is not ready (2s).");
    r.run(2.1);
    // Set after the wait, because mana regenerates while the tree runs. The wait itself has to
    // pass bolt's 2 s cooldown, or that refusal would come in place of the one for mana.
    r.gs().mp = 2.5;
    EXPECT_EQ(r.magic->cast("bolt"), "Not enough mana for Bolt (3).");
    // One each for the level, the unknown id, the cooldown and the mana. The cast that worked adds
    // none.
    EXPECT_EQ(std::count(r.st.log.lines.begin(), r.st.log.lines.end(), "sound error"), 4);
    EXPECT_EQ(r.host->f.hits.size(), 1u);
}

TEST(Magic, StrikeDealsAtLeastOneAtLowPower) {
    // power = base + level / per_level: 0 at Magic 1, 1 at Magic 4, 2 at Magic 8.
    for (int level : {1, 4, 8}) {
        Rig r;
        r.level(level);
        r.host->wild = {{6, 5}};
        // The same seed as the rig's generator. The expected value matches only while the damage
        // roll is the first draw the magic part makes.
        eng::Rng same(3);
        const int power = Spells::power(Spells::find(r.magic->data(), "bolt"), level);
        const auto [lo, hi] = Spells::strike_range(power);
        const int expect = same.randi_range(lo, hi);
        ASSERT_EQ(r.magic->cast("bolt"), "");
        ASSERT_EQ(r.host->f.hits.size(), 1u);
        EXPECT_EQ(r.host->f.hits[0].second, expect) << "level " << level;
        EXPECT_GE(r.host->f.hits[0].second, 1);
    }
}

TEST(Magic, FreezeDelaysTheEngagedMonster) {
    Rig r;
    r.level(3);
    r.host->wild = {{6, 5}};
    r.host->f.active = true;
    r.host->f.target = {6, 5};
    EXPECT_EQ(r.magic->cast("frost"), "");
    EXPECT_DOUBLE_EQ(r.host->f.frozen, 2.5);
    // Frost has base 1, so besides the delay it also strikes once.
    EXPECT_EQ(r.host->f.hits.size(), 1u);
}

TEST(Magic, HealAddsThePerkAndAPerkCutCostCasts) {
    Rig r;
    r.gs().hp = 1;
    EXPECT_EQ(r.magic->cast("mend"), "");
    EXPECT_EQ(r.gs().hp, 4);  // power 3 at Magic 1
    EXPECT_TRUE(r.said("message Mend: +3 HP"));
    EXPECT_DOUBLE_EQ(r.gs().mp, 8);

    Rig cut;
    // The perks are written straight into the state, so they apply here although the character is
    // still at Magic 1.
    cut.gs().perks = Json{{"magic", {{"50", "ma_frugal_casting"}, {"99", "ma_mending"}}}};
    cut.gs().hp = 1;
    cut.gs().mp = 3.5;  // below the listed 4, above the cut cost 3
    const Json& mend = Spells::find(cut.magic->data(), "mend");
    // The bar compares mana with the listed cost: 3.5 is below 4. The cast pays the cut cost of 3
    // and leaves 0.5.
    EXPECT_EQ(SpellBar::look_of(mend, 1, cut.gs().mp, 0).state, SpellBar::State::short_mp);
    EXPECT_EQ(cut.magic->cast("mend"), "");
    EXPECT_DOUBLE_EQ(cut.gs().mp, 0.5);
    // 1 HP at the start, 3 from the spell's power and 5 from the perk, held to the maximum.
    EXPECT_EQ(cut.gs().hp, std::min(cut.gs().max_hp(), 1 + 3 + 5));
}

TEST(Magic, ShieldHalvesHitsAndFades) {
    Rig r;
    EXPECT_DOUBLE_EQ(r.magic->damage_mult(), 1.0);
    EXPECT_EQ(r.magic->cast("shield"), "");
    EXPECT_TRUE(r.said("message A shield wraps around you."));
    EXPECT_DOUBLE_EQ(r.magic->damage_mult(), 0.5);
    r.run(6);
    EXPECT_EQ(r.magic->cast("shield"), "");  // a second cast restarts the timer
    // 4 s were left of the first shield. Restarting gives 10, where adding the two would give 14.
    EXPECT_DOUBLE_EQ(r.magic->shield_left(), 10);
    r.run(9.9);
    EXPECT_FALSE(r.said("message Your shield fades."));
    // 9.9 s left the shield just short of its end; these two steps carry it past 10 s.
    r.run(0.2);
    EXPECT_TRUE(r.said("message Your shield fades."));
    EXPECT_DOUBLE_EQ(r.magic->damage_mult(), 1.0);
}

TEST(Magic, ShieldEffectFollowsAndGoes) {
    Rig r;
    eng::Node* fx = r.tree.root()->add<eng::Node>("fx");
    r.host->fx_root = fx;
    r.magic->cast("shield");
    r.magic->cast("shield");
    r.tree.step(0.1);
    EXPECT_EQ(fx->child_count(), 1u) << "the older shield effect is removed";
    // Moved after the effect was made, so the next step has to carry the effect along to the new
    // cell.
    r.host->player = {7, 7};
    r.tree.step(0.1);
    auto* eff = dynamic_cast<eng::Node2D*>(fx->child(0));
    ASSERT_NE(eff, nullptr);
    EXPECT_EQ(eff->position, World::cell_centre({7, 7}));
    r.run(10.1);
    EXPECT_EQ(fx->child_count(), 0u);
}

TEST(Magic, RegenerationAndTheStartClamp) {
    Rig r;
    r.gs().mp = 10;
    r.run(1.9);
    EXPECT_DOUBLE_EQ(r.gs().mp, 10);
    // One point comes every 2 s: nothing after 1.9 s, 11 after 2.1 s.
    r.run(0.2);
    EXPECT_DOUBLE_EQ(r.gs().mp, 11);
    EXPECT_TRUE(r.said("hp_changed"));
    // Three more points would make 14, so the maximum of 12 is what stops it.
    r.run(6);
    EXPECT_DOUBLE_EQ(r.gs().mp, 12) << "capped at the maximum";

    // Above the maximum on purpose. Two regeneration ticks pass in 4.1 s, and neither may pull the
    // value down to 12.
    r.gs().mp = 30;
    r.run(4.1);
    EXPECT_DOUBLE_EQ(r.gs().mp, 30) << "regeneration never cuts";
    // A new magic part (a new world) clamps at its start.
    Magic::Env e{&r.gs(), &r.st.data().spells, &r.st.data().combat, &r.st.log, std::make_unique<FakeHost>(r.fight)};
    r.tree.root()->add_child(std::make_unique<Magic>(std::move(e)));
    // No step is run in between, so the clamp happens as the part is added to the tree.
    EXPECT_DOUBLE_EQ(r.gs().mp, 12);
}

TEST(Magic, MaxMpFollowsTheTableAndTheState) {
    Rig r(R"({"mp_base": 4, "mp_per_level": 3, "spells": []})");
    r.level(5);
    // 4 + 3 * 5 = 19. The level was raised after the part had started, and all three ways of
    // asking must agree on the new value.
    EXPECT_EQ(r.magic->max_mp(), 19);
    EXPECT_EQ(r.gs().max_mp(), 19);
    EXPECT_EQ(r.magic->magic_max_mp(), 19);
}

TEST(Magic, TheProjectileCarriesTheHit) {
    Rig r;
    eng::Node* fx = r.tree.root()->add<eng::Node>("fx");
    // With a root for effects the host returns real nodes, so the bolt flies instead of hitting at
    // once.
    r.host->fx_root = fx;
    r.host->wild = {{7, 5}};
    ASSERT_EQ(r.magic->cast("bolt"), "");
    EXPECT_TRUE(r.host->f.hits.empty()) << "the hit waits for the flight";
    EXPECT_EQ(r.host->sheets[0], std::string(Spells::SPRITE_DIR) + "b_fly.png");
    r.run(0.3, 0.05);
    ASSERT_EQ(r.host->f.hits.size(), 1u);
    EXPECT_EQ(r.host->sheets.back(), std::string(Spells::SPRITE_DIR) + "b_fx.png") << "the effect at the cell";

    // Freed with the world before it lands: no hit, nothing touched.
    Rig gone;
    eng::Node* fx2 = gone.tree.root()->add<eng::Node>("fx");
    gone.host->fx_root = fx2;
    gone.host->wild = {{7, 5}};
    ASSERT_EQ(gone.magic->cast("bolt"), "");
    // Frees the parent of the projectile in mid-flight.
    fx2->queue_free();
    gone.run(0.5, 0.05);
    EXPECT_TRUE(gone.fight.hits.empty());

    // The magic part freed while it flies: the projectile lands on nothing.
    Rig left;
    left.host->fx_root = left.tree.root()->add<eng::Node>("fx");
    left.host->wild = {{7, 5}};
    ASSERT_EQ(left.magic->cast("bolt"), "");
    left.magic->queue_free();
    left.run(0.5, 0.05);
    // Read through the rig's own fight, because the host went away with the magic part.
    EXPECT_TRUE(left.fight.hits.empty());
}

}  // namespace

// The pet companion on a fake world: its lead, place, healing, help and announcements.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/pets.hpp"
#include "core/rule_table.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/scene/scene_tree.hpp"
#include "world/pet.hpp"
#include "world/world.hpp"

namespace {

using eng::Json;
using eng::Vec2;

// The tests write these fields directly to start, aim and end a fight.
struct FakeFight : FightPort {
    bool active = false;
    Cell target{-1, -1};
    bool fight_active() const override { return active; }
    Cell fight_target() const override { return target; }
};

// Stands in for the world around the pet and records what it is asked to dress or announce. It
// only borrows the fight and the node, so both must stay alive while the pet uses them.
struct FakeHost : PetHost {
    FakeFight& f;
    eng::Node& world;
    Vec2 player{100, 100};
    eng::Vec2i face{0, 1};
    std::vector<std::string> dressed, banners;
    FakeHost(FakeFight& f, eng::Node& world) : f(f), world(world) {}
    std::optional<Vec2> player_pos() const override { return player; }
    eng::Vec2i facing() const override { return face; }
    FightPort& fight() override { return f; }
    int prop_z(int base, Vec2) const override { return base; }
    // Ownership goes to the tree; the pet gets back a plain pointer.
    SheetSprite* add_sprite(std::unique_ptr<SheetSprite> s) override {
        return static_cast<SheetSprite*>(world.add_child(std::move(s)));
    }
    void dress(SheetSprite&, const std::string& species) override { dressed.push_back(species); }
    Fx* fx() const override { return nullptr; }
    void banner(const std::string& text) override { banners.push_back(text); }
    bool has_display() const override { return false; }
};

// Holds the state, the tree and the pet for one test. The state is declared before the tree, so it
// is destroyed after it and outlives the pet, which is built on its services.
struct Rig {
    test::StateFixture st;
    eng::SceneTree tree;
    FakeFight fight;
    FakeHost* host = nullptr;
    Pet* pet = nullptr;
    eng::Rng rng{5};

    Rig() {
        gs().new_game();
        gs().party.clear();
        // Fixes the healing interval at 6 seconds, which the run times in the healing test rely
        // on.
        st.data().combat["pet_regen_every_s"] = 6;
    }
    GameState& gs() { return st.gs(); }
    MonsterPtr make(const std::string& id, int level, std::vector<std::string> genes = {}) {
        MonsterRules& r = *st.services().monster_rules;
        MonsterPtr m = Monster::make(id, level, {}, MonTables{st.data().monsters, r.traits(), r.variants()}, rng);
        m->genes = std::move(genes);  // exactly these, none rolled
        return m;
    }
    // Tests fill the party first, so that the pet finds its lead on being added. The host moves
    // into the pet, and the pointer kept here is only for looking at it.
    void start() {
        auto h = std::make_unique<FakeHost>(fight, *tree.root());
        host = h.get();
        pet = static_cast<Pet*>(tree.root()->add_child(std::make_unique<Pet>(st.services(), std::move(h))));
        st.record();
        // Starts from an empty log, so said() and count() see only what the test causes
        // afterwards.
        st.log.clear();
    }
    void run(double seconds, double dt = 0.1) {
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1, which
        // would otherwise add an eleventh step to run(1).
        for (double t = 0; t < seconds - 1e-9; t += dt) tree.step(dt);
    }
    bool said(const std::string& line) const {
        return std::find(st.log.lines.begin(), st.log.lines.end(), line) != st.log.lines.end();
    }
    int count(const std::string& line) const { return int(std::count(st.log.lines.begin(), st.log.lines.end(), line)); }
};

TEST(Pet, RulesOfPlace) {
    Rig r;
    auto a = r.make("sprigg", 3), b = r.make("puddlet", 4);
    // With a fainted, the lead is the first monster still standing: index 1 in {a, b}, 0 in {b,
    // a}, and -1 when nobody is left.
    a->hp = 0;
    EXPECT_EQ(Pet::lead_index({}), -1);
    EXPECT_EQ(Pet::lead_index({a, b}), 1);
    EXPECT_EQ(Pet::lead_index({b, a}), 0);
    EXPECT_EQ(Pet::lead_index({a}), -1);

    EXPECT_EQ(Pet::layer_for({0, 7.9f}, {0, 10}), 0);  // more than 2 px above: behind
    EXPECT_EQ(Pet::layer_for({0, 8}, {0, 10}), 2);
    EXPECT_EQ(Pet::layer_for({0, 30}, {0, 10}), 2);

    const Vec2 p{100, 100};
    // Without a target the pet stands 14.4 px behind the player, which is 0.9 of a 16 px cell;
    // with one it stands 12.8 px away, at right angles to the target. The facing is the same in
    // both target cases, so only the target can explain the different sides.
    const struct {
        eng::Vec2i facing;
        std::optional<Vec2> target;
        Vec2 spot;
        const char* what;
    } cases[] = {
        {{0, 1}, std::nullopt, {100, 100 - 14.4f}, "behind a player facing down"},
        {{-1, 0}, std::nullopt, {100 + 14.4f, 100}, "behind a player facing left"},
        {{0, 1}, Vec2{140, 100}, {100, 100 - 12.8f}, "a target right: above"},
        {{0, 1}, Vec2{100, 140}, {100 + 12.8f, 100}, "a target below: right"},
    };
    for (const auto& c : cases) {
        const Vec2 s = Pet::spot(p, c.facing, c.target);
        EXPECT_NEAR(s.x, c.spot.x, 1e-4) << c.what;
        EXPECT_NEAR(s.y, c.spot.y, 1e-4) << c.what;
    }
}

TEST(Pet, HelpByTypeAndSkill) {
    Rig r;
    const Json& combat = r.st.data().combat;
    const Json& traits = r.st.services().monster_rules->traits();
    auto leaf = r.make("sprigg", 10), helpful = r.make("sprigg", 10, {"helpful"});
    // Taken from the rule itself, so tuning the numbers doesn't break the test; only the extra
    // 0.05 of the "helpful" gene is fixed here.
    const double base = PetHelp::bonus(10, PetHelp::cfg(combat));
    EXPECT_GT(base, 0);
    EXPECT_DOUBLE_EQ(Pet::help_for(*leaf, "woodcutting", combat, traits), base);
    EXPECT_DOUBLE_EQ(Pet::help_for(*leaf, "mining", combat, traits), 0);
    EXPECT_NEAR(Pet::help_for(*helpful, "woodcutting", combat, traits), base + 0.05, 1e-12);

    r.gs().party = {leaf};
    r.start();
    EXPECT_DOUBLE_EQ(r.pet->pet_help_for("woodcutting").value(), base);
    EXPECT_EQ(r.pet->pet_name(), leaf->name);
    // No signal follows this change or the ones below, so the pet has to look at the setting and
    // the lead's health on every call.
    r.st.data().combat["pets_enabled"] = false;
    EXPECT_EQ(r.pet->pet_help_for("woodcutting").value(), 0);
    leaf->hp = 0;
    r.st.data().combat["pets_enabled"] = true;
    EXPECT_EQ(r.pet->pet_help_for("woodcutting").value(), 0) << "no lead, no help";
}

TEST(Pet, FollowsAndStandsBesideInAFight) {
    Rig r;
    r.gs().party = {r.make("sprigg", 3)};
    r.start();
    ASSERT_TRUE(r.pet->shown());
    // The first placement is a full 16 px behind, not the 14.4 px it settles at once it follows.
    EXPECT_EQ(r.pet->sprite()->position, (Vec2{100, 84})) << "jumps a tile behind when first shown";
    r.host->player = {200, 100};
    r.run(3);
    EXPECT_NEAR(r.pet->sprite()->position.x, 200, 0.5);
    EXPECT_NEAR(r.pet->sprite()->position.y, 100 - 14.4f, 0.5);
    EXPECT_EQ(r.pet->sprite()->z_index, 0) << "above the player: drawn behind";

    r.fight.active = true;
    // x 200 is the centre of column 12, so the target lies straight below the player and the pet
    // should go to the right.
    r.fight.target = World::cell_at({200, 140});  // below the player
    r.run(3);
    EXPECT_NEAR(r.pet->sprite()->position.x, 200 + 12.8f, 0.5);
    EXPECT_NEAR(r.pet->sprite()->position.y, 100, 0.5);
}

TEST(Pet, HealsThePartyOutsideFightsUntilAllFaint) {
    Rig r;
    auto a = r.make("sprigg", 5), b = r.make("puddlet", 5);
    a->hp = a->max_hp - 2;
    b->hp = 0;
    r.gs().party = {a, b};
    r.start();
    // Stops just short of the 6 second interval; the next 0.2 seconds cross it, giving one point
    // to each monster.
    r.run(5.9);
    EXPECT_EQ(a->hp, a->max_hp - 2);
    r.run(0.2);
    EXPECT_EQ(a->hp, a->max_hp - 1);
    EXPECT_EQ(b->hp, 1) << "fainted monsters come back too";
    EXPECT_TRUE(r.said("party_changed"));

    r.fight.active = true;
    // Long enough for two rounds of healing if the timer ran on.
    r.run(12);
    EXPECT_EQ(a->hp, a->max_hp - 1) << "the timer stands still in a fight";
    r.fight.active = false;
    // The timer kept about 0.1 seconds from before the fight, so this crosses the interval once
    // and gives the one point still lacking.
    r.run(6.1);
    EXPECT_EQ(a->hp, a->max_hp);

    a->hp = 0;
    b->hp = 0;
    // Writing hp directly tells nobody, so the signal is sent by hand to make the pet look for its
    // lead again.
    r.gs().party_changed.emit();
    EXPECT_FALSE(r.pet->shown());
    r.run(13);
    EXPECT_EQ(a->hp, 0) << "no pet, no healing";
    EXPECT_EQ(b->hp, 0);
}

TEST(Pet, RedressedOnlyWhenSpeciesOrVariantChange) {
    Rig r;
    auto a = r.make("sprigg", 5), b = r.make("sprigg", 7), c = r.make("puddlet", 5);
    r.gs().party = {a, b, c};
    r.start();
    EXPECT_EQ(r.host->dressed, std::vector<std::string>{"sprigg"});
    a->hp = 0;  // the lead faints: the next one is the same species
    r.gs().party_changed.emit();
    EXPECT_EQ(r.host->dressed.size(), 1u);
    // Same species with another variant, which must still count as a new look.
    b->variant = "shiny";
    r.gs().party_changed.emit();
    EXPECT_EQ(r.host->dressed.size(), 2u);
    b->hp = 0;
    r.gs().party_changed.emit();
    EXPECT_EQ(r.host->dressed, (std::vector<std::string>{"sprigg", "sprigg", "puddlet"}));
}

TEST(Pet, GatheringExperienceRoundsWithTheTrait) {
    const struct {
        std::vector<std::string> genes;
        int64_t gain;
    } cases[] = {{{}, 6}, {{"quick_study"}, 9}};
    // A new rig for each case, so neither the log nor the experience of one reaches the next.
    for (const auto& c : cases) {
        Rig r;
        auto a = r.make("sprigg", 5, c.genes);
        r.gs().party = {a};
        r.start();
        const int64_t before = a->xp;
        r.pet->pet_helped_gather("woodcutting");
        EXPECT_EQ(a->xp - before, c.gain);
        EXPECT_TRUE(r.said("party_changed"));
    }
}

TEST(Pet, LevelUpsAndOneEvolutionAnnouncement) {
    Rig r;
    r.st.data().monsters["sprigg"]["evolve"] = Json{{"into", "puddlet"}, {"level", 6}};
    r.st.data().monsters["puddlet"].erase("evolve");  // one step, so one announcement to count
    auto a = r.make("sprigg", 5);
    // One point short of level 6, so a single gather crosses the level and with it the evolution
    // set above.
    a->xp = Monster::xp_for_level(6) - 1;
    r.gs().party = {a};
    r.start();
    r.pet->pet_helped_gather("woodcutting");
    EXPECT_EQ(a->id, "puddlet");
    EXPECT_GE(a->level, 6);
    // The name is read after the call, so the level line is expected to bear the name the monster
    // has once evolved.
    EXPECT_TRUE(r.said("message " + a->name + " grew to level " + std::to_string(a->level) + "!"));
    EXPECT_TRUE(r.said("sound level_up"));
    const std::string line = "Sprigg evolved into " + a->name + "!";
    EXPECT_EQ(r.host->banners, std::vector<std::string>{line});
    EXPECT_EQ(r.count("message " + line), 1);
    EXPECT_TRUE(r.said("sound rare_drop"));
    // The mark must be gone after the announcement, or the next gather could announce the same
    // evolution again.
    EXPECT_FALSE(a->just_evolved.has_value());
    EXPECT_EQ(r.host->dressed.back(), "puddlet");
    r.pet->pet_helped_gather("woodcutting");
    EXPECT_EQ(r.host->banners.size(), 1u) << "announced once";
}

}  // namespace

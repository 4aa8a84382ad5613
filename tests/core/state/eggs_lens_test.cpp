/*
 * Exercises the lead monster's trait multipliers, the trait lens, breeding and egg hatching
 * through GameState, with the game's real data tables. Each test builds a Rig, which starts a new
 * game, empties the party and bag and only then records signals, so the log holds just what the
 * test itself causes. A test that needs other odds or switches edits one shipped table as JSON and
 * hands it to the Rig. Results are then read from three places: return values, public state fields
 * and the recorded message lines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/breeding.hpp"
#include "core/game_state.hpp"
#include "core/secrets.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "support/temp_dir.hpp"

using eng::Json;
using Lines = std::vector<std::string>;
using test::StateFixture;

namespace {

// The default of 10 hit points equals max_hp, so a monster stands at full health unless a test
// passes 0 to make it a fainted one.
MonsterPtr mon(const std::string& species, const std::string& type, std::vector<std::string> genes,
               const std::string& name, int hp = 10) {
    auto m = std::make_shared<MonsterRecord>();
    m->id = species;
    m->type = type;
    m->name = name;
    m->genes = std::move(genes);
    m->hp = hp;
    m->max_hp = 10;
    return m;
}

// Both parents are snapshots of the same record, so they agree in species, type and genes. The
// child's outcome then depends only on the egg numbers and the data tables.
Json egg(const std::string& species, int progress, int need, std::vector<std::string> genes = {"hardy", "forager"}) {
    MonsterRecord p;
    p.id = species;
    p.type = "leaf";
    p.genes = std::move(genes);
    return Json{{"parents", Json::array({Breeding::snapshot(p), Breeding::snapshot(p)})},
                {"progress", progress},
                {"need", need}};
}

// The shipped data with some tables replaced, a fresh character with an empty party and bag.
struct Rig {
    // Declared before the fixture so that it is destroyed after it: with replaced files the
    // fixture is built on a data copy inside this directory.
    test::TempDir dir;
    std::unique_ptr<StateFixture> f;
    explicit Rig(const std::vector<std::pair<std::string, std::string>>& files = {}) {
        f = std::make_unique<StateFixture>(files.empty() ? test::shipped_data_dir()
                                                         : StateFixture::shipped_copy(dir, files));
        gs().new_game();
        gs().party.clear();
        gs().inventory = Json::object();
        // Recording starts after new_game and the two resets, and the clear drops whatever
        // connecting may have logged. Tests can therefore compare the whole log and not just its
        // tail.
        f->record();
        f->log.clear();
    }
    GameState& gs() { return f->gs(); }
    Lines& lines() { return f->log.lines; }
    Lines messages() {
        Lines out;
        // The 8 characters cut off are the "message " prefix; lines of other signals are dropped,
        // so a test can check texts without listing sounds and party changes.
        for (const auto& l : lines())
            if (l.rfind("message ", 0) == 0) out.push_back(l.substr(8));
        return out;
    }
};

// The shipped traits with the egg trait at 1.5.
std::string traits_with_egg_mult(double mult) {
    // Only this one number differs from the shipped table, so the forager multiplier that the
    // tests also read stays as shipped.
    Json t = eng::read_json_file(test::shipped_data_dir() + "/traits.json", "traits.json").value;
    t["list"]["nurturing"]["effect"]["egg_progress_mult"] = mult;
    return t.dump();
}

TEST(LeadMonster, IsTheFirstStandingMonsterAndLendsItsTraits) {
    Rig r({{"traits.json", traits_with_egg_mult(1.5)}});
    GameState& g = r.gs();
    EXPECT_EQ(g.lead_monster(), nullptr);
    EXPECT_DOUBLE_EQ(g.lead_mult("egg_progress_mult"), 1.0);

    // Both monsters carry the same two traits in opposite order. Only the hit points decide which
    // one leads, and a multiplier is found whether its trait comes first or second.
    const MonsterPtr down = mon("sprigg", "leaf", {"nurturing", "forager"}, "Down", 0);
    const MonsterPtr up = mon("sprigg", "leaf", {"forager", "nurturing"}, "Up");
    g.party = {down};
    EXPECT_EQ(g.lead_monster(), nullptr);  // all fainted: no lead, every multiplier 1
    EXPECT_DOUBLE_EQ(g.lead_mult("food_mult"), 1.0);
    g.party = {down, up};
    EXPECT_EQ(g.lead_monster(), up);
    EXPECT_DOUBLE_EQ(g.lead_mult("food_mult"), 1.25);
    EXPECT_DOUBLE_EQ(g.lead_mult("egg_progress_mult"), 1.5);
    EXPECT_DOUBLE_EQ(g.lead_mult("no_such_key"), 1.0);
    EXPECT_EQ(g.food_heal(Json{{"heal", 6}}), 8);  // 7.5 from the lead's 1.25

    // 1.5 per footstep: 1, 2, 1 with the half carried.
    g.eggs = Json::array({egg("sprigg", 0, 300)});
    // Works on differences because progress is a running total. With 1.5 a step the exact sums are
    // 1.5, 3, 4.5 and 6, the stored totals 1, 3, 4 and 6, and so the gains 1, 2, 1 and 2. A need
    // of 300 keeps the egg from hatching in between.
    std::vector<int> adds;
    int before = 0;
    for (int i = 0; i < 4; ++i) {
        g.egg_step();
        const int now = g.eggs[0]["progress"].get<int>();
        adds.push_back(now - before);
        before = now;
    }
    EXPECT_EQ(adds, (std::vector<int>{1, 2, 1, 2}));
}

TEST(LeadMonster, PetsOffMeansNoTraitHelp) {
    Json combat = eng::read_json_file(test::shipped_data_dir() + "/combat.json", "combat.json").value;
    combat["pets_enabled"] = false;
    Rig r({{"combat.json", combat.dump()}});
    // The same standing monster that lends 1.25 for food in the test above gives 1.0 here, so the
    // switch in combat.json is what turns the help off.
    r.gs().party = {mon("sprigg", "leaf", {"forager", "nurturing"}, "Up")};
    EXPECT_DOUBLE_EQ(r.gs().lead_mult("food_mult"), 1.0);
    EXPECT_DOUBLE_EQ(r.gs().lead_mult("egg_progress_mult"), 1.0);
}

TEST(TraitLens, RefusalsSpendNothing) {
    Rig r;
    GameState& g = r.gs();
    const MonsterPtr known = mon("sprigg", "leaf", {"hardy", "forager"}, "Known");
    known->seen = true;
    const MonsterPtr bare = mon("sprigg", "leaf", {}, "Bare");
    const MonsterPtr hidden = mon("sprigg", "leaf", {"hardy", "forager"}, "Hid");
    g.party = {known, bare, hidden};

    // No lens is in the bag yet, so this also fixes the order of the checks: a missing monster is
    // reported before a missing lens.
    EXPECT_EQ(g.use_lens(nullptr), "Pick a monster.");
    EXPECT_EQ(g.use_lens(hidden), "You need a Trait lens.");
    g.add_item("trait_lens", 1);
    // Cleared after add_item so that anything logged for the new lens does not count against the
    // check below that refusals stay silent.
    r.lines().clear();
    EXPECT_EQ(g.use_lens(known), "Known is already known: Hardy, Forager.");
    EXPECT_EQ(g.use_lens(bare), "Bare has no traits to reveal.");
    EXPECT_EQ(g.inventory["trait_lens"], 1);
    EXPECT_TRUE(r.lines().empty());

    EXPECT_EQ(g.use_lens(hidden), "");
    EXPECT_TRUE(hidden->seen);
    // The last lens is used up, and its key leaves the inventory instead of staying with a count
    // of 0.
    EXPECT_FALSE(g.inventory.contains("trait_lens"));
    EXPECT_EQ(r.messages(), (Lines{"Hid's traits: Hardy, Forager."}));
    EXPECT_EQ(g.stats["traits_revealed"], 1);
    EXPECT_EQ(g._traits_log(), (Json{{"hardy", true}, {"forager", true}}));
}

TEST(TraitLens, AMissingLensItemIsNamedLens) {
    Json t = eng::read_json_file(test::shipped_data_dir() + "/traits.json", "traits.json").value;
    t.erase("lens_item");
    Rig r({{"traits.json", t.dump()}});
    // With no lens_item in the table there is no item name to show, so the refusal falls back to
    // the plain word. The monster need not be in the party to get that far.
    EXPECT_EQ(r.gs().use_lens(mon("sprigg", "leaf", {"hardy", "forager"}, "Hid")), "You need a lens.");
}

TEST(Breed, PaysStoresAndAnnounces) {
    Rig r;
    GameState& g = r.gs();
    const MonsterPtr a = mon("sprigg", "leaf", {"hardy", "forager"}, "A");
    const MonsterPtr b = mon("sprigg", "leaf", {"hardy", "helpful"}, "B");
    const MonsterPtr w = mon("puddlet", "water", {"hardy", "helpful"}, "W");
    g.add_item("apple", 5);
    g.add_item("logs", 3);
    // A copy, not a reference, so it still shows the old counts when it is compared after the
    // refused attempt.
    const Json bag = g.inventory;
    r.lines().clear();

    const BreedCheck no = g.breed(a, w);
    EXPECT_EQ(no.why, "They must be the same type (leaf and water).");
    EXPECT_EQ(g.inventory, bag);
    EXPECT_TRUE(g.eggs.empty());
    EXPECT_TRUE(r.lines().empty());

    const BreedCheck yes = g.breed(a, b);
    EXPECT_TRUE(yes.ok);
    // The price is 2 apples and 3 logs: 5 apples leave 3, and 3 logs leave none, which removes the
    // key. The second attempt below then fails on the logs alone, yet its message names the full
    // price.
    EXPECT_EQ(g.inventory, (Json{{"apple", 3}}));
    ASSERT_EQ(g.eggs.size(), 1u);
    EXPECT_EQ(a->breeds, 1);
    EXPECT_EQ(g.stats["eggs_made"], 1);
    // Two hardy parents: 300 x 0.85 x 0.85.
    EXPECT_EQ(r.messages(), (Lines{"An egg! Egg 0/217 steps. Carry it and keep walking and working."}));
    EXPECT_EQ(g.breed(a, b).why, "Needs 2 Apple, 3 Logs.");
}

TEST(Eggs, AStuckEggAnnouncesOnceAndStays) {
    Rig r;
    GameState& g = r.gs();
    // The first egg passes its need on the first call (4 + 3 against 5) but has no species to
    // hatch into. The second one shows that a stuck egg does not hold up the others.
    g.eggs = Json::array({egg("gone", 4, 5), egg("sprigg", 0, 300)});
    EXPECT_TRUE(g.egg_progress(3).empty());
    EXPECT_TRUE(g.egg_progress(3).empty());
    EXPECT_EQ(r.messages(), (Lines{"This egg cannot hatch: its species is not in this version. It stays in your bag."}));
    ASSERT_EQ(g.eggs.size(), 2u);
    // The order has changed: the healthy egg, at 3 + 3, is now in front and the stuck one behind
    // it. The mark on the stuck egg goes with the message appearing once although progress came
    // twice.
    EXPECT_EQ(g.eggs[0]["progress"], 6);
    EXPECT_TRUE(g.eggs[1]["stuck"].get<bool>());

    // A load drops the mark (and here the egg itself, its species being gone).
    EXPECT_EQ(Breeding::clean_eggs(g.breed_tables(), g.eggs).size(), 1u);
}

TEST(Eggs, NothingMovesWithoutEggsOrWithANegativeProduct) {
    Rig r;
    GameState& g = r.gs();
    // Without eggs the 5 points are lost, not banked in the carry, so an egg received later gets
    // no head start.
    g.egg_progress(5);
    EXPECT_DOUBLE_EQ(g._egg_carry, 0.0);
    g.eggs = Json::array({egg("sprigg", 0, 300)});
    EXPECT_TRUE(g.egg_progress(-7).empty());
    EXPECT_DOUBLE_EQ(g._egg_carry, 0.0);
    // A full gain of 2 shows that the earlier -7 left no debt behind.
    g.egg_progress(2);
    EXPECT_EQ(g.eggs[0]["progress"], 2);
}

TEST(Eggs, ACrossHatchFindsItsSecretOnce) {
    Json breeding = eng::read_json_file(test::shipped_data_dir() + "/breeding.json", "breeding.json").value;
    // A cross chance of 1 and a variant chance of 0 take the luck out of hatching, so species and
    // message texts can be compared exactly.
    for (Json& rule : breeding["cross"]) rule["chance"] = 1;
    breeding["egg_variant_chance"] = 0;
    Rig r({{"breeding.json", breeding.dump()}});
    GameState& g = r.gs();
    // Both eggs are one point short, so a single call hatches them one after the other. Only the
    // first cross is new, which is why the secret line stands between the two hatchings and does
    // not come again.
    g.eggs = Json::array({egg("sprigg", 299, 300, {"fertile", "hardy"}), egg("sprigg", 299, 300, {"fertile", "hardy"})});
    const MonsterList out = g.egg_progress(1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->id, "budcap");
    EXPECT_EQ(out[0]->level, 1);
    EXPECT_EQ(r.messages(), (Lines{"The egg hatches: Budcap!", "A rare cross: Budcap.", "Budcap joins you!",
                                   eng::strf("Secret found: A rare cross!  (1/%d)", Secrets::total(g.data().secrets)),
                                   "The egg hatches: Budcap!",
                                   "A rare cross: Budcap.", "Budcap joins you!"}));
    EXPECT_EQ(g.stats["eggs_hatched"], 2);
    EXPECT_EQ(g.stats["crosses_hatched"], 2);
    EXPECT_TRUE(g.eggs.empty());
    EXPECT_EQ(g.party.size(), 2u);
}

}  // namespace

/*
 * Tests how a monster record is made, grows and is stored: the two xp curves, building from
 * species data, recomputing stats, xp gains with evolution and gene reveal, and JSON in both
 * directions. Most tests make a record, change a field or two by hand, then call recalc or add_xp,
 * which work on that record in place using the fixture's tables. The expected stats therefore
 * depend on the species data in the fixture folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/champions.hpp"
#include "core/mon_variants.hpp"
#include "core/monster.hpp"
#include "core/traits.hpp"
#include "core/xp_curve.hpp"
#include "monster_fixture.hpp"

namespace {

using eng::Json;

// t is built from fx, so fx must be declared first. Each test gets a new fixture and starts from
// seed 7.
class MonsterTest : public ::testing::Test {
protected:
    test::MonsterFixture fx;
    MonTables t = fx.tables();
    eng::Rng rng{7};

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the null pointer is still returned, so tests of unknown species call Monster::make
    // directly.
    MonsterPtr make(const std::string& id, int level, std::vector<std::string> genes = {}) {
        auto m = Monster::make(id, level, genes, t, rng);
        EXPECT_TRUE(m) << id;
        return m;
    }
};

// Levels below 1 need 0 xp, and levels above 99 need as much as 99. The other way round, the
// result is the highest level whose threshold is reached: 82 is still level 1, 83 is level 2, and
// negative xp counts as level 1.
TEST(XpCurve, ReferenceValuesAndBounds) {
    const std::pair<int, int64_t> starts[] = {{0, 0},         {1, 0},         {2, 83},         {3, 174},
                                              {10, 1154},     {50, 101333},   {92, 6517253},   {99, 13034431},
                                              {120, 13034431}};
    for (auto [level, xp] : starts) EXPECT_EQ(XpCurve::xp_for_level(level), xp) << level;
    const std::pair<int64_t, int> levels[] = {{-5, 1},      {0, 1},        {82, 1},        {83, 2},
                                              {1153, 9},    {1154, 10},    {13034430, 98}, {13034431, 99},
                                              {INT64_MAX, 99}};
    for (auto [xp, level] : levels) EXPECT_EQ(XpCurve::level_for_xp(xp), level) << xp;
}

// The listed thresholds fit a hundredth of the XpCurve value, cut down, but at least level - 1.
// Level 10 needs 1154 / 100 = 11, while level 2 would get 83 / 100 = 0 and needs 1 instead, so
// levels 1 and 2 do not share a threshold.
TEST(MonsterCurve, ThresholdTableAndLevelForXp) {
    const int thresholds[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5},
                                 {7, 6}, {8, 8}, {9, 9}, {10, 11}, {99, 130344}};
    for (auto& c : thresholds) EXPECT_EQ(Monster::xp_for_level(c[0]), c[1]) << "level " << c[0];
    const int levels[][2] = {{0, 1}, {1, 2}, {7, 7}, {8, 8}, {10, 9}, {11, 10}, {130343, 98}, {130344, 99},
                             {999999999, 99}};
    for (auto& c : levels) EXPECT_EQ(Monster::level_for_xp(c[0]), c[1]) << "xp " << c[0];
}

TEST_F(MonsterTest, MakeBuildsTheRecordFromTheSpecies) {
    auto m = make("sprigg", 10);
    EXPECT_EQ(m->id, "sprigg");
    EXPECT_EQ(m->name, "Sprigg");
    EXPECT_EQ(m->type, "leaf");
    EXPECT_EQ(m->level, 10);
    // A new record holds exactly the threshold of its level, so the next gain counts from there.
    EXPECT_EQ(m->xp, 11);
    // floor(45 x 10 / 50) + 10, floor(49 x 10 / 50) + 5, ...
    EXPECT_EQ(m->max_hp, 19);
    EXPECT_EQ(m->hp, 19);
    EXPECT_EQ(m->atk, 14);
    EXPECT_EQ(m->def, 14);
    EXPECT_EQ(m->spd, 14);
    EXPECT_EQ(m->moves, (std::vector<std::string>{"tackle", "vine_whip"}));
    // Must stop the test on failure, because the next line reads both entries.
    ASSERT_EQ(m->genes.size(), 2u);
    EXPECT_NE(m->genes[0], m->genes[1]);
    EXPECT_TRUE(Traits::genes_ok(t.traits, m->genes));
    EXPECT_FALSE(m->seen);
    EXPECT_EQ(m->breeds, 0);
    // No optional key is set.
    EXPECT_EQ(m->to_json().size(), 14u);

    EXPECT_EQ(make("sprigg", 1)->xp, 0);
    EXPECT_EQ(make("puddlet", 5)->max_hp, 14);  // base 44.9 counts as 44: floor(4.4) + 10
}

TEST_F(MonsterTest, MakeClampsTheLevelAndRefusesUnknownSpecies) {
    EXPECT_EQ(make("sprigg", 0)->level, 1);
    EXPECT_EQ(make("sprigg", 150)->level, 99);
    // The xp follows the clamped level and not the requested one.
    EXPECT_EQ(make("sprigg", 150)->xp, Monster::xp_for_level(99));
    EXPECT_EQ(Monster::make("nobody", 5, {}, t, rng), nullptr);
    EXPECT_EQ(Monster::make("", 5, {}, t, rng), nullptr);
}

TEST_F(MonsterTest, MakeKeepsAcceptableGenesAndRollsOthersFromTheCallersRng) {
    EXPECT_EQ(make("sprigg", 3, {"keen", "gilded"})->genes, (std::vector<std::string>{"keen", "gilded"}));
    // Refused in turn for too few genes, too many, an unknown name and a repeated one. The record
    // then gets a list that genes_ok accepts.
    const std::vector<std::vector<std::string>> bad = {
        {"keen"}, {"keen", "brisk", "stout"}, {"keen", "nope"}, {"keen", "keen"}};
    for (const auto& g : bad) {
        auto m = make("sprigg", 3, g);
        EXPECT_NE(m->genes, g);
        EXPECT_TRUE(Traits::genes_ok(t.traits, m->genes));
    }
    // Seeded runs repeat.
    eng::Rng a(99), b(99);
    // Two generators with the same seed must give the same genes, which would fail if the roll
    // used another source of chance.
    EXPECT_EQ(Monster::make("sprigg", 5, {}, t, a)->genes, Monster::make("sprigg", 5, {}, t, b)->genes);
}

TEST_F(MonsterTest, RecalcKeepsTheShareOfHitPoints) {
    // The new hp is old hp / old max_hp x new max_hp, rounded, then held between 1 and the new
    // maximum. So 10 / 19 x 28 = 14.74 gives 15, 0 and -4 become 1, and 50 is cut to 28.
    struct Case {
        int hp_before;   // of 19 at level 10
        int hp_after;    // of 28 at level 20
    } cases[] = {{19, 28}, {0, 1}, {1, 1}, {10, 15} /* 14.74 */, {9, 13} /* 13.26 */, {-4, 1}, {50, 28}};
    for (const auto& c : cases) {
        auto m = make("sprigg", 10);
        ASSERT_EQ(m->max_hp, 19);
        m->hp = c.hp_before;
        // Only the level is changed by hand: recalc still needs the old max_hp in the record to
        // work out the share.
        m->level = 20;
        Monster::recalc(*m, t);
        EXPECT_EQ(m->max_hp, 28);
        EXPECT_EQ(m->hp, c.hp_after) << c.hp_before;
    }
    // Half stays half.
    auto m = make("thornwood", 50);  // max_hp 90
    // The base of 80 gives 80 x 50 / 50 + 10 = 90 and then 80 x 60 / 50 + 10 = 106, so half moves
    // from 45 to 53.
    m->hp = 45;
    m->level = 60;                   // max_hp 106
    Monster::recalc(*m, t);
    EXPECT_EQ(m->hp, 53);
}

TEST_F(MonsterTest, RecalcDropsOwnersMultipliersButKeepsTheVariant) {
    auto m = make("sprigg", 10);
    m->max_hp *= 3;
    m->atk = 99;
    // Stats are rebuilt from species and level, so multipliers written into the record are lost
    // and whoever set them must apply them again.
    Monster::recalc(*m, t);
    EXPECT_EQ(m->max_hp, 19);
    EXPECT_EQ(m->atk, 14);

    MonVariants::apply(*m, "giant", t.variants);
    m->max_hp = 1000;
    // The variant id is stored in the record, which lets recalc scale the fresh stats again
    // instead of the altered 1000.
    Monster::recalc(*m, t);
    EXPECT_EQ(m->max_hp, 29);  // round(19 x 1.5) = 28.5 -> 29
    EXPECT_EQ(m->def, 7);      // 14 x 0.5
    EXPECT_EQ(m->spd, 28);

    MonsterRecord unknown;
    unknown.id = "nobody";
    unknown.max_hp = 77;
    unknown.hp = 0;
    Monster::recalc(unknown, t);
    // With no species to compute from, the record is left alone; even an hp of 0 is not raised to
    // 1.
    EXPECT_EQ(unknown.max_hp, 77);
    EXPECT_EQ(unknown.hp, 0);
}

TEST_F(MonsterTest, OneLargeGainEvolvesThroughBothStages) {
    // The species name is replaced on evolution, with or without the variant's prefix, but a name
    // that carries the rank prefix stays. The maximum is 80 x 40 / 50 + 10 = 74 in all three
    // cases.
    struct Case {
        const char* variant;
        const char* rank;
        std::string before;
        std::string after;
    } cases[] = {
        {"", "", "Sprigg", "Thornwood"},
        {"shiny", "", "Shiny Sprigg", "Shiny Thornwood"},
        {"", "champion", "Champion Sprigg", "Champion Sprigg"},
    };
    for (const auto& c : cases) {
        auto m = make("sprigg", 10);
        if (*c.variant) MonVariants::apply(*m, c.variant, t.variants);
        if (*c.rank) Champions::promote(*m, c.rank, 1, eng::empty_object(), t);
        ASSERT_EQ(m->name, c.before);
        const auto genes = m->genes;
        EXPECT_TRUE(Monster::add_xp(*m, Monster::xp_for_level(40), t));
        EXPECT_EQ(m->level, 40);
        EXPECT_EQ(m->id, "thornwood");
        EXPECT_EQ(m->type, "leaf");
        EXPECT_EQ(m->moves, (std::vector<std::string>{"vine_whip", "leaf_storm"}));
        EXPECT_EQ(m->name, c.after);
        ASSERT_TRUE(m->just_evolved.has_value());
        // Holds the name from before the whole gain, not that of the middle stage it passed
        // through.
        EXPECT_EQ(*m->just_evolved, c.before);
        EXPECT_EQ(m->genes, genes);
        EXPECT_EQ(m->variant_id(), c.variant);
        EXPECT_EQ(m->rank_id(), c.rank);
        // The champion's multipliers fall back to the plain stat rule.
        EXPECT_EQ(m->max_hp, Monster::stat(80, 40, 10));
    }
}

TEST_F(MonsterTest, AddXpStopsAtLevelNinetyNineAndAfterFourEvolutions) {
    auto top = make("thornwood", 99);
    const int64_t xp = top->xp;
    // The return value tells whether the level rose. At 99 it cannot, but the xp is still added.
    EXPECT_FALSE(Monster::add_xp(*top, 5000, t));
    EXPECT_EQ(top->level, 99);
    EXPECT_EQ(top->xp, xp + 5000);

    auto chain = make("c1", 1);
    // One gain carries a monster through at most four evolutions, here c1 to c5, although c6 is
    // already due. The limit also ends the call for a chain of species that leads back to itself.
    EXPECT_TRUE(Monster::add_xp(*chain, 100, t));
    EXPECT_EQ(chain->id, "c5");
    EXPECT_EQ(chain->name, "C5");
    EXPECT_EQ(*chain->just_evolved, "C1");
    EXPECT_EQ(Monster::evolves_into(*chain, t.monsters), "c6");  // the next gain goes on

    auto lost = make("lost", 1);
    // The gain raises the level, hence true, but the evolution does not go through: the id stays
    // and no evolution is noted.
    EXPECT_TRUE(Monster::add_xp(*lost, 100, t));
    EXPECT_EQ(lost->id, "lost");
    EXPECT_FALSE(lost->just_evolved.has_value());

    auto stuck = make("stuck", 50);  // evolve without a level never fires
    EXPECT_EQ(Monster::evolves_into(*stuck, t.monsters), "");
    EXPECT_FALSE(Monster::evolve_if_ready(*stuck, t));
    EXPECT_EQ(Monster::evolves_into(*make("sprigg", 15), t.monsters), "");
    EXPECT_EQ(Monster::evolves_into(*make("sprigg", 16), t.monsters), "sprouse");
}

TEST_F(MonsterTest, AddXpRevealsGenesAtTheRevealLevel) {
    auto low = make("sprigg", 8);
    EXPECT_TRUE(Monster::add_xp(*low, 1, t));  // 8 -> 9: still hidden
    EXPECT_FALSE(low->seen);
    // add_xp takes an amount and not a total, so the gain is the distance to the threshold: 11 - 9
    // = 2.
    EXPECT_TRUE(Monster::add_xp(*low, Monster::xp_for_level(10) - low->xp, t));
    EXPECT_TRUE(low->seen);
    EXPECT_EQ(low->just_revealed, true);

    // Caught at 12 with hidden genes: revealed at the next gain, even one that raises nothing.
    auto caught = make("sprigg", 12);
    // Making a monster above the reveal level does not reveal its genes; that happens in add_xp.
    EXPECT_FALSE(caught->seen);
    EXPECT_FALSE(Monster::add_xp(*caught, 0, t));
    EXPECT_TRUE(caught->seen);
    EXPECT_EQ(caught->just_revealed, true);
}

TEST_F(MonsterTest, ARecordIsOneObjectForEveryOwner) {
    MonsterList party{make("sprigg", 14)};
    MonsterPtr battle = party[0];       // the battle fights with the party's own record
    std::weak_ptr<MonsterRecord> pet = party[0];
    // Evolution rewrites the record in place. If it put a new object in its stead, the party and
    // the battle would hold different monsters.
    Monster::add_xp(*battle, Monster::xp_for_level(16) - battle->xp, t);
    battle->hp = 3;
    EXPECT_EQ(party[0]->id, "sprouse");
    EXPECT_EQ(party[0]->hp, 3);
    EXPECT_EQ(pet.lock()->level, 16);
    // The party and the battle each own a share, while a weak pointer adds none.
    EXPECT_EQ(party[0].use_count(), 2);
}

TEST(MonsterRecordJson, WritesEveryKeyInOrderAndReadsBack) {
    MonsterRecord m;
    m.id = "sprigg";
    m.name = "Shiny Sprigg";
    m.type = "leaf";
    m.level = 12;
    m.xp = 15;
    m.max_hp = 30;
    m.atk = 9;
    m.def = 8;
    m.spd = 7;
    m.hp = 4;
    m.moves = {"tackle"};
    m.genes = {"keen", "brisk"};
    m.seen = true;
    m.breeds = 2;
    m.variant = "shiny";
    m.rank = "champion";
    m.catch_fails = 3;
    m.warned = true;
    m.warned_ms = 123456789012;
    m.just_evolved = "Sprigg";
    m.just_revealed = true;
    // Keys the record does not know are kept here and written after the known ones, so they
    // survive a load and save.
    m.extra["future_key"] = Json::array({1, 2});
    const Json j = m.to_json();
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "type", "level", "xp", "max_hp", "atk", "def", "spd",
                                              "hp", "moves", "genes", "seen", "breeds", "variant", "rank",
                                              "catch_fails", "warned", "warned_ms", "just_evolved",
                                              "just_revealed", "future_key"}));
    EXPECT_EQ(MonsterRecord::from_json(j).to_json(), j);
    // Goes through text as well, which also checks that the 64-bit warned_ms is not cut short.
    EXPECT_EQ(eng::dump_json(read_monster(eng::parse_json(eng::dump_json(j), "t").value)->to_json()),
              eng::dump_json(j));
}

TEST(MonsterRecordJson, ReadsDamagedRecordsTolerantly) {
    const Json j = eng::parse_json(R"({"id": "sprigg", "level": 150, "xp": "lots", "hp": 3.7, "atk": true,
        "moves": ["tackle", 4, null], "genes": ["keen", 7], "seen": "yes", "breeds": -2,
        "variant": 5, "rank": "boss", "catch_fails": "x", "warned": 1, "warned_ms": 2.0})", "t").value;
    // Wrong types do not fail the read. Numbers are cut and clamped where a limit applies (3.7 to
    // 3, level 150 to 99), a numeric field takes true as 1, and optional fields of the wrong type
    // stay unset.
    const MonsterRecord m = MonsterRecord::from_json(j);
    EXPECT_EQ(m.level, 99);
    EXPECT_EQ(m.xp, 1);
    EXPECT_EQ(m.hp, 3);
    EXPECT_EQ(m.atk, 1);
    EXPECT_EQ(m.max_hp, 1);
    EXPECT_EQ(m.moves, (std::vector<std::string>{"tackle"}));
    // Unlike a bad move, which is dropped, a bad gene leaves an empty text in its place, so the
    // list keeps its length and still fails the gene check.
    EXPECT_EQ(m.genes, (std::vector<std::string>{"keen", ""}));  // still a broken gene list
    EXPECT_FALSE(m.seen);
    EXPECT_EQ(m.breeds, -2);
    EXPECT_FALSE(m.variant.has_value());
    // Any text is taken as a rank, with no check against the known ones.
    EXPECT_EQ(m.rank_id(), "boss");
    EXPECT_FALSE(m.catch_fails.has_value());
    EXPECT_FALSE(m.warned.has_value());
    EXPECT_EQ(m.warned_ms, 2);
    EXPECT_TRUE(m.extra.empty());
    EXPECT_EQ(MonsterRecord::from_json(Json::array()).level, 1);
    // Two levels of tolerance: from_json turns an array into a default record, while read_monster
    // gives a null pointer for a text.
    EXPECT_EQ(read_monster(Json("text")), nullptr);
}

}  // namespace

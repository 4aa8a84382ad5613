/*
 * Checks promotion of a spawned monster to champion or boss, then the rank's chances, loot, coins
 * and table validation. A test spawns through make, which shares one seeded generator and the
 * fixture's monster tables, and hands the monster to promote, which changes it in place. Several
 * checks repeat a call with an empty JSON object, which pins the defaults built into the code
 * apart from the fixture's numbers.
 */
#include <gtest/gtest.h>

#include "core/champions.hpp"
#include "core/mon_variants.hpp"
#include "core/rounding.hpp"
#include "monster_fixture.hpp"

namespace {

using eng::Json;
using Texts = std::vector<std::string>;

Json parse(const char* text) { return eng::parse_json(text, "t").value; }

class ChampionsTest : public ::testing::Test {
protected:
    test::MonsterFixture fx;
    // Built from fx, so it must stay declared after it.
    MonTables t = fx.tables();
    Json d = test::fixture_json("champions.json");
    eng::Rng rng{3};

    MonsterPtr make(const std::string& id, int level) { return Monster::make(id, level, {}, t, rng); }
};

// A champion gets the higher of its spawn level and the player's level plus 3: 5 against 10 gives
// 13, while 20 stays 20. A boss compares the player's level plus 3 with its own boss level and
// ignores the spawn level, so 50 drops to 30. Both stop at 99.
TEST_F(ChampionsTest, PromotionRaisesTheLevelAboveThePlayer) {
    const struct {
        const char* rank;
        int spawn_level, you, boss_level, want;
    } cases[] = {
        {"champion", 5, 10, 0, 13},  {"champion", 20, 10, 0, 20}, {"champion", 60, 98, 0, 99},
        {"boss", 1, 40, 30, 43},     {"boss", 1, 10, 30, 30},     {"boss", 50, 10, 30, 30},
        {"boss", 1, 120, 30, 99},    {"champion", 5, -50, 0, 5},
    };
    for (const auto& c : cases) {
        auto m = make("sprigg", c.spawn_level);
        Champions::promote(*m, c.rank, c.you, d, t, "", c.boss_level);
        EXPECT_EQ(m->level, c.want) << c.rank << " " << c.spawn_level << " vs " << c.you;
        EXPECT_EQ(m->hp, m->max_hp);
        EXPECT_EQ(m->rank_id(), c.rank);
    }
}

TEST_F(ChampionsTest, PromotionRecalcsThenScales) {
    auto m = make("sprigg", 5);
    m->max_hp *= 3;  // the wild hit-point multiplier, dropped by the recalc
    // Wounded on purpose: promotion must refill health to the new maximum.
    m->hp = 2;
    Champions::promote(*m, "champion", 10, d, t);
    EXPECT_EQ(m->level, 13);
    EXPECT_EQ(m->max_hp, 2 * Monster::stat(45, 13, 10));
    EXPECT_EQ(m->hp, m->max_hp);
    EXPECT_EQ(m->atk, 22);  // round(17 x 1.3) = 22.1
    EXPECT_EQ(m->def, Monster::stat(49, 13, 5));
    EXPECT_EQ(m->name, "Champion Sprigg");

    auto boss = make("sprigg", 1);
    MonVariants::apply(*boss, "giant", t.variants);
    Champions::promote(*boss, "boss", 40, d, t, "Old Bramblehide", 30);
    EXPECT_EQ(boss->name, "Old Bramblehide");
    EXPECT_EQ(boss->max_hp, 216);  // 48 at 43, giant x 1.5 = 72, then the boss's 3.0
    // The variant's factor is rounded before the rank's is applied; one rounding at the end could
    // give a different number.
    EXPECT_EQ(boss->atk, round_int(round_int(Monster::stat(49, 43, 5) * 1.25) * 1.5));

    // With no name passed, even a boss gets the champion prefix.
    auto nameless = make("sprigg", 1);
    Champions::promote(*nameless, "boss", 1, Json::object(), t);
    EXPECT_EQ(nameless->name, "Champion Sprigg");
    EXPECT_EQ(nameless->level, 4);                         // the default 3 over the player
    EXPECT_EQ(nameless->max_hp, 2 * Monster::stat(45, 4, 10));  // default factor 2.0
}

TEST_F(ChampionsTest, ChanceBossesAndKnobs) {
    EXPECT_DOUBLE_EQ(Champions::champion_chance(d, 10, 10), 0.05);
    EXPECT_DOUBLE_EQ(Champions::champion_chance(d, 10, 11), 0.15);
    EXPECT_DOUBLE_EQ(Champions::champion_chance(Json::object(), 10, 11), 0.15);
    EXPECT_EQ(Champions::your_level(7, 12), 12);
    EXPECT_EQ(eng::jstr(Champions::boss_for("meadow", d), "name"), "Old Bramblehide");
    EXPECT_TRUE(Champions::boss_for("shore", d).empty());
    EXPECT_DOUBLE_EQ(Champions::knob(d, "boss", "respawn_s"), 300);
    EXPECT_DOUBLE_EQ(Champions::knob(Json::object(), "champion", "catch_mult"), 0.5);
    EXPECT_DOUBLE_EQ(Champions::knob(Json::object(), "boss", "appear_within"), 4);
    EXPECT_EQ(Champions::tint(Json::object(), "boss"), "#ffc35c");
}

TEST_F(ChampionsTest, LootAndCoinsOfARank) {
    EXPECT_EQ(Champions::loot_rolls("", d), 1);
    // A zero in the table must not be mistaken for a missing key, whose default is 1.
    EXPECT_EQ(Champions::loot_rolls("champion", d), 0);  // stays 0
    EXPECT_EQ(Champions::loot_rolls("boss", d), 4);
    EXPECT_EQ(Champions::loot_rolls("boss", Json::object()), 1);

    // Twin generators from one seed: if bonus_coins drew for a monster without rank, their next
    // numbers would differ.
    eng::Rng a(9), b(9);
    EXPECT_EQ(Champions::bonus_coins("", d, a), 0);
    EXPECT_EQ(a.next_u64(), b.next_u64());  // no draw without a rank
    EXPECT_EQ(Champions::bonus_coins("champion", d, a), 0);
    EXPECT_EQ(Champions::bonus_coins("boss", d, a), 20);
    // A range written backwards still rolls between 3 and 9, and an object in place of the pair
    // pays nothing.
    const Json back = parse(R"({"boss": {"bonus_coins": [9, 3]}, "champion": {"bonus_coins": {"min": 1}}})");
    for (int i = 0; i < 50; ++i) {
        const int64_t c = Champions::bonus_coins("boss", back, a);
        EXPECT_TRUE(c >= 3 && c <= 9) << c;
    }
    EXPECT_EQ(Champions::bonus_coins("champion", back, a), 0);
}

TEST_F(ChampionsTest, ValidateNamesBadZonesAndMonsters) {
    const Json encounters = parse(R"({"meadow": {}, "shore": {}})");
    EXPECT_EQ(Champions::validate(d, t.monsters, encounters), Texts{});
    EXPECT_EQ(Champions::validate(Json::object(), t.monsters, encounters), Texts{});
    // Messages follow the order in which the zones are written. The value 4 under peak has no
    // monster to read, so that zone is reported twice, once for its name and once for its monster.
    const Json bad = parse(R"({"bosses": {"cave": {"monster": "sprigg"}, "meadow": {"monster": "nobody"},
                                          "shore": {}, "peak": 4}})");
    EXPECT_EQ(Champions::validate(bad, t.monsters, encounters),
              (Texts{"champions.json: boss zone cave is not in encounters.json",
                     "champions.json: boss meadow monster nobody missing",
                     "champions.json: boss shore monster  missing",
                     "champions.json: boss zone peak is not in encounters.json",
                     "champions.json: boss peak monster  missing"}));
}

}  // namespace

/*
 * Checks the spell rules that read the JSON spell table: which key casts which slot, why a cast is
 * refused, the numbers for power, mana and timers, and the validator's messages. The functions are
 * called with plain JSON and numbers and no game state is built, so a sparse table shows the
 * default for each value it leaves out.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/spells.hpp"
#include "engine/input/keys.hpp"

namespace {

using eng::Json;

Json parse(const char* text) { return eng::parse_json(text, "t").value; }

const Json TABLE = parse(R"({
  "keys": ["Z", "X", "nonsense"],
  "spells": [
    {"id": "bolt", "name": "Bolt", "kind": "damage", "level": 1, "mp": 3},
    {"id": "mend", "name": "Mend", "kind": "heal", "level": 2, "mp": 4.7},
    {"id": "ward", "name": "Ward", "kind": "shield", "level": 1, "mp": 1}
  ]
})");

int key(const char* name) { return eng::key_from_name(name); }

TEST(Spells, IndexForKeyUsesTheListThenTheDefaults) {
    // No keys list here, so only the default keys cast. They leave out F2, which is why F3 is slot
    // 1 and F4 is slot 2.
    const Json bare = parse(R"({"spells": [{}, {}, {}, {}, {}]})");
    const struct {
        const Json* data;
        const char* key;
        int slot;
    } cases[] = {
        {&TABLE, "Z", 0}, {&TABLE, "x", 1},
        {&TABLE, "F1", 0},  // unlisted key: the default list still casts
        {&TABLE, "F3", 1}, {&TABLE, "F6", 4}, {&TABLE, "F2", -1}, {&TABLE, "Q", -1},
        {&bare, "F1", 0}, {&bare, "F4", 2}, {&bare, "F2", -1}, {&bare, "Z", -1},
    };
    // The slot is not limited by the spells in the table: F6 gives 4 although TABLE has three
    // spells, so a slot still has to be checked against the list.
    for (const auto& c : cases) EXPECT_EQ(Spells::index_for_key(*c.data, key(c.key)), c.slot) << c.key;
    // key_name reads only the keys list. Slot 0 of the bare table has no name even though F1 casts
    // it.
    EXPECT_EQ(Spells::key_name(TABLE, 1), "X");
    EXPECT_EQ(Spells::key_name(TABLE, 5), "");
    EXPECT_EQ(Spells::key_name(bare, 0), "");
}

TEST(Spells, WhyNotInOrder) {
    const Json& bolt = Spells::find(TABLE, "bolt");
    const Json& mend = Spells::find(TABLE, "mend");
    // The result of a failed find can go straight into why_not, which turns it into a message.
    EXPECT_EQ(Spells::why_not(Spells::find(TABLE, "nope"), 9, 99, 0), "No such spell.");
    // Level before cooldown before mana.
    EXPECT_EQ(Spells::why_not(mend, 1, 0, 5), "You need Magic 2 for Mend.");
    // The seconds left are rounded up, 2.1 to 3.
    EXPECT_EQ(Spells::why_not(mend, 2, 0, 2.1), "Mend is not ready (3s).");
    // The cost is compared in full but shown as its whole part: 4.6 mana is refused at a cost of
    // 4.7, and the text says 4.
    EXPECT_EQ(Spells::why_not(mend, 2, 4.6, 0), "Not enough mana for Mend (4).");
    EXPECT_EQ(Spells::why_not(mend, 2, 4.7, 0), "");
    EXPECT_EQ(Spells::why_not(bolt, 1, 3, 0), "");
}

TEST(Spells, PowerMaxMpAndStrikeRange) {
    EXPECT_EQ(Spells::power(parse("{}"), 7), 1);  // base 0, a point per 4 levels
    // The base plus a point per 3 levels: 2 + 9 / 3 = 5.
    EXPECT_EQ(Spells::power(parse(R"({"base": 2, "per_level": 3})"), 9), 5);
    EXPECT_EQ(Spells::power(parse(R"({"per_level": 0})"), 3), 3);  // a zero divisor counts as 1

    EXPECT_EQ(Spells::max_mp(1, Json::object()), 12);
    EXPECT_EQ(Spells::max_mp(0, Json::object()), 12);  // level counts as at least 1
    // The level is multiplied in full, not counted from the second level on: 4 + 3 x 5 = 19.
    EXPECT_EQ(Spells::max_mp(5, parse(R"({"mp_base": 4, "mp_per_level": 3})")), 19);
    EXPECT_EQ(Spells::max_mp(1, Json::object(), 5.9), 17);  // the perk's whole part

    // Never reversed: power 0 and 1 still deal 1.
    const struct {
        int power, lo, hi;
    } ranges[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {5, 2, 5}, {8, 4, 8}};
    // The low end is half the power rounded down, but at least 1, and the high end is the power
    // itself: 5 gives 2 to 5.
    for (const auto& r : ranges) EXPECT_EQ(Spells::strike_range(r.power), std::make_pair(r.lo, r.hi)) << r.power;
}

TEST(Spells, UncheckedNumbersReadSafely) {
    EXPECT_DOUBLE_EQ(Spells::regen_s(parse(R"({"mp_regen_s": 0})")), 2.0);
    EXPECT_DOUBLE_EQ(Spells::regen_s(parse(R"({"mp_regen_s": -1})")), 2.0);
    EXPECT_DOUBLE_EQ(Spells::regen_s(parse(R"({"mp_regen_s": "3"})")), 2.0);
    EXPECT_DOUBLE_EQ(Spells::regen_s(parse(R"({"mp_regen_s": 0.5})")), 0.5);
    // A negative time becomes 0, while a missing cooldown becomes 1, so the two are not the same
    // case.
    const Json neg = parse(R"({"cooldown_s": -2, "duration_s": -1, "freeze_s": -3})");
    EXPECT_EQ(Spells::cooldown_s(neg), 0.0);
    EXPECT_EQ(Spells::duration_s(neg), 0.0);
    EXPECT_EQ(Spells::freeze_s(neg), 0.0);
    EXPECT_EQ(Spells::cooldown_s(Json::object()), 1.0);
    EXPECT_EQ(Spells::shield_cut(TABLE), 0.5);
}

TEST(Spells, ValidateTexts) {
    const Json data = parse(R"({"spells": [
      3, {"name": "no id"},
      {"id": "a", "kind": "damage", "fx": {"sheet": "a_fx.png"}, "projectile": {"sheet": "gone.png"}},
      {"id": "a", "kind": "burn"},
      {"id": "b", "kind": "heal", "fx": {"sheet": "gone_fx.png"}}
    ]})");
    const std::set<std::string> files{"a_fx.png"};
    // The validator asks this function whether a sheet exists, so the test needs no files on disk.
    const auto exists = [&files](const std::string& f) { return files.count(f) > 0; };
    // Messages follow the order of the table. An entry without an id gets that one message and no
    // more, while a repeated id is reported and its kind is still checked.
    EXPECT_EQ(Spells::validate(data, exists), (std::vector<std::string>{
                                                  "spells.json: every spell needs an id",
                                                  "spells.json: every spell needs an id",
                                                  "spells.json: a projectile sheet gone.png missing",
                                                  "spells.json: a twice",
                                                  "spells.json: a kind must be damage, heal, freeze or shield",
                                                  "spells.json: b fx sheet gone_fx.png missing",
                                              }));
    // The name "nonsense" in the keys list passes, so validate does not report key names.
    EXPECT_TRUE(Spells::validate(TABLE, exists).empty());
}

}  // namespace

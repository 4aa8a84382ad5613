/*
 * Loads the repository's own data tables and asserts that the rule classes find no errors in them.
 * The first test needs only what MonsterRules loads from the data folder; the second checks those
 * rules against the species, encounter and item tables. The validators return lists of messages,
 * so comparing with an empty vector makes a failure print what is wrong.
 */
#include <gtest/gtest.h>

#include "core/breeding.hpp"
#include "core/champions.hpp"
#include "core/mon_variants.hpp"
#include "core/rule_table.hpp"
#include "core/traits.hpp"
#include "engine/util/files.hpp"

namespace {

const std::string DATA = std::string(QUARROW_SOURCE_DIR) + "/data";

eng::Json table(const std::string& file) { return eng::read_json_file(DATA + "/" + file, file).value; }

TEST(ShippedMonsterData, OwnTablesPassTheirChecks) {
    MonsterRules rules(DATA);
    // An empty champions table would leave the boss loop below with nothing to check, so the test
    // stops here first.
    ASSERT_FALSE(rules.traits().empty());
    ASSERT_FALSE(rules.variants().empty());
    ASSERT_FALSE(rules.champions().empty());
    EXPECT_EQ(Traits::validate(rules.traits()), std::vector<std::string>{});
    // Every effect key the game reads is used by some trait.
    for (const char* key : {"breeds_extra", "egg_steps_mult", "egg_shiny_mult", "egg_progress_mult", "food_mult",
                            "gem_chance_mult", "nest_chance_mult", "variant_mult", "pet_help_add", "pet_xp_mult"}) {
        bool used = false;
        for (const auto& [id, t] : Traits::table(rules.traits()).items()) used |= eng::jhas(eng::jobj(t, "effect"), key);
        EXPECT_TRUE(used) << key;
    }
    // Achievements key beaten bosses by name.
    for (const auto& [zone, boss] : eng::jobj(rules.champions(), "bosses").items())
        EXPECT_FALSE(eng::jstr(boss, "name").empty()) << zone;
}

TEST(ShippedMonsterData, ChecksAgainstTheContentTables) {
    // GTEST_SKIP leaves the test at once, so the reads below do not run when one of the three
    // tables is absent.
    if (!eng::file_exists(DATA + "/monsters.json") || !eng::file_exists(DATA + "/encounters.json") ||
        !eng::file_exists(DATA + "/items.json"))
        GTEST_SKIP() << "the species, encounter and item tables are not in this tree yet";
    MonsterRules rules(DATA);
    const eng::Json monsters = table("monsters.json");
    EXPECT_EQ(MonVariants::validate(rules.variants(), monsters), std::vector<std::string>{});
    EXPECT_EQ(Champions::validate(rules.champions(), monsters, table("encounters.json")), std::vector<std::string>{});
    EXPECT_EQ(Traits::lens_errors(rules.traits(), table("items.json")), std::vector<std::string>{});
    const eng::Json items = table("items.json");
    const BreedTables bt{rules.breeding(), monsters, rules.traits(), rules.variants(), items};
    EXPECT_EQ(Breeding::validate(bt), std::vector<std::string>{});
    // Cross species hatch from eggs only: no zone has them.
    const std::string zones = table("encounters.json").dump();
    for (const eng::Json& rule : eng::jarr(rules.breeding(), "cross")) {
        const std::string into = eng::jstr(rule, "into");
        // The quotes are part of the search, so an id inside a longer one does not count: "cat" is
        // not found in "wildcat".
        EXPECT_EQ(zones.find('"' + into + '"'), std::string::npos) << into;
    }
}

}  // namespace

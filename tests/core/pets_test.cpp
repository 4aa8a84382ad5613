/*
 * Checks two groups of static rules against small JSON literals: a switch that hides pet upgrades
 * and swaps quest lines, and a pet's bonus that lowers a hit count. The calls chain in the second
 * group: a level gives a bonus, and the bonus gives the hits.
 */
#include <gtest/gtest.h>

#include "core/pets.hpp"

namespace {

using eng::Json;

Json parse(const char* text) { return eng::parse_json(text, "t").value; }

TEST(Pets, SwitchUpgradesAndQuestTexts) {
    const Json on = Json::object();
    const Json off = parse(R"({"pets_enabled": false})");
    EXPECT_TRUE(Pets::enabled(on));
    EXPECT_TRUE(Pets::enabled(parse(R"({"pets_enabled": 0})")));  // not a bool: the default
    EXPECT_FALSE(Pets::enabled(off));

    const Json pets_up = parse(R"({"home": {"max_pets": 1}})");
    EXPECT_FALSE(Pets::upgrade_hidden(on, pets_up));
    EXPECT_TRUE(Pets::upgrade_hidden(off, pets_up));
    EXPECT_FALSE(Pets::upgrade_hidden(off, parse(R"({"home": {"beds": 1}})")));
    // Here max_pets is a list element and not a key of home, so the upgrade stays visible.
    EXPECT_FALSE(Pets::upgrade_hidden(off, parse(R"({"home": ["max_pets"]})")));

    const Json q = parse(R"({"text": {"offer": "Bring your pet.", "done": "Thanks!"},
                             "text_pets_off": {"offer": "Bring yourself.", "done": 3}})");
    EXPECT_EQ(Pets::quest_line(on, q, "offer"), "Bring your pet.");
    EXPECT_EQ(Pets::quest_line(off, q, "offer"), "Bring yourself.");
    // The replacement for done is a number, so the line falls back to text.
    EXPECT_EQ(Pets::quest_line(off, q, "done"), "Thanks!");
    EXPECT_EQ(Pets::quest_line(off, q, "after"), "");
    EXPECT_EQ(Pets::quest_line(off, parse(R"({"text": {"after": "Bye."}})"), "after"), "Bye.");
}

TEST(PetHelp, SkillBonusAndHits) {
    const Json combat = parse(R"({"pet_help": {"skills": {"leaf": "woodcutting"}, "xp_per_gather": 8}})");
    const Json& c = PetHelp::cfg(combat);
    EXPECT_EQ(PetHelp::skill_for("leaf", c), "woodcutting");
    EXPECT_EQ(PetHelp::skill_for("ember", c), "");
    EXPECT_TRUE(PetHelp::cfg(Json::object()).empty());
    EXPECT_DOUBLE_EQ(PetHelp::xp_per_gather(c), 8);
    EXPECT_DOUBLE_EQ(PetHelp::xp_per_gather(Json::object()), 6);

    // c sets no bonus numbers, so the defaults apply: 0.15 + 50 * 0.004 = 0.35, and level 99 would
    // give 0.546 but stops at 0.45.
    EXPECT_NEAR(PetHelp::bonus(0, c), 0.15, 1e-12);
    EXPECT_NEAR(PetHelp::bonus(50, c), 0.35, 1e-12);
    EXPECT_DOUBLE_EQ(PetHelp::bonus(75, c), 0.45);
    EXPECT_DOUBLE_EQ(PetHelp::bonus(99, c), 0.45);
    EXPECT_DOUBLE_EQ(PetHelp::bonus(10, parse(R"({"base": 0, "per_level": 0.1, "max": 2})")), 1.0);

    const struct {
        int hits;
        double b;
        int want;
    } cases[] = {{10, 0.35, 7}, {5, 0.95, 1}, {1, 0.45, 1}, {10, 0.0, 10}, {10, -0.5, 10},
                 {20, 0.9, 2},  {0, 0.2, 1},  {4, 0.5, 2}};
    // 10 hits at 0.35 leave 6.5, which becomes 7. The result is at least 1, and a negative bonus
    // adds no hits.
    for (const auto& k : cases) EXPECT_EQ(PetHelp::hits_with(k.hits, k.b), k.want) << k.hits << " " << k.b;
    EXPECT_EQ(PetHelp::hits_with(10, PetHelp::bonus(50, c)), 7);
}

}  // namespace

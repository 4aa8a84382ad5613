/*
 * Pins down the prestige rules as functions of a rule table and plain values, with no game state
 * involved. An empty table gives the defaults, and short literals override or break single keys.
 * Star counts beyond the limits are clamped, whereas the validator answers a bad table with a list
 * of texts.
 */
#include <gtest/gtest.h>

#include "core/prestige.hpp"

using eng::Json;

namespace {

// An empty table makes the rules use their defaults, such as 5 stars at most and 5% experience per
// star.
const Json NONE = Json::object();

TEST(PrestigeXp, ScaleNeverShrinksAGain) {
    struct Case { int64_t xp; int stars; int64_t want; } cases[] = {
        {10, 3, 12}, {1, 1, 1}, {100, 5, 125}, {100, 9, 125}, {100, 0, 100}, {0, 3, 0}, {-5, 3, -5}};
    for (const auto& c : cases)
        EXPECT_EQ(Prestige::scale_xp(NONE, c.xp, c.stars), c.want) << c.xp << " at " << c.stars;
    EXPECT_EQ(Prestige::scale_xp(NONE, INT64_MAX, 5), INT64_MAX);  // saturates, never wraps
    EXPECT_DOUBLE_EQ(Prestige::xp_mult(NONE, 2), 1.1);
    // Hand-edited tables: no stars to count, or a bonus that would shrink the gain.
    EXPECT_EQ(Prestige::scale_xp(Json::parse(R"({"max_stars": -3})"), 10, 3), 10);
    // The multiplier would be hugely negative here, so the gain must stay at 10.
    EXPECT_EQ(Prestige::scale_xp(Json::parse(R"({"xp_per_star": -1e300})"), 10, 3), 10);
    EXPECT_EQ(Prestige::star_text(Json::parse(R"({"max_stars": -3, "star": 5})"), 2), "");
}

TEST(PrestigeRules, DefaultsRefusalsAndTexts) {
    // The numbers are the level and then the stars already held; an empty answer means prestige is
    // allowed.
    EXPECT_EQ(Prestige::why_not(NONE, 99, 5), "Already at 5 stars.");
    EXPECT_EQ(Prestige::why_not(NONE, 98, 0), "Reach level 99 first.");
    EXPECT_EQ(Prestige::why_not(NONE, 99, 4), "");
    EXPECT_EQ(Prestige::star_text(NONE, 7), "*****");
    EXPECT_EQ(Prestige::star_text(NONE, 0), "");
    EXPECT_EQ(Prestige::star_text(Json::parse(R"({"star": "+", "max_stars": 2})"), 3), "++");
    EXPECT_EQ(Prestige::title_text(NONE, "Angler", 2), "Angler **");
    EXPECT_EQ(Prestige::title_text(NONE, "Angler", 0), "Angler");
    // Hitpoints go back to a starting amount that the table can change, while mining goes back to
    // 0.
    EXPECT_EQ(Prestige::start_xp(NONE, "hitpoints"), 1154);
    EXPECT_EQ(Prestige::start_xp(Json::parse(R"({"start_hitpoints_xp": 2000})"), "hitpoints"), 2000);
    EXPECT_EQ(Prestige::start_xp(NONE, "mining"), 0);
    // The count passed in is the stars held now, so 1 announces star 2.
    EXPECT_EQ(Prestige::confirm_text(NONE, "fishing", 1),
              "Prestige Fishing? It goes back to level 1 and you earn star 2 (+5% fishing XP for good). "
              "You keep your perks. Tools and gear above level 1 need you to level up again. Press "
              "Prestige again to do it.");
    const Json stars = Json::parse(R"({"mining": 2, "fishing": 9, "magic": "x"})");
    // fishing is cut from 9 to 5 and magic counts as 0 because it is a text, so the total is 2 + 5
    // = 7.
    EXPECT_EQ(Prestige::stars(NONE, stars, "fishing"), 5);
    EXPECT_EQ(Prestige::total(NONE, stars), 7);
    EXPECT_EQ(Prestige::best(NONE, stars), 5);
    EXPECT_EQ(Prestige::best(NONE, NONE), 0);
}

TEST(PrestigeClean, NineSkillsWholeNumbersAboveZero) {
    const Json saved = Json::parse(
        R"({"mining": 7, "fishing": 2, "cooking": 0, "magic": 1.5, "attack": "3", "dancing": 2, "farming": 3.0})");
    // mining is cut to 5 stars. Zero, a fraction, a text and an unknown skill are dropped, while
    // 3.0 is whole and stays.
    EXPECT_EQ(Prestige::clean(NONE, saved), Json::parse(R"({"mining": 5, "fishing": 2, "farming": 3})"));
    EXPECT_EQ(Prestige::clean(NONE, Json::array()), Json::object());
}

// Star k picks the k-th tier, and each colour channel moves from the base toward the tint by mix.
// For hex 20 toward ff at 0.5 that is (32 + 255) / 2 = 143.5, rounded to 144, hex 90. A mixed
// colour has no leading #, while a base that is handed back untouched keeps its text.
TEST(PrestigeCape, MixesTowardTheTierTint) {
    const Json t = Json::parse(R"({"cape_tiers": [{"tint": "#ffffff", "mix": 0.5},
                                                  {"tint": "#ff0000", "mix": 1},
                                                  {}]})");
    struct Case { const char* base; int stars; const char* want; } cases[] = {
        {"#000000", 0, "#000000"},  // no stars: the text itself
        {"#000000", 1, "808080"},   // 127.5 rounds up
        {"203040", 2, "ff0000"},
        {"#204060", 3, "90a0b0"},   // missing tint is white, missing mix 0.5
        {"#204060", 9, "90a0b0"},   // k clamps to the number of tiers
        {"#fff", 1, "ffffff"},
        {"not a colour", 2, "not a colour"},
    };
    for (const auto& c : cases) EXPECT_EQ(Prestige::cape_color(t, c.base, c.stars), c.want) << c.base;
    EXPECT_EQ(Prestige::cape_color(NONE, "#123456", 3), "#123456");  // no tiers: never tinted
    const Json one = Json::parse(R"({"cape_tiers": [{"tint": "#0000ff", "mix": 1}]})");
    EXPECT_EQ(Prestige::cape_color(one, "#ff0000", 2), "0000ff");
}

// Entry a fails on its kind and b lacks a cape, so c supplies the skill; d would match too but
// comes later.
TEST(PrestigeTitles, SkillOfTheFirstLevelAwardWithACape) {
    const Json ach = Json::parse(R"({"list": [
        {"id": "a", "check": {"kind": "stat", "skill": "mining"}, "reward": {"title": "Miner", "cape": "#fff"}},
        {"id": "b", "check": {"kind": "level", "skill": "woodcutting"}, "reward": {"title": "Miner"}},
        {"id": "c", "check": {"kind": "level", "skill": "mining"}, "reward": {"title": "Miner", "cape": "#fff"}},
        {"id": "d", "check": {"kind": "level", "skill": "fishing"}, "reward": {"title": "Miner", "cape": "#fff"}}]})");
    EXPECT_EQ(Prestige::skill_for_title(ach, "Miner"), "mining");
    EXPECT_EQ(Prestige::skill_for_title(ach, ""), "");
    EXPECT_EQ(Prestige::skill_for_title(ach, "Angler"), "");
}

TEST(PrestigeValidate, TextsInOrder) {
    // The validator wants these keys present, even though the getters have defaults for them.
    EXPECT_EQ(Prestige::validate(Json::parse(R"({"cape_tiers": []})")),
              (std::vector<std::string>{"prestige.json: max_stars must be >= 1",
                                        "prestige.json: xp_per_star must be above 0",
                                        "prestige.json: star needs a character"}));
    EXPECT_EQ(Prestige::validate(Json::parse(R"({"max_stars": 3, "xp_per_star": 0.1, "star": "*",
                                                 "cape_tiers": [{"tint": "#fff", "mix": 0}]})")),
              (std::vector<std::string>{"prestige.json: cape_tiers needs one entry per star"}));
    // An object with one key is not accepted as a list of one tier.
    EXPECT_EQ(Prestige::validate(Json::parse(R"({"max_stars": 1, "xp_per_star": 0.1, "star": "*",
                                                 "cape_tiers": {"tint": "#fff"}})")),
              (std::vector<std::string>{"prestige.json: cape_tiers needs one entry per star"}));
    // Five tiers for two stars raise no complaint about the count. The first tier passes and the
    // other four add the same text once each; a missing mix fails here although cape_color reads
    // it as 0.5.
    EXPECT_EQ(Prestige::validate(Json::parse(R"({"max_stars": 2, "xp_per_star": 0.1, "star": "*",
        "cape_tiers": [{"tint": "#abcdef", "mix": 1}, {"tint": "blue", "mix": 0.5}, {"tint": "#fff"},
                       {"tint": "#fff", "mix": 1.5}, "x"]})")),
              (std::vector<std::string>(4, "prestige.json: a cape tier needs a #hex tint and mix 0-1")));
}

}  // namespace

/*
 * Checks the Upgrades functions, which sell home and skill upgrades in levels from a JSON table.
 * What a player owns is a separate JSON object from upgrade id to level; buy() raises a level
 * there and returns the price, or -1 when it refuses, and leaves the coins to its caller. The
 * readers, such as home_bonus, effect_in and total, combine that object with the table and
 * tolerate stale or malformed saves. The closing test pins the validator's texts and their order.
 */
#include <gtest/gtest.h>

#include "core/upgrades.hpp"

using eng::Json;

namespace {

// Each levels list holds the price of every level in turn, so its length is the highest level.
// shelf has no name, which makes row_text fall back to the id. odd has a text instead of a list,
// so it has no levels and its effect of 7 must not show up in any sum.
const Json TABLE = Json::parse(R"({"list": [
    {"id": "pen", "name": "Pet Pen", "desc": "More pets.", "icon": "nest", "levels": [100, 200],
     "home": {"max_pets": 1}},
    {"id": "shelf", "desc": "More trophies.", "icon": "gem", "levels": [50, 60, 70],
     "home": {"trophy_slots": 2}},
    {"id": "axe", "name": "Sharp Axe", "desc": "Fewer hits.", "icon": "axe", "levels": [10, 20, 30, 40, 50],
     "skill": "woodcutting", "effect": {"hits_cut": 1}},
    {"id": "odd", "name": "Odd", "levels": "free", "effect": {"hits_cut": 7}}
]})");

TEST(UpgradesBuy, WalksEveryLevelThenRefuses) {
    // A player who has bought nothing may come in as null; the first purchase turns it into an
    // object.
    Json bought = nullptr;
    // The steps share one purchase record and must run in this order. 49 coins are one too few and
    // 50 are exactly enough; the row is the text expected after the attempt.
    struct Step { int64_t coins; int64_t paid; const char* why; const char* row; } steps[] = {
        {49, -1, "You need 50 coins.", "shelf 0/3   50 c"},
        {50, 50, "", "shelf 1/3   60 c"},
        {1000, 60, "", "shelf 2/3   70 c"},
        {1000, 70, "", "shelf 3/3   all bought"},
        {1000, -1, "You have all of it.", "shelf 3/3   all bought"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        // Asked before buy(), because a purchase changes the level and with it the next price and
        // reason.
        EXPECT_EQ(Upgrades::why_not(TABLE, bought, "shelf", s.coins, true), s.why);
        EXPECT_EQ(Upgrades::buy(TABLE, bought, "shelf", s.coins, true), s.paid);
        EXPECT_EQ(Upgrades::row_text(TABLE, bought, "shelf"), s.row);
    }
    EXPECT_EQ(Upgrades::next_price(TABLE, bought, "shelf"), -1);
    EXPECT_EQ(bought, Json::parse(R"({"shelf": 3})"));
    // Three levels of 2 slots each give 6.
    EXPECT_EQ(Upgrades::home_bonus(TABLE, bought, "trophy_slots"), 6);
    EXPECT_EQ(Upgrades::why_not(TABLE, bought, "nope", 1000, true), "Not for sale.");
    EXPECT_EQ(Upgrades::max_level(TABLE, "odd"), 0);
    EXPECT_EQ(Upgrades::row_text(TABLE, bought, "pen"), "Pet Pen 0/2   100 c");
}

TEST(UpgradesPets, OffHidesAndRefusesButOldLevelsStillCount) {
    Json bought = Json::parse(R"({"pen": 1})");
    // Reduces entries to their ids, so that one comparison covers both which upgrades are shown
    // and their order.
    auto ids = [](const std::vector<Json>& es) {
        std::vector<std::string> out;
        for (const auto& e : es) out.push_back(e["id"]);
        return out;
    };
    EXPECT_EQ(ids(Upgrades::shelf(TABLE, true)), (std::vector<std::string>{"pen", "shelf", "axe", "odd"}));
    // Only pen goes, as it is the one that adds max_pets. shelf has a home bonus too and stays.
    EXPECT_EQ(ids(Upgrades::shelf(TABLE, false)), (std::vector<std::string>{"shelf", "axe", "odd"}));
    EXPECT_EQ(Upgrades::why_not(TABLE, bought, "pen", 1000, false), "Not for sale.");
    EXPECT_EQ(Upgrades::buy(TABLE, bought, "pen", 1000, false), -1);
    // home_bonus takes no pets flag, so a level bought earlier keeps its effect while pets are
    // off.
    EXPECT_EQ(Upgrades::home_bonus(TABLE, bought, "max_pets"), 1);
    // The price is that of the second level, which also shows that the refused purchase above left
    // the level at 1.
    EXPECT_EQ(Upgrades::buy(TABLE, bought, "pen", 1000, true), 200);
}

TEST(UpgradesClean, ClampsAndDropsStaleIds) {
    // axe is over its five levels and is cut to 5, and 2.9 loses its fraction. The text "2", the
    // unlisted ids and odd, whose highest level is 0, are dropped altogether.
    const Json saved = Json::parse(R"({"axe": 7, "shelf": 2.9, "pen": "2", "gone": 3, "odd": 1, "x": -1})");
    EXPECT_EQ(Upgrades::clean(TABLE, saved), Json::parse(R"({"axe": 5, "shelf": 2})"));
    EXPECT_EQ(Upgrades::clean(TABLE, Json::array({1})), Json::object());
    // total counts only listed upgrades, each clamped.
    EXPECT_EQ(Upgrades::total(TABLE, saved), 5 + 2);
    // level() clamps by itself, so it gives the right answer on a raw save that has not gone
    // through clean().
    EXPECT_EQ(Upgrades::level(TABLE, saved, "axe"), 5);
}

TEST(UpgradesEffects, LevelTimesValueAndSkillLessOnlyForAll) {
    // axe gives 3 * 1 = 3 for woodcutting or for the empty skill, which asks for all. If odd
    // counted, its 7 would raise the last sum to 10.
    const Json bought = Json::parse(R"({"axe": 3, "odd": 1})");
    EXPECT_DOUBLE_EQ(Upgrades::effect_in(TABLE, bought, "hits_cut", "woodcutting"), 3);
    EXPECT_DOUBLE_EQ(Upgrades::effect_in(TABLE, bought, "hits_cut", "mining"), 0);
    EXPECT_DOUBLE_EQ(Upgrades::effect_in(TABLE, bought, "hits_cut", ""), 3);  // odd has no levels
}

TEST(UpgradesValidate, OneTextPerFaultInOrder) {
    // Icons are looked up among the items, so axe passes here and gem does not.
    const Json items = Json::parse(R"({"axe": {}})");
    // The entries pack several faults each, apart from d, which is correct and must yield no text.
    // An empty home object and a home that is a list both count as having none.
    const Json table = Json::parse(R"({"list": [
        {"id": "a", "name": "A", "desc": "d", "icon": "axe", "levels": [10, 10, 20], "home": {"max_pets": 1}},
        {"id": "a", "name": "", "desc": "d", "icon": "gem", "levels": [], "home": {}},
        {"id": "", "name": "B", "desc": "d", "icon": "axe", "levels": [0, 5], "home": [1]},
        {"id": "c", "name": "C", "desc": "d", "icon": "axe", "levels": [5],
         "home": {"max_pets": 0, "garden": 2}, "effect": {"sell_bonus": 1, "zap": 1, "crit": -1, "steady": 1}},
        {"id": "d", "name": "D", "desc": "d", "icon": "axe", "levels": [5], "effect": {"steady": 1}, "skill": "magic"},
        {"id": "e", "name": "E", "desc": "d", "icon": "axe", "levels": [5], "effect": {"steady": 1}}
    ]})");
    // Texts follow the order of the entries. Those for the third entry have two spaces in a row
    // because its id is empty.
    const std::vector<std::string> want = {
        "upgrades.json: a prices must be above 0 and rise",
        "upgrades.json: bad or duplicate id 'a'",
        "upgrades.json: a needs a name and desc",
        "upgrades.json: a icon gem is not in items.json",
        "upgrades.json: a needs a levels list of prices",
        "upgrades.json: a needs a home or an effect",
        "upgrades.json: bad or duplicate id ''",
        "upgrades.json:  prices must be above 0 and rise",
        "upgrades.json:  needs a home or an effect",
        "upgrades.json: c home key max_pets must be max_pets or trophy_slots, at least 1",
        "upgrades.json: c home key garden must be max_pets or trophy_slots, at least 1",
        "upgrades.json: c bad effect key sell_bonus",
        "upgrades.json: c bad effect key zap",
        "upgrades.json: c bad effect key crit",
        "upgrades.json: c effect needs a skill",
        "upgrades.json: e effect needs a skill",
    };
    EXPECT_EQ(Upgrades::validate(table, items), want);
}

}  // namespace

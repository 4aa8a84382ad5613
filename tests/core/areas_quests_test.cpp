// The zone texts of the banners, and the quest rules the world's hooks ask.
#include <gtest/gtest.h>

#include "core/areas.hpp"
#include "core/quests.hpp"

namespace {

using eng::Json;

// A zone takes the name of the legend entry that points to it, put into title case; with no such
// entry the name is made from the id, as in "deep_cave" to "Deep Cave".
TEST(Areas, ZoneNameLevelsAndDanger) {
    const Json legend = Json::parse(R"({".": {"name": "grass"}, "g": {"name": "tall grass", "zone": "meadow"}})");
    EXPECT_EQ(Areas::zone_name("meadow", legend), "Tall Grass");
    EXPECT_EQ(Areas::zone_name("deep_cave", legend), "Deep Cave");
    // Written high to low on purpose: the band is ordered before use, so 3 is the lowest level in
    // the text and in the danger words.
    const Json zone = Json::parse(R"({"levels": [8, 3]})");
    EXPECT_EQ(Areas::level_text(zone), "Lv 3-8");
    EXPECT_EQ(Areas::level_text(Json::object()), "Lv 1-1");
    // The cases step over each border, by lowest level minus lead level: 3 - 9 = -6 is Easy, -5 to
    // 0 Fair, 1 to 4 Hard, and 5 Deadly.
    const struct {
        int level;
        const char* word;
    } cases[] = {{9, "Easy"}, {8, "Fair"}, {3, "Fair"}, {2, "Hard"}, {-1, "Hard"}, {-2, "Deadly"}};
    for (const auto& c : cases) EXPECT_EQ(Areas::danger_word(zone, c.level), c.word) << c.level;
}

// An event returns the ids of the quests it moved. "grow" is active too but waits for another
// kind, so it never appears.
TEST(QuestRulesTest, EventsCountIntoMatchingActiveQuests) {
    const QuestRules q;
    const Json table = Json::parse(R"({
        "hunt": {"need": {"kind": "beat", "monster": "sprigg", "count": 2}},
        "any": {"need": {"kind": "beat", "any": true, "count": 5}},
        "grow": {"need": {"kind": "harvest", "crop": "carrot", "count": 1}},
        "logs": {"need": {"kind": "bring", "item": "logs", "count": 5}},
        "shop": {"need": {"kind": "upgrade", "count": 3}}})");
    Json state = Json::object();
    q.start(state, "hunt", 0);
    q.start(state, "any", 0);
    q.start(state, "grow", 0);
    q.start(state, "hunt", 9);  // already started: kept
    EXPECT_EQ(state["hunt"], (Json{{"state", "active"}, {"count", 0}}));
    EXPECT_EQ(q.on_event(state, table, {{"kind", "beat"}, {"monster", "sprigg"}}), (std::vector<std::string>{"hunt", "any"}));
    EXPECT_EQ(q.on_event(state, table, {{"kind", "beat"}, {"monster", "cindra"}}), std::vector<std::string>{"any"});
    // Set by hand to show that a finished quest ignores events that would match it; "any" alone
    // moves.
    state["hunt"]["state"] = "done";
    EXPECT_TRUE(q.on_event(state, table, {{"kind", "beat"}, {"monster", "sprigg"}}).size() == 1u);
    EXPECT_EQ(q.state(state, "hunt"), "done");
    EXPECT_EQ(q.state(state, "logs"), "");

    // A "bring" quest is measured by the bag and needs no stored count, hence the empty state
    // passed below.
    const Json bag = Json::parse(R"({"logs": 7})");
    EXPECT_TRUE(q.ready(table["logs"], Json::object(), bag));
    EXPECT_EQ(q.progress_text(table["logs"], Json::object(), bag), "5/5") << "capped at the need";
    // The three beat events above, whatever the monster, against a need of 5.
    EXPECT_EQ(q.progress_text(table["any"], state["any"], bag), "3/5");
    EXPECT_FALSE(q.ready(table["any"], state["any"], bag));
}

}  // namespace

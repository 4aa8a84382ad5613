// Tutorial steps, the arrow's placement and the goal line.
#include <gtest/gtest.h>

#include <fstream>

#include "core/tutorial.hpp"
#include "core/xp_curve.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;
using Lines = std::vector<std::string>;

// The bag holds only ids and counts; this table supplies the kind that an item_kind check
// compares.
const Json ITEMS = Json::parse(R"({"logs": {"kind": "resource"}, "axe": {"kind": "tool"}})");

struct Char {
    Json xp = Json::object(), stats = Json::object(), bag = Json::object(), quests = Json::object();
    // Built anew for each call, so changes made to the fields between calls are seen.
    Tutorial::State view() const { return {xp, stats, bag, quests}; }
};

TEST(Tutorial, ChecksPerKeyAndDefaults) {
    Char c;
    c.xp["fishing"] = 3;
    // Two kills pass a check without at_least and fail one that asks for 3.
    c.stats["kills"] = 2;
    c.bag = Json{{"logs", 0}, {"axe", 1}};
    // A quest check without a state wants "done", so "a" passes and "b" passes only when the check
    // names "active".
    c.quests = Json{{"a", {{"state", "done"}}}, {"b", {{"state", "active"}}}};
    struct Case {
        const char* check;
        bool want;
    } cases[] = {
        {R"({"xp": "fishing"})", true},
        {R"({"xp": "mining"})", false},
        {R"({"stat": "kills"})", true},
        {R"({"stat": "kills", "at_least": 3})", false},
        {R"({"quest": "a"})", true},
        {R"({"quest": "b"})", false},
        {R"({"quest": "b", "state": "active"})", true},
        {R"({"item_kind": "tool"})", true},
        {R"({"item_kind": "resource"})", false},  // a zero count holds none
        {R"({"stat": "kills", "xp": "mining"})", false},  // xp comes first
        {R"({"quest": "b", "item_kind": "tool"})", false},  // quest before item_kind
        {R"({})", false},
    };
    // The check is wrapped in an object because Tutorial::check takes a whole step, not the bare
    // condition.
    for (const Case& k : cases)
        EXPECT_EQ(Tutorial::check(Json{{"check", Json::parse(k.check)}}, c.view(), ITEMS), k.want) << k.check;
}

// Fish has a target that is text instead of an object, and Fight has neither keys nor a target.
// The tests below use the first as a fault to report and the second as a valid short step.
const Json DATA = Json::parse(R"J({"steps": [
  {"text": "Chop", "keys": "(E)", "check": {"xp": "woodcutting"}, "target": {"node": "woodcutting"}},
  {"text": "Fish", "check": {"xp": "fishing"}, "target": "nope"},
  {"text": "Fight", "check": {"stat": "kills"}}
]})J");

TEST(Tutorial, AdvanceLinesAndTargets) {
    Char c;
    // A start of -1 is treated as the first step, which stays current because nothing has been
    // earned yet.
    EXPECT_EQ(Tutorial::advance(DATA, -1, c.view(), ITEMS), 0);
    c.xp["woodcutting"] = 5;
    c.xp["fishing"] = 5;
    // Both xp steps are done, so one call passes 0 and 1 and stops at 2, where kills are still
    // missing.
    EXPECT_EQ(Tutorial::advance(DATA, -1, c.view(), ITEMS), 2) << "every completed step in a row";
    EXPECT_EQ(Tutorial::advance(DATA, 1, c.view(), ITEMS), 2);
    c.stats["kills"] = 1;
    // The result 3 equals the number of steps and means the tutorial is finished; text gives an
    // empty line for it.
    EXPECT_EQ(Tutorial::advance(DATA, 0, c.view(), ITEMS), 3);
    EXPECT_EQ(Tutorial::advance(DATA, 9, c.view(), ITEMS), 3) << "past the end stays at the end";
    EXPECT_EQ(Tutorial::advance(Json::object(), 0, c.view(), ITEMS), 0);

    EXPECT_EQ(Tutorial::text(DATA, 0, false), "Tutorial 1/3: Chop (E)");
    EXPECT_EQ(Tutorial::text(DATA, 0, true), "Tutorial 1/3: Chop") << "touch leaves the keys out";
    EXPECT_EQ(Tutorial::text(DATA, 2, false), "Tutorial 3/3: Fight");
    EXPECT_EQ(Tutorial::text(DATA, 3, false), "");
    EXPECT_EQ(Tutorial::text(DATA, -1, false), "");
    EXPECT_EQ(Tutorial::target(DATA, 0), Json({{"node", "woodcutting"}}));
    // The text target reads as no target, so a caller always gets an object.
    EXPECT_EQ(Tutorial::target(DATA, 1), Json::object());
    EXPECT_EQ(Tutorial::target(DATA, 5), Json::object());
}

TEST(Tutorial, LoadDataAndValidate) {
    test::TempDir dir;
    EXPECT_EQ(Tutorial::load_data(dir.path()), Json::object()) << "missing";
    std::ofstream(dir.file("tutorial.json")) << "[1, 2]";
    EXPECT_EQ(Tutorial::load_data(dir.path()), Json::object()) << "not an object";
    std::ofstream(dir.file("tutorial.json"), std::ios::trunc) << R"({"steps": []})";
    EXPECT_EQ(Tutorial::load_data(dir.path()), Json({{"steps", Json::array()}}));

    // Only Fish is reported: a step may leave its target out, but one that is present has to be
    // usable.
    EXPECT_EQ(Tutorial::validate(DATA),
              Lines{"tutorial.json: step 'Fish' target needs node, npc, station or wild"});
    // The first three entries fail on shape: not an object, no text, and a check that is not an
    // object. "Nothing" has a readable shape but no known key in its check or target. "Fine" shows
    // that an empty target is accepted.
    const Json bad = Json::parse(R"({"steps": [
      7, {"check": {"xp": "a"}}, {"text": "t", "check": 1},
      {"text": "Nothing", "check": {"at_least": 2}, "target": {"place": 1}},
      {"text": "Fine", "check": {"quest": "q"}, "target": {}}
    ]})");
    // The brackets around Lines are needed because the macro would split its arguments at the
    // commas inside the braces. Entries without a usable text and check get one general message
    // each, while "Nothing" gets two, check before target.
    EXPECT_EQ(Tutorial::validate(bad), (Lines{
        "tutorial.json: every step needs text and a check", "tutorial.json: every step needs text and a check",
        "tutorial.json: every step needs text and a check",
        "tutorial.json: step 'Nothing' check needs xp, stat, item_kind or quest",
        "tutorial.json: step 'Nothing' target needs node, npc, station or wild"}));
    EXPECT_TRUE(Tutorial::validate(Json::object()).empty());
}

TEST(Tutorial, NearestCell) {
    // With no cells to choose from the answer is -1, -1, which callers must tell apart from a real
    // cell.
    EXPECT_EQ(Tutorial::nearest_cell({}, {3, 3}), (Cell{-1, -1}));
    // From 3,3 both 5,6 and 6,5 are off by 2 and 3, so they tie and list order decides.
    EXPECT_EQ(Tutorial::nearest_cell({{9, 3}, {5, 6}, {0, 7}, {6, 5}}, {3, 3}), (Cell{5, 6})) << "first of the ties";
}

// With a margin of 28 the inner area runs from 28 to 372 across and 28 to 172 down. A target
// inside it gets an arrow 22 above, pointing down. For others the arrow sits on the inner border,
// on the line from the centre. In the corner case the target is 600, 300 from the centre 200, 100;
// the scale is the smaller of 172 / 600 and 72 / 300, so 0.24 gives 344, 172.
TEST(Tutorial, ArrowPlace) {
    const eng::Rect2 screen{0, 0, 400, 200};
    struct Case {
        const char* why;
        eng::Vec2 target;
        eng::Rect2 visible;
        eng::Vec2 pos, dir;
        // True when the arrow was moved to the border. That includes targets on screen but within
        // the margin, such as 395, 100.
        bool edge;
    } cases[] = {
        {"inside: hovers above, pointing down", {100, 100}, screen, {100, 78}, {0, 1}, false},
        {"just off the right", {395, 100}, screen, {372, 100}, {1, 0}, true},
        {"left", {-50, 100}, screen, {28, 100}, {-1, 0}, true},
        {"top", {200, 5}, screen, {200, 28}, {0, -1}, true},
        {"bottom", {200, 300}, screen, {200, 172}, {0, 1}, true},
        {"corner, the nearer side bounds it", {800, 400}, screen, {344, 172}, {0.894427f, 0.447214f}, true},
        {"an offset view", {1000, 100}, {500, 0, 400, 200}, {872, 100}, {1, 0}, true},
        // Under twice the margin there is no inner room: the arrow sits at the centre.
        {"tiny screen", {100, 10}, {0, 0, 40, 20}, {20, 10}, {1, 0}, true},
    };
    for (const Case& c : cases) {
        const Tutorial::Place p = Tutorial::arrow_place(c.target, c.visible, 28);
        EXPECT_NEAR(p.pos.x, c.pos.x, 0.01) << c.why;
        EXPECT_NEAR(p.pos.y, c.pos.y, 0.01) << c.why;
        // The direction is a unit vector, so it gets a tighter tolerance than the pixel position.
        EXPECT_NEAR(p.dir.x, c.dir.x, 0.001) << c.why;
        EXPECT_NEAR(p.dir.y, c.dir.y, 0.001) << c.why;
        EXPECT_EQ(p.edge, c.edge) << c.why;
    }
}

TEST(NextGoal, QuestFormsThenUnlocks) {
    const Json quests = Json::parse(R"({
      "logs": {"name": "Logs", "need": {"kind": "bring", "item": "logs", "count": 5}},
      "beat": {"name": "Beat", "need": {"kind": "beat", "monster": "m", "count": 3}}
    })");
    // With no xp every skill is at level 1, so u_done is already reached, the two ties are 2
    // levels away and u_far is 8 away.
    const Json unlocks = Json::parse(R"([
      {"id": "u_far", "skill": "mining", "level": 9, "name": "Iron"},
      {"id": "u_tie1", "skill": "fishing", "level": 3, "name": "Net"},
      {"id": "u_tie2", "skill": "mining", "level": 3, "name": "Tin"},
      {"id": "u_done", "skill": "woodcutting", "level": 1}
    ])");
    const Json none = Json::object();
    using P = Json;
    // In record order: a quest gone from the table is skipped, done ones too.
    const P two = P::parse(R"({"gone": {"state": "active"}, "old": {"state": "done"},
                              "beat": {"state": "active", "count": 1}, "logs": {"state": "active"}})");
    // Beat is the first active quest still in the table, and its 1 comes from the quest record's
    // own count. Logs is active too but is not shown.
    EXPECT_EQ(NextGoal::text(two, quests, none, none, unlocks), "Goal: Beat  1/3");
    // A bring quest counts what the bag holds: 6 logs cover the 5 needed, so the line changes from
    // progress to handing in.
    EXPECT_EQ(NextGoal::text(P::parse(R"({"logs": {"state": "active"}})"), quests, Json{{"logs", 6}}, none, unlocks),
              "Goal: Logs, ready to hand in");
    // Only without an active quest does the line turn to unlocks, picking the one with the fewest
    // levels to go.
    EXPECT_EQ(NextGoal::text(none, quests, none, none, unlocks), "Goal: Fishing 3 for Net  (2 to go)") << "first of the ties";
    // Fishing 5 and mining 10 pass the levels 3 and 9 asked for, and woodcutting needs only level
    // 1, so no unlock is left.
    const Json high{{"fishing", XpCurve::xp_for_level(5)}, {"mining", XpCurve::xp_for_level(10)}};
    EXPECT_EQ(NextGoal::text(none, quests, none, high, unlocks), "") << "every unlock reached";
    // An unlock without a name is shown by its id.
    const Json unnamed = Json::parse(R"([{"id": "u", "skill": "mining", "level": 4}])");
    EXPECT_EQ(NextGoal::text(none, quests, none, none, unnamed), "Goal: Mining 4 for u  (3 to go)");
}

}  // namespace

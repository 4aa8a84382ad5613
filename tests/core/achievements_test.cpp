/*
 * Pins the achievement rules against small hand-written JSON tables. A check and a snapshot of the
 * player give a (current, goal) pair, from which "met" follows; the met ids minus those already
 * stored are the newly earned ones, and these in turn unlock titles and capes. Most tests call the
 * static rules directly, while the coin test drives a real `GameState` to show that rewards and
 * the earned set feed back into the checks. The last tests cover the collection log and the
 * messages for faulty tables.
 */
#include <gtest/gtest.h>

#include "core/achievements.hpp"
#include "core/game_state.hpp"
#include "core/state/state_fixture.hpp"

using eng::Json;

namespace {

// Values are picked so that sums and maxima differ: perks add up to 3 with a best of 2, prestige
// to 4 with a best of 3. What is absent matters as well: there is no magic level and no deaths
// counter, so those cases show the defaults. The earned set holds "a", which entry "c" of TABLE
// depends on.
const Json SNAP = Json::parse(R"({
    "levels": {"woodcutting": 50, "mining": 10, "fishing": 3},
    "stats": {"coins_earned": 120},
    "total_level": 70, "mode": "adventurer", "log": [4, 10],
    "perks": {"mining": 2, "fishing": 1}, "prestige": {"mining": 1, "attack": 3},
    "sets": {"visited": ["town", "starter"], "caught": ["sprigg"], "earned": ["a"], "bosses": [],
             "variants": ["sprigg:shiny"], "traits": [3]}})");

// Splices the check in as raw text, so it must be valid JSON by itself.
Json entry(const std::string& check) { return Json::parse(R"({"id": "x", "check": )" + check + "}"); }

// Progress never exceeds the goal: woodcutting 50 against level 10 reads 10/10. A skill that is
// missing counts as level 1, a missing stat as 0, and a missing `n` as 1. For `all_levels` the
// pair counts skills and not levels: woodcutting 50 and mining 10 reach 10, fishing 3 does not,
// hence 2/3. The `_total` kinds add up the skills, the `_skill` kinds take the best one. A mode
// that differs from the snapshot's sets current to 0 but keeps the goal.
TEST(AchievementProgress, EveryKindCappedAtItsGoal) {
    struct Case { const char* check; int64_t cur; int64_t goal; } cases[] = {
        {R"({"kind": "level", "skill": "woodcutting", "level": 10})", 10, 10},  // 50 capped
        {R"({"kind": "level", "skill": "magic", "level": 5})", 1, 5},
        {R"({"kind": "all_levels", "skills": ["woodcutting", "mining", "fishing"], "level": 10})", 2, 3},
        {R"({"kind": "all_levels", "skills": [], "level": 10})", 0, 0},
        {R"({"kind": "stat", "key": "coins_earned", "n": 100})", 100, 100},
        {R"({"kind": "stat", "key": "deaths"})", 0, 1},
        {R"({"kind": "total_level", "n": 100})", 70, 100},
        {R"({"kind": "set_size", "set": "visited", "n": 3})", 2, 3},
        {R"({"kind": "set_has", "set": "visited", "value": "town"})", 1, 1},
        {R"({"kind": "set_has", "set": "traits", "value": "3"})", 1, 1},  // compared as text
        {R"({"kind": "set_has", "set": "nowhere", "value": "town"})", 0, 1},
        {R"({"kind": "set_all", "set": "caught", "values": ["sprigg", "cindra"]})", 1, 2},
        {R"({"kind": "set_all", "set": "caught", "values": []})", 0, 0},
        {R"({"kind": "log_complete"})", 4, 10},
        {R"({"kind": "perks_total", "n": 5})", 3, 5},
        {R"({"kind": "perks_skill", "n": 5})", 2, 5},
        {R"({"kind": "stars_total", "n": 9})", 4, 9},
        {R"({"kind": "stars_skill", "n": 2})", 2, 2},
        {R"({"kind": "flying"})", 0, 1},
        {R"({"kind": "total_level", "n": 10, "mode": "hardcore"})", 0, 10},
        {R"({"kind": "total_level", "n": 10, "mode": "adventurer"})", 10, 10},
    };
    // `is_met` is checked against the same pair, so the progress shown and the award cannot drift
    // apart.
    for (const auto& c : cases) {
        const Json e = entry(c.check);
        EXPECT_EQ(Achievements::progress(e, SNAP), std::make_pair(c.cur, c.goal)) << c.check;
        // The `goal > 0` part matters for the empty lists: 0/0 would otherwise pass as complete
        // and award an achievement that asks for nothing.
        EXPECT_EQ(Achievements::is_met(e, SNAP), c.goal > 0 && c.cur >= c.goal) << c.check;
    }
    // An empty log still needs one entry, so it is never met by nothing.
    EXPECT_EQ(Achievements::progress(entry(R"({"kind": "log_complete"})"), Json::object()), std::make_pair(int64_t(0), int64_t(1)));
    // An entry with no check at all is likewise unmet.
    EXPECT_FALSE(Achievements::is_met(Json::object(), SNAP));
}

// Against SNAP, "a" is met (70 >= 1), "b" is out of reach (70 < 999), "c" is met through the
// earned set and "d" through mining 10 >= 2. "a" and "d" share a title to show duplicates, and "d"
// has no name to show the fallback.
const Json TABLE = Json::parse(R"({"list": [
    {"id": "a", "name": "A", "desc": "d", "check": {"kind": "total_level", "n": 1}, "reward": {"title": "Tiny"}},
    {"id": "b", "name": "B", "desc": "d", "check": {"kind": "total_level", "n": 999}},
    {"id": "c", "name": "C", "desc": "d", "hidden": true, "check": {"kind": "set_has", "set": "earned", "value": "a"},
     "reward": {"title": "Woody", "cape": "6b8f3a"}},
    {"id": "d", "desc": "d", "check": {"kind": "level", "skill": "mining", "level": 2}, "reward": {"title": "Tiny"}}
]})");

TEST(AchievementEarning, MetInListOrderAndTitlesCapesOfEarned) {
    EXPECT_EQ(Achievements::met_ids(TABLE, SNAP), (std::vector<std::string>{"a", "c", "d"}));
    // What is already earned comes from the third argument, not from the snapshot's set: "a" drops
    // out because it is a key there.
    EXPECT_EQ(Achievements::newly_earned(TABLE, SNAP, Json{{"a", 3}}), (std::vector<std::string>{"c", "d"}));
    const Json earned = Json{{"a", 1}, {"c", 2}, {"d", 3}};
    // "Tiny" is granted by both "a" and "d" but is listed once, at its first place in the table.
    EXPECT_EQ(Achievements::titles(TABLE, earned), (std::vector<std::string>{"Tiny", "Woody"}));
    // A cape is listed under the title of its own entry, and its `cape` value comes out as
    // `color`. "a" has a title but no cape, so the next check yields an empty array.
    EXPECT_EQ(Achievements::capes(TABLE, earned), Json::parse(R"([{"title": "Woody", "color": "6b8f3a"}])"));
    EXPECT_EQ(Achievements::capes(TABLE, Json{{"a", 1}}), Json::array());
    // A chosen title survives only while an earned entry grants it; otherwise it falls back to the
    // empty string, meaning no title.
    EXPECT_EQ(Achievements::valid_title("Woody", TABLE, earned), "Woody");
    EXPECT_EQ(Achievements::valid_title("Woody", TABLE, Json{{"a", 1}}), "");
    EXPECT_EQ(Achievements::valid_title("", TABLE, earned), "");
    // An earned id that the table no longer holds grants nothing.
    EXPECT_EQ(Achievements::valid_title("Gone", TABLE, Json{{"gone", 1}}), "");
    const Json& c = Achievements::find(TABLE, "c");
    // The flag says whether the entry is earned. Hidden entries are masked until then; "d" below
    // is not hidden, so it shows at once, under its id for want of a name.
    EXPECT_EQ(Achievements::shown_name(c, false), "???");
    EXPECT_EQ(Achievements::shown_desc(c, false), "Keep playing to find out.");
    EXPECT_EQ(Achievements::shown_name(c, true), "C");
    EXPECT_EQ(Achievements::shown_name(Achievements::find(TABLE, "d"), false), "d");
    // Unknown ids and a `list` of the wrong type give empty results, so callers need no check
    // beforehand.
    EXPECT_TRUE(Achievements::find(TABLE, "zz").empty());
    EXPECT_TRUE(Achievements::list(Json::parse(R"({"list": 5})")).empty());
}

// Follows one payment through the whole chain. With the counter starting at 0, 100 coins meet
// "pocket"; its reward of 100 counts as earned too and lifts the counter to 200, which meets
// "purse"; "purse" entering the earned set then meets "after". All of it must settle within the
// single `add_coins` call, so one pass over the list is not enough.
TEST(AchievementEarning, CoinChainAndEarnedSetInOneCheck) {
    test::StateFixture r;
    GameState& g = r.gs();
    r.record();
    r.data().achievements = Json::parse(R"({"list": [
        {"id": "pocket", "name": "Pocket", "desc": "d", "check": {"kind": "stat", "key": "coins_earned", "n": 100},
         "reward": {"coins": 100}},
        {"id": "purse", "name": "Purse", "desc": "d", "check": {"kind": "stat", "key": "coins_earned", "n": 200}},
        {"id": "after", "name": "After", "desc": "d", "check": {"kind": "set_has", "set": "earned", "value": "purse"}},
        {"id": "hc", "name": "Hc", "desc": "d", "check": {"kind": "stat", "key": "coins_earned", "n": 1, "mode": "hardcore"}}
    ]})");
    // Cleared so that the size checked below counts this chain alone.
    g.achievements = Json::object();
    const int64_t before = g.coins;
    g.add_coins(100);
    EXPECT_EQ(g.achievements.size(), 3u);
    EXPECT_TRUE(g.achievements.contains("after"));
    // Its goal of 1 coin is long passed, so the mode alone keeps it out.
    EXPECT_FALSE(g.achievements.contains("hc"));
    // The 100 paid in plus the one reward of 100: a reward granted twice would show here.
    EXPECT_EQ(g.coins, before + 200);
    int announced = 0;
    // `rfind` with position 0 is a starts-with test, and the bool adds 0 or 1. Chained
    // achievements must be announced as well, once each.
    for (const std::string& l : r.log.lines) announced += l.rfind("achievement_earned", 0) == 0;
    EXPECT_EQ(announced, 3);
}

// Ownership is the union of the caught map and the monsters held: "sprigg" comes from the map and
// "puddlet" from the party alone. Keys that start with an underscore are no species, so four keys
// give three rows. Items without a kind are grouped as "material": logs and ore make a total of 2,
// of which logs is owned.
TEST(AchievementCollection, OwnedSpeciesAndItemKindsInTextOrder) {
    const Json mons = Json::parse(R"({"sprigg": {"name": "Sprigg", "type": "leaf"}, "_test": {},
                                      "puddlet": {"type": "water"}, "budcap": {"type": "leaf"}})");
    const Json items = Json::parse(R"({"logs": {}, "axe": {"kind": "tool"}, "ore": {}, "pick": {"kind": "tool"}})");
    MonsterList party;
    auto m = std::make_shared<MonsterRecord>();
    m->id = "puddlet";
    party.push_back(m);
    const Json log = Achievements::collection(mons, items, Json{{"sprigg", true}}, party, {}, Json{{"logs", true}, {"axe", true}});
    ASSERT_EQ(log["monsters"].size(), 3u);
    EXPECT_EQ(log["owned"], 2);
    for (const Json& row : log["monsters"]) EXPECT_EQ(row["owned"].get<bool>(), row["id"] != "budcap") << row;
    EXPECT_EQ(log["items"], Json::parse(R"([{"kind": "material", "owned": 1, "total": 2},
                                            {"kind": "tool", "owned": 1, "total": 2}])"));
    // The order is that of the JSON text; sorting by name would put "puddlet" first.
    const auto owned = Achievements::caught_species(mons, Json{{"sprigg", true}}, party, {});
    EXPECT_EQ(owned, (std::vector<std::string>{"sprigg", "puddlet"}));  // table order
    // "leaf" appears once although two of the species have it.
    EXPECT_EQ(Achievements::types_of(mons, {"sprigg", "budcap", "puddlet"}), (std::vector<std::string>{"leaf", "water"}));
}

// Expecting the exact one-element list also proves that a fault sets off no follow-on messages:
// the entry without an id lacks `desc` and a check too, yet reports just the id.
TEST(AchievementValidate, OneMessagePerProblem) {
    // The names that references may use. The "visited" set is looked up under maps, so "moon" is
    // unknown; there is no list for "secrets", so its "s1" is rejected.
    const Json known = Json::parse(R"({"skills": ["mining"], "maps": ["town"], "types": ["leaf"], "bosses": ["Ogre"],
        "monsters": ["sprigg"], "variants": ["shiny"], "traits": ["swift"], "armor_sets": ["copper"]})");
    // Supplies the required texts, so the part under test is the sole fault.
    const std::string ok = R"("name": "N", "desc": "D")";
    // Bounds are tried just outside the range: level 100 against 1-99, `n` 0 against 1, coins -1
    // against 0. For capes, "abc" is a good colour and fails for its missing title alone.
    struct Case { std::string e; const char* want; } cases[] = {
        {"5", "achievements.json: an entry is not an object"},
        {R"({"name": "n"})", "achievements.json: an entry has no id"},
        {R"({"id": "x", "check": {"kind": "total_level", "n": 1}})", "achievements.json: x needs name and desc"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "fly"}})", "achievements.json: x has a bad check kind"},
        {R"({"id": "x", )" + ok + R"(, "check": 3})", "achievements.json: x has a bad check kind"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "total_level", "n": 1, "mode": "easy"}})",
         "achievements.json: x mode must be adventurer or hardcore"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "level", "skill": "dance", "level": 5}})",
         "achievements.json: x unknown skill dance"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "level", "skill": "mining", "level": 100}})",
         "achievements.json: x level must be 1-99"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "all_levels", "level": 5, "skills": []}})",
         "achievements.json: x needs a skills list"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "all_levels", "level": 5, "skills": ["mining", "dance"]}})",
         "achievements.json: x unknown skill dance"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "stat", "key": "", "n": 2}})",
         "achievements.json: x stat needs key and n >= 1"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "total_level"}})", "achievements.json: x total_level needs n >= 1"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "stars_skill", "n": 0}})", "achievements.json: x stars_skill needs n >= 1"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "set_size", "set": "pets", "n": 1}})", "achievements.json: x unknown set pets"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "set_size", "set": "bosses", "n": 0}})",
         "achievements.json: x set_size needs n >= 1"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "set_all", "set": "caught"}})", "achievements.json: x set_all needs values"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "set_has", "set": "visited", "value": "moon"}})",
         "achievements.json: x unknown visited value moon"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "set_has", "set": "secrets", "value": "s1"}})",
         "achievements.json: x unknown secrets value s1"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "log_complete"}, "reward": 3})", "achievements.json: x reward must be an object"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "log_complete"}, "reward": {"coins": -1}})",
         "achievements.json: x coins must be >= 0"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "log_complete"}, "reward": {"cape": "#12345"}})",
         "achievements.json: x cape needs a #hex colour and a title"},
        {R"({"id": "x", )" + ok + R"(, "check": {"kind": "log_complete"}, "reward": {"cape": "abc"}})",
         "achievements.json: x cape needs a #hex colour and a title"},
    };
    for (const auto& c : cases) {
        const Json t = Json{{"list", Json::array({Json::parse(c.e)})}};
        EXPECT_EQ(Achievements::validate(t, known), std::vector<std::string>{c.want}) << c.e;
    }
    const Json dup = Json::parse(R"({"list": [{"id": "x", "name": "N", "desc": "D", "check": {"kind": "log_complete"}},
        {"id": "x", "name": "N", "desc": "D", "check": {"kind": "log_complete"}}]})");
    // The first use of an id stands and the repeat is reported once.
    EXPECT_EQ(Achievements::validate(dup, known), std::vector<std::string>{"achievements.json: duplicate id x"});
    // A missing, an empty and a wrongly typed list are one and the same problem to the validator.
    for (const char* bad : {R"({})", R"({"list": []})", R"({"list": 4})"})
        EXPECT_EQ(Achievements::validate(Json::parse(bad), known),
                  std::vector<std::string>{"achievements.json: needs a non-empty \"list\""});
    // A cape with or without "#", and earned values are free.
    const Json good = Json::parse(R"({"list": [
        {"id": "x", "name": "N", "desc": "D", "check": {"kind": "set_has", "set": "earned", "value": "any"},
         "reward": {"title": "T", "cape": "abc"}},
        {"id": "y", "name": "N", "desc": "D", "check": {"kind": "set_all", "set": "variants", "values": ["shiny"]},
         "reward": {"title": "T", "cape": "#a1b2c3d4", "coins": 0}}]})");
    // Three digits without "#" and eight with it both pass, and 0 coins is the lowest reward
    // allowed.
    EXPECT_TRUE(Achievements::validate(good, known).empty());
}

}  // namespace

// Quest progress rules: offering along a chain, counting events and the progress text.
#include <gtest/gtest.h>

#include "core/quests.hpp"

namespace {

using eng::Json;

// The entries cover different situations: sprouts waits for logs, the two carrot quests share one
// need so that a single event must count for both, later depends on a quest outside the tested
// chains, and shop names no particular upgrade.
const Json TABLE = Json::parse(R"({
  "logs":    {"name": "Logs", "need": {"kind": "bring", "item": "log", "count": 5}},
  "sprouts": {"name": "Sprouts", "requires": "logs", "need": {"kind": "beat", "monster": "sprigg", "count": 5}},
  "any_mon": {"name": "Any", "need": {"kind": "beat", "any": true, "count": 2}},
  "carrotA": {"name": "A", "need": {"kind": "harvest", "crop": "carrot", "count": 1}},
  "carrotB": {"name": "B", "need": {"kind": "harvest", "crop": "carrot", "count": 1}},
  "shop":    {"name": "Shop", "need": {"kind": "upgrade", "count": 3}},
  "later":   {"name": "Later", "requires": "elsewhere", "need": {"kind": "catch", "monster": "puddlet"}},
  "elsewhere": {"name": "Else", "need": {"kind": "plant", "any": true, "count": 1}}
})");

// Builds a progress object in which the given quests are finished, for the chain cases below.
Json done(std::initializer_list<const char*> ids) {
    Json p = Json::object();
    for (const char* id : ids) p[id] = Json{{"state", "done"}, {"count", 0}};
    return p;
}

// The walk stops at the first quest in the list that is not done. If its requires is unmet, the
// answer is the quest before it, or nothing when it comes first; a finished chain answers with its
// last quest. With logs done in the chain logs, later, the quest elsewhere is still open, so the
// result is logs.
TEST(Quests, NextForNpcWalksTheChain) {
    struct Case {
        const char* why;
        Json quest;
        Json progress;
        std::string want;
    };
    const Case cases[] = {
        {"no quest key", Json(), Json::object(), ""},
        {"empty text", "", Json::object(), ""},
        {"single text", "logs", Json::object(), "logs"},
        {"first not started", Json::array({"logs", "sprouts"}), Json::object(), "logs"},
        {"first active stays", Json::array({"logs", "sprouts"}), Json{{"logs", {{"state", "active"}}}}, "logs"},
        {"second once first done", Json::array({"logs", "sprouts"}), done({"logs"}), "sprouts"},
        {"finished chain keeps its last", Json::array({"logs", "sprouts"}), done({"logs", "sprouts"}), "sprouts"},
        {"unmet requires answers the previous", Json::array({"logs", "later"}), done({"logs"}), "logs"},
        {"unmet requires on the first answers none", Json::array({"later"}), Json::object(), ""},
        {"met requires offers it", Json::array({"logs", "later"}), done({"logs", "elsewhere"}), "later"},
        // A quest the table no longer holds is skipped, never offered.
        {"removed quest skipped", Json::array({"gone", "logs"}), Json::object(), "logs"},
        {"removed last quest", Json::array({"logs", "gone"}), done({"logs"}), "logs"},
        {"only removed quests", Json::array({"gone"}), Json::object(), ""},
    };
    for (const Case& c : cases) {
        Json npc = Json::object();
        // A null case leaves the key out altogether, which is a different input from an empty
        // text.
        if (!c.quest.is_null()) npc["quest"] = c.quest;
        EXPECT_EQ(Quests::next_for_npc(npc, c.progress, TABLE), c.want) << c.why;
    }
}

TEST(Quests, StartAndState) {
    Json p = Json::object();
    EXPECT_EQ(Quests::state(p, "logs"), "");
    // The third argument is the starting count. shop needs 3, so it is ready at once.
    Quests::start(p, "shop", 3);
    EXPECT_EQ(Quests::state(p, "shop"), "active");
    EXPECT_TRUE(Quests::ready(TABLE["shop"], p["shop"], Json::object()));  // three levels bought already
    // Finished by hand here, so a second start that overwrote the record would show up as active.
    p["shop"]["state"] = "done";
    Quests::start(p, "shop", 0);  // a second start never resets a record
    EXPECT_EQ(Quests::state(p, "shop"), "done");

    const Json upgrades = Json::parse(R"({"list": [{"id": "bag", "levels": [1, 2, 3]}, {"id": "rod", "levels": [1]}]})");
    const Json bought{{"bag", 2}, {"rod", 1}};
    // Levels add up over different upgrades: 2 for bag and 1 for rod give 3. A beat quest gets no
    // head start from them.
    EXPECT_EQ(Quests::head_start(TABLE["shop"], bought, upgrades), 3);
    EXPECT_EQ(Quests::head_start(TABLE["sprouts"], bought, upgrades), 0);
}

// on_event raises the counts inside p and returns the ids it touched. The calls build on each
// other, so their order matters: two beat events bring any_mon to 2 before it is closed.
TEST(Quests, OnEventCountsMatchingActiveQuestsInOrder) {
    Json p = Json::object();
    for (const char* id : {"sprouts", "any_mon", "carrotA", "carrotB", "logs", "shop"}) Quests::start(p, id);
    // An active record without a table entry must be passed over by the events below.
    p["ghost"] = Json{{"state", "active"}, {"count", 0}};  // not in the table
    using V = std::vector<std::string>;
    // sprouts matches by the monster's name, any_mon by its any flag.
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "beat"}, {"monster", "sprigg"}}), (V{"sprouts", "any_mon"}));
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "beat"}, {"monster", "puddlet"}}), V{"any_mon"});
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "harvest"}, {"crop", "carrot"}}), (V{"carrotA", "carrotB"}));
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "harvest"}, {"crop", "beet"}}), V{});
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "upgrade"}}), V{"shop"});
    // A bring quest does not count events; ready looks at the carried items instead.
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "bring"}, {"item", "log"}}), V{});
    p["any_mon"]["state"] = "done";
    EXPECT_EQ(Quests::on_event(p, TABLE, Json{{"kind", "beat"}, {"monster", "x"}}), V{});
    EXPECT_EQ(p["any_mon"]["count"], 2);  // uncapped until done, then frozen
}

TEST(Quests, ReadyAndProgressText) {
    const Json& bring = TABLE["logs"];
    EXPECT_FALSE(Quests::ready(bring, Json::object(), Json{{"log", 4}}));
    // The quest record is empty, so the answer comes from the items alone: 5 logs carried against
    // 5 needed.
    EXPECT_TRUE(Quests::ready(bring, Json::object(), Json{{"log", 5}}));
    EXPECT_EQ(Quests::progress_text(bring, Json::object(), Json{{"log", 4}}), "4/5");
    // The have part is capped at the need.
    EXPECT_EQ(Quests::progress_text(TABLE["sprouts"], Json{{"count", 7}}, Json::object()), "5/5");
    // A count missing, not a number or below one reads 1: nothing is ready before anything is done.
    for (const Json& count : {Json(), Json("3"), Json(0), Json(-2)}) {
        Json q{{"need", {{"kind", "beat"}, {"monster", "m"}}}};
        // The null entry stands for a missing count, so the key is left out for it.
        if (!count.is_null()) q["need"]["count"] = count;
        EXPECT_FALSE(Quests::ready(q, Json{{"count", 0}}, Json::object())) << count.dump();
        // The need reads 1, so a count of 4 is capped and shown as 1 of 1.
        EXPECT_EQ(Quests::progress_text(q, Json{{"count", 4}}, Json::object()), "1/1") << count.dump();
    }
}

}  // namespace

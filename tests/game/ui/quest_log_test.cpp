// The quest log's lines and its pause.
#include <gtest/gtest.h>

#include "engine/input/event.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/quest_log.hpp"

namespace {

using eng::Json;

// Active quests come first, then done ones, each group in the order of progress and not of quests:
// Beat precedes Logs because progress lists it first, although quests begins with logs.
TEST(QuestLogText, ActiveThenDoneInRecordOrder) {
    const Json quests = Json::parse(R"({
      "logs": {"name": "Logs", "giver": "rue", "need": {"kind": "bring", "item": "logs", "count": 5}},
      "beat": {"name": "Beat", "giver": "nobody", "need": {"kind": "beat", "monster": "m", "count": 3}},
      "fence": {"name": "Fence", "giver": "rue", "need": {"kind": "bring", "item": "logs"}},
      "bare": {"giver": "rue", "need": {"kind": "plant", "any": true}}
    })");
    const Json npcs = Json::parse(R"({"rue": {"name": "Rue"}})");
    const Json progress = Json::parse(R"({"fence": {"state": "done"}, "beat": {"state": "active", "count": 9},
      "gone": {"state": "active"}, "logs": {"state": "active"}, "bare": {"state": "done"}})");
    // The beat count of 9 is capped at the needed 3, while logs takes its 2 from the bag. "nobody"
    // has no npc entry and "bare" no name, so their keys are printed instead; "gone" has no quest
    // definition and is skipped.
    EXPECT_EQ(QuestLog::body(progress, quests, npcs, Json{{"logs", 2}}),
              "Beat  3/3   (nobody)\nLogs  2/5   (Rue)\nFence  done\nbare  done");
    EXPECT_EQ(QuestLog::body(Json::object(), quests, npcs, Json::object()), "No quests yet. Talk to people.");
    // A record holding only unknown quests reads the same as an empty one, so the player never
    // sees a blank page.
    EXPECT_EQ(QuestLog::body(Json{{"gone", {{"state", "active"}}}}, quests, npcs, Json::object()),
              "No quests yet. Talk to people.");
}

struct LogFixture : test::ScreenFixture {
    QuestLog* log = nullptr;
    LogFixture() {
        QuestLog::Env e;
        e.state = &gs();
        // The tree owns the log and this pointer is borrowed; add_child() returns a base pointer,
        // hence the cast.
        log = static_cast<QuestLog*>(tree.root()->add_child(std::make_unique<QuestLog>(e)));
    }
    void action(const char* name) {
        eng::InputEvent e;
        e.kind = eng::InputKind::action;
        e.action = name;
        e.pressed = true;
        tree.push_input(e);
        tree.step(1.0 / 60);
    }
};

TEST(QuestLogScreen, OpensWithTheCharactersQuests) {
    LogFixture f;
    f.gs().quests = Json{{"first_logs", {{"state", "active"}, {"count", 0}}}};
    // The bag holds 3 while the quest record says 0, so the 3/5 below shows that a "bring" quest
    // counts from the bag.
    f.gs().inventory = Json{{"logs", 3}};
    f.log->open();
    EXPECT_TRUE(f.log->shown());
    EXPECT_TRUE(f.log->title_label()->text().starts_with("QUESTS"));
    EXPECT_EQ(f.log->body_label()->text(), "First logs  3/5   (Rue)");
}

TEST(QuestLogScreen, EveryWayOutGivesBackThePause) {
    const std::vector<std::pair<const char*, std::function<void(LogFixture&)>>> ways = {
        {"back", [](LogFixture& f) { f.log->back_button()->pressed.emit(); }},
        {"ui_cancel", [](LogFixture& f) { f.action("ui_cancel"); }},
        {"quests", [](LogFixture& f) { f.action("quests"); }},
    };
    // Both starting states are needed: a screen that always unpaused on leaving would pass with
    // false alone.
    for (bool paused_before : {false, true})
        for (const auto& [why, leave] : ways) {
            LogFixture f;
            f.tree.set_paused(paused_before);
            f.log->open();
            // The second open() finds the tree paused by the first. If it stored that as the
            // earlier state, leaving would keep the game paused in the runs where paused_before is
            // false.
            f.log->open();  // the book bar opens its open tab again
            EXPECT_TRUE(f.tree.paused()) << why;
            leave(f);
            EXPECT_FALSE(f.log->shown()) << why;
            EXPECT_EQ(f.tree.paused(), paused_before) << why;
        }
}

}  // namespace

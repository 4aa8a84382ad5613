/*
 * Covers the delete question, the row texts and the character list as the player meets it in the
 * menu. The first two tests feed plain values through tables. The others build a rig started with
 * --characters, emit button signals or call the screen directly, and then read labels, notices and
 * the saved state behind them. A press can change the rows, so the tests look a row up by id again
 * instead of keeping a pointer to it.
 */
#include "ui/characters_screen.hpp"

#include <gtest/gtest.h>

#include "engine/ui/widgets.hpp"
#include "game/ui/menu_rig.hpp"

using eng::Json;
using test::MenuRig;

namespace {

TEST(DeleteConfirm, TwoPressesWithinFiveSeconds) {
    using P = DeleteConfirm::Press;
    struct Event {
        const char* press;  // "" for a frame of `dt`
        double dt;
        // Compared only when the event is a press; on a frame it is a filler.
        P want;
        // The id that must still be waiting after this event, checked after frames as well as
        // presses.
        std::string waiting;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
    } cases[] = {
        {"ask then confirm", {{"a", 0, P::ask, "a"}, {"", 4.9, P::ask, "a"}, {"a", 0, P::confirm, ""}}},
        {"ran out: asks again", {{"a", 0, P::ask, "a"}, {"", 5.0, P::ask, ""}, {"a", 0, P::ask, "a"}}},
        {"another row moves it", {{"a", 0, P::ask, "a"}, {"", 4.0, P::ask, "a"}, {"b", 0, P::ask, "b"},
                                  {"", 4.0, P::ask, "b"}, {"b", 0, P::confirm, ""}}},
        {"back to the first after another", {{"a", 0, P::ask, "a"}, {"b", 0, P::ask, "b"}, {"a", 0, P::ask, "a"}}},
    };
    // In "another row moves it" the frames add up to 8 s, yet b confirms: the press on b starts a
    // new wait, so only its own 4 s count against it.
    for (const Case& c : cases) {
        // A fresh object for each case, so no question or elapsed time carries over.
        DeleteConfirm m;
        for (const Event& e : c.events) {
            if (*e.press) EXPECT_EQ(m.press(e.press), e.want) << c.what << " " << e.press;
            else m.tick(e.dt);
            EXPECT_EQ(m.id, e.waiting) << c.what;
        }
    }
    DeleteConfirm m;
    EXPECT_FALSE(m.tick(10));  // nothing waits: nothing runs out
    m.press("a");
    // tick returns true on the frame where the question runs out: 2.5 s leaves it waiting, and the
    // second 2.5 s reaches exactly 5 s, which already counts as too late.
    EXPECT_FALSE(m.tick(2.5));
    EXPECT_TRUE(m.tick(2.5));
}

TEST(CharactersScreen, RowTexts) {
    const int64_t now = 1'700'000'000;
    // Builds a row whose remote flag is the opposite of local. The times give the expected texts:
    // 7200 s before now is "2 h ago", and 3720 s of play is 1 h 2 min, shown as "1:02".
    auto row = [&](std::string id, std::string mode, bool dead, bool local) {
        return Json{{"id", id},        {"name", "Pickwen"}, {"mode", mode},   {"total_level", 18},
                    {"play_seconds", 3720}, {"last_played_unix", now - 7200}, {"dead", dead},
                    {"local", local},  {"remote", !local}};
    };
    struct Case {
        const char* what;
        Json row;
        std::string name, kind, ago;
        bool fallen;
    } cases[] = {
        {"current", row("a", "adventurer", false, true), "Pickwen *", "Adventurer", "2 h ago", false},
        {"another", row("b", "hardcore", false, true), "Pickwen", "Hardcore", "2 h ago", false},
        {"fallen current", row("a", "hardcore", true, true), "Pickwen", "Fallen", "2 h ago", true},
        {"server only", row("c", "adventurer", false, false), "Pickwen", "Adventurer", "2 h ago (PC)", false},
    };
    for (const Case& c : cases) {
        // "a" is passed as the current id. The fallen row has that id too and still gets no star,
        // and its kind reads "Fallen" instead of its mode.
        const CharactersScreen::RowText t = CharactersScreen::row_text(c.row, "a", now);
        EXPECT_EQ(t.name, c.name) << c.what;
        EXPECT_EQ(t.kind, c.kind) << c.what;
        EXPECT_EQ(t.ago, c.ago) << c.what;
        EXPECT_EQ(t.fallen, c.fallen) << c.what;
        EXPECT_EQ(t.level, "Lv 18") << c.what;
        EXPECT_EQ(t.hours, "1:02") << c.what;
    }
}

// Opens the menu on the character list after saving the wanted number of characters. The first is
// called Pickwen and later ones Bram, and ids keeps them in the order they were saved.
struct ScreenRig : MenuRig {
    explicit ScreenRig(int characters = 0) : MenuRig({"--characters"}) {
        for (int i = 0; i < characters; ++i) ids.push_back(add_character(i == 0 ? "Pickwen" : "Bram"));
        open();
    }
    CharactersScreen* screen() { return menu()->characters(); }
    eng::Control* row(const std::string& id) { return screen()->list()->find<eng::Control>("row_" + id, false); }
    // Dereferences row(id), so the character must still be listed; row itself gives null once its
    // character is deleted.
    eng::Button* del(const std::string& id) { return row(id)->find<eng::Button>("delete"); }
    std::vector<std::string> ids;
};

TEST(CharactersScreen, EmptyListCountsNoneOfTheLimit) {
    ScreenRig rig;
    ASSERT_NE(rig.screen(), nullptr);
    EXPECT_EQ(rig.screen()->title()->text(), "CHARACTERS   0/8");
    // The hint is a child of the list like a row would be, so the count is checked before child 0
    // is cast to a label.
    ASSERT_EQ(rig.screen()->list()->child_count(), 1u);
    EXPECT_EQ(static_cast<eng::Label*>(rig.screen()->list()->child(0))->text(),
              "No characters yet. Start a New Adventurer.");
}

TEST(CharactersScreen, RowsNameTheCurrentAndGreyTheFallen) {
    ScreenRig rig(2);
    const std::string current = rig.ids[1];  // the last saved is the current one
    Json dead = rig.services->cloud_save->local_save(rig.services->characters->path_for(rig.ids[0]));
    ASSERT_TRUE(rig.services->characters->write_fallen(rig.services->characters->path_for(rig.ids[0]), dead));
    // The save was changed behind the screen's back, so the rows are rebuilt before they are read.
    // The fallen character still takes a place in the 2/8.
    rig.screen()->refresh();
    EXPECT_EQ(rig.screen()->title()->text(), "CHARACTERS   2/8");
    // These unchecked casts rely on the order of a row's children: 0 is the name, 1 the kind.
    auto* name = static_cast<eng::Label*>(rig.row(current)->child(0));
    EXPECT_EQ(name->text(), "Bram *");
    auto* fallen = static_cast<eng::Label*>(rig.row(rig.ids[0])->child(1));
    EXPECT_EQ(fallen->text(), "Fallen");
    EXPECT_EQ(*fallen->color, eng::Color(0.5f, 0.5f, 0.5f));
    auto* play = rig.row(rig.ids[0])->find<eng::Button>("play");
    EXPECT_TRUE(play->disabled());
    EXPECT_EQ(play->text(), "Fallen");
    rig.screen()->play(rig.ids[0]);  // a request that still reaches the screen
    EXPECT_EQ(rig.screen()->notice()->text(), "That character has fallen and cannot be played.");
}

TEST(CharactersScreen, DeleteAsksThenDeletes) {
    ScreenRig rig(1);
    const std::string id = rig.ids[0];
    rig.del(id)->pressed.emit();
    EXPECT_EQ(rig.screen()->notice()->text(),
              "Press Sure? to delete Pickwen for good. Your awards and collection stay.");
    EXPECT_EQ(rig.del(id)->text(), "Sure?");
    rig.del(id)->pressed.emit();
    EXPECT_EQ(rig.screen()->notice()->text(), "Deleted Pickwen.");
    EXPECT_EQ(rig.row(id), nullptr);
    EXPECT_TRUE(rig.services->characters->scan().empty());
    // The server is told even with the shared save off: the deletion waits in the queue.
    EXPECT_EQ(rig.services->cloud_save->queued_deletions(), Json::array({id}));
}

TEST(CharactersScreen, QuestionRunsOutAfterFiveSeconds) {
    ScreenRig rig(1);
    const std::string id = rig.ids[0];
    rig.del(id)->pressed.emit();
    // 4.8 s stays short of the limit and the next 0.4 s brings the total to 5.2, so neither check
    // depends on the exact frame at which 5 s is reached.
    rig.run(4.8);
    EXPECT_EQ(rig.del(id)->text(), "Sure?");
    rig.run(0.4);
    EXPECT_EQ(rig.del(id)->text(), "Delete");
    EXPECT_EQ(rig.screen()->notice()->text(), "");
    rig.del(id)->pressed.emit();  // asks again
    EXPECT_EQ(rig.del(id)->text(), "Sure?");
    EXPECT_EQ(rig.services->characters->scan().size(), 1u);
}

TEST(CharactersScreen, FailedDeleteSaysSoAndKeepsTheRow) {
    ScreenRig rig(1);
    const std::string id = rig.ids[0];
    // Replaces the local delete with one that fails. The second press must then leave the row in
    // place, put the button back to "Delete" and queue nothing for the server.
    rig.screen()->delete_local = [](const std::string&) { return false; };
    rig.screen()->press_delete(id);
    rig.screen()->press_delete(id);
    EXPECT_EQ(rig.screen()->notice()->text(), "Could not delete Pickwen.");
    EXPECT_NE(rig.row(id), nullptr);
    EXPECT_EQ(rig.del(id)->text(), "Delete");
    EXPECT_TRUE(rig.services->cloud_save->queued_deletions().empty());
}

TEST(CharactersScreen, LivingHardcoreDeleteIsNoDeath) {
    // Uses MenuRig directly because ScreenRig passes no mode when it adds its characters.
    MenuRig rig({"--characters"});
    const std::string id = rig.add_character("Pickwen", "hardcore");
    rig.open();
    rig.menu()->characters()->press_delete(id);
    EXPECT_EQ(rig.menu()->characters()->notice()->text(),
              "Press Sure? to delete Pickwen for good. Your awards and collection stay. (Not recorded as a death.)");
}

TEST(CharactersScreen, PlayAndBackGoThroughTheMenu) {
    ScreenRig rig(1);
    rig.screen()->find<eng::Button>("Back")->pressed.emit();
    // Back takes the screen away altogether, so it has to be opened again before a row's play
    // button can be pressed.
    EXPECT_EQ(rig.menu()->characters(), nullptr);
    ASSERT_NE(rig.menu()->button("Continue"), nullptr);
    rig.menu()->open_characters();
    rig.tree.step(1.0 / 60);
    rig.row(rig.ids[0])->find<eng::Button>("play")->pressed.emit();
    rig.tree.step(1.0 / 60);
    ASSERT_NE(rig.world(), nullptr);
    EXPECT_EQ(rig.gs().run_id, rig.ids[0]);
}

}  // namespace

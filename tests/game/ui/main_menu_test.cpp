// The main menu entered as the game enters it, with the real world behind its starts.
#include "ui/main_menu.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/util/json_file.hpp"
#include "game/ui/menu_rig.hpp"
#include "ui/characters_screen.hpp"
#include "ui/pause_menu.hpp"

using test::MenuRig;

namespace {

// Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the text is on disk before the next line reads it.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

// Collects the names of the card's buttons, not their captions, depth first and in child order. It
// does not look inside a button. The walk is a std::function because it calls itself.
std::vector<std::string> card_names(MainMenu* m) {
    std::vector<std::string> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (size_t i = 0; i < n->child_count(); ++i) {
            eng::Node* c = n->child(i);
            if (dynamic_cast<eng::Button*>(c)) out.push_back(c->name());
            else walk(c);
        }
    };
    walk(m->card());
    return out;
}

TEST(MainMenu, WithoutCharactersNewAdventurerHasTheFocus) {
    MenuRig rig;
    // Only the opening is captured, so the count below shows that the ready line is printed
    // exactly once by it.
    testing::internal::CaptureStdout();
    MainMenu* m = rig.open();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(count_of(out, "READY main_menu\n"), 1u);
    EXPECT_FALSE(m->character_line()->visible());
    // No Continue in the list: without a character there is nothing to continue, and the focus
    // falls to NewAdventurer.
    EXPECT_EQ(card_names(m), (std::vector<std::string>{"Characters", "NewAdventurer", "NewHardcore", "Controls",
                                                       "PlayTogether", "Settings", "Quit"}));
    EXPECT_TRUE(m->button("NewAdventurer")->has_focus());
    EXPECT_EQ(m->status_line(), nullptr);  // shared save off
    rig.press("Quit");
    EXPECT_EQ(rig.quits, 1);
}

TEST(MainMenu, NewAdventurerAfterAScratchWorldSavesAgain) {
    MenuRig rig;
    ASSERT_NE(rig.enter(), nullptr);  // a scratch world switches autosave off
    EXPECT_FALSE(rig.gs().autosave);
    rig.open();
    rig.press("NewAdventurer");
    // The start is only marked here. The world appears in the next step, which leaves room for the
    // second press below.
    EXPECT_TRUE(rig.menu()->leaving());
    rig.press("NewHardcore");  // a second start does nothing
    rig.tree.step(1.0 / 60);
    ASSERT_NE(rig.world(), nullptr);
    EXPECT_TRUE(rig.gs().autosave);
    // Still "adventurer", so the NewHardcore press in between did not replace the first start.
    EXPECT_EQ(rig.gs().mode, "adventurer");
    EXPECT_TRUE(rig.services->cloud_save->force_next);
    // Shows that autosave is back in effect and not just a flag: the save succeeds and the scan
    // finds exactly one character.
    EXPECT_TRUE(SaveLoad::save_game(*rig.services));
    EXPECT_EQ(rig.services->characters->scan().size(), 1u);
}

TEST(MainMenu, ContinueResumesTheCurrentCharacterAfterAScratchWorld) {
    MenuRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    const std::string id = rig.add_character("Pickwen", "adventurer", 3);
    // The state left by a scratch world. Continue must turn saving on again, or the resumed
    // character's progress would not be kept.
    rig.gs().autosave = false;
    MainMenu* m = rig.open();
    const eng::Json rows = rig.services->characters->scan();
    ASSERT_EQ(rows.size(), 1u);
    // The level is taken from the scanned row, so the expected text holds whatever level a new
    // character has. The day is the 3 given above.
    EXPECT_EQ(m->character_line()->text(),
              eng::strf("Pickwen \u00b7 Adventurer \u00b7 Lv %d \u00b7 Day 3", eng::jint(rows[0], "total_level")));
    EXPECT_TRUE(m->button("Continue")->has_focus());
    rig.press("Continue");
    rig.tree.step(1.0 / 60);
    ASSERT_NE(rig.world(), nullptr);
    EXPECT_EQ(rig.gs().run_id, id);
    EXPECT_EQ(rig.gs().day_count, 3);
    EXPECT_TRUE(rig.gs().autosave);
}

TEST(MainMenu, DamagedSaveShowsItsErrorThenAFreshCharacterStarts) {
    MenuRig rig;
    const std::string id = rig.add_character("Pickwen");
    const std::string path = rig.services->characters->path_for(id);
    // Valid JSON with a known name, but the position is text, so the damage shows only when the
    // fields are read.
    write(path, R"({"version": 6, "player_name": "Pickwen", "player_pos": "here"})");
    // Removes the backup too, so that no good copy lies next to the damaged save.
    std::remove((path + ".bak").c_str());
    MainMenu* m = rig.open();
    rig.press("Continue");
    EXPECT_NE(m->notice()->text().find("damaged"), std::string::npos) << m->notice()->text();
    EXPECT_NE(rig.gs().run_id, id);  // a fresh character
    rig.press("NewAdventurer");      // leaving: no second start
    // The error stays readable for about three seconds: no world after 2.9 s, and a world once 3.2
    // s have passed.
    rig.run(2.9);
    EXPECT_EQ(rig.world(), nullptr);
    rig.run(0.3);
    EXPECT_NE(rig.world(), nullptr);
}

TEST(MainMenu, NewerSaveIsRefusedAndTheMenuStaysUsable) {
    MenuRig rig;
    const std::string id = rig.add_character("Pickwen");
    // A version far above the 6 used in the damaged save. Unlike damage, this must not lead to a
    // fresh character.
    write(rig.services->characters->path_for(id), R"({"version": 999, "player_name": "Pickwen"})");
    MainMenu* m = rig.open();
    rig.press("Continue");
    EXPECT_NE(m->notice()->text().find("newer version"), std::string::npos);
    EXPECT_FALSE(m->leaving());
    // Longer than the delay after a damaged save, so a start that was wrongly scheduled would have
    // happened by now.
    rig.run(4);
    EXPECT_EQ(rig.menu(), m);
    rig.press("NewAdventurer");
    rig.tree.step(1.0 / 60);
    EXPECT_NE(rig.world(), nullptr);
}

TEST(MainMenu, FullDeviceOnlySaysSo) {
    MenuRig rig({"--characters"});
    // All eight share one name and still count as eight characters.
    for (int i = 0; i < 8; ++i) rig.add_character("Pickwen");
    MainMenu* m = rig.open();
    ASSERT_NE(m->characters(), nullptr);
    EXPECT_EQ(m->characters()->title()->text(), "CHARACTERS   8/8");
    m->close_characters();
    rig.press("NewAdventurer");
    EXPECT_EQ(m->notice()->text(), "Full: 8 characters. Delete one in Characters first.");
    EXPECT_FALSE(m->leaving());
    // A start takes effect in the next step, so one is run to show that none was waiting.
    rig.tree.step(1.0 / 60);
    EXPECT_EQ(rig.menu(), m);
}

TEST(MainMenu, DataErrorsShowOnlyTheErrorsAndQuit) {
    // The option to open the character list is given as well, to show that data errors win over
    // it.
    MenuRig rig({"--data-dir=" + std::string(QUARROW_FIXTURES) + "/data/broken", "--characters"});
    MainMenu* m = rig.open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(card_names(m), std::vector<std::string>{"Quit"});
    EXPECT_TRUE(m->button("Quit")->has_focus());
    EXPECT_NE(m->card()->find<eng::Label>("ErrorText")->text().find("types.json"), std::string::npos);
    EXPECT_EQ(m->characters(), nullptr);
    // Called directly, since the card has no button for them. With broken data both must do
    // nothing.
    m->open_characters();
    m->play_character("x");
    EXPECT_EQ(m->characters(), nullptr);
    EXPECT_FALSE(m->leaving());
}

TEST(MainMenu, OptionsRunAtTheEndOfTheFirstFrame) {
    MenuRig rig({"--pause", "--panel=controls", "--shot=/nowhere/x.png", "--demo=human"});
    rig.scenes->go(Scenes::MAIN_MENU);
    // A single step is enough for all the options to take effect.
    rig.tree.step(1.0 / 60);
    PauseMenu* pause = rig.scenes->pause_menu;
    EXPECT_TRUE(pause->is_open());
    EXPECT_EQ(pause->panel(), "controls");
    using MenuRules::MenuArg;
    // The menu does not carry out these two itself but hands them on, in command line order. An
    // option without a value of its own arrives with empty text.
    EXPECT_EQ(rig.dev_args, (std::vector<MenuArg>{{MenuArg::shot, "/nowhere/x.png"}, {MenuArg::demo_human, ""}}));
}

TEST(MainMenu, PullKeepsPlayDisabledUntilItAnswers) {
    MenuRig rig;
    rig.add_character("Pickwen");
    // Keeps each answer callback in a list until the test calls it, so the time while a request is
    // pending can be examined step by step.
    test::LateCloud* cloud = rig.late_cloud();
    MainMenu* m = rig.open();
    ASSERT_EQ(cloud->pulls.size(), 1u);
    EXPECT_TRUE(m->syncing());
    EXPECT_EQ(m->status_line()->text(), "Checking shared save...");
    // True only when the three ways to start are disabled and Characters and Settings are still
    // usable.
    auto play_disabled = [&] {
        for (const char* b : {"Continue", "NewAdventurer", "NewHardcore"})
            if (!m->button(b)->disabled()) return false;
        return !m->button("Characters")->disabled() && !m->button("Settings")->disabled();
    };
    EXPECT_TRUE(play_disabled());
    // A rebuild while the pull runs keeps them disabled.
    m->open_characters();
    m->close_characters();
    EXPECT_TRUE(play_disabled());
    // Starts asked for by the list change nothing while the pull may replace the characters.
    m->open_characters();
    // Read from the list while it is open; the same id is used again once the pull has answered.
    const std::string id = eng::jstr(m->characters()->rows()[0], "id");
    m->characters()->play(id);
    m->characters()->request_new(false);
    EXPECT_EQ(m->notice()->text(), "Checking shared save...");
    EXPECT_FALSE(m->leaving());
    EXPECT_NE(m->characters(), nullptr);
    // The refused start must not ask for the character's save either.
    EXPECT_TRUE(cloud->saves.empty());
    m->close_characters();
    // Set before the answer, because the menu shows this text when the answer arrives.
    cloud->status = "Shared save: up to date";
    cloud->pulls[0](false);
    EXPECT_FALSE(m->syncing());
    EXPECT_FALSE(play_disabled());
    EXPECT_EQ(m->status_line()->text(), "Shared save: up to date");
    // A character picked from the list is fetched first, then continued.
    m->play_character(id);
    // One request, for this character only. The start waits for it, so the menu is not leaving
    // yet.
    ASSERT_EQ(cloud->save_ids, std::vector<std::string>{id});
    EXPECT_FALSE(m->leaving());
    cloud->saves[0](false);
    rig.tree.step(1.0 / 60);
    ASSERT_NE(rig.world(), nullptr);
    EXPECT_EQ(rig.gs().run_id, id);
}

TEST(MainMenu, LateAnswerAfterTheMenuLeftIsDropped) {
    MenuRig rig;
    test::LateCloud* cloud = rig.late_cloud();
    rig.open();
    ASSERT_EQ(cloud->pulls.size(), 1u);
    // Enters a world while the pull is still pending, so the callback held by the cloud outlives
    // the menu that made it.
    ASSERT_NE(rig.enter(), nullptr);  // the menu is gone
    cloud->status = "late";
    // Answering now must not reach into the menu that is gone or disturb the running world.
    cloud->pulls[0](true);
    rig.tree.step(1.0 / 60);
    EXPECT_NE(rig.world(), nullptr);
}

TEST(MainMenu, ResumeContinuesAfterThePull) {
    MenuRig rig({"--resume"});
    const std::string id = rig.add_character("Pickwen");
    test::LateCloud* cloud = rig.late_cloud();
    rig.open();
    // The option does not skip the wait: the pull may still replace the character to be resumed.
    EXPECT_EQ(rig.world(), nullptr);
    cloud->pulls[0](false);
    // No button is pressed. The answer alone starts the current character in the next step.
    rig.tree.step(1.0 / 60);
    ASSERT_NE(rig.world(), nullptr);
    EXPECT_EQ(rig.gs().run_id, id);
}

}  // namespace

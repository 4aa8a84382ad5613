/*
 * Checks the menu's decisions as plain calls on PauseRules, with no menu, scene or tree behind
 * them: which buttons show, which panel or screen a name leads to, when an action is refused and
 * what pause remains. at() packs the flags and the set of panels into the Shown value that shown()
 * and shows() take, and the other rules take their flags or names directly.
 */
#include "ui/pause_rules.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string_view>;

PauseRules::Shown at(bool world, bool phone, bool update, std::set<std::string, std::less<>> panels) {
    PauseRules::Shown s;
    s.in_world = world;
    s.phone = phone;
    s.has_update = update;
    // Captures the set by value, because the returned Shown is used after this function's
    // parameter is gone.
    s.has_panel = [panels](std::string_view p) { return panels.count(p) > 0; };
    return s;
}

TEST(PauseRules, WhichButtonsShow) {
    const std::set<std::string, std::less<>> all{"controls", "settings", "coop", "bug"};
    const std::set<std::string, std::less<>> round{"controls", "settings"};
    struct Case {
        const char* what;
        PauseRules::Shown at;
        Names want;
    } cases[] = {
        {"main menu, every panel", at(false, false, false, all),
         {"Resume", "Controls", "Settings", "Report a bug", "Play together", "Quit"}},
        {"main menu, two panels", at(false, false, false, round), {"Resume", "Controls", "Settings", "Quit"}},
        {"main menu, no panels", at(false, false, false, {}), {"Resume", "Quit"}},
        {"world on a desktop",
         at(true, false, false, round),
         {"Resume", "Save", "Go to camp", "Skills", "Character", "Party", "Quests", "Edit", "Controls", "Settings",
          "Main Menu", "Quit"}},
        {"an update on a desktop stays hidden", at(false, false, true, round),
         {"Resume", "Controls", "Settings", "Quit"}},
        {"a phone without an update", at(false, true, false, round), {"Resume", "Controls", "Settings", "Quit"}},
        {"an update on a phone", at(false, true, true, round),
         {"Resume", "Controls", "Settings", "Get update", "Quit"}},
        {"an update on a phone in the world",
         at(true, true, true, all),
         {"Resume", "Save", "Go to camp", "Skills", "Character", "Party", "Quests", "Edit", "Controls", "Settings",
          "Report a bug", "Play together", "Main Menu", "Get update", "Quit"}},
    };
    // Comparing whole vectors checks the order as well as the choice: Resume comes first, Quit
    // last, and "Get update" sits just before Quit even when Main Menu is shown.
    for (const Case& c : cases) EXPECT_EQ(PauseRules::shown(c.at), c.want) << c.what;
    // No panel test at all hides every panel's button rather than failing.
    PauseRules::Shown bare;
    EXPECT_EQ(PauseRules::shown(bare), (Names{"Resume", "Quit"}));
    // A name that is no button stays hidden even with every flag and panel switched on.
    EXPECT_FALSE(PauseRules::shows("Pet the cat", at(true, true, true, all)));
}

// Button labels and panel names are separate sets. panel_of() turns a label such as "Report a bug"
// into "bug", while panel_for() takes a panel name, matches case exactly and falls back to
// "settings"; even "bug" falls back there, though a button leads to that panel.
TEST(PauseRules, PanelsAndScreensByName) {
    EXPECT_EQ(PauseRules::panel_of("Controls"), "controls");
    EXPECT_EQ(PauseRules::panel_of("Settings"), "settings");
    EXPECT_EQ(PauseRules::panel_of("Report a bug"), "bug");
    EXPECT_EQ(PauseRules::panel_of("Play together"), "coop");
    EXPECT_EQ(PauseRules::panel_of("Resume"), "");
    // open_panel: two names are their own panels, anything else is the settings.
    for (auto [which, want] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"controls", "controls"}, {"coop", "coop"}, {"settings", "settings"}, {"", "settings"}, {"bug", "settings"},
             {"Controls", "settings"}})
        EXPECT_EQ(PauseRules::panel_for(which), want) << which;
    // world_screen() returns a pointer that is null for a button without a screen entry, so this
    // stops the test before the lines below dereference it.
    ASSERT_NE(PauseRules::world_screen("Character"), nullptr);
    EXPECT_EQ(PauseRules::world_screen("Character")->member, "character_screen");
    EXPECT_EQ(PauseRules::world_screen("Quests")->tab, "quests");
    // Edit has no entry here; the menu sends it to open_editor() instead of a book tab or screen.
    EXPECT_EQ(PauseRules::world_screen("Edit"), nullptr);
}

TEST(PauseRules, RefusalsAndThePauseLeftBehind) {
    EXPECT_EQ(PauseRules::save_refusal(false, true), "Nothing to save yet.");
    EXPECT_EQ(PauseRules::save_refusal(true, false), "Nothing to save yet.");  // a scratch game
    EXPECT_EQ(PauseRules::save_refusal(true, true), "");
    // The rows fix the order of the checks: world, then member, then battle. With world true,
    // member false and battle true the answer is still "Not here", so the fight is mentioned only
    // when the screen could otherwise open.
    struct Case {
        bool world, member, battle;
        std::string_view want;
    } cases[] = {
        {false, false, false, "Not here. Start a game first."},
        {false, true, true, "Not here. Start a game first."},
        {true, false, true, "Not here. Start a game first."},
        {true, true, true, "Finish the fight first."},
        {true, true, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PauseRules::screen_refusal(c.world, c.member, c.battle), c.want)
            << c.world << c.member << c.battle;
    // The pause survives only when the first flag is true and the second false; the second flag
    // overrides a pause that was there before.
    EXPECT_TRUE(PauseRules::paused_after(true, false));
    EXPECT_FALSE(PauseRules::paused_after(true, true));
    EXPECT_FALSE(PauseRules::paused_after(false, false));
}

}  // namespace

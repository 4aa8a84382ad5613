#pragma once
// The pause menu's choices as plain functions: which buttons show, which panel a name opens,
// what a press refuses with, and the pause state left behind when the menu closes.
#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace PauseRules {

inline constexpr std::array<std::string_view, 15> BUTTONS = {
    "Resume", "Save",     "Go to camp", "Skills",       "Character",     "Party",     "Quests",    "Edit",
    "Controls", "Settings", "Report a bug", "Play together", "Main Menu", "Get update", "Quit"};
inline constexpr std::array<std::string_view, 8> WORLD_ONLY = {"Save",  "Go to camp", "Skills", "Character",
                                                               "Party", "Quests",     "Edit",   "Main Menu"};
inline constexpr std::array<std::string_view, 4> PANELS = {"controls", "settings", "coop", "bug"};

inline constexpr std::string_view NOTHING_TO_SAVE = "Nothing to save yet.";
inline constexpr std::string_view SAVED = "Saved.";
inline constexpr std::string_view SAVE_FAILED = "Could not write the save file.";
inline constexpr std::string_view NOT_IN_GAME = "Not here. Start a game first.";
inline constexpr std::string_view IN_FIGHT = "Finish the fight first.";
inline constexpr std::string_view NOT_HERE = "Not here.";

inline constexpr int columns(bool touch) { return touch ? 3 : 2; }
bool world_only(std::string_view name);

// The panel a button shows ("Controls" -> "controls"), "" for a button that shows none.
std::string_view panel_of(std::string_view button);
// The panel open_panel shows for a name: "controls" and "coop" themselves, anything else the
// settings.
std::string_view panel_for(std::string_view which);

// A world screen's button: the world member it opens and its book tab.
struct WorldScreen {
    std::string_view button, member, tab;
};
inline constexpr std::array<WorldScreen, 4> WORLD_SCREENS = {{{"Skills", "skills_screen", "skills"},
                                                             {"Character", "character_screen", "character"},
                                                             {"Party", "party_screen", "party"},
                                                             {"Quests", "quest_log", "quests"}}};
const WorldScreen* world_screen(std::string_view button);
inline constexpr std::string_view EDIT_MEMBER = "edit_mode";
inline constexpr std::string_view EDIT_TAB = "map";

// What the shown set depends on at one opening.
struct Shown {
    bool in_world = false;
    bool phone = false;
    bool has_update = false;                          // the server names a newer version
    std::function<bool(std::string_view)> has_panel;  // a panel registered by that name
};
bool shows(std::string_view button, const Shown& at);
// The shown buttons in grid order.
std::vector<std::string_view> shown(const Shown& at);

// Save's refusal ("" to write): outside the world, and in a game that never saves (scratch).
std::string_view save_refusal(bool world, bool autosave);
// A world screen's (or the editor's) refusal, "" to open it.
std::string_view screen_refusal(bool world, bool has_member, bool battle);
// The pause state after closing: the one found at opening, except that Main Menu unpauses.
inline constexpr bool paused_after(bool was_paused, bool to_main_menu) { return was_paused && !to_main_menu; }

}  // namespace PauseRules

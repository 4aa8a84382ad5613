/*
 * Answers the pause menu's questions from constant tables and the arguments alone, keeping no
 * state. shows combines the world limit, the update condition and the registered panels, and shown
 * filters BUTTONS through it in grid order.
 */
#include "ui/pause_rules.hpp"

#include <algorithm>

namespace PauseRules {

bool world_only(std::string_view name) {
    return std::find(WORLD_ONLY.begin(), WORLD_ONLY.end(), name) != WORLD_ONLY.end();
}

std::string_view panel_of(std::string_view button) {
    if (button == "Controls") return "controls";
    if (button == "Settings") return "settings";
    if (button == "Report a bug") return "bug";
    if (button == "Play together") return "coop";
    return {};
}

std::string_view panel_for(std::string_view which) {
    if (which == "controls") return "controls";
    if (which == "coop") return "coop";
    return "settings";
}

const WorldScreen* world_screen(std::string_view button) {
    for (const WorldScreen& w : WORLD_SCREENS)
        if (w.button == button) return &w;
    return nullptr;
}

bool shows(std::string_view button, const Shown& at) {
    // Outside a world "Save" stops here, while "Settings" goes on to the panel test.
    if (world_only(button) && !at.in_world) return false;
    if (button == "Get update") return at.has_update && at.phone;
    const std::string_view panel = panel_of(button);
    // An unset has_panel counts as having no panels.
    if (!panel.empty()) return at.has_panel && at.has_panel(panel);
    return std::find(BUTTONS.begin(), BUTTONS.end(), button) != BUTTONS.end();
}

std::vector<std::string_view> shown(const Shown& at) {
    std::vector<std::string_view> out;
    for (std::string_view b : BUTTONS)
        if (shows(b, at)) out.push_back(b);
    return out;
}

std::string_view save_refusal(bool world, bool autosave) { return world && autosave ? "" : NOTHING_TO_SAVE; }

std::string_view screen_refusal(bool world, bool has_member, bool battle) {
    // Tested before the fight, so a missing world is named as the reason even when battle is true.
    if (!world || !has_member) return NOT_IN_GAME;
    if (battle) return IN_FIGHT;
    return {};
}

}  // namespace PauseRules

/*
 * Decides whether an automatic save may run, calls the writer, and reports a failure to the log
 * and the player. The warning flag lives in the GameState, so it is shared by every moment that
 * asks for a save.
 */
#include "world/save_gate.hpp"

#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace SaveGate {

bool save_game_seam(GameState&) { return true; }

std::string_view moment_name(SaveMoment m) {
    switch (m) {
        case SaveMoment::countdown: return "autosave";
        case SaveMoment::map_change: return "map change";
        case SaveMoment::leave_tree: return "leaving the world";
        case SaveMoment::close_request: return "window close";
        case SaveMoment::background: return "background";
    }
    return "save";
}

bool save_if_allowed(GameState& gs, bool editing, SaveMoment moment, const Writer& write) {
    if (!gs.autosave || editing || gs.run_ended) return false;
    // An empty writer falls back on the seam, which counts as a success and so clears the warning
    // flag.
    const bool ok = write ? write(gs) : save_game_seam(gs);
    if (ok) {
        gs._save_warned = false;
        return true;
    }
    eng::log_error(eng::strf("save (%s): could not write the save file", std::string(moment_name(moment)).c_str()));
    if (!gs._save_warned) {
        gs._save_warned = true;
        gs.say("Could not write the save file.");
    }
    return true;
}

}  // namespace SaveGate

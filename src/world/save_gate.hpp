#pragma once
// The one gate of every automatic save made while a world is up.
#include <functional>
#include <string_view>

#include "core/game_state.hpp"

// The moments that ask for a save; the cloud-save push and the editor add theirs later.
enum class SaveMoment {
    countdown = 1,   // the 60-second autosave
    map_change,      // the state already holds the target map
    leave_tree,      // the world root leaves the scene
    close_request,   // the window is closing
    background,      // the application goes to the background
};

namespace SaveGate {

// Writes the active character's save; false when the write failed.
using Writer = std::function<bool(GameState&)>;

// Saving is not built yet: this writes nothing and reports success.
bool save_game_seam(GameState& gs);

std::string_view moment_name(SaveMoment m);

// Saves when autosave is on and the editor is closed. A finished hardcore run is refused
// quietly; a failed write is logged and told to the player once until a save succeeds.
// Returns whether the writer ran.
bool save_if_allowed(GameState& gs, bool editing, SaveMoment moment, const Writer& write = save_game_seam);

}  // namespace SaveGate

#pragma once
// The home island's rules. Only the map ids, the default island and the checks of a saved
// island are here so far. `cfg` is the island table (home.json; empty: its defaults).
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

class GameState;

namespace HomeIsland {

inline constexpr std::string_view MAP_ID = "home";        // the player's own island
inline constexpr std::string_view VISIT_ID = "visit";     // a friend's island, read only
inline constexpr std::string_view VILLAGE_ID = "village"; // a friend's shared village

bool is_island(std::string_view map_id);
// A friend's island is looked at, never changed.
bool read_only(std::string_view map_id);

// The character's own trophies ({"name", "id"} records) and capes (colours), shown on the
// island's shelf and rack; none until the island's collections are kept.
eng::Json home_trophies(const GameState& gs);
eng::Json cape_colors(const eng::Json& achievements_table, const eng::Json& earned);

// The door digit of the island portal. "9" until the island table is read.
std::string portal_digit();

// maps/home.txt of the given data folder, "" when it is missing.
std::string default_text(const std::string& data_dir);

// An island code as the save server hands them out: "len" letters of "alphabet" (the "code"
// section).
bool valid_code(std::string_view code, const eng::Json& cfg = eng::empty_object());

// A map text that may stand as an island: not blank, at most "max_visit_bytes" letters, a map
// the legend reads without errors (no spawn needed), between "min_size" and "max_size" cells,
// and each letter of "keep" exactly as often as it says.
bool valid_text(std::string_view text, const eng::Json& legend, const eng::Json& cfg = eng::empty_object());

}  // namespace HomeIsland

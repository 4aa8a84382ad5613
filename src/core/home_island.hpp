#pragma once
// The home island's rules. Only the map ids and the default island are here so far.
#include <string>
#include <string_view>

namespace HomeIsland {

inline constexpr std::string_view MAP_ID = "home";        // the player's own island
inline constexpr std::string_view VISIT_ID = "visit";     // a friend's island, read only
inline constexpr std::string_view VILLAGE_ID = "village"; // a friend's shared village

bool is_island(std::string_view map_id);

// The door digit of the island portal. "9" until the island table is read.
std::string portal_digit();

// maps/home.txt of the given data folder, "" when it is missing.
std::string default_text(const std::string& data_dir);

}  // namespace HomeIsland

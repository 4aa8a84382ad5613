#pragma once
// The map border: dimmed tiles around an outdoor map, the neighbouring map's edge where the
// world map places one, else the map's own edge mirrored. The rules are pure; the build is
// `World::build_beyond`.
#include <map>
#include <string>
#include <vector>

#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

namespace Beyond {

inline constexpr int DEPTH = 24;
inline constexpr eng::Color DIM{0.55f, 0.6f, 0.66f, 1};
inline constexpr int GROUND_Z = -12, THINGS_Z = -11;

// A map's rows as letters: the stored text's non-blank lines, trailing blanks dropped.
using Rows = std::vector<std::vector<std::string>>;
Rows rows_of(const std::string& text);

// An outdoor map: one `maps` holds that has no `indoor_bg` entry in the day table.
bool outdoor(const std::string& map_id, const eng::Json& maps, const eng::Json& day);

// Side ("n", "s", "e", "w") -> the outdoor map the world map places there; file order, later wins.
std::map<std::string, std::string> neighbours(const std::string& map_id, const eng::Json& world_map,
                                              const eng::Json& maps, const eng::Json& day);

// The letter of a border cell of a w x h map; "." for a row too short.
std::string letter_at(int x, int y, int w, int h, const Rows& own, const std::map<std::string, Rows>& sides);

}  // namespace Beyond

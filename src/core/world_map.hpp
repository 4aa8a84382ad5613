#pragma once
// The rules behind the map screen: the colour each map letter is drawn in, which maps the doors
// join, and the monster levels of a map. Stateless; every table is passed in.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

namespace WorldMap {

inline constexpr eng::Color DOOR{1.0f, 0.85f, 0.3f};
inline constexpr eng::Color PERSON{1.0f, 1.0f, 1.0f};
inline constexpr eng::Color STATION{1.0f, 0.55f, 0.25f};
inline constexpr eng::Color PLOT{0.5f, 0.33f, 0.2f};
inline constexpr eng::Color WATER{0.25f, 0.45f, 0.8f};
inline constexpr eng::Color TREE{0.15f, 0.45f, 0.2f};
inline constexpr eng::Color ROCK{0.55f, 0.5f, 0.45f};
inline constexpr eng::Color ZONE{0.55f, 0.5f, 0.3f};
inline constexpr eng::Color WALL{0.22f, 0.22f, 0.26f};
inline constexpr eng::Color PATH{0.75f, 0.6f, 0.4f};
inline constexpr eng::Color GROUND{0.35f, 0.6f, 0.3f};

// The first rule that holds: door digit, person, station, plot, water, node (tree on grass,
// else rock), zone, solid, path; anything else, unknown letters too, is ground.
eng::Color color_for(std::string_view letter, const eng::Json& legend);

// [map id, map id] of every door pair that is an object with text sides "a" and "b"; a side's
// map is its text before the first ":". Two doors between the same maps give the pair twice.
std::vector<std::pair<std::string, std::string>> links(const eng::Json& doors);

// "Lv %d-%d" over the encounter levels of every zone cell of the map, "" when none has any. A
// "levels" written backwards is ordered; one that is not two numbers is left out.
std::string band(std::string_view map_text, const eng::Json& legend, const eng::Json& encounters);

}  // namespace WorldMap

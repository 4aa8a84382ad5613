#pragma once
// The encounter zones as the player reads them: a zone's name, its level range and how
// dangerous it is for a level. Stateless.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

namespace Areas {

// "tall_grass" and "tall grass" both read "Tall Grass".
std::string title_case(std::string_view text);
// The name of the first legend entry of that zone, else the zone id, as a title.
std::string zone_name(std::string_view zone, const eng::Json& legend);
// "Lv %d-%d" of the entry's `levels` ([1, 1] without one).
std::string level_text(const eng::Json& entry);
// "Easy", "Fair", "Hard" or "Deadly" for a monster of `level`.
std::string danger_word(const eng::Json& entry, int level);

}  // namespace Areas

#pragma once
// Awards over achievements.json ({"list": [award, ...]}). Only the look-ups a save needs so far.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

namespace Achievements {

// The award's entry; an empty map when unknown.
const eng::Json& find(const eng::Json& table, std::string_view id);
// The title when it is the reward "title" of an earned award, else "".
std::string valid_title(std::string_view title, const eng::Json& table, const eng::Json& earned);

}  // namespace Achievements

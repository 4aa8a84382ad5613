#pragma once
// Reading a record file the game wrote itself, where anything but a JSON object means damage.
#include <string>

#include "engine/util/json.hpp"

namespace eng {

// The file's JSON object; null when it is missing, unreadable or holds anything else.
Json read_json_object(const std::string& path);

}  // namespace eng

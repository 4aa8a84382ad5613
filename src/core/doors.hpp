#pragma once
// The door table: pairs {"a": "map:digit", "b": "map:digit"} that join two doors both ways.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/util/json.hpp"


struct DoorSide {
    std::string map;
    std::string digit;
    bool empty() const { return map.empty(); }
    bool operator==(const DoorSide&) const = default;
};

// Map id -> the door digits that occur in its text, each once, in order of first appearance.
using MapDigits = std::unordered_map<std::string, std::vector<std::string>>;

namespace Doors {

// "map:digit": exactly one colon, a non-empty map id, one digit 0-9. Anything else (a side that
// is no text included) gives an empty side.
DoorSide parse_side(const eng::Json& side);

// Where a door leads: the first pair holding this side decides, even when its other side is
// malformed (then the answer is empty).
DoorSide other_side(const eng::Json& table, std::string_view map_id, std::string_view digit);

// Every problem of the table against the maps, in table order.
std::vector<std::string> validate(const eng::Json& table, const MapDigits& map_digits,
                                  const std::vector<std::string>& map_names);

}  // namespace Doors


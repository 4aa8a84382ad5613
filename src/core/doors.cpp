/*
 * Reads the door table, whose sides are texts such as "town:1". parse_side splits one side and
 * signals failure with an empty DoorSide, which other_side passes on to its caller and validate
 * turns into a message. Lookups scan the pairs in order and compare raw text, so only the side
 * that is returned gets parsed.
 */
#include "core/doors.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/ids.hpp"
#include "engine/util/strings.hpp"

namespace Doors {

DoorSide parse_side(const eng::Json& side) {
    if (!side.is_string()) return {};
    const std::string& s = side.get_ref<const std::string&>();
    const auto colon = s.find(':');
    // The second find starts after the first colon, so "a:b:1" is refused rather than split at
    // either colon.
    if (colon == std::string::npos || colon == 0 || s.find(':', colon + 1) != std::string::npos) return {};
    const std::string digit = s.substr(colon + 1);
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return {};
    return {s.substr(0, colon), digit};
}

DoorSide other_side(const eng::Json& table, std::string_view map_id, std::string_view digit) {
    if (!table.is_array()) return {};
    const std::string me = std::string(map_id) + ":" + std::string(digit);
    for (const eng::Json& pair : table) {
        const eng::Json* a = eng::jget(pair, "a");
        const eng::Json* b = eng::jget(pair, "b");
        if (!a || !b) continue;
        // A pair works both ways: with a "town:1" and b "cave:2", asking for town 1 gives cave 2,
        // and asking for cave 2 gives town 1.
        if (a->is_string() && a->get_ref<const std::string&>() == me) return parse_side(*b);
        if (b->is_string() && b->get_ref<const std::string&>() == me) return parse_side(*a);
    }
    return {};
}

std::vector<std::string> validate(const eng::Json& table, const MapDigits& map_digits,
                                  const std::vector<std::string>& map_names) {
    std::vector<std::string> out;
    if (!table.is_array()) return out;
    const std::unordered_set<std::string> names(map_names.begin(), map_names.end());
    std::unordered_set<std::string> seen;
    int n = 0;
    for (const eng::Json& pair : table) {
        // Counted before the checks, so the number in the message is the pair's place in the
        // table, starting at 1, broken pairs included.
        ++n;
        const eng::Json* a = eng::jget(pair, "a");
        const eng::Json* b = eng::jget(pair, "b");
        if (!a || !b) {
            out.push_back(eng::strf("doors.json: pair %d needs a and b", n));
            continue;
        }
        for (const eng::Json* side : {a, b}) {
            const DoorSide s = parse_side(*side);
            const std::string text = json_text(*side);
            // A malformed side stops here and never enters `seen`, so repeating it gives this same
            // message again.
            if (s.empty()) {
                out.push_back("doors.json: '" + text + "' must look like map:digit");
                continue;
            }
            if (!names.count(s.map)) {
                out.push_back("doors.json: unknown map " + s.map + " in '" + text + "'");
            } else {
                auto it = map_digits.find(s.map);
                const bool has = it != map_digits.end() &&
                                 std::find(it->second.begin(), it->second.end(), s.digit) != it->second.end();
                if (!has) out.push_back("doors.json: " + s.map + " has no door " + s.digit + " on the map");
            }
            // The set spans both sides of all pairs, so a pair that joins a door to itself is
            // reported here too.
            if (!seen.insert(text).second) out.push_back("doors.json: " + text + " is in two pairs");
        }
    }
    return out;
}

}  // namespace Doors

#pragma once
// Whether a value is a tile ref: [col, row] or [sheet id, col, row] with numbers and a non-empty
// sheet id.
#include "engine/util/json.hpp"

inline bool is_tile_ref(const eng::Json& r) {
    if (!r.is_array()) return false;
    if (r.size() == 2) return eng::is_number(r[0]) && eng::is_number(r[1]);
    if (r.size() == 3)
        return r[0].is_string() && !r[0].get<std::string>().empty() && eng::is_number(r[1]) && eng::is_number(r[2]);
    return false;
}

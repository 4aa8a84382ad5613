#pragma once
// The shipped tables, read the way the game reads them.
#include <string>

#include "engine/util/files.hpp"
#include "core/data.hpp"
#include "engine/util/json.hpp"

namespace test {

inline eng::Json read_table(const std::string& path) {
    auto r = eng::read_json_file(path, eng::base_name(path));
    return r.ok ? Data::_strip(r.value) : eng::Json(nullptr);
}

inline std::string data_path(const std::string& name) {
    return std::string(QUARROW_SOURCE_DIR) + "/data/" + name;
}

// The shipped table as the game loads it (entries whose key begins with "_" left out).
inline eng::Json shipped_table(const std::string& name) {
    std::string path = data_path(name);
    if (!eng::file_exists(path)) path = data_path("maps/" + name);
    return read_table(path);
}

// The legend as the game loads it: legend.json with the characters' letters.
inline eng::Json shipped_legend() {
    eng::Json legend = shipped_table("legend.json");
    Data::add_npc_letters(legend, shipped_table("npcs.json"));
    return legend;
}

}  // namespace test

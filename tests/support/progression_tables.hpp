#pragma once
// The shipped progression tables, with the tables they name. The items, nodes, recipes and
// start values this content needs are kept in tests/fixtures/progression until they join the
// shipped files; an id the shipped file already has wins.
#include <string>

#include "engine/util/files.hpp"
#include "engine/util/json.hpp"

namespace test {

inline eng::Json read_table(const std::string& path) {
    auto r = eng::read_json_file(path, eng::base_name(path));
    if (!r.ok) return nullptr;
    eng::Json j = r.value;
    if (j.is_object()) {  // keys beginning with "_" are comments, as when the game loads them
        eng::Json out = eng::Json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key().empty() || it.key()[0] != '_') out[it.key()] = *it;
        return out;
    }
    return j;
}

inline std::string data_path(const std::string& name) {
    return std::string(QUARROW_SOURCE_DIR) + "/data/" + name;
}

// data/<name> joined with tests/fixtures/progression/<name>: maps by key, lists by "id".
inline eng::Json shipped_with_additions(const std::string& name) {
    eng::Json base = eng::file_exists(data_path(name)) ? read_table(data_path(name)) : nullptr;
    const eng::Json add = read_table(std::string(QUARROW_FIXTURES) + "/progression/" + name);
    if (add.is_array()) {
        if (!base.is_array()) base = eng::Json::array();
        for (const auto& e : add) {
            bool have = false;
            for (const auto& b : base) have = have || eng::jstr(b, "id") == eng::jstr(e, "id");
            if (!have) base.push_back(e);
        }
        return base;
    }
    if (!base.is_object()) base = eng::Json::object();
    if (add.is_object())
        for (auto it = add.begin(); it != add.end(); ++it)
            if (!base.contains(it.key())) base[it.key()] = *it;
    return base;
}

}  // namespace test

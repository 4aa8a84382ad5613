/*
 * Gives a test its own copy of a data folder that it can break and edit without touching the
 * repository: the constructor copies one fixture below a TempDir, put and remove_data change that
 * copy, and make builds a Data that reads it.
 */
#pragma once
// A copy of a fixture data folder and an empty user folder, both removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data.hpp"
#include "engine/util/files.hpp"
#include "support/temp_dir.hpp"

namespace test {

inline std::string fixture_data(const std::string& name) { return std::string(QUARROW_FIXTURES) + "/data/" + name; }
inline std::string shipped_data() { return std::string(QUARROW_SOURCE_DIR) + "/data"; }

class DataFolder {
public:
    explicit DataFolder(const std::string& fixture = "mini") {
        std::filesystem::copy(fixture_data(fixture), data(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(user());
    }
    std::string data() const { return _tmp.file("data"); }
    std::string user() const { return _tmp.file("user"); }
    // Paths are relative to the temporary folder, above both data and user. Missing parent folders
    // are made first, since ofstream makes none, and binary mode keeps NUL bytes and line ends as
    // given.
    void put(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(eng::dir_name(_tmp.file(rel)));
        std::ofstream(_tmp.file(rel), std::ios::binary | std::ios::trunc) << text;
    }
    void put_data(const std::string& rel, const std::string& text) const { put("data/" + rel, text); }
    void put_user_map(const std::string& id, const std::string& text) const { put("user/maps/" + id + ".txt", text); }
    void remove_data(const std::string& rel) const { std::filesystem::remove_all(_tmp.file("data/" + rel)); }
    // The game root stays the real source tree; only data and user are temporary.
    Data make(bool validate = false) const { return Data({data(), user(), QUARROW_SOURCE_DIR}, validate); }

private:
    TempDir _tmp;
};

}  // namespace test

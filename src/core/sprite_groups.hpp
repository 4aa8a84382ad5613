#pragma once
// Sheet cells the editor's tile picker suggests first, by what kind of thing gets a look, and
// single settings of the shipped network tables that one installation replaces. Stateless.
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

struct SpriteGroups {
    static constexpr size_t MAX_TILES = 90;

    // The group names for an entry of a kind ("monsters", "items", "legend", "player").
    static std::vector<std::string> groups_for(std::string_view kind, std::string_view id, const eng::Json& table,
                                               const eng::Json& items, const eng::Json& legend);
    // {sheet, c, r} of those groups' boxes on that pack, each cell once, at most MAX_TILES.
    static eng::Json tiles(std::string_view pack, const std::vector<std::string>& names, const eng::Json& table);
};

struct LocalCfg {
    static constexpr std::string_view FILE_NAME = "local.json";

    // local.json in the game's root folder.
    static std::string path_in(std::string_view root);
    // The file's object, read afresh on every call; empty when missing or no object.
    static eng::Json read(const std::string& path);
    // The local value trimmed when not blank, else the shipped one trimmed ("" when neither).
    static std::string pick(std::string_view key, const eng::Json& shipped, const eng::Json& local);
};

#pragma once
// Secrets over secrets.json: the parts the map drawing needs (hidden nodes, doors drawn as
// walls). Stateless.
#include <string>
#include <string_view>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

struct Secrets {
    static std::string key(std::string_view map_id, Cell cell);
    // A node with a "reveal" {skill, level} stays hidden while that skill's level is below it.
    static bool hidden(const eng::Json& node_def, const eng::Json& skill_levels);
    // True while some unopened wall of the map hides that door digit.
    static bool door_hidden(const eng::Json& table, std::string_view map_id, std::string_view digit,
                            const eng::Json& opened);
    // The letter drawn over a hidden door: the first wall's "look" ("#"), "" when not hidden.
    static std::string door_look(const eng::Json& table, std::string_view map_id, std::string_view digit,
                                 const eng::Json& opened);
    // The wall record of a cell ("walls" keyed by cell key), an empty map for none.
    static const eng::Json& wall(const eng::Json& table, std::string_view map_id, Cell cell);
    // The wall's "level", else the node's "level", else 1.
    static int wall_level(const eng::Json& table, std::string_view map_id, Cell cell, const eng::Json& node_def);
    // The level a node needs on a cell: a secret wall's own level, else the node's "level" (1).
    static int node_level(const eng::Json& table, std::string_view map_id, Cell cell, const eng::Json& node_def);
    // The letter a ground cell is drawn with.
    static std::string shown_letter(const eng::Json& table, std::string_view map_id, std::string_view letter,
                                    const eng::Json& opened);
};

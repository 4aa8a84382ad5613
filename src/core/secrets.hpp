#pragma once
// Secrets over secrets.json: the list of discoveries, chests, and the parts the map drawing
// needs (hidden nodes, doors drawn as walls). Stateless.
#include <string>
#include <string_view>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

struct Secrets {
    static std::string key(std::string_view map_id, Cell cell);
    static const eng::Json& list(const eng::Json& table);  // [] when missing
    static int total(const eng::Json& table);
    // Ids of the secrets an event meets: for "chests" those asking for at most `value` chests,
    // otherwise those whose check value equals `value` as text.
    static std::vector<std::string> matching(const eng::Json& table, std::string_view kind, const eng::Json& value);
    static std::string counter_text(const eng::Json& table, const eng::Json& found);  // "Secrets found 1/2"
    // {"ok": false, "why"} or {"ok": true, "name", "item", "n" (at least 1), "coins"}.
    static eng::Json chest_reward(const eng::Json& table, const eng::Json& opened, std::string_view map_id, Cell cell);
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
    // The map's closed walls within the hint radius (Chebyshev): `prospect_near` (4) when
    // prospecting, else `near` (1) of the "hint" settings.
    static std::vector<Cell> walls_near(const eng::Json& table, std::string_view map_id, Cell cell,
                                        const eng::Json& opened, bool prospecting);
    static std::string hint_text(const eng::Json& table);  // "This wall sounds hollow."
    // False for a map a "visited" secret names while the map is not yet visited.
    static bool map_shown(const eng::Json& table, std::string_view map_id, const eng::Json& visited);
    // True while an unfound "caught" secret names that monster: it stays off the lists.
    static bool hides_monster(const eng::Json& table, std::string_view monster, const eng::Json& found);
    // The maps "visited" secrets name, once each in list order.
    static std::vector<std::string> secret_maps(const eng::Json& table);
    // The entries of `layout` ({map id: anything}) whose map is shown.
    static eng::Json visible_layout(const eng::Json& table, const eng::Json& layout, const eng::Json& visited);
    // True when a zone lies only on secret maps not yet visited (a zone on no map shows).
    static bool hides_zone(const eng::Json& table, const std::vector<std::string>& maps, const eng::Json& visited);
    struct Row {
        std::string id, name, hint;  // "???" and "" until found
        bool found = false;
    };
    static std::vector<Row> rows(const eng::Json& table, const eng::Json& found);
    // Load errors of secrets.json against the maps ({id: text}), legend, items, monsters and the
    // door pairs of doors.json.
    static std::vector<std::string> validate(const eng::Json& table, const eng::Json& maps, const eng::Json& legend,
                                             const eng::Json& items, const eng::Json& monsters,
                                             const eng::Json& doors);
    // The letter a ground cell is drawn with.
    static std::string shown_letter(const eng::Json& table, std::string_view map_id, std::string_view letter,
                                    const eng::Json& opened);
};

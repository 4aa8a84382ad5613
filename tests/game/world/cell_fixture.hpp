/*
 * Builds a ready CellContext over a 10 by 7 map. CellFixture parses the map, points w at its own
 * bag and timers and at the shared tables, and answers the wild and bot hooks from two std::maps.
 * A test fills those maps or the bag, places the character with stand(), and takes ctx() last.
 */
#pragma once
// One small map for the cell rules and the walker, with hooks the tests fill in.
#include <map>
#include <string>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "world/cell_context.hpp"

namespace test {

inline const eng::Json& cell_legend() {
    static const eng::Json legend = eng::Json::parse(R"({
        ".": {"name": "grass"},
        ":": {"name": "path", "surface": "dirt"},
        "#": {"name": "wall", "solid": true},
        "~": {"name": "water", "solid": true},
        "T": {"name": "tree", "solid": true, "node": "tree", "under": "."},
        "R": {"name": "rock", "solid": true, "node": "copper", "under": "."},
        "r": {"name": "farmer", "npc": "farmer", "solid": true},
        "p": {"name": "soil", "plot": true},
        "c": {"name": "chest", "chest": true, "solid": true},
        "f": {"name": "fire", "station": "fire", "solid": true},
        "1": {"name": "door", "door": "1"},
        "@": {"name": "start", "spawn": true}
    })");
    return legend;
}

inline const eng::Json& cell_tables() {
    static const eng::Json t = eng::Json::parse(R"({
        "npcs": {"farmer": {"name": "Rue"}},
        "nodes": {"tree": {"name": "Tree", "skill": "woodcutting", "tool": "axe", "level": 1},
                  "copper": {"name": "Copper rock", "skill": "mining", "tool": "pickaxe", "level": 5}}
    })");
    return t;
}

// Columns 0-9, rows 0-6.
inline const char* CELL_MAP =
    "##########\n"
    "#........#\n"
    "#..T.R.r.#\n"
    "#.p...@..#\n"
    "#..c..f..#\n"
    "#~~.1....#\n"
    "##########\n";

// w holds the addresses of map, bag and timers, and its hooks capture this, so a fixture has to
// stay where it was built: the pointers in a copy would still lead to the first one.
struct CellFixture {
    MapRecord map = MapLoader::parse(CELL_MAP, cell_legend());
    eng::Json bag = eng::Json::object();
    eng::Json timers = eng::Json::object();
    std::map<std::pair<int, int>, WildSpot> wilds;
    std::map<std::pair<int, int>, std::string> bots;
    CellWorld w;

    CellFixture() {
        w.map = &map;
        w.map_id = "test";
        w.legend = &cell_legend();
        w.npcs = &cell_tables()["npcs"];
        w.nodes = &cell_tables()["nodes"];
        w.bag = &bag;
        w.node_timers = &timers;
        // The result points into wilds and is valid until that entry is erased; a cell without an
        // entry gives null.
        w.wild_at = [this](Cell c) -> const WildSpot* {
            auto it = wilds.find({c.x, c.y});
            return it == wilds.end() ? nullptr : &it->second;
        };
        w.wild_cells = [this] {
            std::vector<Cell> out;
            for (const auto& [k, _] : wilds) out.push_back({k.first, k.second});
            return out;
        };
        // A cell without a bot gives an empty id.
        w.bot_at = [this](Cell c) {
            auto it = bots.find({c.x, c.y});
            return it == bots.end() ? std::string() : it->second;
        };
        // (6, 3) is the cell of the @ glyph, and the default facing of {0, 1} points at the fire
        // on (6, 4).
        stand(6, 3);
    }
    void stand(int x, int y, eng::Vec2i facing = {0, 1}) {
        w.player_cell = {x, y};
        w.player_pos = CellContext::cell_center({x, y});
        w.facing = facing;
    }
    CellContext ctx() const { return CellContext(w); }
};

}  // namespace test

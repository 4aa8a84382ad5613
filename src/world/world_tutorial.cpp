// Where the tutorial arrow points on this map.
#include "core/data.hpp"
#include "core/services.hpp"
#include "core/tutorial.hpp"
#include "world/world.hpp"
#include "world/world_secrets.hpp"

// Collects the cells that fit the target and returns the one nearest to the player. One key
// decides, tested in the order node, npc, station, wild. Nodes must be present in the world and
// train the named skill. A target that is no object or is empty gives {-1, -1}; one with no match
// hands an empty list to nearest_cell.
Cell WorldSecrets::tutorial_target_cell(const eng::Json& target) const {
    std::vector<Cell> cells;
    if (!target.is_object() || target.empty()) return {-1, -1};
    const Data& d = *_w.services().data;
    if (target.contains("node")) {
        const std::string skill = eng::jstr(target, "node");
        for (const MapNode& n : _w.map.nodes)
            if (_w.node_at(n.pos) && eng::jstr(eng::jobj(d.nodes, n.id), "skill") == skill) cells.push_back(n.pos);
    } else if (target.contains("npc")) {
        const std::string id = eng::jstr(target, "npc");
        for (const MapNpc& n : _w.map.npcs)
            if (n.id == id) cells.push_back(n.pos);
    } else if (target.contains("station")) {
        const std::string kind = eng::jstr(target, "station");
        for (const MapStation& s : _w.map.stations)
            if (s.kind == kind) cells.push_back(s.pos);
    } else if (target.contains("wild")) {
        cells = _w.parts.wild().wild_cells();
    }
    return Tutorial::nearest_cell(cells, _w.player_cell());
}

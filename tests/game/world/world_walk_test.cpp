// A walk over the shipped world: from the spawn to every map in turn, a cell at a time through
// the doors, the way a player would go. Hidden ways open the way a pickaxe opens them.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/doors.hpp"
#include "core/game_state.hpp"
#include "core/secrets.hpp"
#include "game/world/world_rig.hpp"
#include "world/world_hooks.hpp"
#include "world/world_secrets.hpp"

namespace {

using eng::Json;

struct WalkRig : test::WorldRig {
    WalkRig() { factories = game_world_factories(*services); }

    World& w() { return *world(); }
    const Json& doors() { return services->data->doors; }

    // The cells from the player to `goal` over ground the live map lets one stand on, the goal
    // last; empty when there is no way.
    std::vector<Cell> way_to(Cell goal) {
        const MapRecord& m = w().map;
        const Cell from = player_cell();
        const auto open = [&m](Cell n) { return n.x >= 0 && n.y >= 0 && n.x < m.w && n.y < m.h && !m.solid.contains(n); };
        const Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        if (from == goal) {  // back through the door just come in by: off it and on again
            for (Cell s : steps)
                if (const Cell n{from.x + s.x, from.y + s.y}; open(n) && !m.doors.contains(n)) return {n, goal};
            return {};
        }
        CellMap<Cell> came;
        came.set(from, from);
        std::deque<Cell> todo{from};
        while (!todo.empty() && !came.contains(goal)) {
            const Cell c = todo.front();
            todo.pop_front();
            for (Cell s : steps) {
                const Cell n{c.x + s.x, c.y + s.y};
                if (!open(n) || came.contains(n)) continue;
                // Doors on the way would lead off it.
                if (m.doors.contains(n) && n != goal) continue;
                came.set(n, c);
                todo.push_back(n);
            }
        }
        std::vector<Cell> out;
        if (!came.contains(goal)) return out;
        for (Cell c = goal; c != from; c = came.get(c)) out.insert(out.begin(), c);
        return out;
    }

    // Opens the map's hollow walls from the secrets table.
    void open_walls() {
        const Json& walls = eng::jobj(services->data->secrets, "walls");
        const std::string prefix = w().map_id + ":";
        for (auto it = walls.begin(); it != walls.end(); ++it) {
            if (!it.key().starts_with(prefix)) continue;
            const std::string at = it.key().substr(prefix.size());
            const Cell c{std::stoi(at), std::stoi(at.substr(at.find(',') + 1))};
            dynamic_cast<WorldSecrets&>(w().parts.secrets()).open_wall(c);
        }
    }

    // Walks to a door of the current map that leads to `next` and through it; false, with the
    // reason recorded, when no such door can be reached.
    bool walk_to(const std::string& next) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (const auto& [cell, digit] : w().map.doors) {
                if (Doors::other_side(doors(), w().map_id, digit).map != next) continue;
                const std::vector<Cell> way = way_to(cell);
                if (way.empty()) continue;
                for (Cell c : way) step_on(c);
                run(0.3);
                return world() && world()->map_id == next;
            }
            open_walls();  // the way may lie behind a hollow wall
        }
        return false;
    }
};

TEST(WorldWalk, FromTheSpawnToEveryMapThroughItsDoors) {
    WalkRig rig;
    rig.gs().new_game();
    ASSERT_NE(rig.enter(), nullptr);
    ASSERT_EQ(rig.w().map_id, "starter");
    ASSERT_EQ(rig.w().map.letter_at(rig.player_cell()), "@") << "the walk starts on the spawn";

    // The maps joined by the door table, and the order a walk meets them in from the start.
    std::map<std::string, std::set<std::string>> links;
    for (const Json& pair : rig.doors()) {
        const DoorSide a = Doors::parse_side(pair["a"]), b = Doors::parse_side(pair["b"]);
        links[a.map].insert(b.map);
        links[b.map].insert(a.map);
    }
    std::vector<std::string> order;
    std::set<std::string> met;
    const auto meet = [&](auto& self, const std::string& id) -> void {
        if (!met.insert(id).second) return;
        order.push_back(id);
        for (const std::string& n : links[id]) self(self, n);
    };
    meet(meet, "starter");
    EXPECT_EQ(met.size(), size_t(rig.services->data->maps.size())) << "a map no door leads to";

    // Each map in turn, by the fewest doors from wherever the walk stands.
    std::set<std::string> walked{"starter"};
    for (const std::string& target : order) {
        SCOPED_TRACE(target);
        std::map<std::string, std::string> via;  // map -> the map before it on the route
        std::deque<std::string> todo{rig.w().map_id};
        via[rig.w().map_id] = "";
        while (!todo.empty()) {
            const std::string id = todo.front();
            todo.pop_front();
            for (const std::string& n : links[id])
                if (!via.count(n)) via[n] = id, todo.push_back(n);
        }
        ASSERT_TRUE(via.count(target));
        std::vector<std::string> route;
        for (std::string at = target; at != rig.w().map_id; at = via[at]) route.insert(route.begin(), at);
        for (const std::string& next : route) {
            const std::string from = rig.w().map_id;
            ASSERT_TRUE(rig.walk_to(next)) << "no way on foot from " << from << " to " << next;
            EXPECT_EQ(rig.gs().map_id, next);
            // Arrived on a door that leads back.
            const std::string* digit = rig.w().map.doors.find(rig.player_cell());
            ASSERT_NE(digit, nullptr) << "not on a door of " << next;
            EXPECT_EQ(Doors::other_side(rig.doors(), next, *digit).map, from);
            walked.insert(next);
        }
    }
    EXPECT_EQ(walked, met);
}

}  // namespace

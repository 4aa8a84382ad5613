// The shipped world as a whole: every map is reached on foot from the spawn through its doors, with
// nothing placed out of reach; the world map's neighbours are joined by doors on their facing
// edges; and each map has what the game looks up for it by id.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data.hpp"
#include "core/data/data_fixture.hpp"
#include "core/doors.hpp"
#include "core/map_loader.hpp"
#include "core/secrets.hpp"
#include "support/progression_tables.hpp"

namespace {

using eng::Json;

class ShippedWorld : public ::testing::Test {
protected:
    void SetUp() override {
        data.startup();
        ASSERT_TRUE(data.errors.empty()) << data.errors[0];
        for (auto it = data.maps.begin(); it != data.maps.end(); ++it)
            maps[it.key()] = MapLoader::parse(it.value().get<std::string>(), data.legend, it.key() == "starter");
    }
    test::TempDir user;
    Data data{{test::shipped_data(), user.path(), QUARROW_SOURCE_DIR}, false};
    std::map<std::string, MapRecord> maps;
    const Json world_map = test::shipped_table("world_map.json");

    bool indoor(const std::string& id) const { return eng::jhas(eng::jobj(data.day, "indoor_bg"), id); }
    // Where the world map places a map; false when it is off the map.
    bool placed(const std::string& id, int& x, int& y) const {
        const Json* at = eng::jget(eng::jobj(world_map, "where"), id);
        if (!at || !at->is_array() || at->size() != 2) return false;
        x = (*at)[0].get<int>();
        y = (*at)[1].get<int>();
        return true;
    }
};

// A cell one can stand on: not solid, or a hollow wall that a pickaxe opens.
bool walkable(const MapRecord& m, const std::string& id, Cell c, const Json& secrets) {
    if (c.x < 0 || c.y < 0 || c.x >= m.w || c.y >= m.h) return false;
    return !m.solid.contains(c) || !Secrets::wall(secrets, id, c).empty();
}

// Where a door lets one out: the last cell of its digit, as a map change places the player.
Cell arrival(const MapRecord& m, const std::string& digit) {
    Cell at;
    for (const auto& [c, d] : m.doors)
        if (d == digit) at = c;
    return at;
}

const Cell STEPS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

TEST_F(ShippedWorld, EveryMapIsReachedOnFootFromTheSpawnWithNothingOutOfReach) {
    ASSERT_GE(maps.size(), 8u);
    ASSERT_TRUE(maps["starter"].spawn.valid());
    std::map<std::string, CellSet> reached;
    std::deque<std::pair<std::string, Cell>> todo{{"starter", maps["starter"].spawn}};
    reached["starter"].set(maps["starter"].spawn, true);
    while (!todo.empty()) {
        const auto [id, c] = todo.front();
        todo.pop_front();
        const MapRecord& m = maps[id];
        if (const std::string* digit = m.doors.find(c)) {
            const DoorSide there = Doors::other_side(data.doors, id, *digit);
            ASSERT_TRUE(maps.count(there.map)) << id << ":" << *digit << " leads nowhere";
            const Cell in = arrival(maps[there.map], there.digit);
            ASSERT_TRUE(in.valid()) << there.map << " has no door " << there.digit;
            if (!reached[there.map].contains(in)) {
                reached[there.map].set(in, true);
                todo.emplace_back(there.map, in);
            }
        }
        for (Cell s : STEPS) {
            const Cell n{c.x + s.x, c.y + s.y};
            if (walkable(m, id, n, data.secrets) && !reached[id].contains(n)) {
                reached[id].set(n, true);
                todo.emplace_back(id, n);
            }
        }
    }

    const auto beside_reached = [&](const std::string& id, Cell c) {
        for (Cell s : STEPS)
            if (reached[id].contains({c.x + s.x, c.y + s.y})) return true;
        return false;
    };
    for (const auto& [id, m] : maps) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(reached[id].empty()) << "never reached";
        for (const auto& [c, digit] : m.doors)
            EXPECT_TRUE(reached[id].contains(c)) << "door " << digit << " at " << c.x << "," << c.y << " walled off";
        // What one works at is worked from a neighbouring cell.
        for (const MapNode& n : m.nodes)
            EXPECT_TRUE(beside_reached(id, n.pos)) << n.id << " at " << n.pos.x << "," << n.pos.y;
        for (const MapStation& s : m.stations)
            EXPECT_TRUE(beside_reached(id, s.pos)) << s.kind << " at " << s.pos.x << "," << s.pos.y;
        for (Cell c : m.chests) {
            EXPECT_TRUE(beside_reached(id, c)) << "chest at " << c.x << "," << c.y;
            // An opened chest shows another letter that no table entry needs.
            if (eng::jhas(eng::jobj(data.legend, m.letter_at(c)), "opens_to")) {
                EXPECT_TRUE(eng::jhas(eng::jobj(data.secrets, "chests"), Secrets::key(id, c)))
                    << "chest at " << c.x << "," << c.y << " would never open";
            }
        }
        for (const auto& [c, zone] : m.zones)
            EXPECT_TRUE(reached[id].contains(c) || !walkable(m, id, c, data.secrets))
                << zone << " at " << c.x << "," << c.y << " walled off";
    }
}

// Outdoor maps side by side on the world map are joined, and only those are; an edge door meets
// its partner across the border, where the border draws the neighbour centred on the shared side.
TEST_F(ShippedWorld, WorldMapNeighboursAreJoinedByDoorsOnTheirFacingEdges) {
    std::set<std::pair<std::string, std::string>> joined;
    for (const Json& pair : data.doors) {
        const DoorSide a = Doors::parse_side(pair["a"]), b = Doors::parse_side(pair["b"]);
        int ax = 0, ay = 0, bx = 0, by = 0;
        if (indoor(a.map) || indoor(b.map) || !placed(a.map, ax, ay) || !placed(b.map, bx, by)) continue;
        SCOPED_TRACE(a.map + ":" + a.digit + " - " + b.map + ":" + b.digit);
        const int dx = bx - ax, dy = by - ay;
        ASSERT_EQ(std::abs(dx) + std::abs(dy), 1) << "not side by side on the world map";
        joined.insert({std::min(a.map, b.map), std::max(a.map, b.map)});

        const MapRecord &ma = maps[a.map], &mb = maps[b.map];
        const Cell ca = arrival(ma, a.digit), cb = arrival(mb, b.digit);
        const bool a_edge = ca.x == 0 || ca.y == 0 || ca.x == ma.w - 1 || ca.y == ma.h - 1;
        const bool b_edge = cb.x == 0 || cb.y == 0 || cb.x == mb.w - 1 || cb.y == mb.h - 1;
        if (!a_edge || !b_edge) continue;  // a gate inside a map joins by its own path
        const Cell want = dx == 1    ? Cell{0, ca.y - (ma.h - mb.h) / 2}
                          : dx == -1 ? Cell{mb.w - 1, ca.y - (ma.h - mb.h) / 2}
                          : dy == 1  ? Cell{ca.x - (ma.w - mb.w) / 2, 0}
                                     : Cell{ca.x - (ma.w - mb.w) / 2, mb.h - 1};
        const bool facing = dx == 1 ? ca.x == ma.w - 1 : dx == -1 ? ca.x == 0 : dy == 1 ? ca.y == ma.h - 1 : ca.y == 0;
        EXPECT_TRUE(facing) << "the door is not on the edge toward " << b.map;
        EXPECT_TRUE(cb == want) << "the doors do not meet across the border: " << b.map << " has it at " << cb.x << ","
                                << cb.y << ", across from " << want.x << "," << want.y;
    }

    std::vector<std::string> placed_ids;
    for (auto it = eng::jobj(world_map, "where").begin(); it != eng::jobj(world_map, "where").end(); ++it)
        placed_ids.push_back(it.key());
    ASSERT_GE(placed_ids.size(), 6u);
    for (const std::string& a : placed_ids)
        for (const std::string& b : placed_ids) {
            int ax = 0, ay = 0, bx = 0, by = 0;
            if (a >= b || indoor(a) || indoor(b) || !placed(a, ax, ay) || !placed(b, bx, by)) continue;
            if (std::abs(ax - bx) + std::abs(ay - by) == 1) {
                EXPECT_TRUE(joined.count({a, b})) << a << " and " << b << " lie side by side with no way between";
            }
        }
}

// What the game looks up by map id: a name, its own music, indoors a day colour and backdrop, and
// a place on the world map for every outdoor map but the island, which a portal reaches.
TEST_F(ShippedWorld, EveryMapHasItsNameMusicAndPlace) {
    const Json names = test::shipped_table("map_names.json");
    const Json& colour = eng::jobj(data.day, "indoor");
    for (const auto& [id, m] : maps) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(eng::jstr(names, id).empty());
        EXPECT_TRUE(eng::jhas(data.music, id)) << "plays the default music";
        EXPECT_EQ(eng::jhas(colour, id), indoor(id));
        const bool island = std::any_of(m.stations.begin(), m.stations.end(),
                                        [](const MapStation& s) { return s.kind == "island"; });
        int x = 0, y = 0;
        EXPECT_TRUE(indoor(id) || island || placed(id, x, y)) << "outdoors, yet off the world map";
    }
}

}  // namespace

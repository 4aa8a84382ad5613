/*
 * Checks shipped data against what walking needs: the rates in the feel table, a footstep sound
 * for the floor letters in use, and a starter map with places to try the walker. The maps are
 * parsed by the game's own loader, and the tests then scan the resulting cells, solid set and
 * doors. An edit to a map, the legend or the sounds can therefore fail here with no code changed.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/map_loader.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "support/progression_tables.hpp"
#include "world/player_move.hpp"

TEST(MovementContent, ShippedFeelGivesTheWalkingRates) {
    const PlayerMove::Feel f = PlayerMove::Feel::from(test::shipped_table("feel.json"));
    EXPECT_EQ(f.speed, 80);
    EXPECT_EQ(f.accel, 900);
    EXPECT_EQ(f.decel, 1400);
}

TEST(MovementContent, EveryFloorLetterOfTheShippedMapsHasAFootstep) {
    const eng::Json legend = test::shipped_table("legend.json");
    const eng::Json sounds = test::shipped_table("sounds.json");
    const std::set<std::string> surfaces = {"grass", "dirt", "stone", "wood"};
    const std::string dir = test::data_path("maps");
    int maps = 0;
    for (const std::string& name : eng::list_dir(dir, ".txt")) {
        std::string text;
        ASSERT_TRUE(eng::read_file(dir + "/" + name, text)) << name;
        ++maps;
        const MapRecord m = MapLoader::parse(text, legend, false);
        std::set<std::string> seen;
        for (int y = 0; y < int(m.cells.size()); ++y) {
            for (int x = 0; x < int(m.cells[size_t(y)].size()); ++x) {
                // The insert comes last, so a letter is marked as seen only once it stands on a
                // cell that is not solid and has a legend entry. Each such letter is checked once
                // per map.
                const std::string& l = m.cells[size_t(y)][size_t(x)];
                // Character letters come from the npcs table, not the legend file.
                if (m.solid.contains({x, y}) || !eng::jhas(legend, l) || !seen.insert(l).second) continue;
                const std::string s = eng::jstr(eng::jobj(legend, l), "surface");
                EXPECT_TRUE(surfaces.count(s)) << name << ": letter '" << l << "' has surface '" << s << "'";
            }
        }
    }
    // An empty listing would skip the loop above and pass unnoticed.
    EXPECT_GT(maps, 0);
    for (const std::string& s : surfaces) EXPECT_TRUE(eng::jhas(sounds, "footstep_" + s)) << s;
    for (const char* s : {"ui_select", "fill"}) EXPECT_TRUE(eng::jhas(sounds, s)) << s;
}

// The starter map's corner for trying the walker: water along a path, a tree two cells off the
// path, and a door with a door-free way between its two sides.
TEST(MovementContent, StarterMapHasTheWalkingCorner) {
    std::string text;
    ASSERT_TRUE(eng::read_file(test::data_path("maps/starter.txt"), text));
    const MapRecord m = MapLoader::parse(text, test::shipped_legend(), true);
    ASSERT_TRUE(m.ok);
    const Cell sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Also asked for cells beyond the edge, such as (-1, 0), because the scans below look at
    // neighbours without checking bounds.
    auto at = [&](Cell c) { return m.letter_at(c); };
    // The bounds test also keeps the search further down finite, since it spreads through free
    // cells only.
    auto free = [&](Cell c) {
        return c.x >= 0 && c.y >= 0 && c.x < m.w && c.y < m.h && !m.solid.contains(c) && !m.doors.contains(c);
    };
    bool water_by_path = false, tree_off_path = false;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            for (Cell d : sides) water_by_path = water_by_path || (at({x, y}) == ":" && at({x + d.x, y + d.y}) == "~");
            if (at({x, y}) != "T") continue;
            bool near = false, two = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = near || at({x + dx, y + dy}) == ":";
            // For a tree at (5, 5), a path at (7, 5) with (6, 5) free will do, as long as none of
            // the eight cells around the tree is a path.
            for (Cell d : sides) two = two || (at({x + 2 * d.x, y + 2 * d.y}) == ":" && free({x + d.x, y + d.y}));
            tree_off_path = tree_off_path || (two && !near);
        }
    EXPECT_TRUE(water_by_path);
    EXPECT_TRUE(tree_off_path);
    // A door between two free cells that also meet without crossing any door.
    bool way_around = false;
    for (const auto& [door, digit] : m.doors)
        for (Cell d : {Cell{1, 0}, Cell{0, 1}}) {
            const Cell a{door.x - d.x, door.y - d.y}, b{door.x + d.x, door.y + d.y};
            if (!free(a) || !free(b)) continue;
            // Searches outward from one side until the other is reached or no cells are left. Door
            // cells are not free, so whatever is reached was reached without crossing a door.
            std::set<std::pair<int, int>> seen{{a.x, a.y}};
            std::vector<Cell> todo{a};
            while (!todo.empty() && !seen.count({b.x, b.y})) {
                const Cell c = todo.back();
                todo.pop_back();
                for (Cell s : sides) {
                    const Cell n{c.x + s.x, c.y + s.y};
                    // Cells are marked when queued, so none is queued twice and the loop ends.
                    if (free(n) && seen.insert({n.x, n.y}).second) todo.push_back(n);
                }
            }
            // One door with a way around it is enough for the whole map.
            way_around = way_around || seen.count({b.x, b.y});
        }
    EXPECT_TRUE(way_around);
}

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
                const std::string& l = m.cells[size_t(y)][size_t(x)];
                // Character letters come from the npcs table, not the legend file.
                if (m.solid.contains({x, y}) || !eng::jhas(legend, l) || !seen.insert(l).second) continue;
                const std::string s = eng::jstr(eng::jobj(legend, l), "surface");
                EXPECT_TRUE(surfaces.count(s)) << name << ": letter '" << l << "' has surface '" << s << "'";
            }
        }
    }
    EXPECT_GT(maps, 0);
    for (const std::string& s : surfaces) EXPECT_TRUE(eng::jhas(sounds, "footstep_" + s)) << s;
    for (const char* s : {"ui_select", "fill"}) EXPECT_TRUE(eng::jhas(sounds, s)) << s;
}

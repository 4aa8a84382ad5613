/*
 * Checks edits to a parsed map, one cell at a time or as whole text, and the reading of the map
 * names table. The single-cell test edits one record step after step and compares it after each
 * step with a fresh parse of its own letters, so an error in any derived list shows at the step
 * that caused it. The names test writes a file into a temporary directory and reads it again after
 * each rewrite.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/progression_tables.hpp"
#include "support/temp_dir.hpp"
#include "world/map_edits.hpp"
#include "world/world_setup.hpp"

namespace {

using eng::Json;

const Json& legend() {
    static const Json l = test::shipped_table("legend.json");
    return l;
}

MapRecord parse(const char* text) { return MapLoader::parse(text, legend(), false); }

// An edit must leave the record as a fresh parse of the edited text would, up to list order.
void expect_like_parse(const MapRecord& m) {
    // The text is rebuilt from the cells alone, so the letters are taken as the truth and the
    // derived lists are what gets checked.
    std::string text;
    for (const auto& row : m.cells) {
        for (const auto& l : row) text += l;
        text += "\n";
    }
    const MapRecord p = parse(text.c_str());
    EXPECT_EQ(m.spawn, p.spawn);
    EXPECT_EQ(m.solid.size(), p.solid.size());
    // With the sizes equal, finding each parsed cell in the record proves both sets the same;
    // order is left out on purpose. Zones, nodes and stations are compared by count only.
    for (const auto& [c, v] : p.solid) EXPECT_TRUE(m.solid.contains(c)) << c.x << "," << c.y;
    EXPECT_EQ(m.doors.size(), p.doors.size());
    for (const auto& [c, d] : p.doors) EXPECT_EQ(m.doors.get(c), d);
    EXPECT_EQ(m.zones.size(), p.zones.size());
    EXPECT_EQ(m.nodes.size(), p.nodes.size());
    EXPECT_EQ(m.stations.size(), p.stations.size());
}

TEST(MapEdits, SingleCellsFollowTheLegend) {
    MapRecord m = parse("#T.g\n..1*\n@...\n");
    // The steps build on each other, so their order matters: the last one puts the spawn on the
    // door at (2, 1) and clears its old cell (0, 2), hence two changed cells.
    struct Step {
        Cell cell;
        const char* letter;
        bool ok;
        size_t changed;
    } steps[] = {
        {{1, 0}, ".", true, 1},   // a tree cut away: node and solid gone
        {{2, 0}, "1", true, 1},   // a new door
        {{3, 1}, "g", true, 1},   // a station becomes tall grass
        {{0, 0}, "#", true, 0},   // the same letter: nothing to do
        {{9, 0}, ".", false, 0},  // off the map
        {{0, 1}, "?", false, 0},  // unknown letter
        {{0, 1}, "", false, 0},
        {{2, 1}, "@", true, 2},   // the spawn moves: its old cell becomes grass first
    };
    for (const Step& s : steps) {
        const MapEdits::CellEdit e = MapEdits::set_cell(m, legend(), s.cell, s.letter);
        EXPECT_EQ(e.ok, s.ok) << s.letter;
        EXPECT_EQ(e.changed.size(), s.changed) << s.letter;
        // Runs after refused edits too, which must leave the record consistent.
        expect_like_parse(m);
    }
    EXPECT_EQ(m.spawn, (Cell{2, 1}));
    EXPECT_EQ(m.letter_at({0, 2}), ".");
    EXPECT_TRUE(m.nodes.empty());
    EXPECT_TRUE(m.stations.empty());
    EXPECT_EQ(m.doors.get({2, 0}), "1");
    EXPECT_FALSE(m.doors.contains({2, 1})) << "the old door under the new spawn is gone";
    // New entries go to the ends of their lists.
    MapEdits::set_cell(m, legend(), {0, 1}, "1");
    EXPECT_EQ(m.doors.at_index(m.doors.size() - 1).first, (Cell{0, 1}));
}

TEST(MapEdits, WholeTextRefusedWithErrors) {
    auto bad = MapEdits::apply_text("#..\n#.\n", legend(), "town");
    EXPECT_FALSE(bad.ok);
    // Rows are counted from 1 in the message: "#." is the second row and has 2 letters against the
    // 3 of the first.
    EXPECT_EQ(bad.error, "edit_apply_text: row 2 has 2 chars, expected 3");
    EXPECT_FALSE(MapEdits::apply_text("#..\n", legend(), "starter").ok) << "starter needs its spawn";
    EXPECT_TRUE(MapEdits::apply_text("#..\n", legend(), "town").ok);
}

TEST(MapNames, ReadOnEveryCallEmptyWhenMissingOrNoObject) {
    test::TempDir dir;
    const std::string path = dir.file("map_names.json");
    EXPECT_EQ(WorldSetup::map_names(dir.path()), Json::object());
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the next read.
    std::ofstream(path) << R"({"town": "Mill Town"})";
    EXPECT_EQ(WorldSetup::map_names(dir.path()), Json::parse(R"({"town": "Mill Town"})"));
    std::ofstream(path, std::ios::trunc) << R"(["town"])";
    EXPECT_EQ(WorldSetup::map_names(dir.path()), Json::object());
    std::ofstream(path, std::ios::trunc) << "{oops";
    EXPECT_EQ(WorldSetup::map_names(dir.path()), Json::object());
    const Json shipped = WorldSetup::map_names(std::string(QUARROW_SOURCE_DIR) + "/data");
    for (const char* id : {"starter", "town", "home"}) EXPECT_FALSE(eng::jstr(shipped, id).empty()) << id;
}

}  // namespace

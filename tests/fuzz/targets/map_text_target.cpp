// Map texts, read against a small legend with one-byte and wider letters.
#include <algorithm>
#include <cstdio>

#include "core/map_loader.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

namespace {

// Parsed once and shared by all runs. Two entries have odd shapes, a node that is 3 and an x that
// is no object, so the parser also meets a legend it cannot take at face value.
const eng::Json& legend() {
    static const eng::Json l = eng::Json::parse(R"({
        ".": {},
        "#": {"solid": true},
        "T": {"node": "tree", "solid": true},
        "g": {"zone": "meadow"},
        "1": {"door": "1"},
        "@": {"spawn": true},
        "p": {"plot": true},
        "c": {"chest": true, "solid": true},
        "F": {"station": "fire"},
        "N": {"npc": "ada", "solid": true},
        "\u00e9": {"zone": "wide"},
        "\u6728": {"solid": true, "node": 3},
        "x": 5
    })");
    return l;
}

bool inside(const MapRecord& m, Cell c) { return c.x >= 0 && c.y >= 0 && c.x < m.w && c.y < m.h; }

// Checks that a parsed thing stands on a letter whose legend entry has the given field. The bounds
// check comes first, because letter_at is then asked only about cells inside the map.
void check_cell(const MapRecord& m, Cell c, const char* field, const char* what) {
    FUZZ_CHECK(inside(m, c), std::string(what) + " lies inside the map");
    // A row of the wrong length is left out of cells, and the rows below it move up.
    if (int(m.cells.size()) != m.h) return;
    FUZZ_CHECK(eng::jhas(eng::jobj(legend(), m.letter_at(c)), field), std::string(what) + " sits on a letter that means it");
}

// "row R col C: ..." and "row R has ..." name a row (and column) of the text.
void check_message(const MapRecord& m, const std::string& e) {
    // Rows and columns in messages count from 1, while cells count from 0.
    int row = 0, col = 0;
    if (std::sscanf(e.c_str(), "row %d col %d:", &row, &col) == 2) {
        FUZZ_CHECK(row >= 1 && row <= m.h && col >= 1 && col <= m.w, "an error's row and column lie in the map");
    } else if (std::sscanf(e.c_str(), "row %d has", &row) == 1) {
        FUZZ_CHECK(row >= 1 && row <= m.h, "an error's row lies in the map");
    }
}

}  // namespace

void map_text(std::string_view input) {
    // The low bit of the first byte picks the mode, and that byte is still part of the map: '#'
    // (35) asks for a spawn, '.' (46) does not.
    const bool need_spawn = !input.empty() && (input[0] & 1);
    const MapRecord m = MapLoader::parse(input, legend(), need_spawn);
    const std::vector<std::string> rows = MapLoader::rows_of(input);
    FUZZ_CHECK(m.ok == m.errors.empty(), "ok exactly when there is no error");
    // h also counts rows that were refused for their length, so it can be larger than
    // cells.size().
    FUZZ_CHECK(m.h == int(rows.size()), "h counts the rows that are not blank");
    FUZZ_CHECK(!m.ok || m.cells.size() == rows.size(), "a good map keeps every row");
    FUZZ_CHECK(m.cells.size() <= rows.size(), "no row is made up");
    for (const auto& row : m.cells) {
        FUZZ_CHECK(int(row.size()) == m.w, "every kept row has w letters");
        std::string joined;
        for (const std::string& l : row) {
            FUZZ_CHECK(eng::utf8::length(l) == 1, "a cell holds one letter");
            joined += l;
        }
        // The letters joined again must equal some source row; which row it was is not checked,
        // since kept rows can move up.
        FUZZ_CHECK(std::find(rows.begin(), rows.end(), joined) != rows.end(), "a kept row loses no byte");
    }
    for (const auto& [c, on] : m.solid) check_cell(m, c, "solid", "a solid cell");
    for (const MapNode& n : m.nodes) check_cell(m, n.pos, "node", "a node");
    for (const auto& [c, z] : m.zones) check_cell(m, c, "zone", "a zone cell");
    for (const auto& [c, d] : m.doors) check_cell(m, c, "door", "a door");
    for (const MapStation& s : m.stations) check_cell(m, s.pos, "station", "a station");
    for (const MapNpc& n : m.npcs) check_cell(m, n.pos, "npc", "a character");
    for (Cell c : m.plots) check_cell(m, c, "plot", "a plot");
    for (Cell c : m.chests) check_cell(m, c, "chest", "a chest");
    // A spawn that was found is checked even when none was required.
    if (m.spawn.valid()) check_cell(m, m.spawn, "spawn", "the spawn");
    if (need_spawn && m.ok) FUZZ_CHECK(m.spawn.valid(), "a good map that needs a spawn has one");
    for (const std::string& e : m.errors) check_message(m, e);
}

}  // namespace fuzz

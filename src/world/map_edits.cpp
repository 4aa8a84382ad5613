/*
 * Changes a loaded map record in place, one cell at a time, or parses a whole new text into a
 * fresh record. `set_cell` checks the letter and the cell, moves an old spawn out of the way,
 * empties the cell's entries with `clear_cell`, then rebuilds them from the legend.
 */
#include "world/map_edits.hpp"

#include <algorithm>

#include "core/ids.hpp"

namespace MapEdits {

namespace {

template <class T>
void drop_at(std::vector<T>& list, Cell c) {
    std::erase_if(list, [c](const T& e) { return e.pos == c; });
}

bool on_map(const MapRecord& m, Cell c) {
    // The real row sizes are checked besides `w` and `h`, so indexing `cells` stays in range even
    // when a row is shorter than the map is wide.
    return c.x >= 0 && c.y >= 0 && c.x < m.w && c.y < m.h && size_t(c.y) < m.cells.size() &&
           size_t(c.x) < m.cells[size_t(c.y)].size();
}

}  // namespace

void clear_cell(MapRecord& m, Cell c) {
    m.solid.erase(c);
    m.zones.erase(c);
    m.doors.erase(c);
    drop_at(m.nodes, c);
    drop_at(m.stations, c);
    drop_at(m.npcs, c);
    std::erase(m.plots, c);
    std::erase(m.chests, c);
    if (m.spawn == c) m.spawn = Cell{};
}

CellEdit set_cell(MapRecord& m, const eng::Json& legend, Cell c, std::string_view letter) {
    CellEdit r;
    const eng::Json* entry = legend.is_object() && !letter.empty() ? eng::jget(legend, letter) : nullptr;
    if (!entry || !on_map(m, c)) return r;
    r.ok = true;
    // Same letter: accepted, but `changed` stays empty, so there is nothing to redraw.
    if (m.cells[size_t(c.y)][size_t(c.x)] == letter) return r;

    const bool spawn = eng::jbool(*entry, "spawn");
    if (spawn && m.spawn.valid() && m.spawn != c) {
        // Goes one level deep at most, since in the inner call the cell is the spawn itself. It
        // runs before this cell is touched, so a refusal leaves the record as it was. The old
        // spawn comes first in `changed`.
        CellEdit old = set_cell(m, legend, m.spawn, ".");
        if (!old.ok) return CellEdit{};  // no floor to leave behind: a map keeps one spawn
        r.changed = std::move(old.changed);
    }
    // The lists below are appended to, so without this a cell could end up with two nodes or keep
    // the old letter's door.
    clear_cell(m, c);
    m.cells[size_t(c.y)][size_t(c.x)] = std::string(letter);
    auto text = [&](const char* key, std::string& out) {
        const eng::Json* v = eng::jget(*entry, key);
        if (v) out = json_text(*v);
        return v != nullptr;
    };
    std::string s;
    if (eng::jbool(*entry, "solid")) m.solid.set(c, true);
    if (text("node", s)) m.nodes.push_back({c, s});
    if (text("zone", s)) m.zones.set(c, s);
    if (text("station", s)) m.stations.push_back({c, s});
    if (text("door", s)) m.doors.set(c, s);
    if (text("npc", s)) m.npcs.push_back({c, s});
    if (eng::jbool(*entry, "plot")) m.plots.push_back(c);
    if (eng::jbool(*entry, "chest")) m.chests.push_back(c);
    if (spawn) m.spawn = c;
    r.changed.push_back(c);
    return r;
}

// When refused, `map` still holds the failed parse, so check `ok` before using it. Errors "a" and
// "b" are joined as "edit_apply_text: a; b".
TextEdit apply_text(std::string_view text, const eng::Json& legend, std::string_view map_id) {
    TextEdit r;
    r.map = MapLoader::parse(text, legend, map_id == "starter");
    r.ok = r.map.ok;
    if (!r.ok) {
        std::string list;
        for (const std::string& e : r.map.errors) list += (list.empty() ? "" : "; ") + e;
        r.error = "edit_apply_text: " + list;
    }
    return r;
}

}  // namespace MapEdits

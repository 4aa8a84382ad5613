/*
 * Turns map text into a MapRecord. The text is first split into rows, the legend is then digested
 * into one table of meanings, and a single walk over the rows files each cell under the lists and
 * cell maps its letter asks for. Problems are gathered in errors while the walk goes on; only a
 * text without rows returns at once. Row numbers, in messages as in cells, count the rows left
 * after blank ones are dropped.
 */
#include "core/map_loader.hpp"

#include "core/ids.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"


// The limits come from the stored rows rather than from w and h, so the default cell (-1, -1) and
// any cell past a row's end both give "".
std::string MapRecord::letter_at(Cell c) const {
    if (c.y < 0 || c.x < 0 || size_t(c.y) >= cells.size()) return "";
    const auto& row = cells[size_t(c.y)];
    return size_t(c.x) < row.size() ? row[size_t(c.x)] : "";
}

namespace MapLoader {

namespace {

// Without the cast, bytes of multi-byte letters would be negative where char is signed, and a row
// made only of such letters would pass for blank.
bool blank(std::string_view line) {
    for (char ch : line)
        if (static_cast<unsigned char>(ch) > 32) return false;
    return true;
}

}  // namespace

std::vector<std::string> rows_of(std::string_view text) {
    std::vector<std::string> rows;
    std::string line;
    // Clears the line even when it is blank, so skipped spaces do not run into the next row.
    auto flush = [&] {
        if (!blank(line)) rows.push_back(line);
        line.clear();
    };
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            flush();
            continue;
        }
        line.push_back(ch);
    }
    // Stores a last row that has no line break after it. After a closing break the line is empty
    // and is dropped as blank.
    flush();
    return rows;
}

MapRecord parse(std::string_view text, const eng::Json& legend, bool need_spawn) {
    MapRecord m;
    const std::vector<std::string> rows = rows_of(text);
    if (rows.empty()) {
        m.errors.push_back("map is empty");
        return m;
    }

    // What each letter means, read once: the legend is an ordered JSON map whose look-ups walk it.
    struct Meaning {
        // The has_ flags keep a field that is present with empty text apart from one that is
        // absent.
        bool solid = false, plot = false, chest = false, spawn = false;
        bool has_node = false, has_zone = false, has_station = false, has_door = false, has_npc = false;
        std::string node, zone, station, door, npc;
    };
    // The keys are views, not copies: they lean on the legend's key strings staying unchanged
    // during the call.
    std::unordered_map<std::string_view, Meaning> entries;
    if (legend.is_object()) {
        entries.reserve(legend.size());
        for (auto it = legend.begin(); it != legend.end(); ++it) {
            // An entry that is no map has no fields: the letter is known and means nothing.
            const eng::Json& e = it.value();
            Meaning mn;
            mn.solid = eng::jbool(e, "solid");
            mn.plot = eng::jbool(e, "plot");
            mn.chest = eng::jbool(e, "chest");
            mn.spawn = eng::jbool(e, "spawn");
            auto text = [&](const char* key, bool& has, std::string& out) {
                if (const eng::Json* v = eng::jget(e, key)) {
                    has = true;
                    out = json_text(*v);
                }
            };
            text("node", mn.has_node, mn.node);
            text("zone", mn.has_zone, mn.zone);
            text("station", mn.has_station, mn.station);
            text("door", mn.has_door, mn.door);
            text("npc", mn.has_npc, mn.npc);
            entries.emplace(it.key(), std::move(mn));
        }
    }
    // Most letters are one byte: those skip the hash.
    const Meaning* by_byte[256] = {};
    // The stored pointers stay good because entries is not changed after this point.
    for (const auto& [letter, mn] : entries)
        if (letter.size() == 1) by_byte[static_cast<unsigned char>(letter[0])] = &mn;

    // The first row sets the width, counted in letters. With rows of 2, 3 and 3 letters it is the
    // second and third that get reported.
    m.w = int(eng::utf8::length(rows[0]));
    m.h = int(rows.size());
    bool have_spawn = false;
    for (size_t yi = 0; yi < rows.size(); ++yi) {
        const std::string& row = rows[yi];
        const int y = int(yi);
        const int len = int(eng::utf8::length(row));
        if (len != m.w) {
            m.errors.push_back(eng::strf("row %d has %d chars, expected %d", y + 1, len, m.w));
            continue;
        }
        std::vector<std::string> out;
        out.reserve(size_t(len));
        int x = 0;
        // i counts bytes and x counts letters: with a two-byte letter in the middle of three, i
        // runs 0, 1, 3 while x runs 0, 1, 2. x also moves on after an unknown letter.
        for (size_t i = 0; i < row.size(); ++x) {
            const size_t n = eng::utf8::letter_len(row, i);
            std::string letter = row.substr(i, n);
            i += n;
            const Meaning* found = nullptr;
            if (n == 1) {
                found = by_byte[static_cast<unsigned char>(letter[0])];
            } else if (auto it = entries.find(letter); it != entries.end()) {
                found = &it->second;
            }
            // An unknown letter is still stored, so the cells to its right keep their columns.
            if (!found) {
                m.errors.push_back(eng::strf("row %d col %d: unknown letter '", y + 1, x + 1) + letter + "'");
                out.push_back(std::move(letter));
                continue;
            }
            const Meaning& e = *found;
            const Cell cell{x, y};
            if (e.solid) m.solid.set(cell, true);
            if (e.has_node) m.nodes.push_back({cell, e.node});
            if (e.has_zone) m.zones.set(cell, e.zone);
            if (e.has_station) m.stations.push_back({cell, e.station});
            if (e.has_door) m.doors.set(cell, e.door);
            if (e.has_npc) m.npcs.push_back({cell, e.npc});
            if (e.plot) m.plots.push_back(cell);
            if (e.chest) m.chests.push_back(cell);
            if (e.spawn) {
                if (have_spawn) m.errors.push_back(eng::strf("row %d col %d: second spawn", y + 1, x + 1));
                have_spawn = true;
                m.spawn = cell;  // the last spawn letter wins
            }
            out.push_back(std::move(letter));
        }
        m.cells.push_back(std::move(out));
    }
    if (need_spawn && !have_spawn) m.errors.push_back("no spawn '@' in map");
    // One error is enough to clear ok, though the record stays filled in.
    m.ok = m.errors.empty();
    return m;
}

}  // namespace MapLoader


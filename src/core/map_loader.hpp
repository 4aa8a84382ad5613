#pragma once
// The map text reader: one letter (a UTF-8 code point) per 16 px cell, rows split at "\n".
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/util/json.hpp"


// A map cell: x is the column, y the row, both from 0 at the top left; (-1, -1) is no cell.
struct Cell {
    int x = -1;
    int y = -1;
    bool operator==(const Cell&) const = default;
    bool valid() const { return x >= 0 && y >= 0; }
};

struct CellHash {
    size_t operator()(const Cell& c) const {
        return std::hash<uint64_t>()((uint64_t(uint32_t(c.x)) << 32) | uint32_t(c.y));
    }
};

// Cell to value in insertion order with hash look-ups. Rules lean on the order ("the first door
// of a map"), which a sorted map would turn into column order.
template <typename V>
class CellMap {
public:
    using Entry = std::pair<Cell, V>;

    bool contains(Cell c) const { return _index.count(c) != 0; }
    const V* find(Cell c) const {
        auto it = _index.find(c);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    V get(Cell c, V def = V()) const {
        const V* v = find(c);
        return v ? *v : def;
    }
    // A new cell goes to the end; a known one keeps its place.
    void set(Cell c, V v) {
        auto it = _index.find(c);
        if (it != _index.end()) {
            _entries[it->second].second = std::move(v);
            return;
        }
        _index.emplace(c, _entries.size());
        _entries.emplace_back(c, std::move(v));
    }
    bool erase(Cell c) {
        auto it = _index.find(c);
        if (it == _index.end()) return false;
        size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + long(at));
        for (size_t i = at; i < _entries.size(); ++i) _index[_entries[i].first] = i;
        return true;
    }
    void clear() {
        _entries.clear();
        _index.clear();
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const Entry& at_index(size_t i) const { return _entries[i]; }
    typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<Cell, size_t, CellHash> _index;
};

using CellSet = CellMap<bool>;

struct MapNode {
    Cell pos;
    std::string id;
};
struct MapStation {
    Cell pos;
    std::string kind;
};
struct MapNpc {
    Cell pos;
    std::string id;
};

// The parsed form of a map text; the lists and the maps' insertion order run row by row from the
// top, left to right.
struct MapRecord {
    bool ok = false;
    std::vector<std::string> errors;
    int w = 0;
    int h = 0;  // rows that are not blank, wrong-length ones included
    std::vector<std::vector<std::string>> cells;  // cells[y][x]; rows of the wrong length left out
    CellSet solid;
    std::vector<MapNode> nodes;
    CellMap<std::string> zones;
    std::vector<MapStation> stations;
    CellMap<std::string> doors;  // cell -> door digit as text
    std::vector<MapNpc> npcs;
    std::vector<Cell> plots;
    std::vector<Cell> chests;
    Cell spawn;

    // The letter at a cell, "" outside the stored rows.
    std::string letter_at(Cell c) const;
};

namespace MapLoader {

// Pure: reports every problem with 1-based rows and columns and still returns a full record.
MapRecord parse(std::string_view text, const eng::Json& legend, bool need_spawn = true);

// The rows of a map text: "\r" dropped, blank lines (only characters of code 32 or less) skipped.
std::vector<std::string> rows_of(std::string_view text);

}  // namespace MapLoader


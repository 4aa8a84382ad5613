#pragma once
// The map record's half of live edits: one cell at a time or a whole new text. The world root
// redraws what changed and refreshes the parts that read the map.
#include <string>
#include <string_view>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

namespace MapEdits {

struct CellEdit {
    bool ok = false;             // false: refused, the record is unchanged
    std::vector<Cell> changed;   // the cells whose letter changed, in edit order
};

// Puts `letter` on `cell` as the parser would have read it. Refused for a letter the legend does
// not know and for a cell off the map; a spawn letter moves the spawn (the old cell becomes ".").
CellEdit set_cell(MapRecord& map, const eng::Json& legend, Cell cell, std::string_view letter);

// Takes a cell out of every list of the record (its letter stays).
void clear_cell(MapRecord& map, Cell cell);

struct TextEdit {
    bool ok = false;
    MapRecord map;
    std::string error;  // the line for the error log when refused
};
// A whole new text for the loaded map; one with errors is refused.
TextEdit apply_text(std::string_view text, const eng::Json& legend, std::string_view map_id);

}  // namespace MapEdits

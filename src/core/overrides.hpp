#pragma once
// The editor's overrides map: queries over per-cell tile picks. Stateless; the overrides map in
// force is `overrides` of Data.
#include <string>
#include <string_view>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

struct Overrides {
    // "map:x,y", the same text as the game state's cell keys.
    static std::string cell_key(std::string_view map_id, Cell cell);
    // The pack's tile ref of that cell, normalised; an empty list when there is none, when the
    // entry belongs to another letter (a letter of "" matches any) or the value is no tile ref.
    static eng::Json cell_tile(const eng::Json& ov, std::string_view map_id, Cell cell, std::string_view pack,
                               std::string_view letter = "");
    // Every valid ref for the pack among the map's cell entries, whatever their letter.
    static eng::Json cell_refs(const eng::Json& ov, std::string_view map_id, std::string_view pack);
    // A tile ref as the overrides store it: (text, whole, whole) or (whole, whole); null for
    // anything that is no tile ref.
    static eng::Json normalise_ref(const eng::Json& r);
};

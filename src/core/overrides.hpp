#pragma once
// The editor's overrides map: looks, names, packs, cell tiles and tuning values a player set on
// this device, merged over the shipped tables. Stateless; every change returns a changed copy
// and leaves its input untouched. The overrides map in force is `overrides` of Data.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

struct Overrides {
    static constexpr size_t NAME_LETTERS = 24;  // letters of a name set through name_set
    static constexpr std::array<std::string_view, 5> NAME_KINDS = {"monsters", "items", "legend", "npcs", "nodes"};
    // The tables a merge works on.
    static constexpr std::array<std::string_view, 10> TABLES = {"monsters", "items", "legend", "tilesets", "npcs",
                                                                "nodes", "combat", "encounters", "crops", "feel"};
    static constexpr std::string_view CRAWLER = "crawler";

    // --- the file ---
    // The file's object with whole numbers made whole; empty when missing. A file that is there but
    // holds no JSON object is moved aside as "<name>.bad-<unix time>.json" first, so no later save
    // silently replaces what a person may still want back.
    static eng::Json load_file(const std::string& path);
    // Two-space indented, written atomically; false (the old file intact) on any failure.
    static bool save_file(const std::string& path, const eng::Json& ov);
    // Every whole float at any depth becomes an int, inside the int64 range only.
    static eng::Json normalise_numbers(eng::Json j);

    // --- changes ---
    // For kind "player" the look of that pack; else the pack's ref in the entry's `tile` map.
    static eng::Json set_tile(const eng::Json& ov, std::string_view kind, std::string_view id, std::string_view pack,
                              const eng::Json& ref);
    static eng::Json clear(const eng::Json& ov, std::string_view kind, std::string_view id);
    // Trimmed and cut to NAME_LETTERS letters; a blank name clears the name.
    static eng::Json name_set(const eng::Json& ov, std::string_view kind, std::string_view id, std::string_view name);
    static eng::Json name_clear(const eng::Json& ov, std::string_view kind, std::string_view id);
    // An entry of another letter is dropped whole (its refs for every pack).
    static eng::Json set_cell_tile(const eng::Json& ov, std::string_view map_id, Cell cell, std::string_view letter,
                                   std::string_view pack, const eng::Json& ref);
    static eng::Json clear_cell(const eng::Json& ov, std::string_view map_id, Cell cell);
    static eng::Json clear_cells_of(const eng::Json& ov, std::string_view map_id, std::string_view letter);

    // --- queries ---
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
    static int64_t count_letter(const std::vector<std::vector<std::string>>& grid, std::string_view letter);

    // --- merging ---
    // A copy of the tables (keys among TABLES) with the overrides merged, then the tuning applied.
    // Merging only adds: an override taken out stays in force until the tables are reloaded.
    static eng::Json merge(const eng::Json& tables, const eng::Json& ov);
    // Drops the looks a "crawler" ground pack draws itself; once (marked by `cleaned_for`).
    static eng::Json clean_for_crawler(const eng::Json& ov, const eng::Json& shipped_legend,
                                       const eng::Json& shipped_monsters);
};

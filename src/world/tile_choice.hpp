#pragma once
// Which tile every cell of a map shows: the active pack's tiles, the ground pack's tiles and
// alternates, the editor's per-cell picks, and the floor under objects. Pure over the tables.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

// One tile of the tile set: a sheet key ("" main, an extra sheet id, "g:" + id on the ground
// pack) and an atlas cell.
struct TileSpot {
    std::string source;
    int col = 0, row = 0;
    bool operator==(const TileSpot&) const = default;
};

// An animated ground tile: frames along the row, `sep` cells apart.
struct GroundAnim {
    int frames = 1;
    double fps = 4;
    int sep = 0;
};

class TileChoice {
public:
    // Whole cells of a pack's sheet (sheet id "" is the main sheet); zero when it does not exist.
    using SheetCells = std::function<eng::Vec2i(const std::string& pack, const std::string& sheet)>;

    TileChoice(const eng::Json& legend, const eng::Json& tilesets, const eng::Json& overrides, std::string map_id,
               std::string indoor_floor, SheetCells sheet_cells);

    // -1 when count <= 0, else ((x * 73856093) ^ (y * 19349663)) mod count, never negative.
    static int variant_index(Cell c, int64_t count);
    // The letter beneath an object: its `under` ("."), or the map's indoor floor for ".".
    static std::string under_of(const eng::Json& entry, const eng::Json& legend, const std::string& indoor_floor);
    // The indoor floor letter of a map in the day table, "" for none.
    static std::string indoor_floor(const eng::Json& day, const std::string& map_id);

    const std::string& active() const { return _active; }
    const std::string& ground_pack() const { return _ground; }
    bool two_packs() const { return _ground != _active && !_ground.empty(); }
    const eng::Json& entry(const std::string& letter) const;

    // Sheet keys of the tile set in order: the active pack's "" and extra ids, then "g:" ones.
    std::vector<std::string> sources() const;
    bool has_source(const std::string& key) const;
    // The pack and sheet id behind a sheet key.
    std::pair<std::string, std::string> sheet_of(const std::string& key) const;

    bool retiled(const std::string& letter) const;
    std::optional<TileSpot> active_tile(const std::string& letter) const;
    std::optional<TileSpot> ground_tile(const std::string& letter) const;
    std::vector<TileSpot> ground_alts(const std::string& letter) const;
    // The ground tile when there is one, else the active tile.
    std::optional<TileSpot> letter_tile(const std::string& letter) const;
    // The cell's pick for this letter in the active pack, when its sheet has a source and the
    // cell lies on its grid.
    std::optional<TileSpot> pick(Cell c, const std::string& letter) const;
    bool has_pick(Cell c, const std::string& letter) const;
    // Plain ground cells: alternates, then the pick, then the letter's tile.
    std::optional<TileSpot> cell_tile(Cell c, const std::string& letter) const;
    // The letter whose tile an object stands on, with the ":" rule of the neighbours.
    std::string floor_letter(const MapRecord& m, Cell c, const std::string& letter) const;
    // Every pick of this map for the active pack that can be made (source present, on the grid).
    std::vector<TileSpot> pick_tiles() const;
    // The ground pack's animation of a ground tile, when the ground pack is another pack.
    std::optional<GroundAnim> ground_anim(const TileSpot& t) const;

    // The active pack's sheet picture of a ref's sheet (the main one when it has no such
    // sheet), its gap, and the region of an object's plain tile.
    std::string sheet_file(const std::string& pack, const std::string& sheet) const;
    int gap(const std::string& pack) const;
    struct PlainTile {
        std::string file;
        eng::Recti region;
    };
    std::optional<PlainTile> object_tile(Cell c, const std::string& letter) const;

private:
    std::optional<TileSpot> from_ref(const eng::Json& ref, bool ground) const;
    bool on_grid(const TileSpot& t) const;
    eng::Json cell_ref(Cell c, const std::string& letter) const;

    const eng::Json& _legend;
    const eng::Json& _tilesets;
    const eng::Json& _overrides;
    std::string _map_id;
    std::string _indoor;
    SheetCells _sheet_cells;
    std::string _active, _ground;
};

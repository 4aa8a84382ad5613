/*
 * Chooses which tile of which sheet draws a map cell, from the legend, the tilesets and the
 * overrides. The active pack supplies tiles and hand-made picks, and a second ground pack may
 * supply floor tiles with alternatives and animation. Tiles travel as a TileSpot whose source key
 * names both pack and sheet; sources() lists these keys and sheet_of() splits them again.
 * cell_tile() joins the steps: alternative, then pick, then the letter's own tile.
 */
#include "world/tile_choice.hpp"

#include <cmath>

#include "core/data.hpp"
#include "core/overrides.hpp"
#include "core/tile_ref.hpp"
#include "engine/util/strings.hpp"

namespace {

// Source keys: "" is the active pack's main sheet and a bare name one of its extra sheets; "g:"
// and "g:name" mean the same in the ground pack.
constexpr std::string_view GROUND_PREFIX = "g:";

bool is_ground_key(const std::string& k) { return k.rfind(GROUND_PREFIX, 0) == 0; }

// "main" names the main sheet wherever a ref becomes a picture.
std::string ref_sheet(const eng::Json& ref) {
    // A ref without three elements names no sheet and so means the main one, "".
    if (ref.size() != 3) return "";
    std::string s = ref[0].get<std::string>();
    return s == "main" ? "" : s;
}

bool has_extra(const eng::Json& pack, const std::string& sheet) {
    return sheet.empty() || eng::jhas(eng::jobj(pack, "extra"), sheet);
}

}  // namespace

TileChoice::TileChoice(const eng::Json& legend, const eng::Json& tilesets, const eng::Json& overrides,
                       std::string map_id, std::string indoor_floor, SheetCells sheet_cells)
    : _legend(legend), _tilesets(tilesets), _overrides(overrides), _map_id(std::move(map_id)),
      _indoor(std::move(indoor_floor)), _sheet_cells(std::move(sheet_cells)) {
    // The methods below use these two stored pack names and do not read them from the tilesets
    // again.
    _active = eng::jstr(tilesets, "active");
    _ground = Data::ground_pack(tilesets);
}

int TileChoice::variant_index(Cell c, int64_t count) {
    if (count <= 0) return -1;
    // The hash depends on the cell alone, so a cell keeps its variant from one drawing to the
    // next. Cell (1, 0) with count 3 gives 73856093 % 3 = 2.
    const int64_t h = (int64_t(c.x) * 73856093) ^ (int64_t(c.y) * 19349663);
    // The remainder of a negative hash is negative; adding count brings it into range. Cell (-1,
    // 0) with count 3 gives -2, then 1.
    return int(((h % count) + count) % count);
}

std::string TileChoice::under_of(const eng::Json& entry, const eng::Json& legend, const std::string& indoor_floor) {
    const std::string under = eng::jstr(entry, "under");
    const bool dot = under.empty() || under == ".";
    // The map's indoor floor replaces only the default ".", and only when the legend knows it; a
    // floor named by the entry itself wins.
    if (dot && !indoor_floor.empty() && eng::jhas(legend, indoor_floor)) return indoor_floor;
    return dot ? std::string(".") : under;
}

std::string TileChoice::indoor_floor(const eng::Json& day, const std::string& map_id) {
    return eng::jstr(eng::jobj(day, "indoor_floor"), map_id);
}

const eng::Json& TileChoice::entry(const std::string& letter) const { return eng::jobj(_legend, letter); }

std::vector<std::string> TileChoice::sources() const {
    std::vector<std::string> out{""};
    const eng::Json& a = eng::jobj(eng::jobj(_tilesets, _active), "extra");
    for (auto it = a.begin(); it != a.end(); ++it) out.push_back(it.key());
    if (two_packs()) {
        out.emplace_back(GROUND_PREFIX);
        const eng::Json& g = eng::jobj(eng::jobj(_tilesets, _ground), "extra");
        for (auto it = g.begin(); it != g.end(); ++it) out.push_back(std::string(GROUND_PREFIX) + it.key());
    }
    return out;
}

bool TileChoice::has_source(const std::string& key) const {
    if (is_ground_key(key)) {
        return two_packs() && has_extra(eng::jobj(_tilesets, _ground), key.substr(GROUND_PREFIX.size()));
    }
    return has_extra(eng::jobj(_tilesets, _active), key);
}

std::pair<std::string, std::string> TileChoice::sheet_of(const std::string& key) const {
    if (is_ground_key(key)) return {_ground, key.substr(GROUND_PREFIX.size())};
    return {_active, key};
}

bool TileChoice::retiled(const std::string& letter) const {
    // A letter with a tile of its own in the overrides leaves the ground pack out (see
    // ground_tile()), so that the changed tile in the active pack is the one that shows.
    return eng::jhas(eng::jobj(eng::jobj(_overrides, "legend"), letter), "tile");
}

std::optional<TileSpot> TileChoice::from_ref(const eng::Json& ref, bool ground) const {
    if (!TileRef::is_ref(ref)) return std::nullopt;
    std::string sheet = ref_sheet(ref);
    const eng::Json& pack = eng::jobj(_tilesets, ground ? _ground : _active);
    // A sheet the pack lacks falls back to the main sheet with the same column and row. pick() is
    // stricter and drops such a ref.
    if (!has_extra(pack, sheet)) sheet.clear();
    TileSpot t;
    t.source = ground ? std::string(GROUND_PREFIX) + sheet : sheet;
    t.col = TileRef::col(ref);
    t.row = TileRef::row(ref);
    return t;
}

bool TileChoice::on_grid(const TileSpot& t) const {
    // Without a size callback there is no grid to test against, so every spot passes.
    if (!_sheet_cells) return true;
    auto [pack, sheet] = sheet_of(t.source);
    const eng::Vec2i cells = _sheet_cells(pack, sheet);
    return t.col >= 0 && t.row >= 0 && t.col < cells.x && t.row < cells.y;
}

std::optional<TileSpot> TileChoice::active_tile(const std::string& letter) const {
    const eng::Json* ref = eng::jget(eng::jobj(entry(letter), "tile"), _active);
    return ref ? from_ref(*ref, false) : std::nullopt;
}

std::optional<TileSpot> TileChoice::ground_tile(const std::string& letter) const {
    if (!two_packs() || retiled(letter)) return std::nullopt;
    const eng::Json* ref = eng::jget(eng::jobj(entry(letter), "tile"), _ground);
    return ref ? from_ref(*ref, true) : std::nullopt;
}

std::vector<TileSpot> TileChoice::ground_alts(const std::string& letter) const {
    std::vector<TileSpot> out;
    // Alternatives count only beside a usable ground tile, so a retiled letter gets none either.
    if (!ground_tile(letter)) return out;
    for (const eng::Json& r : eng::jarr(eng::jobj(entry(letter), "tile"), _ground + "_alt"))
        if (auto t = from_ref(r, true)) out.push_back(*t);
    return out;
}

std::optional<TileSpot> TileChoice::letter_tile(const std::string& letter) const {
    if (auto g = ground_tile(letter)) return g;
    return active_tile(letter);
}

eng::Json TileChoice::cell_ref(Cell c, const std::string& letter) const {
    return Overrides::cell_tile(_overrides, _map_id, c, _active, letter);
}

bool TileChoice::has_pick(Cell c, const std::string& letter) const { return !cell_ref(c, letter).empty(); }

std::optional<TileSpot> TileChoice::pick(Cell c, const std::string& letter) const {
    const eng::Json ref = cell_ref(c, letter);
    if (ref.empty()) return std::nullopt;
    const std::string sheet = ref_sheet(ref);
    // A pick on a sheet the pack lacks, or off its grid, shows the ordinary tile.
    if (!has_extra(eng::jobj(_tilesets, _active), sheet)) return std::nullopt;
    TileSpot t{sheet, TileRef::col(ref), TileRef::row(ref)};
    if (!on_grid(t)) return std::nullopt;
    return t;
}

std::optional<TileSpot> TileChoice::cell_tile(Cell c, const std::string& letter) const {
    const std::vector<TileSpot> alts = ground_alts(letter);
    // A cell with a pick skips the alternatives even if the pick turns out unusable; it then shows
    // the letter's ordinary tile.
    if (!alts.empty() && !has_pick(c, letter)) {
        // One more than the alternatives, because index 0 stands for the ordinary tile. With two
        // alternatives, cell (1, 0) gets index 2 and so alts[1].
        const int p = variant_index(c, int64_t(alts.size()) + 1);
        if (p > 0) return alts[size_t(p - 1)];
    }
    if (auto pk = pick(c, letter)) return pk;
    return letter_tile(letter);
}

std::string TileChoice::floor_letter(const MapRecord& m, Cell c, const std::string& letter) const {
    std::string under = under_of(entry(letter), _legend, _indoor);
    // A plain "." beside a ":" cell takes ":" as its floor. Neighbours off the map are skipped
    // before their letter is read.
    if (under == ".") {
        static constexpr Cell SIDES[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (Cell d : SIDES) {
            const Cell n{c.x + d.x, c.y + d.y};
            if (n.x < 0 || n.y < 0 || n.x >= m.w || n.y >= m.h) continue;
            if (m.letter_at(n) == ":") return ":";
        }
    }
    // A floor letter the legend does not know draws as ".".
    if (!eng::jhas(_legend, under)) return ".";
    return under;
}

std::vector<TileSpot> TileChoice::pick_tiles() const {
    std::vector<TileSpot> out;
    const eng::Json& pack = eng::jobj(_tilesets, _active);
    for (const eng::Json& ref : Overrides::cell_refs(_overrides, _map_id, _active)) {
        const std::string sheet = ref_sheet(ref);
        // The same two tests as in pick(), so the list holds no tile that pick() would refuse; a
        // tile used by several cells is listed once.
        if (!has_extra(pack, sheet)) continue;
        TileSpot t{sheet, TileRef::col(ref), TileRef::row(ref)};
        if (!on_grid(t)) continue;
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

std::optional<GroundAnim> TileChoice::ground_anim(const TileSpot& t) const {
    if (!two_packs() || !is_ground_key(t.source)) return std::nullopt;
    // The key is the sheet without its prefix, then column and row: column 3, row 2 on the main
    // ground sheet is ":3,2".
    const std::string key = eng::strf("%s:%d,%d", t.source.substr(GROUND_PREFIX.size()).c_str(), t.col, t.row);
    const eng::Json* a = eng::jget(eng::jobj(eng::jobj(_tilesets, _ground), "anim"), key);
    if (!a || !a->is_object()) return std::nullopt;
    GroundAnim g;
    // Bad values are bent into range here: at least one frame, a finite rate, and a gap of zero or
    // more taken from the first element of "sep".
    g.frames = std::max(1, eng::jint(*a, "frames", 1));
    g.fps = eng::jnum(*a, "fps", 4);
    if (!std::isfinite(g.fps)) g.fps = 4;
    const eng::Json& sep = eng::jarr(*a, "sep");
    g.sep = sep.empty() ? 0 : std::max(0, eng::as_int(sep[0]));
    return g;
}

std::string TileChoice::sheet_file(const std::string& pack, const std::string& sheet) const {
    const eng::Json& p = eng::jobj(_tilesets, pack);
    if (!sheet.empty()) {
        const eng::Json* f = eng::jget(eng::jobj(p, "extra"), sheet);
        if (f && f->is_string()) return f->get<std::string>();
    }
    // Reached for the main sheet and also for an extra sheet without a file name, which then uses
    // the pack's main file.
    return eng::jstr(p, "sheet");
}

int TileChoice::gap(const std::string& pack) const {
    return std::max(0, eng::jint(eng::jobj(_tilesets, pack), "gap", 0));
}

std::optional<TileChoice::PlainTile> TileChoice::object_tile(Cell c, const std::string& letter) const {
    std::optional<TileSpot> t = pick(c, letter);
    // Objects use the active pack only; the ground pack is not asked.
    if (!t) t = active_tile(letter);
    if (!t) return std::nullopt;
    // Tiles are 16 pixels with the pack's gap between them. With a gap of 1, column 3 and row 2
    // start at (51, 34).
    const int step = 16 + gap(_active);
    return PlainTile{sheet_file(_active, t->source), {t->col * step, t->row * step, 16, 16}};
}

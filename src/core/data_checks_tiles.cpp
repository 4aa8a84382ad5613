// The content checks of pictures: tile refs against their packs' sheets, crop stage pictures,
// the tile-set table and the character-look sheet.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/data_checks.hpp"
#include "core/ids.hpp"
#include "core/tile_ref.hpp"
#include "engine/render/image.hpp"
#include "engine/util/color.hpp"
#include "engine/util/files.hpp"

using eng::Json;
using checks::List;
using checks::say;

// Gives a picture's pixel size, with {0, 0} standing for empty, absent or unreadable. The answer
// is kept in _sheet_sizes under the path as passed in, so many tiles on one sheet cost one file
// read. A picture that changes on disk keeps its first size as long as that entry stays.
eng::Vec2i Data::_sheet_px(const std::string& path) const {
    if (auto it = _sheet_sizes.find(path); it != _sheet_sizes.end()) return it->second;
    eng::Vec2i size{0, 0};
    const std::string full = eng::join_path(_folders.root, path);
    // Searching for the slash as well as the dot keeps a dotted folder from passing as an
    // extension: in "art.v2/sheet" the last hit is the slash, so ext stays empty.
    const size_t dot = path.find_last_of("./");
    std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "";
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    int w = 0, h = 0;
    if (!path.empty() && ext == "png" && eng::png_size(full, w, h)) {
        size = {w, h};
    } else if (!path.empty() && eng::file_exists(full)) {
        // Not a PNG by its header: whatever the image decoder makes of it.
        eng::Image img;
        if (img.load(full)) size = {img.width(), img.height()};
    }
    // Failures are stored too, so a missing picture named by many entries is looked for once.
    _sheet_sizes.emplace(path, size);
    return size;
}

// Turns a pack's sheet into a count of columns and rows. An empty sheet name means the pack's main
// sheet, any other name is looked up under "extra". Every failure along the way ends in {0, 0}.
eng::Vec2i Data::_pack_dims(const Json& tilesets, std::string_view pack, std::string_view sheet) const {
    const Json* p = eng::jget(tilesets, pack);
    if (!p || !p->is_object()) return {0, 0};
    const Json* path = eng::jget(*p, "sheet");
    if (!path || !path->is_string()) return {0, 0};
    // By now the main sheet must have been found as text, so a pack without one has no usable
    // extra sheets either.
    if (!sheet.empty()) {
        path = eng::jget(eng::jobj(*p, "extra"), sheet);
        if (!path || !path->is_string()) return {0, 0};
    }
    const eng::Vec2i px = _sheet_px(path->get<std::string>());
    if (px.x == 0 && px.y == 0) return {0, 0};
    // The gap belongs to the pack: its extra sheets are divided with the same value as the main
    // one.
    return TileRef::sheet_cells(px.x, px.y, eng::jint(*p, "gap", 0));
}

// The shape test comes first, so col and row are read from a well-formed ref alone.
bool Data::_tile_ok(const Json& v, eng::Vec2i dims) {
    return TileRef::is_ref(v) && TileRef::inside(TileRef::col(v), TileRef::row(v), dims);
}

// Returns the end of a sentence, or "" when the ref is fine. Callers put the file, the entry and
// the pack in front, as in "items.json: <id> tile for <pack> is outside the sheet", so new texts
// must read on from that.
std::string Data::_tile_problem(const Json& v, const Json& tilesets, std::string_view pack) const {
    if (!TileRef::is_ref(v)) return "must be [col,row] or [sheet,col,row]";
    const std::string sheet = TileRef::sheet_id(v);
    // An unknown sheet name is caught before the bounds test, because _pack_dims gives {0, 0} for
    // it and the cause would be lost in the "outside" message.
    if (!sheet.empty() && !eng::jhas(eng::jobj(eng::jobj(tilesets, pack), "extra"), sheet))
        return eng::strf("names sheet '%s' which %s does not have (tilesets.json extra)", sheet.c_str(),
                         std::string(pack).c_str());
    if (!_tile_ok(v, _pack_dims(tilesets, pack, sheet))) return "is outside the sheet";
    return "";
}

// Checks in three stages: the sheet, the layers, then the defaults. A stage that cannot be used at
// all ends the run, since the next one rests on it: options need the sheet's grid and defaults
// need the layers. Smaller mistakes are collected and the loop goes on.
std::vector<std::string> Data::character_errors(const Json& c) const {
    using namespace checks;
    List out;
    const Json* sheet = eng::jget(c, "sheet");
    eng::Image img;
    const std::string full = is_text(sheet) ? eng::join_path(_folders.root, sheet->get<std::string>()) : "";
    // The order matters: get_ref on a value that is not text would throw, so is_text has to fail
    // first.
    if (!is_text(sheet) || sheet->get_ref<const std::string&>().empty() || !eng::file_exists(full) ||
        !img.load(full) || img.empty()) {
        say(out, "character.json: sheet %s cannot be loaded", shown(sheet));
        return out;
    }
    // One step is a tile plus the gap after it; a negative gap counts as 0.
    const double step = whole(eng::jget(c, "tile"), 16) + std::max(0.0, whole(eng::jget(c, "gap"), 0));
    // The last column has no gap after it, and the added pixel makes up for a gap of 1. Ten 16 px
    // tiles with 1 px gaps are 169 px wide, and (169 + 1) / 17 gives 10, where 169 / 17 would
    // round down to 9. A step of 0 or less yields no cells instead of a division by zero.
    const double cols = step > 0 ? std::floor((img.width() + 1) / step) : 0;
    const double rows = step > 0 ? std::floor((img.height() + 1) / step) : 0;

    const Json* layers = eng::jget(c, "layers");
    if (!layers || !layers->is_array() || layers->empty()) {
        say(out, "character.json: layers must be a non-empty list");
        return out;
    }
    // order holds each id once, in file order, so messages follow the file. by_id points into c
    // and is sorted by id.
    std::vector<std::string> order;
    std::map<std::string, const Json*> by_id;
    for (const Json& layer : *layers) {
        const Json* idv = eng::jget(layer, "id");
        const std::string id = idv ? json_text(*idv) : "";
        if (!layer.is_object() || id.empty()) {
            say(out, "character.json: every layer needs an id");
            continue;
        }
        if (by_id.count(id))
            say(out, "character.json: layer id %s is used twice", id);
        else
            order.push_back(id);
        // For a repeated id the later layer replaces the earlier one, and the defaults below are
        // judged against it. Storing it before the options test keeps a layer with bad options
        // known to the default colour check.
        by_id[id] = &layer;
        const Json* opts = eng::jget(layer, "options");
        if (!opts || !opts->is_array() || opts->empty()) {
            say(out, "character.json: layer %s needs options", id);
            // This also passes over the layer's colours, so they are first checked once the
            // options are a filled list.
            continue;
        }
        for (const Json& o : *opts) {
            if (!o.is_array() || o.size() != 2 || !eng::is_number(o[0]) || !eng::is_number(o[1])) {
                say(out, "character.json: layer %s option must be [col,row]", id);
                continue;
            }
            const double x = whole(&o[0]), y = whole(&o[1]);
            // Cells count from 0: on a sheet of 10 columns, 9 is the last valid x and 10 is
            // reported.
            if (x < 0 || y < 0 || x >= cols || y >= rows)
                say(out, "character.json: layer %s option %s is outside the sheet", id, shown(o));
        }
        for (const Json& col : eng::jarr(layer, "colors"))
            if (!col.is_string() || !eng::is_html_color(col.get_ref<const std::string&>()))
                say(out, "character.json: layer %s colour %s is not #hex", id, shown(col));
    }

    const Json* def = eng::jget(c, "default");
    if (!def || !def->is_object()) {
        say(out, "character.json: default must be an object");
        return out;
    }
    for (const std::string& id : order) {
        // Each id in order was also put in by_id during the same pass, so this lookup finds an
        // entry and does not insert a null one.
        const Json& layer = *by_id[id];
        // A layer with "none" set may also default to -1. With three options the valid range is
        // then -1 to 2, otherwise 0 to 2.
        const double lowest = eng::jbool(layer, "none") ? -1 : 0;
        const double count = double(eng::jarr(layer, "options").size());
        const double index = whole(eng::jget(*def, id), 0);
        // The index is clamped before the cast because turning a double beyond int's range into
        // int is undefined; 2e9 still fits in 32 bits.
        if (index < lowest || index >= count)
            say(out, "character.json: default %s index %d is not valid", id, int(std::clamp(index, -2e9, 2e9)));
    }
    // This loop goes from the default colours to the layers, so a colour left behind for a removed
    // or misspelt layer is found.
    for (const auto& [id, col] : eng::jobj(*def, "colors").items()) {
        if (!by_id.count(id))
            say(out, "character.json: default colour for unknown layer %s", id);
        else if (!col.is_string() || !eng::is_html_color(col.get_ref<const std::string&>()))
            say(out, "character.json: default colour %s is not #hex", id);
    }
    if (eng::jstr(c, "name_default").empty()) say(out, "character.json: name_default is missing");
    return out;
}

namespace checks {

namespace {

// A pack's value in a `tile` map; null counts as none.
const Json* ref_for(const Json& tiles, std::string_view pack) {
    const Json* v = eng::jget(tiles, pack);
    return v && !v->is_null() ? v : nullptr;
}

}  // namespace

List character(const ContentCheckRun& r) { return r.data.character_errors(r.table("character")); }

// Tests each monster and item against each pack in Data::PACKS, so one entry can be reported once
// per pack.
List entry_tiles(const ContentCheckRun& r) {
    List out;
    const Json& tilesets = r.table("tilesets");
    for (const char* file : {"monsters", "items"}) {
        const std::string name = std::string(file) + ".json";
        const Json& table = r.table(file);
        for (std::string_view pack : Data::PACKS) {
            const std::string p(pack);
            for (const auto& [id, e] : table.items()) {
                if (!e.is_object()) continue;  // its own table's step reports it
                const Json* ref = ref_for(eng::jobj(e, "tile"), pack);
                if (!ref) {
                    // An entry with a "sprite" or "tall" key may go without a tile. If it has a
                    // tile all the same, the branch below still checks it.
                    if (!eng::jhas(e, "sprite") && !eng::jhas(e, "tall")) say(out, "%s: %s has no tile for %s", name, id, p);
                } else if (std::string why = r.data._tile_problem(*ref, tilesets, pack); !why.empty()) {
                    say(out, "%s: %s tile for %s %s", name, id, p, why);
                }
            }
        }
    }
    return out;
}

// Checks a crop's own fields first and its stage pictures after that, pack by pack.
List crops(const ContentCheckRun& r) {
    List out;
    const Json& tilesets = r.table("tilesets");
    for (const auto& [id, c] : r.table("crops").items()) {
        if (!record_ok(out, "crops.json", id, c)) continue;
        if (!is_text(eng::jget(c, "name"))) say(out, "crops.json: %s has no name", id);
        const Json* seed = eng::jget(c, "seed");
        if (!names_key(r.table("items"), seed)) say(out, "crops.json: %s seed %s is not in items.json", id, shown(seed));
        const double level = whole(eng::jget(c, "level"));
        if (level < 1 || level > 99) say(out, "crops.json: %s level must be 1-99", id);
        const Json* minutes = eng::jget(c, "minutes_per_stage");
        if (!is_number(minutes) || number(minutes) <= 0) say(out, "crops.json: %s minutes_per_stage must be > 0", id);
        for (const char* key : {"yield", "seed_back"})
            if (!min_max_ok(eng::jget(c, key)))
                say(out, "crops.json: %s %s must be [min,max] with min >= 1", id, std::string(key));
        const Json* xp = eng::jget(c, "xp");
        if (!is_number(xp) || whole(xp) < 0) say(out, "crops.json: %s xp must be a number >= 0", id);

        // With no tile-set table there is no sheet to measure against, so just the picture part is
        // left out.
        if (tilesets.empty()) continue;
        long first = -1;  // stage count of the first pack whose list passed
        for (std::string_view pack : Data::PACKS) {
            const std::string p(pack);
            const Json* stages = ref_for(eng::jobj(c, "tile"), pack);
            if (!stages || !stages->is_array() || stages->size() < 2) {
                say(out, "crops.json: %s needs 2 or more stage tiles for %s", id, p);
                continue;
            }
            // The first list of two or more sets the count for the rest. If that pack has 4 stages
            // and a later one 3, the later one is reported. A list that is missing or too short
            // does not set it.
            if (first < 0)
                first = long(stages->size());
            else if (long(stages->size()) != first)
                say(out, "crops.json: %s has a different stage count in %s", id, p);
            for (const Json& s : *stages)
                if (std::string why = r.data._tile_problem(s, tilesets, pack); !why.empty())
                    say(out, "crops.json: %s stage tile for %s %s", id, p, why);
        }
    }
    return out;
}

// Checks the tiles of one legend letter and appends to the caller's list, so earlier messages stay
// in it.
void legend_tiles(const ContentCheckRun& r, const std::string& letter, const Json& entry, List& out) {
    const Json& tilesets = r.table("tilesets");
    const Json& tiles = eng::jobj(entry, "tile");
    const std::string ground = Data::ground_pack(tilesets);
    // A ground pack that is also in Data::PACKS is left to the loop below, or its problems would
    // be listed twice. Outside that list its tile is optional: a missing one brings no message
    // here.
    if (!one_of(Data::PACKS, ground) && tilesets.contains(ground)) {
        if (const Json* ref = ref_for(tiles, ground))
            if (std::string why = r.data._tile_problem(*ref, tilesets, ground); !why.empty())
                say(out, "legend.json: '%s' tile for %s %s", letter, ground, why);
    }
    for (std::string_view pack : Data::PACKS) {
        const std::string p(pack);
        const Json* ref = ref_for(tiles, pack);
        if (!ref) {
            say(out, "legend.json: '%s' missing tile for %s", letter, p);
        } else if (!TileRef::is_ref(*ref)) {
            say(out, "legend.json: '%s' tile for %s must be [col,row] or [sheet,col,row]", letter, p);
        } else if (!tilesets.empty() && tilesets.contains(p)) {
            // Sheet and bounds are tested just for packs the table defines. A missing pack is
            // reported by tilesets(), and testing here would repeat that for each letter.
            if (std::string why = r.data._tile_problem(*ref, tilesets, pack); !why.empty())
                say(out, "legend.json: '%s' tile for %s %s", letter, p, why);
        }
    }
}

// Looks at the shape of the ref alone. Without the tile-set table it cannot tell whether the cell
// lies on the sheet, and a malformed ref gets the same message as an absent one.
void npc_tiles(const std::string& id, const Json& npc, List& out) {
    const Json& tiles = eng::jobj(npc, "tile");
    for (std::string_view pack : Data::PACKS) {
        const Json* ref = eng::jget(tiles, pack);
        if (!ref || !TileRef::is_ref(*ref)) say(out, "npcs.json: %s missing tile for %s", id, std::string(pack));
    }
}

List tilesets(const ContentCheckRun& r) {
    List out;
    const Json& t = r.table("tilesets");
    if (!t.contains(eng::jstr(t, "active"))) say(out, "tilesets.json: active pack not defined");
    for (const auto& [pack, entry] : t.items()) {
        const Json* extra = eng::jget(entry, "extra");
        // Extra sheets are optional, so a pack without an "extra" object is passed over silently.
        if (!entry.is_object() || !extra || !extra->is_object()) continue;
        for (const auto& [sheet, path] : extra->items())
            if (!is_text(&path) || path.get_ref<const std::string&>().empty() ||
                !resource_exists(r.data, path.get<std::string>()))
                say(out, "tilesets.json: %s extra sheet '%s' file not found: %s", pack, sheet, shown(path));
    }
    for (const auto& [pack, entry] : t.items()) {
        // A pack's own pictures stand in for the shared ones, so they keep their sizes: the
        // prop table's rects and the sheets' frame grids are the shared pictures'.
        for (const auto& [from, to] : eng::jobj(entry, "pictures").items()) {
            // The key is the shared folder and the value the pack's own folder. Both are put
            // directly in front of file names below, so they need their closing slash: "art/own/"
            // and "a.png" make "art/own/a.png".
            if (!is_text(&to) || to.get_ref<const std::string&>().empty() || from.empty()) {
                say(out, "tilesets.json: %s pictures %s must name a folder", pack, from);
                continue;
            }
            const std::string own = to.get<std::string>();
            // Walks the pack's own folder, so a shared picture that the pack does not replace is
            // no error.
            for (const std::string& name : eng::list_dir(eng::join_path(r.data.folders().root, own), ".png")) {
                const eng::Vec2i mine = r.data._sheet_px(own + name), shared = r.data._sheet_px(from + name);
                // A size of 0 by 0 is how _sheet_px reports a picture it could not find or read.
                // When the pack's own picture is the unreadable one, it shows up in the mismatch
                // message as 0x0.
                if (shared.x == 0 && shared.y == 0)
                    say(out, "tilesets.json: %s picture %s has no shared picture %s", pack, own + name, from + name);
                else if (mine.x != shared.x || mine.y != shared.y)
                    say(out, "tilesets.json: %s picture %s is %dx%d, its shared picture %dx%d", pack, own + name, mine.x,
                        mine.y, shared.x, shared.y);
            }
        }
    }
    for (std::string_view pack : Data::PACKS)
        if (!t.contains(pack)) say(out, "tilesets.json: missing pack %s", std::string(pack));
    return out;
}

}  // namespace checks

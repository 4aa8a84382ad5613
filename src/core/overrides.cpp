/*
 * Edits a JSON object of player changes, keeps it in a file and lays it over the shipped tables.
 * The edit functions copy the object, walk down to one entry and change it there; those that
 * remove something also prune the maps this leaves empty. Tile refs go through normalise_ref both
 * when they are stored and when they are read, since a loaded file can hold other values. merge
 * works in a fixed order: looks and names of single entries, then the player's look and the chosen
 * packs, then the tuning.
 */
#include "core/overrides.hpp"

#include <cmath>
#include <ctime>

#include "core/game_state.hpp"
#include "core/tile_ref.hpp"
#include "core/tune.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

using eng::Json;

namespace {

// Gives the edits an object to work on whatever came in; a value of another kind counts as no
// overrides.
Json object_copy(const Json& ov) { return ov.is_object() ? ov : Json::object(); }

// The map under key, made (or put in place of a value of another kind) when needed.
Json& child_map(Json& parent, std::string_view key) {
    Json& v = parent[std::string(key)];
    if (!v.is_object()) v = Json::object();
    return v;
}

// Removes only an empty object. A missing key or a value of another kind is left as it is.
void erase_if_empty(Json& parent, std::string_view key) {
    auto it = parent.find(std::string(key));
    if (it != parent.end() && it->is_object() && it->empty()) parent.erase(it);
}

bool is_blank(const Json& v) { return !v.is_string() || eng::trim(v.get_ref<const std::string&>()).empty(); }

// The shipped legend entry of the letter draws itself in the "crawler" pack.
bool crawler_letter(const Json& legend, std::string_view letter) {
    return eng::jhas(eng::jobj(eng::jobj(legend, letter), "tile"), Overrides::CRAWLER);
}

// Removes `tile` from every map entry of ov[kind] that `drop` names, then the empty ones.
template <class Pred>
void drop_tiles(Json& ov, std::string_view kind, Pred drop) {
    auto k = ov.find(std::string(kind));
    if (k == ov.end() || !k->is_object()) return;
    for (auto it = k->begin(); it != k->end();) {
        if (it.value().is_object() && drop(it.key())) {
            it.value().erase("tile");
            // An entry that held only a look goes away whole, while one that also has a name keeps
            // the name. erase returns the next position, so the loop must not step again.
            if (it.value().empty()) {
                it = k->erase(it);
                continue;
            }
        }
        ++it;
    }
    erase_if_empty(ov, kind);
}

}  // namespace

std::string Overrides::cell_key(std::string_view map_id, Cell cell) { return GameState::timer_key(map_id, cell); }

// Null is the sign for "no tile ref": callers test for it before storing, so a bad ref never
// replaces a good one.
Json Overrides::normalise_ref(const Json& r) {
    if (!TileRef::is_ref(r)) return nullptr;
    return TileRef::make(TileRef::sheet_id(r), TileRef::col(r), TileRef::row(r));
}

// 3.0 becomes 3, while 2.5 and 1e300 stay floats. The range is tested before the cast because
// converting a double that does not fit int64_t is undefined in C++.
Json Overrides::normalise_numbers(Json j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 2^63 itself does not fit; -2^63 does.
        if (std::isfinite(d) && std::floor(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return Json(int64_t(d));
        return j;
    }
    if (j.is_object() || j.is_array())
        for (auto& v : j) v = normalise_numbers(std::move(v));
    return j;
}

Json Overrides::load_file(const std::string& path) {
    if (!eng::file_exists(path)) return Json::object();
    eng::JsonParse p = eng::read_json_file(path, eng::base_name(path));
    if (p.ok && p.value.is_object()) return normalise_numbers(std::move(p.value));
    // The ending is taken off first so that "a.json" becomes "a.bad-<time>.json" and not
    // "a.json.bad-<time>.json".
    std::string base = eng::base_name(path);
    if (eng::ends_with(base, ".json")) base.resize(base.size() - 5);
    const std::string to =
        eng::join_path(eng::dir_name(path), eng::strf("%s.bad-%lld.json", base.c_str(), (long long)std::time(nullptr)));
    const bool moved = eng::move_file(path, to);
    eng::log_warn(eng::strf("overrides: %s holds no JSON object; %s", path.c_str(),
                            moved ? ("moved it to " + to).c_str() : "it could not be moved aside"));
    return Json::object();
}

// Refuses anything but an object, because load_file would set such a file aside on the next start.
bool Overrides::save_file(const std::string& path, const Json& ov) {
    if (path.empty() || !ov.is_object()) return false;
    return eng::write_atomic(path, eng::dump_json(ov, 2), true, false);
}

// A bad ref returns the copy unchanged. The player's look sits one level under its kind, as
// player, pack, ref, and the id is not used; other kinds nest as kind, id, "tile", pack, ref.
Json Overrides::set_tile(const Json& ov, std::string_view kind, std::string_view id, std::string_view pack,
                         const Json& ref) {
    Json out = object_copy(ov);
    Json n = normalise_ref(ref);
    if (n.is_null()) return out;
    if (kind == "player") {
        child_map(out, "player")[std::string(pack)] = std::move(n);
        return out;
    }
    child_map(child_map(child_map(out, kind), id), "tile")[std::string(pack)] = std::move(n);
    return out;
}

// Takes out the whole entry, its name along with its looks. For "player" the looks of all packs
// go, whatever the id.
Json Overrides::clear(const Json& ov, std::string_view kind, std::string_view id) {
    Json out = object_copy(ov);
    if (kind == "player") {
        out.erase("player");
        return out;
    }
    auto k = out.find(std::string(kind));
    if (k == out.end() || !k->is_object()) return out;
    k->erase(std::string(id));
    erase_if_empty(out, kind);
    return out;
}

// Trimming comes before the cut, so spaces in front do not use up any of the 24 letters.
Json Overrides::name_set(const Json& ov, std::string_view kind, std::string_view id, std::string_view name) {
    const std::string t = eng::trim(name);
    if (t.empty()) return name_clear(ov, kind, id);
    Json out = object_copy(ov);
    child_map(child_map(out, kind), id)["name"] = eng::utf8::truncate(t, NAME_LETTERS);
    return out;
}

Json Overrides::name_clear(const Json& ov, std::string_view kind, std::string_view id) {
    Json out = object_copy(ov);
    auto k = out.find(std::string(kind));
    if (k == out.end() || !k->is_object()) return out;
    auto e = k->find(std::string(id));
    if (e == k->end() || !e->is_object()) return out;
    e->erase("name");
    // The inner map is pruned before the outer one, since removing the entry may be what empties
    // its kind: {"items": {"a": {"name": "b"}}} ends as {}. An entry that still has a tile stays.
    erase_if_empty(*k, id);
    erase_if_empty(out, kind);
    return out;
}

Json Overrides::set_cell_tile(const Json& ov, std::string_view map_id, Cell cell, std::string_view letter,
                              std::string_view pack, const Json& ref) {
    Json out = object_copy(ov);
    Json n = normalise_ref(ref);
    if (n.is_null()) return out;
    Json& entry = child_map(out, "cells")[cell_key(map_id, cell)];
    // With the same letter the refs of other packs are kept and only this pack's ref changes. The
    // contains test is for an empty letter, which an entry without "ch" could otherwise seem to
    // match.
    if (!entry.is_object() || eng::jstr(entry, "ch") != letter || !entry.contains("ch"))
        entry = {{"ch", std::string(letter)}, {"tile", Json::object()}};
    child_map(entry, "tile")[std::string(pack)] = std::move(n);
    return out;
}

Json Overrides::clear_cell(const Json& ov, std::string_view map_id, Cell cell) {
    Json out = object_copy(ov);
    auto cells = out.find("cells");
    if (cells == out.end() || !cells->is_object()) return out;
    cells->erase(cell_key(map_id, cell));
    erase_if_empty(out, "cells");
    return out;
}

Json Overrides::clear_cells_of(const Json& ov, std::string_view map_id, std::string_view letter) {
    Json out = object_copy(ov);
    auto cells = out.find("cells");
    if (cells == out.end() || !cells->is_object()) return out;
    // The colon ends the map id, so clearing "cave" does not touch the cells of "cave2".
    const std::string prefix = std::string(map_id) + ":";
    for (auto it = cells->begin(); it != cells->end();) {
        const bool mine = eng::starts_with(it.key(), prefix) && it.value().is_object() &&
                          eng::jhas(it.value(), "ch") && eng::jstr(it.value(), "ch") == letter;
        it = mine ? cells->erase(it) : std::next(it);
    }
    erase_if_empty(out, "cells");
    return out;
}

// Each lookup that misses yields an empty object, so the chain needs no checks between its steps
// and a missing cell shows up as an empty entry.
Json Overrides::cell_tile(const Json& ov, std::string_view map_id, Cell cell, std::string_view pack,
                          std::string_view letter) {
    const Json& entry = eng::jobj(eng::jobj(ov, "cells"), cell_key(map_id, cell));
    if (entry.empty()) return Json::array();
    if (!letter.empty() && eng::jstr(entry, "ch") != letter) return Json::array();
    const Json* ref = eng::jget(eng::jobj(entry, "tile"), pack);
    Json n = ref ? normalise_ref(*ref) : Json();
    return n.is_null() ? Json::array() : n;
}

// Gives one ref per matching cell, so a tile used on several cells appears several times.
Json Overrides::cell_refs(const Json& ov, std::string_view map_id, std::string_view pack) {
    Json out = Json::array();
    const std::string prefix = std::string(map_id) + ":";
    const Json& cells = eng::jobj(ov, "cells");
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it.key().rfind(prefix, 0) != 0) continue;
        const Json* ref = eng::jget(eng::jobj(it.value(), "tile"), pack);
        Json n = ref ? normalise_ref(*ref) : Json();
        if (!n.is_null()) out.push_back(std::move(n));
    }
    return out;
}

int64_t Overrides::count_letter(const std::vector<std::vector<std::string>>& grid, std::string_view letter) {
    int64_t n = 0;
    for (const auto& row : grid)
        for (const std::string& c : row) n += c == letter;
    return n;
}

// Works on a copy of the tables. Overrides that are no object skip the merging but still pass
// through Tune::apply.
Json Overrides::merge(const Json& tables, const Json& ov) {
    Json out = object_copy(tables);
    if (!ov.is_object()) return Tune::apply(out, ov);

    for (std::string_view kind : NAME_KINDS) {
        const Json& over = eng::jobj(ov, kind);
        auto table = out.find(std::string(kind));
        if (over.empty() || table == out.end() || !table->is_object()) continue;
        // For npcs and nodes only the name is merged; a tile stored under them has no effect here.
        const bool looks = kind == "monsters" || kind == "items" || kind == "legend";
        for (auto it = over.begin(); it != over.end(); ++it) {
            auto target = table->find(it.key());
            // An override for an id the table lacks is ignored. Creating it would leave an entry
            // with nothing but a look or a name.
            if (target == table->end() || !target->is_object() || !it.value().is_object()) continue;
            const Json* tile = eng::jget(it.value(), "tile");
            if (looks && tile && tile->is_object())
                for (auto t = tile->begin(); t != tile->end(); ++t)
                    if (Json n = normalise_ref(t.value()); !n.is_null()) child_map(*target, "tile")[t.key()] = std::move(n);
            if (const Json* name = eng::jget(it.value(), "name"); name && !is_blank(*name))
                (*target)["name"] = eng::trim(name->get_ref<const std::string&>());
        }
    }

    auto ts = out.find("tilesets");
    if (ts != out.end() && ts->is_object()) {
        // The object test matters because "active" and "ground" are plain texts in the same map as
        // the packs, so without it those two words would pass as pack ids.
        auto is_pack = [&](const std::string& id) { return ts->contains(id) && (*ts)[id].is_object(); };
        const Json& player = eng::jobj(ov, "player");
        for (auto it = player.begin(); it != player.end(); ++it) {
            Json n = normalise_ref(it.value());
            if (n.is_null() || !is_pack(it.key())) continue;
            // A pack without a player look gets one: the player asked for this look there.
            child_map(child_map(child_map(*ts, it.key()), "player"), "tiles")["down"] = std::move(n);
        }
        const Json* pack = eng::jget(ov, "pack");
        if (pack && pack->is_string() && is_pack(pack->get<std::string>())) {
            const std::string p = pack->get<std::string>();
            (*ts)["active"] = p;
            // Choosing a pack moves the ground along with it, except for "tiny" or when the
            // overrides have a "ground" key. {"pack": "crawler"} sets both to "crawler", if that
            // pack exists; adding "ground": "" leaves the active pack at "crawler" and the ground
            // empty.
            if (p != "tiny" && !ov.contains("ground")) (*ts)["ground"] = p;
        }
        const Json* ground = eng::jget(ov, "ground");
        if (ground && ground->is_string() && (ground->get_ref<const std::string&>().empty() || is_pack(ground->get<std::string>())))
            (*ts)["ground"] = *ground;
    }
    return Tune::apply(out, ov);
}

// The marker is set even when nothing was dropped. From then on the function returns early, so a
// look the player gives one of these letters or monsters later is kept.
Json Overrides::clean_for_crawler(const Json& ov, const Json& shipped_legend, const Json& shipped_monsters) {
    Json out = object_copy(ov);
    if (eng::jstr(out, "cleaned_for") == CRAWLER) return out;
    drop_tiles(out, "legend", [&](const std::string& letter) { return crawler_letter(shipped_legend, letter); });
    // For monsters the sign is a filled "tall" text in the shipped entry, not a "crawler" tile as
    // for letters.
    drop_tiles(out, "monsters", [&](const std::string& id) { return !eng::jstr(eng::jobj(shipped_monsters, id), "tall").empty(); });
    if (auto cells = out.find("cells"); cells != out.end() && cells->is_object()) {
        for (auto it = cells->begin(); it != cells->end();) {
            const Json* ch = eng::jget(it.value(), "ch");
            // A cell entry goes whole, with its refs for every pack, while legend and monster
            // entries lose only their "tile".
            const bool drop = ch && ch->is_string() && crawler_letter(shipped_legend, ch->get_ref<const std::string&>());
            it = drop ? cells->erase(it) : std::next(it);
        }
        erase_if_empty(out, "cells");
    }
    out["cleaned_for"] = CRAWLER;
    return out;
}

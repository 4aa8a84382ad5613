/*
 * Loads the game's JSON tables from a folder and publishes them as members of Data. The TABLES
 * list ties each table name to its file, its top-level kind and its member, and the loading,
 * applying and lookup code all go through it. load_dir() gathers tables and errors in a separate
 * result, and apply() moves such a result into the members. startup() joins the two and applies
 * only a load without errors, then starts the overrides on top.
 */
#include "core/data.hpp"

#include <algorithm>
#include <filesystem>

#include "core/home_island.hpp"
#include "core/ids.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/utf8.hpp"


namespace {

// The pointer to member lets one loop reach the matching field of any Data object, so a new table
// needs an entry in TABLES to be emptied, applied and found by name.
struct TableInfo {
    std::string_view name;
    std::string_view file;  // "" for the maps, which come from a folder
    bool list;
    eng::Json Data::*member;
};

// Member name, file and top-level kind of every table, in the order of the member list.
const TableInfo TABLES[] = {
    {"types", "types.json", false, &Data::types},
    {"moves", "moves.json", false, &Data::moves},
    {"monsters", "monsters.json", false, &Data::monsters},
    {"items", "items.json", false, &Data::items},
    {"nodes", "nodes.json", false, &Data::nodes},
    {"encounters", "encounters.json", false, &Data::encounters},
    {"start", "start.json", false, &Data::start},
    {"recipes", "recipes.json", true, &Data::recipes},
    {"doors", "doors.json", true, &Data::doors},
    {"npcs", "npcs.json", false, &Data::npcs},
    {"quests", "quests.json", false, &Data::quests},
    {"sounds", "sounds.json", false, &Data::sounds},
    {"combat", "combat.json", false, &Data::combat},
    {"crops", "crops.json", false, &Data::crops},
    {"character", "character.json", false, &Data::character},
    {"maps", "", false, &Data::maps},
    {"legend", "legend.json", false, &Data::legend},
    {"tilesets", "tilesets.json", false, &Data::tilesets},
    {"tune_knobs", "tune.json", true, &Data::tune_knobs},
    {"music", "music.json", false, &Data::music},
    {"drops", "drops.json", false, &Data::drops},
    {"shop", "shop.json", false, &Data::shop},
    {"spells", "spells.json", false, &Data::spells},
    {"heroes", "heroes.json", false, &Data::heroes},
    {"heroes_tall", "heroes_tall.json", false, &Data::heroes_tall},
    {"monsters_tall", "monsters_tall.json", false, &Data::monsters_tall},
    {"props", "props.json", false, &Data::props},
    {"day", "day.json", false, &Data::day},
    {"tasks", "tasks.json", false, &Data::tasks},
    {"feel", "feel.json", false, &Data::feel},
    {"achievements", "achievements.json", false, &Data::achievements},
    {"hardcore", "hardcore.json", false, &Data::hardcore},
    {"unlocks", "unlocks.json", false, &Data::unlocks},
    {"perks", "perks.json", false, &Data::perks},
    {"upgrades", "upgrades.json", false, &Data::upgrades},
    {"prestige", "prestige.json", false, &Data::prestige},
    {"secrets", "secrets.json", false, &Data::secrets},
    {"sprite_groups", "sprite_groups.json", false, &Data::sprite_groups},
};

// Gives nullptr for an unknown name. load_dir() dereferences the result without a test, so each
// name it reads must stand in TABLES.
const TableInfo* info_of(std::string_view name) {
    for (const TableInfo& t : TABLES)
        if (t.name == name) return &t;
    return nullptr;
}

eng::Json empty_of(const TableInfo& t) { return t.list ? eng::Json::array() : eng::Json::object(); }

// The tables that apply() copies into _shipped_tune and tune_tables() returns; both walk this one
// list, so their keys agree.
constexpr std::string_view TUNE_TABLES[] = {"combat", "encounters", "nodes", "crops", "feel"};

}  // namespace

Data::Data(DataFolders folders, bool should_validate)
    : _folders(std::move(folders)), _should_validate(should_validate) {
    // Gives each member the empty container of its kind, so code that runs before a load finds an
    // array or object, not null.
    for (const TableInfo& t : TABLES) this->*t.member = empty_of(t);
}

void Data::add_npc_letters(eng::Json& legend, const eng::Json& npcs) {
    if (!npcs.is_object()) return;
    // A letter of legend.json wins over a character's letter; of two characters the first wins.
    for (auto it = npcs.begin(); it != npcs.end(); ++it) {
        const eng::Json* lv = eng::jget(it.value(), "letter");
        const std::string letter = lv ? json_text(*lv) : "";
        // The length is counted in characters, not bytes, so an accented letter can pass. A
        // missing letter reads as "" and is skipped here. An entry "smith" with letter "S" becomes
        // a solid tile "S" whose npc is "smith", unless "S" is already taken.
        if (eng::utf8::length(letter) != 1 || legend.contains(letter)) continue;
        eng::Json tile = eng::jobj(it.value(), "tile");
        legend[letter] = {{"name", it.key()}, {"solid", true}, {"npc", it.key()}, {"under", "."}, {"tile", tile}};
    }
}

// An unknown name yields a shared empty object, even where the caller expects a list.
const eng::Json& Data::table(std::string_view name) const {
    const TableInfo* t = info_of(name);
    return t ? this->*t->member : eng::empty_object();
}

// Points at the live member, so writing through it changes the table for all readers; an unknown
// name gives nullptr.
eng::Json* Data::table_ptr(std::string_view name) {
    const TableInfo* t = info_of(name);
    return t ? &(this->*t->member) : nullptr;
}

std::vector<std::string> Data::table_names() {
    std::vector<std::string> out;
    for (const TableInfo& t : TABLES) out.emplace_back(t.name);
    return out;
}

// Removes notes at the top level only: {"_note": 1, "a": {"_b": 2}} keeps "a" with its "_b"
// inside. The table is taken by value so that its entries can be moved out.
eng::Json Data::_strip(eng::Json table) {
    if (table.is_object()) {
        // Room for every entry first: a growing ordered object copies (not moves) what it holds.
        eng::Json out = eng::Json::object();
        out.get_ref<eng::Json::object_t&>().reserve(table.size());
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it.key().empty() || it.key()[0] != '_') out[it.key()] = std::move(it.value());
        return out;
    }
    if (table.is_array()) {
        eng::Json out = eng::Json::array();
        for (eng::Json& e : table) {
            // Only an object whose single key is "_comment" is dropped; one that carries other
            // keys as well stays in the list whole.
            if (e.is_object() && e.size() == 1 && e.contains("_comment")) continue;
            out.push_back(std::move(e));
        }
        return out;
    }
    return table;
}

// A file that cannot be read or parsed adds to errs, which makes the load fail, yet the caller
// still gets an empty table of the right kind and can go on to collect further errors.
eng::Json Data::_read_json(const std::string& path, std::string_view name, bool want_list,
                           std::vector<std::string>& errs) {
    eng::JsonParse p = eng::read_json_file(path, name);
    if (!p.ok) {
        errs.push_back(p.error);
        return want_list ? eng::Json::array() : eng::Json::object();
    }
    // A top level of the other kind is an empty table; the content checks report what needs it.
    if (want_list ? !p.value.is_array() : !p.value.is_object())
        return want_list ? eng::Json::array() : eng::Json::object();
    return _strip(std::move(p.value));
}

bool Data::_is_data_folder(const std::string& dir) const {
    if (dir == _folders.data) return true;
    std::error_code ec;
    // Catches other spellings of the same folder, such as a relative path or a link. The
    // error_code form does not throw for a path that is missing; that counts as a different
    // folder.
    return std::filesystem::equivalent(dir, _folders.data, ec) && !ec;
}

// Works on its own result and leaves the members alone, so a failed load can be discarded while
// the tables in use stay as they are.
LoadResult Data::load_dir(const std::string& dir) const {
    LoadResult r;
    eng::Json& d = r.data;
    // Room for every table first, so no table read is copied when the next one is added.
    d.get_ref<eng::Json::object_t&>().reserve(std::size(TABLES));
    std::vector<std::string>& errs = r.errors;
    auto read = [&](std::string_view name, bool only_if_present) {
        const TableInfo& t = *info_of(name);
        const std::string path = eng::join_path(dir, t.file);
        // Only absence is forgiven: an optional file that exists but does not parse is still an
        // error.
        if (only_if_present && !eng::file_exists(path)) {
            d[std::string(name)] = empty_of(t);
            return;
        }
        d[std::string(name)] = _read_json(path, t.file, t.list, errs);
    };

    // 1. Optional tables.
    for (std::string_view n : {"tune_knobs", "music", "drops", "shop", "spells", "heroes", "heroes_tall",
                               "monsters_tall", "props", "day", "tasks", "feel", "achievements", "hardcore",
                               "unlocks", "perks", "upgrades", "prestige", "secrets", "sprite_groups"})
        read(n, true);
    // 2-4. Required tables.
    for (std::string_view n : {"types", "moves", "monsters", "items", "nodes", "encounters", "start", "recipes",
                               "doors", "npcs", "quests", "sounds", "combat"})
        read(n, false);
    // 5. Optional maps.
    read("crops", true);
    read("character", true);

    // 6. Maps and legend.
    const std::string maps_dir = eng::join_path(dir, "maps");
    eng::Json legend = eng::Json::object();
    if (eng::dir_exists(maps_dir)) {
        d["maps"] = _read_map_texts(dir);
        legend = _read_json(eng::join_path(maps_dir, "legend.json"), "legend.json", false, errs);
        // Needs the npcs table, so it has to follow the required reads. Without a maps folder the
        // legend stays empty and gets no character letters.
        add_npc_letters(legend, d["npcs"]);
    } else {
        d["maps"] = eng::Json::object();
    }
    d["legend"] = std::move(legend);

    // 7. Tile packs.
    read("tilesets", true);

    // 8. Full content checks, only on a clean load.
    if (errs.empty() && should_validate())
        for (std::string& m : validate(d)) errs.push_back(std::move(m));

    // 9. Map sources, then the device copies of the data folder's maps.
    for (auto it = d["maps"].begin(); it != d["maps"].end(); ++it) r.map_sources[it.key()] = "res";
    // Runs after validate(), so the content checks saw only the maps from dir. The call is handed
    // the warnings and not errs, so what it reports cannot fail the load.
    if (errs.empty() && _is_data_folder(dir))
        _read_user_maps(d["maps"], r.map_sources, r.warnings, d["legend"], d["doors"]);

    r.ok = errs.empty();
    return r;
}

// Replaces every table in TABLES: one that is missing from d or of the wrong kind becomes empty,
// so nothing of an earlier load lingers.
void Data::apply(eng::Json d) {
    for (const TableInfo& t : TABLES) {
        // The contains test comes first because operator[] would insert a null entry for a missing
        // name.
        eng::Json* v = d.is_object() && d.contains(std::string(t.name)) ? &d[std::string(t.name)] : nullptr;
        const bool fits = v && (t.list ? v->is_array() : v->is_object());
        this->*t.member = fits ? std::move(*v) : empty_of(t);
    }

    // The heroes list: tall heroes first (those only non-player characters use left out), then the
    // rest of the old list.
    if (heroes.is_object() && !heroes.empty()) {
        // With tall heroes a, b (marked npc) and c, and an old list of c and d, the new list is a,
        // c, d. The search keeps c from appearing twice.
        eng::Json list = eng::Json::array();
        const eng::Json& tall = eng::jobj(heroes_tall, "heroes");
        for (auto it = tall.begin(); it != tall.end(); ++it)
            if (!eng::jbool(it.value(), "npc")) list.push_back(it.key());
        for (const eng::Json& e : eng::jarr(heroes, "list"))
            if (std::find(list.begin(), list.end(), e) == list.end()) list.push_back(e);
        // Assigned only now, because the loop above still reads the old list out of heroes.
        heroes["list"] = std::move(list);
    }

    // Copied after the members are filled and before startup() calls _start_overrides(), so it
    // holds the values as they were loaded.
    _shipped_tune = eng::Json::object();
    for (std::string_view n : TUNE_TABLES) _shipped_tune[std::string(n)] = table(n);
}

// Copies of the current values, which can differ from _shipped_tune once a table has been changed
// after apply().
eng::Json Data::tune_tables() const {
    eng::Json out = eng::Json::object();
    for (std::string_view n : TUNE_TABLES) out[std::string(n)] = table(n);
    return out;
}

// The name under "ground" counts only if the same table holds an object under it: {"ground": "a",
// "active": "b"} with no pack "a" gives "b". The active name is returned without that test.
std::string Data::ground_pack(const eng::Json& tilesets) {
    const std::string ground = eng::jstr(tilesets, "ground");
    if (!ground.empty()) {
        const eng::Json* g = eng::jget(tilesets, ground);
        if (g && g->is_object()) return ground;
    }
    return eng::jstr(tilesets, "active");
}

void Data::startup() {
    LoadResult r = load_dir(_folders.data);
    errors = r.errors;
    // On failure the tables, map sources and warnings keep their earlier contents; only errors is
    // replaced.
    if (!r.ok) {
        std::string msg = "DATA ERRORS:";
        for (const std::string& e : errors) msg += "\n" + e;
        eng::log_error(msg);
        return;
    }
    // The tables must be in place before _start_overrides(), since apply() resets every one of
    // them and would wipe changes made earlier.
    apply(std::move(r.data));
    map_sources = std::move(r.map_sources);
    warnings = std::move(r.warnings);
    _start_overrides();
}


// The map side of Data: shipped maps, device copies in the user folder and the island texts.
#include <unordered_set>

#include "core/data.hpp"
#include "core/home_island.hpp"
#include "core/ids.hpp"
#include "core/map_loader.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"


namespace {

// Cuts off the last four characters, so it must be given names that end in ".txt", as the list_dir
// calls here ask for: "cave.txt" becomes "cave".
std::string map_id_of(const std::string& file_name) { return file_name.substr(0, file_name.size() - 4); }

// Collects the digits 1 to 9 of a map text, each once, in order of first appearance: "#3.1.3"
// gives "3" and "1". These are the marks that Doors::validate compares with the door table.
std::vector<std::string> digits_of(const std::string& text) {
    std::vector<std::string> out;
    bool seen[10] = {};
    for (char ch : text) {
        // The range test stands before the array access, so the index stays within 1 to 9.
        if (ch < '1' || ch > '9' || seen[ch - '0']) continue;
        seen[ch - '0'] = true;
        out.emplace_back(1, ch);
    }
    return out;
}

}  // namespace

// Reads each map text under its id. A file that cannot be read gets no entry, so its id is absent
// from the result and not present with an empty text.
eng::Json Data::_read_map_texts(const std::string& dir) {
    eng::Json maps = eng::Json::object();
    const std::string maps_dir = eng::join_path(dir, "maps");
    for (const std::string& name : eng::list_dir(maps_dir, ".txt")) {
        std::string text;
        if (eng::read_file(eng::join_path(maps_dir, name), text)) maps[map_id_of(name)] = std::move(text);
    }
    return maps;
}

// A value that is not text still gets an entry with no digits, so its id stays in the result.
MapDigits Data::_digits_by_map(const eng::Json& maps) {
    MapDigits out;
    if (!maps.is_object()) return out;
    for (auto it = maps.begin(); it != maps.end(); ++it)
        out[it.key()] = it.value().is_string() ? digits_of(it.value().get_ref<const std::string&>())
                                               : std::vector<std::string>{};
    return out;
}

// Lays the device copies over the shipped maps one at a time. A copy must parse and keep the door
// pairs valid; otherwise its errors go to warns and the map it would replace stays. Accepted
// copies count as part of the set when the next file is tested.
void Data::_read_user_maps(eng::Json& maps, eng::Json& sources, std::vector<std::string>& warns,
                           const eng::Json& legend, const eng::Json& door_table) const {
    const std::string dir = eng::join_path(_folders.user, USER_MAPS);
    if (!eng::dir_exists(dir)) return;
    MapDigits digits = _digits_by_map(maps);
    std::vector<std::string> names;
    for (auto it = maps.begin(); it != maps.end(); ++it) names.push_back(it.key());

    for (const std::string& file : eng::list_dir(dir, ".txt")) {
        const std::string id = map_id_of(file);
        if (HomeIsland::is_island(id)) continue;  // the islands come from the character, not from files
        if (!valid_id(id)) {
            // A ":" or "/" in a map id would break cell keys and file names.
            eng::log_warn("Skipping the device map copy " + file + ": a map id is made of a-z, 0-9 and _");
            continue;
        }
        std::string text;
        if (!eng::read_file(eng::join_path(dir, file), text)) continue;
        const std::string prefix = "maps/" + file + " (device copy): ";

        MapRecord rec = MapLoader::parse(text, legend, id == "starter");
        if (!rec.ok) {
            for (const std::string& e : rec.errors) warns.push_back(prefix + e);
            continue;
        }
        // The door pairs must still hold with this copy in place of the map it replaces.
        MapDigits trial_digits = digits;
        // The trial works on copies of digits and names, so a rejected map leaves nothing behind
        // for the files after it.
        trial_digits[id] = digits_of(text);
        std::vector<std::string> trial_names = names;
        const bool is_new = !maps.contains(id);
        // A replaced map is in the list already; adding its id again would hand Doors::validate a
        // duplicate name.
        if (is_new) trial_names.push_back(id);
        std::vector<std::string> problems = Doors::validate(door_table, trial_digits, trial_names);
        if (!problems.empty()) {
            for (const std::string& p : problems) warns.push_back(prefix + p);
            continue;
        }
        // From here the copy is accepted, and all four tables change together. The text is moved
        // last, after parsing and digits_of have read it.
        maps[id] = std::move(text);
        sources[id] = "user";
        digits = std::move(trial_digits);
        names = std::move(trial_names);
    }
}

// Builds the new set aside and then swaps it in. legend and doors must be loaded before, since
// device copies are tested against them. Earlier warnings are replaced, not added to.
std::vector<std::string> Data::reload_maps() {
    eng::Json fresh = _read_map_texts(_folders.data);
    eng::Json sources = eng::Json::object();
    for (auto it = fresh.begin(); it != fresh.end(); ++it) sources[it.key()] = "res";
    std::vector<std::string> warns;
    _read_user_maps(fresh, sources, warns, legend, doors);
    maps = std::move(fresh);
    map_sources = std::move(sources);
    warnings = warns;
    // The fresh set replaced the whole table, including the island texts, so they have to be put
    // back afterwards.
    _apply_island_maps();
    return warns;
}

// Writes the stored island texts into maps. Empty village and visit texts remove their maps, but
// an empty home text leaves the present home entry alone, so a shipped one survives a reload.
void Data::_apply_island_maps() {
    if (!maps.is_object()) maps = eng::Json::object();
    if (!_home_text.empty()) maps[std::string(HomeIsland::MAP_ID)] = _home_text;
    if (!_village_text.empty())
        maps[std::string(HomeIsland::VILLAGE_ID)] = _village_text;
    else
        maps.erase(std::string(HomeIsland::VILLAGE_ID));
    if (!_visit_text.empty())
        maps[std::string(HomeIsland::VISIT_ID)] = _visit_text;
    else
        maps.erase(std::string(HomeIsland::VISIT_ID));
}

void Data::set_home_text(std::string_view text) {
    _home_text = std::string(text);
    // _apply_island_maps does not touch the home map when the text is empty, so the former home
    // would stay in place. The default has to be restored here first.
    if (_home_text.empty()) {
        if (!maps.is_object()) maps = eng::Json::object();
        // Without a shipped default island there is no home map at all: an empty map text would
        // be a map nobody can build.
        std::string def = HomeIsland::default_text(_folders.data);
        if (def.empty())
            maps.erase(std::string(HomeIsland::MAP_ID));
        else
            maps[std::string(HomeIsland::MAP_ID)] = std::move(def);
    }
    _apply_island_maps();
}

// An empty text takes the village out of maps.
void Data::set_village_text(std::string_view text) {
    _village_text = std::string(text);
    _apply_island_maps();
}

void Data::set_visit_text(std::string_view text) {
    _visit_text = std::string(text);
    _apply_island_maps();
}

// Creates the folder on each call. Code that just looks, such as _read_user_maps and
// delete_user_map, builds the path itself and so leaves no empty folder behind.
std::string Data::user_maps_dir() const {
    const std::string dir = eng::join_path(_folders.user, USER_MAPS);
    eng::make_dirs(dir);
    return dir;
}

// The id becomes a file name, so it is tested before any path is built. The text is not parsed
// here, and maps stays as it is: a reload_maps call is what checks the copy and brings it in.
bool Data::write_user_map(std::string_view id, std::string_view text) const {
    if (!valid_id(id)) {
        eng::log_warn("Refusing to write a map named '" + std::string(id) + "': a map id is made of a-z, 0-9 and _");
        return false;
    }
    const std::string dir = user_maps_dir();
    // Written beside the target and renamed over it; the old file stays until the new one is whole.
    return eng::write_atomic(eng::join_path(dir, std::string(id) + ".txt"), text, false, false);
}

// Returns false when there is no such copy. The loaded map remains until reload_maps, which then
// falls back to the shipped one if there is one.
bool Data::delete_user_map(std::string_view id) const {
    if (!valid_id(id)) return false;
    const std::string dir = eng::join_path(_folders.user, USER_MAPS);
    const std::string path = eng::join_path(dir, std::string(id) + ".txt");
    if (!eng::dir_exists(dir) || !eng::file_exists(path)) return false;
    return eng::remove_file(path);
}


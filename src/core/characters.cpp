/*
 * Manages a folder with one save per character, and an index file that names the active one. scan
 * turns the saves into rows through summary, and counting, choosing the current character and the
 * index's own row list build on it, so the files decide who exists, not the index. active_id is
 * the choice in memory and _persisted the id last written to the index; both follow the default
 * folder only. A fallen character's save is replaced by a small stub that scan still lists.
 */
#include "core/characters.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/char_look.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/prestige.hpp"
#include "core/xp_curve.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// Works on the text alone, without the disk: "a/./b/" and "a/b" match, but a link and its target
// do not. A lone "/" is kept.
std::string normal(std::string_view p) {
    std::string s = std::filesystem::path(std::string(p)).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// 0 on failure, which ago words as "never".
int64_t mtime_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_mtime) : 0;
}

bool in_list(const Json& list, std::string_view id) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const Json& v) { return v.is_string() && v.get<std::string>() == id; });
}

// Whole seconds of a saved number; non-finite and negative count as 0.
int64_t whole_seconds(double s) {
    if (!std::isfinite(s) || s <= 0) return 0;
    // Capped before the cast, since converting a double beyond the int64_t range is undefined.
    return int64_t(std::min(s, 1e15));
}

}  // namespace

// data and clock are kept as pointers and must outlive this object. A null clock means the system
// clock.
Characters::Characters(std::string user_dir, const Data& data, const eng::Clock* clock, uint64_t seed)
    : _user(std::move(user_dir)), _data(&data), _clock(clock), _rng(seed) {}

std::string Characters::dir() const { return eng::join_path(_user, DIR); }
std::string Characters::index_path() const { return eng::join_path(_user, INDEX); }
std::string Characters::legacy_path() const { return eng::join_path(_user, LEGACY); }
std::string Characters::_folder(std::string_view folder) const { return folder.empty() ? dir() : std::string(folder); }
std::string Characters::_index(std::string_view index) const { return index.empty() ? index_path() : std::string(index); }
// An empty folder and the default folder spelled out must count as the same, or active_id would
// miss changes made through the full path.
bool Characters::_is_default(std::string_view folder) const { return folder.empty() || normal(folder) == normal(dir()); }

int Characters::max_chars() const { return std::max(1, eng::jint(_data->start, "max_chars", 8)); }

// With no dots or slashes allowed, an id is always a plain file name within its folder. It also
// keeps side files out of the list: "x.before-sync.json" has the id "x.before-sync", which fails
// here.
bool Characters::valid_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// "" means the id was refused; callers must test for it before using the path.
std::string Characters::path_for(std::string_view id, std::string_view folder) const {
    if (!valid_id(id)) return "";
    return eng::join_path(_folder(folder), std::string(id) + ".json");
}

bool Characters::is_char_path(std::string_view path, std::string_view folder) const {
    if (!eng::ends_with(path, ".json")) return false;
    return valid_id(id_of_path(path)) && normal(eng::dir_name(path)) == normal(_folder(folder));
}

std::string Characters::id_of_path(std::string_view path) {
    std::string b = eng::base_name(path);
    if (eng::ends_with(b, ".json")) b.resize(b.size() - 5);
    return b;
}

// The first part is the estimated start of the run: at time 1000000 with 3600 seconds played it is
// 996400. The random part separates runs begun in the same second.
std::string Characters::mint_id(double play_seconds) {
    const double now = _clock ? _clock->unix_time() : eng::system_clock().unix_time();
    const int64_t began = int64_t(std::floor(std::isfinite(now) ? now : 0.0)) - whole_seconds(play_seconds);
    return eng::strf("%lld-%u", (long long)began, unsigned(_rng.next_u32()));
}

std::string Characters::mode_label(std::string_view mode) { return mode == "hardcore" ? "Hardcore" : "Adventurer"; }

int Characters::total_level_of(const Json& d) const {
    const Json* xp = eng::jget(d, "skills_xp");
    // Without an XP table, as in a stub, the stored total is all there is.
    if (!xp || !xp->is_object()) return std::max(0, eng::jint(d, "total_level", 0));
    int total = 0;
    for (auto s : GameState::SKILLS) {
        const Json* v = eng::jget(*xp, s);
        // A skill missing from the save counts with its starting XP, not 0, so a save that lacks a
        // skill still gets that skill's starting level.
        const int64_t n = v ? eng::as_int64(*v, 0) : Prestige::start_xp(_data->combat, s);
        total += XpCurve::level_for_xp(n);
    }
    return total;
}

// A run listed in dead_runs is dead even when its save doesn't say so.
Json Characters::summary(const Json& d, std::string_view id, int64_t modified, const Json& dead_runs) const {
    const std::string run = eng::jstr(d, "run_id");
    const bool dead = eng::jbool(d, "dead") || (!run.empty() && in_list(dead_runs, run));
    const Json& hall = eng::jobj(d, "hall");
    std::string name, mode;
    int level = 0;
    if (dead) {
        name = eng::jstr(d, "name");
        if (name.empty()) name = eng::jstr(hall, "name");
        mode = "hardcore";
        // The level comes from the record itself, then the hall entry, and is worked out from
        // skills only when neither holds a number.
        const Json* lv = eng::jget(d, "level");
        if (lv && eng::is_number(*lv)) level = eng::as_int(*lv);
        else if (const Json* hl = eng::jget(hall, "level"); hl && eng::is_number(*hl)) level = eng::as_int(*hl);
        else level = total_level_of(d);
    } else {
        name = eng::jstr(d, "player_name");
        mode = eng::jstr(d, "mode") == "hardcore" ? "hardcore" : "adventurer";
        level = total_level_of(d);
    }
    if (name.empty()) name = CharLook::default_name(_data->character);
    double secs = 0.0;
    if (const Json* p = eng::jget(d, "play_seconds"); p && eng::is_number(*p)) secs = eng::as_num(*p);
    else if (const Json* h = eng::jget(hall, "seconds"); h && eng::is_number(*h)) secs = eng::as_num(*h);
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(secs)) secs = 0.0;
    return Json{{"id", id},       {"name", name},        {"mode", mode},
                {"total_level", level}, {"play_seconds", secs}, {"last_played_unix", modified},
                {"dead", dead}};
}

// Reads and parses the whole folder on each call. The row's id comes from the file name, not from
// the run_id inside.
Json Characters::scan(std::string_view folder, const Json& dead_runs) const {
    const std::string dir_path = _folder(folder);
    std::vector<Json> rows;
    for (const std::string& name : eng::list_dir(dir_path, ".json")) {
        const std::string id = id_of_path(name);
        if (!valid_id(id)) continue;
        const std::string path = eng::join_path(dir_path, name);
        Json d = eng::read_json_object(path);
        // A damaged file with a good backup still lists: loading it restores the backup.
        if (d.is_null()) d = eng::read_json_object(path + ".bak");
        if (d.is_null()) continue;
        rows.push_back(summary(d, id, mtime_of(eng::file_exists(path) ? path : path + ".bak"), dead_runs));
    }
    // A save lost with only its backup left lists too.
    for (const std::string& name : eng::list_dir(dir_path, ".json.bak")) {
        // Drops ".bak", so "x.json.bak" becomes "x.json" and then the id "x".
        const std::string main = name.substr(0, name.size() - 4);
        const std::string id = id_of_path(main);
        // When the main file exists the first loop has dealt with it, and listing it here would
        // double the row.
        if (!valid_id(id) || eng::file_exists(eng::join_path(dir_path, main))) continue;
        const std::string bak = eng::join_path(dir_path, name);
        if (Json d = eng::read_json_object(bak); !d.is_null()) rows.push_back(summary(d, id, mtime_of(bak), dead_runs));
    }
    std::sort(rows.begin(), rows.end(), sort_newest);
    Json out = Json::array();
    for (auto& r : rows) out.push_back(std::move(r));
    return out;
}

// The id breaks ties, so saves written in the same second keep a stable order.
bool Characters::sort_newest(const Json& a, const Json& b) {
    const int64_t ta = eng::jint64(a, "last_played_unix"), tb = eng::jint64(b, "last_played_unix");
    if (ta != tb) return ta > tb;
    return eng::jstr(a, "id") < eng::jstr(b, "id");
}

// Fallen characters count too, so they take up a place until deleted.
int Characters::count(std::string_view folder) const { return int(scan(folder).size()); }

// A negative cap means the configured limit; a cap of 0 allows none.
bool Characters::can_add(std::string_view folder, int cap) const {
    return count(folder) < (cap >= 0 ? cap : max_chars());
}

bool Characters::playable(const Json& row) { return !eng::jbool(row, "dead"); }

// Moves the single old save into the folder and returns its id, or "" when there is nothing
// readable or the write fails.
std::string Characters::migrate(std::string_view legacy, std::string_view folder, std::string_view index) {
    const std::string from = legacy.empty() ? legacy_path() : std::string(legacy);
    Json d = eng::read_json_object(from);
    if (d.is_null()) return "";
    std::string id = eng::jstr(d, "run_id");
    if (!valid_id(id)) {
        id = mint_id(eng::jnum(d, "play_seconds", 0.0));
        // Stored in the save as well, so the file name and the run_id inside agree.
        d["run_id"] = id;
    }
    const std::string dir_path = _folder(folder);
    eng::make_dirs(dir_path);
    const std::string to = path_for(id, dir_path);
    const Json there = eng::read_json_object(to);
    // When the id already has a readable save, the longer play time wins and a tie keeps the one
    // there: 500 seconds in the folder against 400 in the old file writes nothing.
    if (there.is_null() || eng::jnum(there, "play_seconds", 0.0) < eng::jnum(d, "play_seconds", 0.0)) {
        if (!eng::write_atomic(to, eng::dump_json(d, 2))) return "";
    }
    // Removed only after the folder holds the save; a failed write has returned by now with the
    // old files untouched.
    for (const char* suffix : {"", ".bak", ".tmp"}) eng::remove_file(from + suffix);
    const std::string active = read_active(index);
    // An active character whose file still exists stays active; the moved one takes over only when
    // there is none.
    if (active.empty() || path_for(active, dir_path).empty() || !eng::file_exists(path_for(active, dir_path))) {
        if (_is_default(folder)) active_id = id;
        write_index(id, folder, index);
    }
    return id;
}

std::string Characters::read_active(std::string_view index) const {
    const Json j = eng::read_json_object(_index(index));
    return j.is_null() ? "" : eng::jstr(j, "active");
}

// The row list is a snapshot from this moment; read_active uses only the "active" key.
bool Characters::write_index(std::string_view active, std::string_view folder, std::string_view index) {
    Json j{{"active", active}, {"chars", scan(folder)}};
    const bool ok = eng::write_atomic(_index(index), eng::dump_json(j, 2));
    // Set only after a successful write, so note_saved tries again after a failed one.
    if (ok && _is_default(folder)) _persisted = std::string(active);
    return ok;
}

// Tries the choice in memory, then the index, then the newest save. Each must be a playable row of
// the scan, so an id whose file is gone or whose character is dead is passed over.
std::string Characters::current_id(std::string_view folder, std::string_view index, const Json& dead_runs) const {
    const Json rows = scan(folder, dead_runs);
    auto candidate = [&](std::string_view id) {
        return !id.empty() && std::any_of(rows.begin(), rows.end(), [&](const Json& r) {
                   return playable(r) && eng::jstr(r, "id") == id;
               });
    };
    if (_is_default(folder) && candidate(active_id)) return active_id;
    if (const std::string a = read_active(index); candidate(a)) return a;
    // Rows are sorted newest first, so the first playable one is the latest played.
    for (const Json& r : rows)
        if (playable(r)) return eng::jstr(r, "id");
    return "";
}

std::string Characters::active_path(std::string_view folder, std::string_view index) const {
    const std::string id = current_id(folder, index);
    return id.empty() ? "" : path_for(id, folder);
}

// The choice in memory holds even if writing the index fails.
void Characters::set_active(std::string_view id, std::string_view folder, std::string_view index) {
    if (_is_default(folder)) active_id = std::string(id);
    write_index(id, folder, index);
}

// Skips the index when nothing changed, which spares a full scan on each save. The rows in the
// index can therefore lag behind the files.
void Characters::note_saved(std::string_view id) {
    if (active_id != id || _persisted != id) set_active(id);
}

bool Characters::delete_char(std::string_view id, std::string_view folder, std::string_view index) {
    if (!valid_id(id)) return false;
    const bool gone = remove_save_files(path_for(id, folder));
    if (_is_default(folder) && active_id == id) active_id.clear();
    const std::string before = read_active(index);
    // Written after the files are gone, so the fresh scan no longer has the row. Deleting another
    // character keeps the active one.
    write_index(before == id ? "" : before, folder, index);
    return gone;
}

// Keeps only what a list row and the hall need. A given hall entry wins over the one in the save.
// Name and level prefer the hall, while play time prefers the save's own count.
Json Characters::fallen_stub(const Json& d, const Json& given) const {
    const Json& hall = !given.empty() ? given : eng::jobj(d, "hall");
    const bool known = hall.is_object() && !hall.empty();
    std::string name = known ? eng::jstr(hall, "name") : "";
    if (name.empty()) name = eng::jstr(d, "player_name");
    int level = 0;
    if (const Json* hl = known ? eng::jget(hall, "level") : nullptr; hl && eng::is_number(*hl)) level = eng::as_int(*hl);
    else level = total_level_of(d);
    double secs = 0.0;
    if (const Json* p = eng::jget(d, "play_seconds"); p && eng::is_number(*p)) secs = eng::as_num(*p);
    else if (const Json* h = known ? eng::jget(hall, "seconds") : nullptr; h && eng::is_number(*h)) secs = eng::as_num(*h);
    if (!std::isfinite(secs)) secs = 0.0;
    return Json{{"version", 6},     {"dead", true},         {"run_id", eng::jstr(d, "run_id")},
                {"name", name},     {"mode", "hardcore"},   {"level", level},
                {"play_seconds", secs}, {"hall", known ? hall : Json::object()}};
}

bool Characters::write_fallen(const std::string& path, const Json& d, const Json& hall) const {
    const std::string id = id_of_path(path);
    if (!valid_id(id) || !eng::ends_with(path, ".json")) return false;
    Json stub = fallen_stub(d, hall);
    // Without a run_id in the save, the file's id stands in, so the stub can still be matched to
    // its run.
    if (stub["run_id"].get<std::string>().empty()) stub["run_id"] = id;
    return eng::write_atomic(path, eng::dump_json(stub, 2));
}

// Leaves the save itself alone.
void Characters::remove_side_files(const std::string& path) {
    if (path.empty()) return;
    const std::string aside = eng::join_path(eng::dir_name(path), id_of_path(path) + ".before-sync.json");
    for (const std::string& side : {path + ".tmp", path + ".bak", path + ".bak.tmp", aside}) eng::remove_file(side);
}

bool Characters::remove_save_files(const std::string& path) {
    if (path.empty() || !eng::dir_exists(eng::dir_name(path))) return false;
    const bool existed = eng::file_exists(path);
    // Side files go first: if a backup outlived the save, scan would list the character again.
    remove_side_files(path);
    eng::remove_file(path);
    // False when there was no main file, even if side files were removed.
    return existed && !eng::file_exists(path);
}

// 3725 seconds are 62 whole minutes, shown as "1:02".
std::string Characters::hours(double seconds) {
    const int64_t mins = whole_seconds(seconds) / 60;
    return eng::strf("%lld:%02d", (long long)(mins / 60), int(mins % 60));
}

std::string Characters::ago(int64_t unix, int64_t now) {
    if (unix <= 0) return "never";
    // A time in the future, as after a clock change, counts as 0 seconds ago. Units round down:
    // 150 seconds is "2 min ago" and 90000 is "1 d ago".
    const int64_t s = std::max<int64_t>(0, now - unix);
    if (s < 120) return "just now";
    if (s < 3600) return eng::strf("%lld min ago", (long long)(s / 60));
    if (s < 86400) return eng::strf("%lld h ago", (long long)(s / 3600));
    return eng::strf("%lld d ago", (long long)(s / 86400));
}

std::string Characters::menu_line(const Json& row, int day) {
    std::string s = eng::strf("%s \u00b7 %s \u00b7 Lv %d", eng::jstr(row, "name").c_str(),
                              mode_label(eng::jstr(row, "mode")).c_str(), eng::jint(row, "total_level"));
    // A day of 0 or less leaves the day out.
    if (day > 0) s += eng::strf(" \u00b7 Day %d", day);
    return s;
}

/*
 * Builds, cleans, merges, loads and saves the account record, and copies progress between it and a
 * game state. sanitize gives a record its fixed shape, and merge cleans both inputs with it before
 * reading them without checks. absorb and apply_to carry progress in opposite directions and only
 * add or raise values, so running them again takes nothing away. Ended runs enter through
 * add_death, where the run id prevents a second entry.
 */
#include "core/account.hpp"

#include <algorithm>
#include <set>

#include "core/achievements.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/traits.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Account {

namespace {

// Rebuilds the entry from six fields with fixed types and drops the rest, so merge can read "run"
// as a number without checking.
Json hall_entry(const Json& e) {
    return Json{{"run", eng::jint(e, "run", 0)},         {"name", eng::jstr(e, "name")},
                {"level", eng::jint(e, "level", 0)},     {"seconds", eng::jint(e, "seconds", 0)},
                {"killer", eng::jstr(e, "killer")},      {"run_id", eng::jstr(e, "run_id")}};
}

// Only the keys count: even a key stored as false ends up true. A source that is no object adds
// nothing.
void add_keys(Json& set, const Json& from) {
    if (!from.is_object()) return;
    for (auto it = from.begin(); it != from.end(); ++it) set[it.key()] = true;
}

}  // namespace

std::string path_in(std::string_view user_dir) { return eng::join_path(user_dir, DEFAULT_PATH); }

// Creates every section, so callers can index them directly. The map is ordered, so the order of
// these lines is also the order in the saved file.
Json blank() {
    Json a = Json::object();
    a["version"] = 1;
    a["achievements"] = Json::object();
    for (auto f : FLAG_SETS) a[std::string(f)] = Json::object();
    a["hall"] = Json::array();
    a["runs"] = 0;
    a["dead_runs"] = Json::array();
    a["prestige"] = Json::object();
    return a;
}

Json sanitize(const Json& raw) {
    // Starting from the blank record drops unknown top-level keys and gives missing ones their
    // defaults.
    Json a = blank();
    if (!raw.is_object()) return a;
    const Json& ach = eng::jobj(raw, "achievements");
    for (auto it = ach.begin(); it != ach.end(); ++it) a["achievements"][it.key()] = eng::as_int(*it, 0);
    for (auto f : FLAG_SETS) add_keys(a[std::string(f)], eng::jobj(raw, f));
    for (const Json& e : eng::jarr(raw, "hall"))
        if (e.is_object()) a["hall"].push_back(hall_entry(e));
    std::set<std::string> seen;
    // Empty ids are dropped and the first of any repeated id stays, in the original order.
    for (const Json& d : eng::jarr(raw, "dead_runs")) {
        std::string id = eng::as_str(d);
        if (!id.empty() && seen.insert(id).second) a["dead_runs"].push_back(std::move(id));
    }
    const Json& pr = eng::jobj(raw, "prestige");
    for (auto it = pr.begin(); it != pr.end(); ++it)
        if (int n = eng::as_int(*it, 0); n > 0) a["prestige"][it.key()] = n;
    // The count may not fall below the number of hall entries: 3 stored with 5 entries becomes 5.
    a["runs"] = std::max<int64_t>(eng::jint(raw, "runs", 0), int64_t(a["hall"].size()));
    return a;
}

std::string hall_key(const Json& h) {
    const std::string id = eng::jstr(h, "run_id");
    if (!id.empty()) return id;
    // An entry without an id might read "3|Bo|12|900|wolf". Two such entries that agree in all
    // five fields count as the same run in merge.
    return eng::strf("%d|%s|%d|%d|%s", eng::jint(h, "run"), eng::jstr(h, "name").c_str(), eng::jint(h, "level"),
                     eng::jint(h, "seconds"), eng::jstr(h, "killer").c_str());
}

Json merge(const Json& raw_a, const Json& raw_b) {
    const Json a = sanitize(raw_a), b = sanitize(raw_b);
    Json out = blank();
    for (const Json* src : {&a, &b}) {
        for (const auto& [id, v] : (*src)["achievements"].items()) {
            Json& slot = out["achievements"][id];
            // A new key starts as null and takes the first value; after that the smaller one
            // stays, so 500 and 300 give 300. Prestige below works the other way and keeps the
            // larger.
            slot = slot.is_null() ? v.get<int>() : std::min(slot.get<int>(), v.get<int>());
        }
        for (auto f : FLAG_SETS) add_keys(out[std::string(f)], (*src)[std::string(f)]);
        for (const auto& [skill, v] : (*src)["prestige"].items()) {
            Json& slot = out["prestige"][skill];
            slot = slot.is_null() ? v.get<int>() : std::max(slot.get<int>(), v.get<int>());
        }
    }
    // Each entry travels with its key, which first filters repeats and then breaks ties in the
    // sort.
    std::vector<std::pair<std::string, Json>> hall;
    std::set<std::string> keys;
    for (const Json* src : {&a, &b})
        for (const Json& e : (*src)["hall"])
            if (std::string k = hall_key(e); keys.insert(k).second) hall.emplace_back(std::move(k), e);
    std::stable_sort(hall.begin(), hall.end(), [](const auto& x, const auto& y) {
        // Entries keep their numbers, so both copies may bring a run 1. Ordering those by key
        // makes their order independent of which copy was read first. The template keyword is
        // needed because x and y have deduced types.
        const int rx = x.second["run"].template get<int>(), ry = y.second["run"].template get<int>();
        return rx != ry ? rx < ry : x.first < y.first;
    });
    for (auto& [k, e] : hall) out["hall"].push_back(std::move(e));
    // The set removes ids that both copies share and leaves the list sorted.
    std::set<std::string> dead;
    for (const Json* src : {&a, &b})
        for (const Json& d : (*src)["dead_runs"]) dead.insert(d.get<std::string>());
    for (const auto& d : dead) out["dead_runs"].push_back(d);
    // The counts are not added up, since the copies may share runs. Counts of 4 and 6 with 8
    // distinct entries give 8.
    out["runs"] = std::max({a["runs"].get<int64_t>(), b["runs"].get<int64_t>(), int64_t(out["hall"].size())});
    return out;
}

std::string move_aside(const std::string& path, int64_t now) {
    std::string base = eng::base_name(path);
    // Cuts the five characters of ".json", so account.json at 1700 becomes account.bad-1700.json.
    // Another ending is kept in the name.
    if (eng::ends_with(base, ".json")) base.resize(base.size() - 5);
    const std::string to = eng::join_path(eng::dir_name(path), eng::strf("%s.bad-%lld.json", base.c_str(), (long long)now));
    return eng::move_file(path, to) ? to : "";
}

Json load_file(const std::string& path, int64_t now) {
    if (path.empty()) return blank();
    // Null covers both a missing file and an unreadable one; the existence check below tells them
    // apart, so only a damaged file is moved and logged.
    if (Json j = eng::read_json_object(path); !j.is_null()) return sanitize(j);
    // A damaged file must not stay where the next save would keep it from becoming the backup.
    if (eng::file_exists(path)) {
        const std::string to = move_aside(path, now);
        eng::log_warn(eng::strf("account: %s is damaged; moved it to %s and read its backup", path.c_str(),
                                to.empty() ? "(nowhere: the move failed)" : to.c_str()));
    }
    // Reached for a missing file as well as a damaged one. The backup is cleaned the same way, and
    // the blank record is the last resort.
    if (Json j = eng::read_json_object(path + ".bak"); !j.is_null()) return sanitize(j);
    return blank();
}

bool save_file(const Json& acc, const std::string& path) {
    if (path.empty()) return false;
    return write_atomic(path, eng::dump_json(acc, 2), true);
}

bool write_atomic(const std::string& path, std::string_view text, bool json) {
    // The eng:: prefix matters: without it this function would call itself.
    return eng::write_atomic(path, text, json);
}

// Expects a record that already has its sections, as blank and sanitize provide, because
// references to some are held while others are filled.
void absorb(Json& acc, const GameState& s, const Json& traits) {
    Json& ach = acc["achievements"];
    // A value already in the account stays, even if the character's is smaller; only merge
    // compares the two.
    for (auto it = s.achievements.begin(); it != s.achievements.end(); ++it)
        if (!ach.contains(it.key())) ach[it.key()] = eng::as_int(*it, 0);
    add_keys(acc["caught_ids"], s.caught_ids);
    add_keys(acc["caught_variants"], s.caught_variants);
    add_keys(acc["found_items"], s.found_items);
    add_keys(acc["traits_found"], s.traits_found);
    Json& pr = acc["prestige"];
    for (auto it = s.prestige.begin(); it != s.prestige.end(); ++it) {
        const int n = eng::as_int(*it, 0);
        // Prestige only rises: with 2 stored, a character's 3 replaces it and a 1 changes nothing.
        if (n > 0 && n > eng::jint(pr, it.key(), 0)) pr[it.key()] = n;
    }
    for (const auto& t : Traits::owned(traits, s.traits_found, s.party, s.box)) acc["traits_found"][t] = true;
    // Monsters held in the party or box count as caught even if the character's own log lacks
    // them. Null slots and ids without monster data are skipped.
    for (const MonsterList* list : {&s.party, &s.box})
        for (const auto& m : *list)
            if (m && eng::jhas(s.data().monsters, m->id)) acc["caught_ids"][m->id] = true;
}

// Achievements, caught ids, items and traits are passed on only if the current data knows them;
// unknown ones stay in the account. Prestige is not copied here.
void apply_to(const Json& acc, GameState& s, const Json& traits) {
    const Data& d = s.data();
    const Json& ach = eng::jobj(acc, "achievements");
    // An achievement the character already has keeps its own value.
    for (auto it = ach.begin(); it != ach.end(); ++it)
        if (!s.achievements.contains(it.key()) && !Achievements::find(d.achievements, it.key()).empty())
            s.achievements[it.key()] = eng::as_int(*it, 0);
    auto give = [&](std::string_view set, Json& to, auto known) {
        const Json& from = eng::jobj(acc, set);
        for (auto it = from.begin(); it != from.end(); ++it)
            if (known(it.key())) to[it.key()] = true;
    };
    give("caught_ids", s.caught_ids, [&](const std::string& k) { return eng::jhas(d.monsters, k); });
    give("found_items", s.found_items, [&](const std::string& k) { return eng::jhas(d.items, k); });
    give("traits_found", s.traits_found, [&](const std::string& k) { return Traits::valid(traits, k); });
    // Variant keys are not checked against any table.
    give("caught_variants", s.caught_variants, [](const std::string&) { return true; });
}

bool is_dead_run(const Json& acc, std::string_view run_id) {
    // A run without an id never counts as over, so add_death accepts such runs every time.
    if (run_id.empty()) return false;
    for (const Json& d : eng::jarr(acc, "dead_runs"))
        if (d.is_string() && d.get<std::string>() == run_id) return true;
    return false;
}

Json add_death(Json& acc, std::string_view name, int level, int seconds, std::string_view killer,
               std::string_view run_id) {
    // A repeated death leaves the account unchanged.
    if (is_dead_run(acc, run_id)) return Json::object();
    if (!acc["hall"].is_array()) acc["hall"] = Json::array();
    if (!acc["dead_runs"].is_array()) acc["dead_runs"] = Json::array();
    // One more than the larger of the count and the hall's size, so a stale count cannot reuse a
    // number: 3 counted with 5 entries gives run 6.
    const int runs = std::max<int>(eng::jint(acc, "runs", 0), int(acc["hall"].size())) + 1;
    acc["runs"] = runs;
    Json e{{"run", runs},  {"name", name},     {"level", level},
           {"seconds", seconds}, {"killer", killer}, {"run_id", run_id}};
    acc["hall"].push_back(e);
    if (!run_id.empty()) acc["dead_runs"].push_back(run_id);
    return e;
}

bool add_entry(Json& acc, const Json& e) {
    const std::string id = eng::jstr(e, "run_id");
    if (is_dead_run(acc, id)) return false;
    // A new entry always has its six fields, so an empty map can only mean that the run was
    // already over.
    return !add_death(acc, eng::jstr(e, "name"), eng::jint(e, "level"), eng::jint(e, "seconds"),
                      eng::jstr(e, "killer"), id)
                .empty();
}

Json hall_rows(const Json& acc) {
    Json rows = Json::array();
    for (const Json& e : eng::jarr(acc, "hall"))
        if (e.is_object()) rows.push_back(e);
    // Sorts a copy and leaves the account as it is. Entries with equal run numbers, which merge
    // can produce, keep their stored order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json& a, const Json& b) { return eng::jint(a, "run") > eng::jint(b, "run"); });
    return rows;
}

}  // namespace Account

/*
 * Answers the questions about shared saves from local files alone: rows come from the scan of the
 * characters folder, and both pulls report no change at once. Deletions meant for the server
 * gather in a JSON file that is read afresh on each call, so the queue has no copy in memory to
 * fall out of step.
 */
#include "core/cloud_save.hpp"

#include "core/account.hpp"
#include "core/characters.hpp"
#include "core/save_load.hpp"
#include "core/services.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json_file.hpp"

using eng::Json;

std::string CloudSave::_pending_path() const { return eng::join_path(_s.paths.user, std::string(PENDING)); }

// A missing key or a value that is no array gives an empty array, so the scan can take the result
// as it is.
Json CloudSave::dead_runs() const {
    const Json acc = Account::load_file(SaveLoad::account_path(_s), SaveLoad::now_of(_s));
    const Json* d = eng::jget(acc, "dead_runs");
    return d && d->is_array() ? *d : Json::array();
}

Json CloudSave::merged_chars() const {
    if (!_s.characters) return Json::array();
    Json rows = _s.characters->scan("", dead_runs());
    for (Json& r : rows) {
        r["local"] = true;
        r["remote"] = false;
    }
    return rows;
}

Json CloudSave::local_save(std::string_view path) const {
    std::string p(path);
    if (p.empty() && _s.characters) p = _s.characters->active_path();
    if (p.empty()) return Json();
    return eng::read_json_object(p);
}

void CloudSave::pull(Done done) {
    if (done) done(false);
}

void CloudSave::pull_save(Done done, std::string_view) {
    if (done) done(false);
}

Json CloudSave::queued_deletions() const {
    const Json q = eng::read_json_object(_pending_path());
    const Json& d = eng::jarr(q, "deleted");
    Json out = Json::array();
    for (const Json& id : d)
        if (id.is_string()) out.push_back(id);
    return out;
}

bool CloudSave::delete_remote(std::string_view id) {
    if (!Characters::valid_id(id)) return false;
    Json q = eng::read_json_object(_pending_path());
    // A queue file that is missing or holds no object reads as null and starts afresh here.
    if (q.is_null()) q = Json::object();
    Json ids = queued_deletions();
    // queued_deletions() kept only strings, so get cannot throw; an id already queued counts as
    // success without another write.
    for (const Json& have : ids)
        if (have.get<std::string>() == id) return true;
    ids.push_back(std::string(id));
    q["deleted"] = std::move(ids);  // other keys of the queue stay as they were
    return eng::write_atomic(_pending_path(), eng::dump_json(q, 2), true);
}

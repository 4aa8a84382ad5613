// The editor's overrides file, merged into the tables at start-up and on the editor's changes.
#include "core/data.hpp"

#include "core/overrides.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"

std::string Data::overrides_path() const { return eng::join_path(_folders.user, OVERRIDES_PATH); }

void Data::apply_overrides(const eng::Json& ov) {
    eng::Json tables = eng::Json::object();
    // The tables are moved rather than copied, so the members must not be read until the second
    // loop has refilled them.
    for (std::string_view n : Overrides::TABLES) tables[std::string(n)] = std::move(*table_ptr(n));
    eng::Json merged = Overrides::merge(tables, ov);
    for (std::string_view n : Overrides::TABLES) {
        eng::Json* member = table_ptr(n);
        // A table that the merge result lacks goes back from `tables`, because its member was
        // moved out above.
        eng::Json* v = eng::jget(merged, n) ? &merged[std::string(n)] : nullptr;
        *member = v ? std::move(*v) : std::move(tables[std::string(n)]);
    }
    overrides = ov.is_object() ? ov : eng::Json::object();
    if (on_overrides_applied) on_overrides_applied();
}

std::vector<std::string> Data::reload_with_overrides(const eng::Json& ov) {
    // Reading the shipped data again lets the overrides merge onto unmerged tables. If the load
    // fails, the tables in memory stay and the overrides are merged onto those.
    LoadResult r = load_dir(_folders.data);
    if (r.ok) {
        apply(std::move(r.data));
        map_sources = std::move(r.map_sources);
        // The load read only the shipped texts: the islands keep theirs.
        _apply_island_maps();
    }
    apply_overrides(ov);
    return r.errors;
}

void Data::_start_overrides() {
    const std::string path = overrides_path();
    eng::Json ov = Overrides::load_file(path);
    if (ground_pack(tilesets) == Overrides::CRAWLER && eng::jstr(ov, "cleaned_for") != Overrides::CRAWLER) {
        ov = Overrides::clean_for_crawler(ov, legend, monsters);
        // A failed write is only logged; the cleaned overrides still apply to this run.
        if (!Overrides::save_file(path, ov)) eng::log_warn("overrides: could not write " + path);
    }
    // With nothing to merge this returns early, so on_overrides_applied is not called.
    if (ov.empty()) {
        overrides = eng::Json::object();
        return;
    }
    apply_overrides(ov);
}

/*
 * Maps an entry's kind and id to group names from the table, then expands the groups' boxes into a
 * flat list of sheet cells. The names from groups_for are meant to go into tiles, where their
 * order decides which cells survive the cap. LocalCfg is separate: read loads one installation's
 * settings object, and pick weighs a key of it against the shipped table.
 */
#include "core/sprite_groups.hpp"

#include <cstdint>
#include <set>
#include <tuple>

#include "engine/util/files.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

std::vector<std::string> SpriteGroups::groups_for(std::string_view kind, std::string_view id, const Json& table,
                                                  const Json& items, const Json& legend) {
    std::string key(kind);
    if (kind == "items") {
        key = "items." + eng::jstr(eng::jobj(items, id), "kind");
    } else if (kind == "legend") {
        const Json& e = eng::jobj(legend, id);
        // The first match wins, so an entry with both "node" and "npc" gets "legend.node".
        key = eng::jhas(e, "node") ? "legend.node" : eng::jhas(e, "station") ? "legend.station"
            : eng::jhas(e, "npc")  ? "legend.npc" : "legend";
    }
    const Json& kinds = eng::jobj(table, "kinds");
    const Json* names = eng::jget(kinds, key);
    // The plain kind is tried only when the narrower key is absent; an empty array under "items.x"
    // stops the fallback and yields no names.
    if (!names) names = eng::jget(kinds, kind);
    std::vector<std::string> out;
    if (names && names->is_array())
        for (const Json& n : *names) out.push_back(eng::as_str(n, n.is_string() ? "" : n.dump()));
    return out;
}

Json SpriteGroups::tiles(std::string_view pack, const std::vector<std::string>& names, const Json& table) {
    Json out = Json::array();
    std::set<std::tuple<std::string, int64_t, int64_t>> seen;
    const Json& groups = eng::jobj(table, "groups");
    for (const std::string& name : names) {
        for (const Json& box : eng::jarr(groups, name)) {
            // A box is [pack, sheet, first col, first row, last col, last row] with both ends
            // included; other shapes and other packs are skipped.
            if (!box.is_array() || box.size() != 6 || eng::as_str(box[0]) != pack) continue;
            const std::string sheet = eng::as_str(box[1]);
            const int64_t c0 = eng::as_int(box[2]), r0 = eng::as_int(box[3]);
            const int64_t c1 = eng::as_int(box[4]), r1 = eng::as_int(box[5]);
            // A box written backwards gives no cells; without this a tall one would spin here.
            if (c1 < c0 || r1 < r0) continue;
            for (int64_t r = r0; r <= r1; ++r)
                for (int64_t c = c0; c <= c1; ++c) {
                    // Boxes may overlap: columns 0-1 and 1-2 of the same row give three cells, not
                    // four.
                    if (!seen.emplace(sheet, c, r).second) continue;
                    out.push_back({{"sheet", sheet}, {"c", c}, {"r", r}});
                    if (out.size() >= MAX_TILES) return out;
                }
        }
    }
    return out;
}

std::string LocalCfg::path_in(std::string_view root) { return eng::join_path(root, FILE_NAME); }

Json LocalCfg::read(const std::string& path) {
    Json j = eng::read_json_object(path);
    return j.is_object() ? j : Json::object();
}

std::string LocalCfg::pick(std::string_view key, const Json& shipped, const Json& local) {
    auto text_of = [&](const Json& table) {
        const Json* v = eng::jget(table, key);
        if (!v || v->is_null()) return std::string();
        // Values that are not strings are compared as their JSON text, so the number 80 becomes
        // "80".
        return eng::trim(v->is_string() ? v->get_ref<const std::string&>() : v->dump());
    };
    std::string mine = text_of(local);
    return mine.empty() ? text_of(shipped) : mine;
}

/*
 * Builds a village state from nothing or from a save, copying over just the entries that pass.
 * clean_state starts from fresh_state and fills its three parts, so they exist even when the save
 * lacks them. Visitors and signs both pass their names through clean_name.
 */
#include "core/village.hpp"

#include <algorithm>

#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

using eng::Json;

namespace Village {

Json fresh_state() {
    return Json{{"chest", Json::object()}, {"visitors", Json::object()}, {"signs", Json::object()}};
}

// The second trim is needed because the cut can end on a space: with a limit of 4, "Ann Lee"
// becomes "Ann " and then "Ann".
std::string clean_name(std::string_view name, const Json& cfg) {
    std::string s(name);
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    s = eng::utf8::truncate(eng::trim(s), size_t(std::max(0, eng::jint(cfg, "name_len", 16))));
    s = eng::trim(s);
    return s.empty() ? "Guest" : s;
}

Json clean_state(const Json& raw, const Json& items, const Json& cfg) {
    Json out = fresh_state();
    const int64_t per_item = std::max<int64_t>(0, eng::jint64(cfg, "chest_max_per_item", 999));
    const size_t kinds = size_t(std::max(0, eng::jint(cfg, "chest_max_kinds", 24)));
    const size_t visitors = size_t(std::max(0, eng::jint(cfg, "max_visitors", 40)));
    const size_t signs = size_t(std::max(0, eng::jint(cfg, "max_signs", 12)));

    const Json& chest = eng::jobj(raw, "chest");
    // The limit is tested against what has been kept, so unknown items and counts of 0 do not use
    // up a place.
    for (auto it = chest.begin(); it != chest.end() && out["chest"].size() < kinds; ++it) {
        if (!eng::jhas(items, it.key())) continue;
        const int64_t n = std::clamp<int64_t>(eng::as_int64(*it, 0), 0, per_item);
        if (n > 0) out["chest"][it.key()] = n;
    }
    const Json& book = eng::jobj(raw, "visitors");
    for (auto it = book.begin(); it != book.end() && out["visitors"].size() < visitors; ++it) {
        if (!it->is_object()) continue;
        const std::string name = clean_name(it.key(), cfg);
        // Different saved names can become the same once cleaned; the first one met keeps its
        // entry.
        if (out["visitors"].contains(name)) continue;
        out["visitors"][name] = Json{{"n", std::clamp(eng::jint(*it, "n", 1), 1, 99999)},
                                     {"day", std::max(0, eng::jint(*it, "day", 0))}};
    }
    const Json& placed = eng::jobj(raw, "signs");
    for (auto it = placed.begin(); it != placed.end() && out["signs"].size() < signs; ++it) {
        // A sign is a pair of numbers, each held to 0..99 below; an entry of another shape is
        // dropped without taking a place.
        if (!it->is_array() || it->size() != 2) continue;
        const std::string name = clean_name(it.key(), cfg);
        if (out["signs"].contains(name)) continue;
        out["signs"][name] = Json::array({std::clamp(eng::as_int((*it)[0]), 0, 99), std::clamp(eng::as_int((*it)[1]), 0, 99)});
    }
    return out;
}

}  // namespace Village

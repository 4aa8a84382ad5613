/*
 * Rebuilds a saved memory map from nothing, copying only known fields of the expected kind, so
 * unknown keys and malformed entries drop out. clean walks the bots and passes each stored event
 * through clean_event, where a null result means the event is dropped.
 */
#include "core/bot_memory.hpp"

#include <algorithm>
#include <iterator>

using eng::Json;

namespace BotMemory {

namespace {

constexpr const char* COUNTERS[] = {"met_count", "first_met_day", "last_met_day", "trades",     "gifts",
                                    "beaten_together", "shinies",  "deaths_near",  "score"};

bool known_kind(const std::string& k) {
    return std::any_of(std::begin(KINDS), std::end(KINDS), [&](const char* s) { return k == s; });
}

Json clean_event(const Json& e) {
    if (!e.is_object()) return nullptr;
    const std::string k = eng::jstr(e, "k");
    if (!known_kind(k)) return nullptr;
    Json out{{"k", k}, {"day", eng::jint(e, "day", 0)}, {"map", eng::jstr(e, "map")}};
    // Item and monster are optional and copied only when they are text; day and map are written
    // for every event.
    if (const Json* v = eng::jget(e, "item"); v && v->is_string()) out["item"] = *v;
    if (const Json* v = eng::jget(e, "monster"); v && v->is_string()) out["monster"] = *v;
    return out;
}

}  // namespace

Json clean(const Json& raw, const Json& cfg) {
    Json out = Json::object();
    if (!raw.is_object()) return out;
    const int cap = std::max(0, eng::jint(cfg, "event_cap", EVENT_CAP));
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        const Json& e = *it;
        if (!e.is_object()) continue;
        Json m = Json::object();
        for (const char* c : COUNTERS) m[c] = eng::jint(e, c, 0);
        m["last_seen_map"] = eng::jstr(e, "last_seen_map");
        Json events = Json::array();
        for (const Json& ev : eng::jarr(e, "events"))
            if (Json c = clean_event(ev); !c.is_null()) events.push_back(std::move(c));
        // Newer events sit at the back, so the cut comes off the front: 10 with a cap of 8 lose
        // the first 2. Malformed ones are already gone and take no place under the cap.
        if (int(events.size()) > cap) events.erase(events.begin(), events.end() - cap);
        m["events"] = std::move(events);
        out[it.key()] = std::move(m);
    }
    return out;
}

}  // namespace BotMemory

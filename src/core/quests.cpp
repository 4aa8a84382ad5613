/*
 * Tracks quests in a progress object keyed by quest id. start() adds an active entry, on_event()
 * raises its count, and ready() and progress_text() compare that count, or the bag for "bring"
 * quests, with the goal. Counting leaves the state alone, even past the goal. next_for_npc() reads
 * the same states to choose which quest of a character's chain comes up.
 */
#include "core/quests.hpp"

#include <algorithm>

#include "core/upgrades.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

std::string Quests::state(const Json& progress, const std::string& id) {
    return eng::jstr(eng::jobj(progress, id), "state");
}

void Quests::start(Json& progress, const std::string& id, int64_t head_start) {
    if (!progress.is_object()) progress = Json::object();
    // An existing entry is kept, so starting a quest again resets neither its count nor a "done"
    // state.
    if (!progress.contains(id)) progress[id] = Json{{"state", "active"}, {"count", head_start}};
}

int64_t Quests::head_start(const Json& quest, const Json& bought, const Json& upgrade_table) {
    if (eng::jstr(eng::jobj(quest, "need"), "kind") != "upgrade") return 0;
    return Upgrades::total(upgrade_table, bought);
}

// Picks the first quest in the chain that is not done. For a chain a, b, c with a done, the answer
// is b, or a again while the quest b requires is unfinished. With an empty table the chain is
// empty and so is the answer.
std::string Quests::next_for_npc(const Json& npc, const Json& progress, const Json& table) {
    std::vector<std::string> chain;
    const Json* q = npc.is_object() && npc.contains("quest") ? &npc["quest"] : nullptr;
    auto add = [&](const Json& id) {
        // A quest gone from the table is skipped, so it neither blocks the chain nor speaks.
        if (id.is_string() && table.is_object() && table.contains(id.get<std::string>())) chain.push_back(id.get<std::string>());
    };
    if (q && q->is_string()) add(*q);
    else if (q && q->is_array())
        for (const Json& id : *q) add(id);
    for (size_t i = 0; i < chain.size(); ++i) {
        if (state(progress, chain[i]) == "done") continue;
        const std::string req = eng::jstr(table[chain[i]], "requires");
        // A locked quest falls back to the finished one before it, or to nothing when it is first.
        if (!req.empty() && state(progress, req) != "done") return i ? chain[i - 1] : "";
        return chain[i];
    }
    // With the whole chain done, the last quest stays the current one.
    return chain.empty() ? "" : chain.back();
}

std::vector<std::string> Quests::on_event(Json& progress, const Json& table, const Json& ev) {
    std::vector<std::string> moved;
    if (!progress.is_object()) return moved;
    const std::string kind = eng::jstr(ev, "kind");
    // The monster name wins over the crop name, and the same lookup serves both the event and the
    // need so that they compare alike.
    auto subject = [](const Json& r) { return eng::jstr(r, "monster", eng::jstr(r, "crop")); };
    const std::string got = subject(ev);
    // Only values inside existing entries change during the loop, never the set of keys.
    for (auto it = progress.begin(); it != progress.end(); ++it) {
        if (eng::jstr(*it, "state") != "active") continue;
        const Json& quest = eng::jobj(table, it.key());
        if (quest.empty()) continue;
        const Json& need = eng::jobj(quest, "need");
        // "bring" quests are measured from the bag in have(), so events must not count for them.
        if (eng::jstr(need, "kind") != kind || kind == "bring") continue;
        if (!eng::jbool(need, "any") && subject(need) != got) continue;
        (*it)["count"] = eng::jint64(*it, "count", 0) + 1;
        moved.push_back(it.key());
    }
    return moved;
}

int64_t Quests::need_count(const Json& quest) {
    const Json& need = eng::jobj(quest, "need");
    const Json* c = need.contains("count") ? &need["count"] : nullptr;
    if (!c || !eng::is_number(*c)) return 1;
    // The floor of 1 keeps a count of 0 or below from making a quest ready at once.
    return std::max<int64_t>(1, eng::as_int64(*c, 1));
}

int64_t Quests::have(const Json& quest, const Json& entry, const Json& bag) {
    const Json& need = eng::jobj(quest, "need");
    if (eng::jstr(need, "kind") == "bring") return eng::jint64(bag, eng::jstr(need, "item"), 0);
    return eng::jint64(entry, "count", 0);
}

bool Quests::ready(const Json& quest, const Json& entry, const Json& bag) {
    return have(quest, entry, bag) >= need_count(quest);
}

std::string Quests::progress_text(const Json& quest, const Json& entry, const Json& bag) {
    const int64_t need = need_count(quest);
    // The shown count is capped at the goal: 7 of 5 reads "5/5".
    return eng::strf("%lld/%lld", (long long)std::min(have(quest, entry, bag), need), (long long)need);
}

#include "core/quests.hpp"

#include <algorithm>

#include "engine/util/strings.hpp"

using eng::Json;

int64_t QuestRules::head_start(const Json& quest, const Json& upgrades) const {
    if (eng::jstr(eng::jobj(quest, "need"), "kind") != "upgrade" || !upgrades.is_object()) return 0;
    int64_t sum = 0;
    for (const Json& v : upgrades) sum += std::max<int64_t>(0, eng::as_int64(v, 0));
    return sum;
}

std::string QuestRules::next_for_npc(const Json&, const Json&, const Json&) const { return ""; }

std::vector<std::string> QuestRules::on_event(Json& state, const Json& table, const Json& ev) const {
    std::vector<std::string> moved;
    if (!state.is_object()) return moved;
    const std::string kind = eng::jstr(ev, "kind");
    const std::string subject = eng::jstr(ev, "monster", eng::jstr(ev, "crop"));
    for (auto it = state.begin(); it != state.end(); ++it) {
        if (eng::jstr(*it, "state") != "active") continue;
        const Json& need = eng::jobj(eng::jobj(table, it.key()), "need");
        if (eng::jstr(need, "kind") != kind) continue;
        const bool subject_met = eng::jstr(need, "monster", eng::jstr(need, "crop")) == subject;
        if (!subject_met && !eng::jbool(need, "any")) continue;
        (*it)["count"] = eng::jint64(*it, "count", 0) + 1;
        moved.push_back(it.key());
    }
    return moved;
}

int64_t QuestRules::had(const Json& quest, const Json& entry, const Json& bag) const {
    const Json& need = eng::jobj(quest, "need");
    if (eng::jstr(need, "kind") == "bring") return eng::jint64(bag, eng::jstr(need, "item"), 0);
    return eng::jint64(entry, "count", 0);
}

std::string QuestRules::progress_text(const Json& quest, const Json& entry, const Json& bag) const {
    const int64_t need = eng::jint64(eng::jobj(quest, "need"), "count", 1);
    return eng::strf("%lld/%lld", (long long)std::min(had(quest, entry, bag), need), (long long)need);
}

bool QuestRules::ready(const Json& quest, const Json& entry, const Json& bag) const {
    return had(quest, entry, bag) >= eng::jint64(eng::jobj(quest, "need"), "count", 1);
}

void QuestRules::start(Json& state, const std::string& id, int64_t head_start) const {
    if (!state.is_object()) state = Json::object();
    if (!state.contains(id)) state[id] = Json{{"state", "active"}, {"count", head_start}};
}

std::string QuestRules::state(const Json& state, const std::string& id) const {
    return eng::jstr(eng::jobj(state, id), "state");
}

#include "world/gather.hpp"

namespace {

struct Best {
    std::string id;
    int tier = 0;
    bool found = false;
};

Best best_tool(const eng::Json& bag, const eng::Json& items, std::string_view kind) {
    Best best;
    if (!bag.is_object() || !items.is_object() || kind.empty()) return best;
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        if (eng::as_int64(it.value(), 0) <= 0) continue;
        const eng::Json* item = eng::jget(items, it.key());
        if (!item || !item->is_object()) continue;
        if (eng::jstr(*item, "kind") != "tool" || eng::jstr(*item, "tool") != kind) continue;
        const int tier = eng::jint(*item, "tier", 0);
        if (!best.found || tier > best.tier) best = {it.key(), tier, true};
    }
    return best;
}

}  // namespace

std::string Gather::best_tool_id(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind) {
    return best_tool(bag, items, tool_kind).id;
}

int Gather::best_tool_tier(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind) {
    return best_tool(bag, items, tool_kind).tier;
}

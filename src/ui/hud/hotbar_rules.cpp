/*
 * Decides from the bag and the items table which items get a slot, in which order and with what
 * text, and keeps no state of its own. hotbar_ids() filters the bag through held(), sorts the ids,
 * splits them by kind, then joins the groups behind the context ids. An id counts only when the
 * table has an object for it and the bag holds more than zero.
 */
#include "ui/hud/hotbar_rules.hpp"

#include <algorithm>

#include "engine/util/strings.hpp"
#include "world/gather.hpp"

using eng::Json;

namespace {

// Returns a pointer into `items`, so it is good only while that table stays unchanged. An entry
// that isn't an object reads as unknown.
const Json* item_of(const Json& items, std::string_view id) {
    const Json* it = eng::jget(items, id);
    return it && it->is_object() ? it : nullptr;
}

bool held(const Json& bag, const Json& items, std::string_view id) {
    return !id.empty() && item_of(items, id) && eng::jint64(bag, id, 0) > 0;
}

bool has(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void join_into(std::string& out, const std::vector<std::string>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += ids[i];
    }
}

std::string_view tool_verb(std::string_view tool) {
    if (tool == "axe") return "chop";
    if (tool == "pickaxe") return "mine";
    if (tool == "rod") return "fish";
    if (tool == "hoe") return "farm";
    return "work";
}

}  // namespace

namespace HotbarRules {

std::vector<std::string> context_ids(const std::vector<std::string>& context, const Json& bag, const Json& items) {
    std::vector<std::string> out;
    for (const std::string& id : context)
        if (held(bag, items, id) && !has(out, id)) out.push_back(id);
    return out;
}

std::vector<std::string> hotbar_ids(const Held& h, const std::vector<std::string>& context) {
    std::vector<std::string> ids;
    if (h.bag.is_object())
        for (auto it = h.bag.begin(); it != h.bag.end(); ++it)
            if (held(h.bag, h.items, it.key())) ids.push_back(it.key());
    // Sorting before the split is enough to leave each group in id order.
    std::sort(ids.begin(), ids.end());

    std::vector<std::string> weapons, tools, food, potions, traps;
    for (std::string& id : ids) {
        // held() has already found this entry to be an object, so the pointer is not null.
        const Json& item = *item_of(h.items, id);
        const std::string kind = eng::jstr(item, "kind");
        if (kind == "weapon") {
            // The wielded and the best weapon may be the same id; it is still added once, as each
            // bag key is visited once.
            if (id == h.weapon || id == h.best_weapon) weapons.push_back(std::move(id));
        } else if (kind == "tool") {
            const std::string tool = eng::jstr(item, "tool");
            // A tool that names no tool type is kept as it is; otherwise only the best one of its
            // type stays. With two axes in the bag, one gets a slot.
            if (tool.empty() || Gather::best_tool_id(h.bag, h.items, tool) == id) tools.push_back(std::move(id));
        } else if (kind == "food") {
            food.push_back(std::move(id));
        } else if (kind == "potion") {
            potions.push_back(std::move(id));
        } else if (kind == "trap") {
            if (id == h.best_trap) traps.push_back(std::move(id));
        }
    }
    // Other kinds join no group, so they reach the bar only as context items.
    std::vector<std::string> joined = std::move(weapons);
    for (auto* group : {&tools, &food, &potions, &traps})
        joined.insert(joined.end(), std::make_move_iterator(group->begin()), std::make_move_iterator(group->end()));

    // The context ids go first whatever their kind (seeds, the bucket).
    std::vector<std::string> out = context_ids(context, h.bag, h.items);
    for (std::string& id : joined) {
        if (int(out.size()) >= HOTBAR_MAX) break;
        if (!has(out, id)) out.push_back(std::move(id));
    }
    // The trap may have been cut off by the limit. On a full bar it takes the ninth slot from
    // whatever stood there; with room left it goes at the end.
    if (held(h.bag, h.items, h.best_trap) && !has(out, h.best_trap)) {
        if (int(out.size()) >= HOTBAR_MAX)
            out[HOTBAR_MAX - 1] = std::string(h.best_trap);
        else
            out.emplace_back(h.best_trap);
    }
    return out;
}

// Ids, weapon, selected index, context ids and counts, split by bars. Axe and three bread with
// bread selected, nothing wielded and no context give "axe,bread||1||1,3".
std::string fingerprint(const std::vector<std::string>& ids, std::string_view weapon, int selected,
                        const std::vector<std::string>& context_ids, const Json& bag) {
    std::string fp;
    join_into(fp, ids);
    fp += '|';
    fp += weapon;
    fp += '|';
    fp += std::to_string(selected);
    fp += '|';
    join_into(fp, context_ids);
    fp += '|';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) fp += ',';
        fp += std::to_string(eng::jint64(bag, ids[i], 0));
    }
    return fp;
}

// An unknown item shows its id, and so does a known one without a name.
std::string tooltip(std::string_view id, const Json& items, std::string_view weapon) {
    const Json* item = item_of(items, id);
    if (!item) return std::string(id);
    const std::string name = eng::jstr(*item, "name", id);
    const std::string kind = eng::jstr(*item, "kind");
    if (kind == "weapon") return name + (id == weapon ? "  (wielded)" : "  (tap to wield)");
    if (kind == "food") return eng::strf("%s  heals %d  (tap to eat)", name.c_str(), eng::jint(*item, "heal", 0));
    if (kind == "trap") return name + "  (throw in a fight)";
    if (kind == "tool") {
        // A tool without a type falls through to the bare name.
        const std::string tool = eng::jstr(*item, "tool");
        if (!tool.empty()) return name + "  (used when you " + std::string(tool_verb(tool)) + ")";
    }
    return name;
}

// One sword gives "", one bread gives "1", and two of anything give "2". An unknown id has no
// kind, so only a count above 1 shows.
std::string count_text(std::string_view id, const Json& items, const Json& bag) {
    const int64_t n = eng::jint64(bag, id, 0);
    const Json* item = item_of(items, id);
    const std::string kind = item ? eng::jstr(*item, "kind") : std::string();
    if (n > 1 || kind == "food" || kind == "trap") return std::to_string(n);
    return {};
}

}  // namespace HotbarRules

/*
 * Turns the kind of a cell into the held items that suit it, and joins such a list with other ids
 * under a cap. The choice runs in two stages: the kind proposes candidate ids, then one shared
 * filter keeps those the player really holds. Everything is computed from the arguments, with no
 * state kept between calls.
 */
#include "world/context_items.hpp"

#include <algorithm>

#include "world/gather.hpp"

using eng::Json;

namespace {

bool has(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

namespace ContextItems {

std::vector<std::string> for_cell(std::string_view kind, const Json& info, const Json& bag, const Json& items,
                                  const Json& crops, int farming_level, SeedRows seed_rows) {
    std::vector<std::string> offered;
    if (kind == "plot_empty") {
        // A null seed_rows offers no seeds; rows whose ok is false are dropped here.
        if (seed_rows)
            for (const Farming::SeedRow& r : seed_rows(bag, farming_level, crops, items))
                if (r.ok) offered.push_back(r.seed);
    } else if (kind == "plot_thirsty" || kind == "water") {
        offered.push_back("bucket");
    } else if (kind == "plot_weeds" || kind == "plot_ready") {
        offered.push_back(Gather::best_tool_id(bag, items, "hoe"));
    } else if (kind == "tree") {
        offered.push_back(Gather::best_tool_id(bag, items, "axe"));
    } else if (kind == "rock") {
        offered.push_back(Gather::best_tool_id(bag, items, "pickaxe"));
    } else if (kind == "fish") {
        const Json* tool = eng::jget(info, "tool");
        offered.push_back(Gather::best_tool_id(bag, items, tool ? eng::as_str(*tool) : "rod"));
    }
    // The branches above may propose an empty id or an item the bag lacks, so ownership is checked
    // only here. An id needs an object in the items table and a count above 0, and the order of
    // proposal decides which four survive.
    std::vector<std::string> out;
    for (std::string& id : offered) {
        if (out.size() >= MAX_ITEMS) break;
        if (id.empty() || has(out, id)) continue;
        const Json* it = eng::jget(items, id);
        if (!it || !it->is_object() || eng::jint64(bag, id, 0) <= 0) continue;
        out.push_back(std::move(id));
    }
    return out;
}

std::string node_kind(const Json& node) {
    const std::string skill = eng::jstr(node, "skill");
    if (skill == "woodcutting") return "tree";
    if (skill == "mining") return "rock";
    if (skill == "fishing") return "fish";
    return {};
}

std::vector<std::string> merge(const std::vector<std::string>& context, const std::vector<std::string>& other,
                               int cap) {
    std::vector<std::string> out;
    for (const std::string& id : context)
        if (!has(out, id)) out.push_back(id);
    // With context {a, b}, other {b, c, d} and cap 3 the result is a, b, c; with cap 1 it is still
    // a, b.
    for (const std::string& id : other) {
        if (int(out.size()) >= cap) break;
        if (!has(out, id)) out.push_back(id);
    }
    return out;
}

}  // namespace ContextItems

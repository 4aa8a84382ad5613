/*
 * Builds the lines of text that describe an item: its stats, sale price, where it comes from and
 * what it is used for. lines() drives the rest, choosing a headline by the item's kind and then
 * adding the results of sources() and used_in(). The content tables are reached through _t, and _h
 * supplies the hero's gear and callbacks for comparisons. Those may be unset, and the matching
 * part is then left out or counted as zero.
 */
#include "core/item_info.hpp"

#include <algorithm>
#include <cctype>

#include "core/combat.hpp"
#include "core/data.hpp"
#include "core/effect_sources.hpp"
#include "core/rounding.hpp"
#include "core/shop.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// What a tool of each gathering kind works on.
std::string_view target_word(std::string_view kind) {
    if (kind == "axe") return "trees";
    if (kind == "pickaxe") return "rocks";
    if (kind == "rod" || kind == "net" || kind == "harpoon") return "fish";
    if (kind == "hoe") return "plots";
    return {};
}

}  // namespace

ItemTables ItemTables::of(const Data& d) {
    // The tables are borrowed by address, so the Data must outlive the result. The order here has
    // to match the order of the fields in ItemTables.
    return {&d.items, &d.nodes, &d.recipes, &d.crops, &d.drops, &d.monsters, &d.shop, &d.combat, &d.feel};
}

// The choice goes by the first letter, in either case, and not by sound: "Axe" gives "an Axe".
std::string ItemInfo::a(std::string_view name) {
    const char c = name.empty() ? '\0' : char(std::tolower(static_cast<unsigned char>(name[0])));
    const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    return (vowel ? "an " : "a ") + std::string(name);
}

// An entry that is not an object counts as unknown, so callers may read fields from any non-null
// result.
const Json* ItemInfo::_item(std::string_view id) const {
    const Json* it = eng::jget(_tab(_t.items), id);
    return it && it->is_object() ? it : nullptr;
}

// An unknown or nameless item shows its id, so the text never has a gap.
std::string ItemInfo::_name(std::string_view id) const {
    const Json* it = _item(id);
    return it ? eng::jstr(*it, "name", id) : std::string(id);
}

int ItemInfo::_armor_percent(int tier) const {
    return round_int(Combat::armor_reduce(tier, _tab(_t.combat)) * 100.0);
}

int64_t ItemInfo::_sell(std::string_view id) const {
    // Without a bonus callback the price is worked out with a bonus of 0.
    const double bonus = _h.sell_bonus ? _h.sell_bonus(id) : 0.0;
    return Shop::sell_price(id, _tab(_t.items), _tab(_t.shop), bonus);
}

// An unknown id gives no lines. Otherwise the headline comes first, and the description, "From:"
// and "Used for:" lines follow when they have content.
std::vector<std::string> ItemInfo::lines(std::string_view id) const {
    const Json* it = _item(id);
    if (!it) return {};
    const std::string kind = eng::jstr(*it, "kind");
    const int tier = eng::jint(*it, "tier", 1);
    std::string head = _name(id);
    if (kind == "weapon") {
        head += eng::strf("  -  sword tier %d: %s", tier, weapon_stats(tier).c_str());
    } else if (kind == "armor") {
        head += eng::strf("  -  %s armor tier %d: blocks %d%% of a monster hit%s", eng::jstr(*it, "slot").c_str(), tier,
                          _armor_percent(tier), compare_armor(id).c_str());
    } else if (kind == "tool") {
        const std::string tool = eng::jstr(*it, "tool");
        head += tool.empty() ? std::string("  -  tool")
                             : eng::strf("  -  %s tier %d: %s", tool.c_str(), tier, tool_stats(tool, tier).c_str());
    } else if (kind == "food") {
        head += eng::strf("  -  food, heals %d", eng::jint(*it, "heal", 0));
    } else if (kind == "trap") {
        head += eng::strf("  -  trap, tier %d (catches monsters in a fight)", tier);
    } else {
        // Any kind not named above, a missing one included, reads as a material.
        head += "  -  material";
    }
    // The cast makes the argument match %lld on platforms where int64_t is a long.
    head += eng::strf("   sells %lldc", static_cast<long long>(_sell(id)));

    std::vector<std::string> out{std::move(head)};
    if (const std::string desc = eng::jstr(*it, "desc"); !desc.empty()) out.push_back(desc);
    if (const auto from = sources(id); !from.empty()) out.push_back("From: " + join(from, ", "));
    if (const auto uses = used_in(id); !uses.empty()) out.push_back("Used for: " + join(uses, ", "));
    return out;
}

std::string ItemInfo::weapon_stats(int tier) const {
    const Json& c = _tab(_t.combat);
    const double per_hit = eng::jnum(c, "weapon_hit_per_tier", 3);
    const double per_acc = eng::jnum(c, "acc_per_weapon_tier", 0.05);
    // With the default table a tier 2 weapon gives max hit +6 and hit chance +10%.
    std::string s = eng::strf("max hit +%d, hit chance +%d%%", round_int(tier * per_hit), round_int(tier * per_acc * 100));
    // The held weapon is mentioned when its tier differs, as equal tiers would show the same
    // numbers twice.
    if (!_h.weapon.empty() && _h.weapon_tier != tier)
        s += eng::strf("  (held: %s, max hit +%d)", _name(_h.weapon).c_str(), round_int(_h.weapon_tier * per_hit));
    return s;
}

// Bonuses count from tier 1, which is "basic". With the default share a tier 3 axe gives "trees
// need 2 taps fewer, hit chance +16%".
std::string ItemInfo::tool_stats(std::string_view kind, int tier) const {
    if (kind.empty()) return {};
    const int fewer = std::max(0, tier - 1);
    const double per = eng::jnum(eng::jobj(_tab(_t.feel), "gather"), "hit_per_tier", 0.08);
    std::string s = fewer == 0 ? std::string("basic")
                               : eng::strf("%d tap%s fewer, hit chance +%d%%", fewer, fewer == 1 ? "" : "s",
                                           round_int(fewer * per * 100));
    // The target goes in front when there is a bonus to report; otherwise the sentence would read
    // "trees need basic".
    if (const std::string_view target = target_word(kind); fewer > 0 && !target.empty())
        s = std::string(target) + " need " + s;
    // Without a callback the best tier is 0, which hides the comparison.
    const int best = _h.best_tool_tier ? _h.best_tool_tier(kind) : 0;
    if (best > 0 && best != tier) s += eng::strf("  (yours: tier %d)", best);
    return s;
}

std::string ItemInfo::compare_armor(std::string_view id) const {
    const Json* it = _item(id);
    if (!it || !_h.armor) return {};
    const std::string worn = eng::jstr(*_h.armor, eng::jstr(*it, "slot"));
    // Nothing is compared when the slot is empty or already holds this very item; a worn id
    // without an item entry also ends in an empty text.
    const Json* w = worn.empty() || worn == id ? nullptr : _item(worn);
    if (!w) return {};
    return eng::strf("  (worn: %s, %d%%)", _name(worn).c_str(), _armor_percent(eng::jint(*w, "tier", 1)));
}

// Collects origins in a fixed order: gathering nodes, recipes, crops, monster drops, then the
// shop.
std::vector<std::string> ItemInfo::sources(std::string_view id) const {
    std::vector<std::string> out;
    const Json& nodes = _tab(_t.nodes);
    for (auto n = nodes.begin(); n != nodes.end(); ++n) {
        if (!n->is_object() || text_of(*n, "item") != id) continue;
        out.push_back(eng::strf("%s (%s %d)", eng::jstr(*n, "name", n.key()).c_str(),
                                skill_title(text_of(*n, "skill")).c_str(), eng::jint(*n, "level", 1)));
    }
    for (const Json& r : _list(_t.recipes)) {
        if (!r.is_object() || text_of(r, "output") != id) continue;
        const std::string skill = skill_title(text_of(r, "skill"));
        out.push_back(eng::strf("%s at the %s (%s %d)", skill.c_str(), eng::jstr(r, "station").c_str(), skill.c_str(),
                                eng::jint(r, "level", 1)));
    }
    const Json& crops = _tab(_t.crops);
    for (auto c = crops.begin(); c != crops.end(); ++c) {
        // A crop matches by its seed or by its own key, so both ids lead to the same farming
        // entry.
        if (!c->is_object() || (text_of(*c, "seed") != id && c.key() != id)) continue;
        out.push_back("farming " + eng::jstr(*c, "name", c.key()));
    }
    std::vector<std::string> droppers;
    const Json& by_monster = eng::jobj(_tab(_t.drops), "monsters");
    const Json& monsters = _tab(_t.monsters);
    // The limit is tested here and again in the inner loop, because one monster's list could
    // otherwise run past MAX_DROPPERS.
    for (auto m = by_monster.begin(); m != by_monster.end() && droppers.size() < MAX_DROPPERS; ++m) {
        const Json* mon = eng::jget(monsters, m.key());
        // A drop list whose monster is not in the monster table is passed over.
        if (!mon || !mon->is_object() || !m->is_array()) continue;
        for (const Json& d : *m) {
            if (droppers.size() < MAX_DROPPERS && d.is_object() && text_of(d, "item") == id)
                droppers.push_back(eng::jstr(*mon, "name", m.key()));
        }
    }
    if (!droppers.empty()) out.push_back("dropped by " + join(droppers, "/"));
    // A price of 0 or less means there is no shop entry to show.
    if (const int64_t price = Shop::buy_price(id, _tab(_t.shop)); price > 0)
        out.push_back(eng::strf("the shop (%lldc)", static_cast<long long>(price)));
    return out;
}

std::vector<std::string> ItemInfo::used_in(std::string_view id) const {
    std::vector<std::string> out;
    for (const Json& r : _list(_t.recipes)) {
        // The id being a key of "inputs" is enough; the amount is not looked at.
        if (!r.is_object() || !eng::jhas(eng::jobj(r, "inputs"), id)) continue;
        const std::string output = eng::jstr(r, "output");
        // A recipe whose output has no item entry is left out, so a bare id does not appear in the
        // list.
        if (_item(output)) out.push_back(_name(output));
    }
    const Json& crops = _tab(_t.crops);
    for (auto c = crops.begin(); c != crops.end(); ++c) {
        // Here a crop matches by its seed alone, unlike in sources(), since the seed is what gets
        // planted.
        if (c->is_object() && text_of(*c, "seed") == id)
            out.push_back(eng::strf("planting (Farming %d)", eng::jint(*c, "level", 1)));
    }
    return out;
}

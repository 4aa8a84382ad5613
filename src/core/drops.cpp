/*
 * Rolls and describes monster drops from one JSON table. table_for gathers a species' entries and
 * may append a marker entry named rare_table; roll and sheet_rows both start from that list and
 * expand the marker into the shared rare items, so the odds shown follow the same entries as the
 * kill roll. validate instead walks the table as written, so it can report values that the other
 * functions quietly repair.
 */
#include "core/drops.hpp"

#include <algorithm>
#include <cmath>

#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

Json ItemStack::to_json() const {
    Json j{{"item", item}, {"n", n}};
    // The key is written only when true, so a plain stack has just item and n.
    if (rare) j["rare"] = true;
    return j;
}

namespace Drops {

namespace {

// Both tests matter: a list under a name with this ending is still treated as a monster's entries.
bool is_flag_key(const std::string& key, const Json& v) { return v.is_boolean() && eng::ends_with(key, NO_RARE); }

// The key must end with NO_RARE, as is_flag_key checks; "slime_no_rare" gives "slime".
std::string species_of_flag(const std::string& key) { return key.substr(0, key.size() - std::string_view(NO_RARE).size()); }

// The pair as written, for the checks; amount_range orders it.
std::pair<int64_t, int64_t> written_range(const Json& entry) {
    const Json* n = eng::jget(entry, "n");
    if (n && n->is_array() && n->size() == 2) return {eng::as_int64((*n)[0], 1), eng::as_int64((*n)[1], 1)};
    const int64_t v = eng::jint64(entry, "n", 1);
    return {v, v};
}

const Json& rare_items(const Json& table) { return eng::jarr(eng::jobj(table, RARE_TABLE), "items"); }

double rare_chance(const Json& table) { return eng::jnum(eng::jobj(table, RARE_TABLE), "chance", 0.0); }

std::string n_text(const std::pair<int64_t, int64_t>& r) {
    if (r.first == r.second) return std::to_string(r.first);
    return eng::strf("%lld-%lld", (long long)r.first, (long long)r.second);
}

// The amount of one entry; none below 1, which would take from the bag or the purse.
bool draw_amount(const Json& entry, eng::Rng& rng, int64_t& n) {
    const auto [lo, hi] = amount_range(entry);
    // A fixed amount takes no number from the generator, so the table's contents affect how many
    // draws a kill uses.
    n = lo == hi ? lo : rng.range(lo, hi);
    if (n >= 1) return true;
    eng::log_warn(eng::strf("drops.json: %s n below 1 gives nothing", eng::jstr(entry, "item").c_str()));
    return false;
}

std::string item_name(const std::string& id, const Json& items) {
    if (id == COINS) return "Coins";
    return eng::jstr(eng::jobj(items, id), "name", id);
}

}  // namespace

const std::vector<Band>& bands() {
    // The order matters because rarity() takes the first band whose limit is met. The last limit
    // is minus infinity, so a chance of 0 or less still finds a band.
    static const std::vector<Band> b = {
        {"Always", 1.0, {0.9f, 0.9f, 0.9f}},        {"Common", 1.0 / 8, {0.55f, 0.9f, 0.5f}},
        {"Uncommon", 1.0 / 32, {0.95f, 0.85f, 0.35f}}, {"Rare", 1.0 / 128, {1.0f, 0.6f, 0.25f}},
        {"Very rare", -INFINITY, {1.0f, 0.35f, 0.35f}},
    };
    return b;
}

eng::Color color(std::string_view band) {
    for (const Band& b : bands())
        if (band == b.name) return b.color;
    return eng::Color::white();
}

std::string rarity(double chance) {
    for (const Band& b : bands())
        if (chance >= b.at_least) return b.name;
    return bands().back().name;  // NaN
}

std::string odds_text(double chance) {
    if (chance >= 1) return "Always";
    // Written as a negated test so that NaN also reads "Never".
    if (!(chance > 0)) return "Never";
    const double d = std::round(1.0 / chance);
    // Odds are rounded to a whole number: 0.3 gives 1/3. The upper clamp keeps a tiny chance
    // within what the cast to long long can hold.
    return eng::strf("1/%lld", (long long)std::clamp(d, 1.0, 1e15));
}

std::pair<int64_t, int64_t> amount_range(const Json& entry) {
    auto r = written_range(entry);
    if (r.first > r.second) std::swap(r.first, r.second);
    return r;
}

double chance_of(const Json& entry) {
    const Json* c = eng::jget(entry, "chance");
    return c && eng::is_number(*c) ? eng::as_num(*c) : 1.0;
}

Json table_for(std::string_view species, const Json& table) {
    Json out = Json::array();
    const Json& monsters = eng::jobj(table, "monsters");
    const std::string id(species);
    for (const Json& e : eng::jarr(monsters, id))
        if (e.is_object()) out.push_back(e);
    const double rc = rare_chance(table);
    // The marker is added even for a species with no entries of its own. It needs a filled rare
    // table, a chance above 0 and no opt-out flag.
    if (!eng::jobj(table, RARE_TABLE).empty() && rc > 0 && !eng::jbool(monsters, id + NO_RARE))
        out.push_back(Json{{"item", RARE_TABLE}, {"n", 1}, {"chance", rc}});
    return out;
}

std::vector<ItemStack> roll(std::string_view species, const Json& table, eng::Rng& rng) {
    std::vector<ItemStack> out;
    // Entries are rolled independently, so one kill can give several stacks or none, and equal
    // items are not joined.
    for (const Json& e : table_for(species, table)) {
        const double chance = chance_of(e);
        // A chance of 1 or more passes without drawing a number.
        if (chance < 1 && rng.randf() >= chance) continue;
        int64_t n = 0;
        if (eng::jstr(e, "item") == RARE_TABLE) {
            const Json& items = rare_items(table);
            if (items.empty()) continue;
            // Once the marker hits, the items are equally likely; a chance written on a rare item
            // is not read.
            const Json& pick = items[size_t(rng.index(int64_t(items.size())))];
            if (draw_amount(pick, rng, n)) out.push_back({eng::jstr(pick, "item"), n, true});
            continue;
        }
        // An entry at exactly 1/32 is not flagged rare, while everything from the rare table is.
        if (draw_amount(e, rng, n)) out.push_back({eng::jstr(e, "item"), n, chance < RARE_BELOW});
    }
    return out;
}

std::vector<DropRow> sheet_rows(std::string_view species, const Json& table, const Json& items) {
    std::vector<DropRow> out;
    auto row = [&](const Json& e, double chance, bool from_rare) {
        const std::string id = eng::jstr(e, "item");
        out.push_back({id, item_name(id, items), n_text(amount_range(e)), odds_text(chance), rarity(chance), from_rare});
    };
    for (const Json& e : table_for(species, table)) {
        if (eng::jstr(e, "item") != RARE_TABLE) {
            row(e, chance_of(e), false);
            continue;
        }
        const Json& rare = rare_items(table);
        // The marker's chance is shared equally: 1/64 over 4 items shows 1/256 each, which is
        // "Very rare". The max avoids dividing by zero for an empty list, which then adds no rows.
        const double each = chance_of(e) / double(std::max<size_t>(1, rare.size()));
        for (const Json& r : rare) row(r, each, true);
    }
    return out;
}

std::vector<std::string> validate(const Json& table, const Json& items, const Json& monsters) {
    std::vector<std::string> out;
    auto say = [&out](const std::string& s) { out.push_back(s); };
    const Json* mons = eng::jget(table, "monsters");
    // The walk below needs an object, so a wrong shape returns at once with this single message; a
    // missing monsters table is accepted.
    if (mons && !mons->is_object()) return {"drops.json: monsters must be {id: [entries]}"};
    auto entry_rules = [&](const std::string& place, const Json& e) {
        const Json* item = eng::jget(e, "item");
        if (!e.is_object() || !item) {
            say(place + ": entry needs an item");
            return;
        }
        // An item that is not text is dumped as JSON so the message can show it.
        const std::string id = eng::as_str(*item, item->is_string() ? "" : item->dump());
        if (id != COINS && !(item->is_string() && items.contains(id)))
            say(eng::strf("%s: unknown item %s", place.c_str(), id.c_str()));
        const double c = eng::jnum(e, "chance", 1.0);
        if (c <= 0 || c > 1) say(eng::strf("%s: %s chance must be between 0 and 1", place.c_str(), id.c_str()));
        // Uses the pair as written: amount_range would swap [5,2] into order and hide the mistake.
        const auto [lo, hi] = written_range(e);
        if (lo < 1 || hi < lo) say(eng::strf("%s: %s n must be a count or [min,max]", place.c_str(), id.c_str()));
    };
    if (mons)
        for (auto it = mons->begin(); it != mons->end(); ++it) {
            const std::string& key = it.key();
            // Flags are handled before the monster check, since "slime_no_rare" is not itself a
            // monster id.
            if (is_flag_key(key, *it)) {
                const std::string sp = species_of_flag(key);
                if (!monsters.contains(sp)) say("drops.json: unknown monster " + sp);
                continue;
            }
            if (!monsters.contains(key)) say("drops.json: unknown monster " + key);
            if (!it->is_array()) {
                say("drops.json: " + key + " must be a list");
                continue;
            }
            for (const Json& e : *it) entry_rules("drops.json: " + key, e);
        }
    const Json& rare = eng::jobj(table, RARE_TABLE);
    if (!rare.empty()) {
        // The fallback of -1 makes a missing chance fail the test, whereas a plain entry without
        // one counts as 1 and passes.
        const double c = eng::jnum(rare, "chance", -1.0);
        if (c <= 0 || c > 1) say("drops.json: rare_table chance must be between 0 and 1");
        for (const Json& e : eng::jarr(rare, "items")) entry_rules("drops.json: rare_table", e);
    }
    return out;
}

}  // namespace Drops

/*
 * Works out what coin upgrades cost, how far each has been bought and what the bought levels add
 * up to. It keeps no state: the caller passes the table and the map of levels bought, and buy is
 * the one function that changes that map. Stored levels are clamped to the length of the entry's
 * price list when they are read, so an old save cannot give more than the table now offers. A
 * purchase goes through why_not, then next_price, then the raised level, while home_bonus and
 * effect_in multiply an amount per level by the clamped level.
 */
#include "core/upgrades.hpp"

#include <algorithm>
#include <set>

#include "core/effect_sources.hpp"
#include "core/perks.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Upgrades {

namespace {

// There is one price per level, so the length of the list is the highest level. Without a levels
// list the answer is 0, so the entry cannot be bought and adds nothing. The cap of 1000000 keeps
// the conversion to int in range.
int entry_max(const Json& e) {
    const Json* lv = eng::jget(e, "levels");
    return lv && lv->is_array() ? int(std::min<size_t>(lv->size(), 1000000)) : 0;
}

// The same clamp as level(), but starting from the entry, which spares the loops below a search by
// id. With three prices a stored 5 counts as 3 and a stored -2 as 0.
int stored_level(const Json& bought, const Json& e) {
    const int n = eng::jint(bought, eng::jstr(e, "id"), 0);
    return std::clamp(n, 0, entry_max(e));
}

}  // namespace

const Json& list(const Json& table) { return eng::jarr(table, "list"); }

// The presence of the key decides, not its amount, so an entry that gives max_pets and something
// else is hidden whole. Levels already bought still count in total and home_bonus, which do not
// ask this.
bool hidden(const Json& entry, bool pets_on) {
    return !pets_on && eng::jhas(eng::jobj(entry, "home"), "max_pets");
}

// Returns copies in table order, so the shelf stays valid if the table goes away.
std::vector<Json> shelf(const Json& table, bool pets_on) {
    std::vector<Json> out;
    for (const Json& e : list(table))
        if (e.is_object() && !hidden(e, pets_on)) out.push_back(e);
    return out;
}

// The reference points into the table and lives no longer than it does. When two entries share an
// id the first one wins. An empty id is turned away before the search, so it never matches an
// entry.
const Json& find(const Json& table, std::string_view id) {
    if (id.empty()) return eng::empty_object();
    for (const Json& e : list(table))
        if (e.is_object() && text_of(e, "id") == id) return e;
    return eng::empty_object();
}

// An unknown id finds the empty object, which has no levels, so the answer is 0.
int max_level(const Json& table, std::string_view id) { return entry_max(find(table, id)); }

int level(const Json& table, const Json& bought, std::string_view id) {
    return std::clamp(eng::jint(bought, id, 0), 0, max_level(table, id));
}

int total(const Json& table, const Json& bought) {
    int n = 0;
    for (const Json& e : list(table))
        if (e.is_object()) n += stored_level(bought, e);
    return n;
}

// The level owned is also the index of the next price: with prices 100, 250, 600 and one level
// bought, the answer is levels[1], 250. With three bought, or with an unknown id, it is -1.
int64_t next_price(const Json& table, const Json& bought, std::string_view id) {
    const Json& e = find(table, id);
    const int lv = level(table, bought, id);
    if (lv >= entry_max(e)) return -1;
    return eng::as_int64(eng::jarr(e, "levels")[size_t(lv)], 0);
}

// An empty text means the purchase may go ahead, and buy relies on that. The unknown entry must be
// ruled out before the price is read, because next_price gives -1 for it too and it would be
// reported as fully bought.
std::string why_not(const Json& table, const Json& bought, std::string_view id, int64_t coins,
                    bool pets_on) {
    const Json& e = find(table, id);
    if (e.empty() || hidden(e, pets_on)) return "Not for sale.";
    const int64_t price = next_price(table, bought, id);
    if (price < 0) return "You have all of it.";
    if (coins < price) return eng::strf("You need %lld coins.", (long long)price);
    return "";
}

int64_t buy(const Json& table, Json& bought, std::string_view id, int64_t coins, bool pets_on) {
    if (!why_not(table, bought, id, coins, pets_on).empty()) return -1;
    // Read before the level goes up; afterwards next_price would answer for the level after this
    // one.
    const int64_t price = next_price(table, bought, id);
    const int lv = level(table, bought, id);
    if (!bought.is_object()) bought = Json::object();
    // Counts up from the clamped level, so a stored -2 becomes 1.
    bought[std::string(id)] = lv + 1;
    return price;
}

// Gives for example "Name 1/3   250 c", or "all bought" in place of the price. The id stands in
// for a missing name.
std::string row_text(const Json& table, const Json& bought, std::string_view id) {
    const Json& e = find(table, id);
    std::string name = eng::jstr(e, "name");
    if (name.empty()) name = std::string(id);
    const int64_t price = next_price(table, bought, id);
    const std::string tail = price < 0 ? "all bought" : eng::strf("%lld c", (long long)price);
    return eng::strf("%s %d/%d   %s", name.c_str(), level(table, bought, id), max_level(table, id),
                     tail.c_str());
}

// An entry with max_pets 1 and two levels bought adds 2. The products and the sum are kept in long
// long, so they do not overflow before the clamp back to int.
int home_bonus(const Json& table, const Json& bought, std::string_view key) {
    long long sum = 0;
    for (const Json& e : list(table)) {
        const Json& home = eng::jobj(e, "home");
        if (home.contains(key)) sum += (long long)eng::jint(home, key, 0) * stored_level(bought, e);
    }
    return int(std::clamp<long long>(sum, -2147483647LL, 2147483647LL));
}

// The amount is per level: 0.05 with three levels bought adds 0.15.
double effect_in(const Json& table, const Json& bought, std::string_view key,
                 std::string_view skill) {
    double sum = 0.0;
    for (const Json& e : list(table)) {
        const Json& eff = eng::jobj(e, "effect");
        if (!eff.contains(key)) continue;
        // An entry without a skill counts only when a reader asks for all skills.
        if (!skill.empty() && text_of(e, "skill") != skill) continue;
        sum += eng::jnum(eff, key, 0.0) * stored_level(bought, e);
    }
    return sum;
}

// An unknown id has a maximum of 0, so it is dropped together with the levels that are 0 or less.
// With a maximum of 3 for "a", {"a": 9, "gone": 2} becomes {"a": 3}.
Json clean(const Json& table, const Json& saved) {
    Json out = Json::object();
    if (!saved.is_object()) return out;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        const int n = std::clamp(eng::as_int(*it, 0), 0, max_level(table, it.key()));
        if (n > 0) out[it.key()] = n;
    }
    return out;
}

// Gathers messages for the whole table instead of stopping at the first; an empty result means
// nothing was found.
std::vector<std::string> validate(const Json& table, const Json& items) {
    std::vector<std::string> out;
    auto say = [&](std::string s) { out.push_back("upgrades.json: " + s); };
    std::set<std::string> seen;
    for (const Json& e : list(table)) {
        const std::string id = eng::jstr(e, "id");
        const char* cid = id.c_str();
        if (id.empty() || !seen.insert(id).second) say(eng::strf("bad or duplicate id '%s'", cid));
        if (eng::jstr(e, "name").empty() || eng::jstr(e, "desc").empty())
            say(eng::strf("%s needs a name and desc", cid));
        const std::string icon = eng::jstr(e, "icon");
        if (icon.empty() || !items.is_object() || !items.contains(icon))
            say(eng::strf("%s icon %s is not in items.json", cid, icon.c_str()));
        const Json* lv = eng::jget(e, "levels");
        if (!lv || !lv->is_array() || lv->empty()) {
            say(eng::strf("%s needs a levels list of prices", cid));
        } else {
            double before = 0.0;
            for (const Json& p : *lv) {
                const double price = eng::as_num(p, 0.0);
                // Starting from 0 makes one test cover both rules: 100, 100 fails on the second
                // price and 0 fails as the first. Written as a negation, it also catches NaN.
                if (!(price > before)) say(eng::strf("%s prices must be above 0 and rise", cid));
                before = price;
            }
        }
        const Json* home = eng::jget(e, "home");
        const Json* eff = eng::jget(e, "effect");
        const bool bad_kind = (home && !home->is_object()) || (eff && !eff->is_object());
        const bool none = (!home || home->empty()) && (!eff || eff->empty());
        if (bad_kind || none) {
            say(eng::strf("%s needs a home or an effect", cid));
            // The loops below walk the keys of home and effect as objects, so an entry of the
            // wrong kind must not reach them.
            continue;
        }
        if (home)
            for (auto it = home->begin(); it != home->end(); ++it)
                if ((it.key() != "max_pets" && it.key() != "trophy_slots") ||
                    !(eng::as_num(*it, 0.0) >= 1.0))
                    say(eng::strf("%s home key %s must be max_pets or trophy_slots, at least 1", cid,
                                  it.key().c_str()));
        if (eff) {
            for (auto it = eff->begin(); it != eff->end(); ++it)
                if (!Perks::is_key(it.key()) || it.key() == "sell_bonus" ||
                    !(eng::as_num(*it, 0.0) > 0.0))
                    say(eng::strf("%s bad effect key %s", cid, it.key().c_str()));
            const std::string skill = eng::jstr(e, "skill");
            if (!eff->empty() &&
                std::find(ALL_SKILLS.begin(), ALL_SKILLS.end(), skill) == ALL_SKILLS.end())
                say(eng::strf("%s effect needs a skill", cid));
        }
    }
    return out;
}

}  // namespace Upgrades

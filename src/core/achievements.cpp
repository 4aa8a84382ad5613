/*
 * Judges award entries against a character snapshot and builds the lists shown from the results.
 * An entry's check becomes a current and goal pair in raw_progress; progress applies the mode and
 * the cap, is_met compares the two, and met_ids and newly_earned filter the table by that answer.
 * Titles, capes and hidden names depend instead on what the caller says is earned, so an award
 * that is met but not yet recorded still counts as unearned there. The collection functions merge
 * caught ids with the party and box, and validate reports table mistakes as text. No state is kept
 * between calls.
 */
#include "core/achievements.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "engine/util/color.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Achievements {
namespace {

// Set members and check values are compared as text, so 3 and "3" name the same map or id.
std::string as_text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// A set that is not an array has no members. The wanted value is turned to text once and compared
// with the text of the members, so 3 matches "3", but 3.0 dumps as "3.0" and matches neither.
bool has_member(const Json& set, const Json& value) {
    if (!set.is_array()) return false;
    const std::string want = as_text(value);
    return std::any_of(set.begin(), set.end(), [&](const Json& m) { return as_text(m) == want; });
}

// Entries that are not numbers add 0, and fractions are cut off before adding, so 1.5 and 1.5 sum
// to 2. Anything but an object sums to 0.
int64_t sum_of(const Json& counts) {
    int64_t s = 0;
    if (counts.is_object())
        for (const Json& v : counts) s += v.is_number() ? v.get<int64_t>() : 0;
    return s;
}

// The search starts at 0, so an empty object or one with only negative counts gives 0.
int64_t best_of(const Json& counts) {
    int64_t b = 0;
    if (counts.is_object())
        for (const Json& v : counts) b = std::max(b, v.is_number() ? v.get<int64_t>() : 0);
    return b;
}

// Returns current and goal as found, with no cap and no look at the mode; progress does both
// afterwards. A new kind needs a branch here, a name in KINDS and usually a rule in validate.
std::pair<int64_t, int64_t> raw_progress(const Json& check, const Json& snap) {
    const std::string kind = eng::jstr(check, "kind");
    const Json& levels = eng::jobj(snap, "levels");
    const Json& set = eng::jarr(eng::jobj(snap, "sets"), eng::jstr(check, "set"));
    const int64_t n = eng::jint64(check, "n", 1);
    // A skill absent from the snapshot reads as level 1, so a check for level 1 is met even with
    // no levels recorded.
    if (kind == "level") return {eng::jint64(levels, eng::jstr(check, "skill"), 1), eng::jint64(check, "level", 1)};
    if (kind == "all_levels") {
        const Json& skills = eng::jarr(check, "skills");
        const int64_t need = eng::jint64(check, "level", 1);
        int64_t c = 0;
        // The goal is the number of listed skills, not a level. With a needed level of 10 and
        // skills at 12, 10 and 3 the result is {2, 3}. An empty list gives {0, 0}, which is_met
        // refuses.
        for (const Json& s : skills) c += eng::jint64(levels, as_text(s), 1) >= need ? 1 : 0;
        return {c, int64_t(skills.size())};
    }
    if (kind == "stat") return {eng::jint64(eng::jobj(snap, "stats"), eng::jstr(check, "key"), 0), n};
    if (kind == "total_level") return {eng::jint64(snap, "total_level", 0), n};
    if (kind == "set_size") return {int64_t(set.size()), n};
    if (kind == "set_has") {
        const Json* v = eng::jget(check, "value");
        // A check without a value stays at 0 of 1 and so cannot be met.
        return {v && has_member(set, *v) ? 1 : 0, 1};
    }
    if (kind == "set_all") {
        const Json& values = eng::jarr(check, "values");
        int64_t c = 0;
        // Counts the check's own values, not the set's members, so extra members never push
        // current past the goal. A value listed twice counts twice on both sides and can still be
        // completed.
        for (const Json& v : values) c += has_member(set, v) ? 1 : 0;
        return {c, int64_t(values.size())};
    }
    if (kind == "log_complete") {
        const Json& log = eng::jarr(snap, "log");
        // The log is read by position, owned first and total second, and a missing or non-numeric
        // slot counts as 0. The goal is raised to at least 1, so an empty log reads 0 of 1.
        const int64_t owned = log.size() > 0 && log[0].is_number() ? log[0].get<int64_t>() : 0;
        const int64_t total = log.size() > 1 && log[1].is_number() ? log[1].get<int64_t>() : 0;
        return {owned, std::max<int64_t>(1, total)};
    }
    // The "_total" kinds add up all the counts, while the "_skill" kinds take the largest single
    // one. Counts of 2, 5 and 1 give 8 for the total and 5 for the best.
    if (kind == "perks_total") return {sum_of(eng::jobj(snap, "perks")), n};
    if (kind == "perks_skill") return {best_of(eng::jobj(snap, "perks")), n};
    if (kind == "stars_total") return {sum_of(eng::jobj(snap, "prestige")), n};
    if (kind == "stars_skill") return {best_of(eng::jobj(snap, "prestige")), n};
    // An unknown kind gives a goal that can never be reached, so a mistyped check leaves the award
    // locked instead of granting it.
    return {0, 1};
}

// Only the presence of the key counts: an id stored with false or null is still earned.
bool earned_in(const Json& earned, const std::string& id) { return earned.is_object() && earned.contains(id); }

// The lists may hold null pointers, which are skipped before the id is read.
bool in_team(const std::string& id, const MonsterList& party, const MonsterList& box) {
    for (const MonsterList* l : {&party, &box})
        for (const MonsterPtr& m : *l)
            if (m && m->id == id) return true;
    return false;
}

}  // namespace

const Json& list(const Json& table) { return eng::jarr(table, "list"); }

const Json& find(const Json& table, std::string_view id) {
    // An entry without an id reads as "", so an empty search id is refused to keep it from
    // matching one. With duplicate ids the first entry wins.
    for (const Json& a : list(table))
        if (a.is_object() && !id.empty() && eng::jstr(a, "id") == id) return a;
    return eng::empty_object();
}

std::pair<int64_t, int64_t> progress(const Json& entry, const Json& snapshot) {
    const Json& check = eng::jobj(entry, "check");
    auto [current, goal] = raw_progress(check, snapshot);
    const std::string mode = eng::jstr(check, "mode");
    // A check with a mode counts only for a character in that mode; a snapshot without one reads
    // as adventurer. Only current is zeroed, so the goal can still be shown.
    if (!mode.empty() && mode != eng::jstr(snapshot, "mode", "adventurer")) current = 0;
    // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. Thus {15,
    // 10} becomes {10, 10}, and a goal of -3 gives {0, -3}.
    return {std::clamp<int64_t>(current, 0, std::max<int64_t>(goal, 0)), goal};
}

bool is_met(const Json& entry, const Json& snapshot) {
    const auto [current, goal] = progress(entry, snapshot);
    // Without the goal > 0 test, an empty "skills" or "values" list would give 0 of 0 and count as
    // met.
    return goal > 0 && current >= goal;
}

// Keeps table order and skips entries that are not objects or have no id, since nothing could be
// recorded for them.
std::vector<std::string> met_ids(const Json& table, const Json& snapshot) {
    std::vector<std::string> out;
    for (const Json& e : list(table))
        if (e.is_object() && !eng::jstr(e, "id").empty() && is_met(e, snapshot)) out.push_back(eng::jstr(e, "id"));
    return out;
}

std::vector<std::string> newly_earned(const Json& table, const Json& snapshot, const Json& earned) {
    std::vector<std::string> out;
    for (std::string& id : met_ids(table, snapshot))
        if (!earned_in(earned, id)) out.push_back(std::move(id));
    return out;
}

std::string shown_name(const Json& entry, bool earned) {
    // The caller decides what earned means here; the entry is not looked up. A visible entry
    // without a name shows its id.
    if (eng::jbool(entry, "hidden") && !earned) return "???";
    return eng::jstr(entry, "name", eng::jstr(entry, "id"));
}

std::string shown_desc(const Json& entry, bool earned) {
    if (eng::jbool(entry, "hidden") && !earned) return "Keep playing to find out.";
    return eng::jstr(entry, "desc");
}

std::vector<std::string> titles(const Json& table, const Json& earned) {
    std::vector<std::string> out;
    for (const Json& e : list(table)) {
        const std::string t = eng::jstr(eng::jobj(e, "reward"), "title");
        // Two earned awards may grant the same title, which is listed once, at its first place in
        // the table.
        if (!t.empty() && earned_in(earned, eng::jstr(e, "id")) && std::find(out.begin(), out.end(), t) == out.end())
            out.push_back(t);
    }
    return out;
}

Json capes(const Json& table, const Json& earned) {
    Json out = Json::array();
    for (const Json& e : list(table)) {
        const Json& reward = eng::jobj(e, "reward");
        const std::string cape = eng::jstr(reward, "cape");
        // Unlike titles, equal capes are not merged, and the colour is passed on as the table
        // writes it.
        if (!cape.empty() && earned_in(earned, eng::jstr(e, "id")))
            out.push_back(Json{{"title", eng::jstr(reward, "title")}, {"color", cape}});
    }
    return out;
}

// Searches the titles earned right now, so a stored title falls back to "" when its award leaves
// the table or is not in earned.
std::string valid_title(std::string_view title, const Json& table, const Json& earned) {
    if (title.empty()) return "";
    for (const std::string& t : titles(table, earned))
        if (t == title) return t;
    return "";
}

std::vector<std::string> caught_species(const Json& monsters, const Json& caught_ids, const MonsterList& party,
                                        const MonsterList& box) {
    std::vector<std::string> out;
    if (!monsters.is_object()) return out;
    // A species counts when its caught flag is true or when one is in the party or box. Keys
    // starting with "_" are not species and are skipped.
    for (auto it = monsters.begin(); it != monsters.end(); ++it)
        if (!eng::starts_with(it.key(), "_") && (eng::jbool(caught_ids, it.key()) || in_team(it.key(), party, box)))
            out.push_back(it.key());
    return out;
}

// Each type appears once, in the order the species first bring it up. Unknown species and those
// without a type add nothing.
std::vector<std::string> types_of(const Json& monsters, const std::vector<std::string>& species) {
    std::vector<std::string> out;
    for (const std::string& id : species) {
        const std::string t = eng::jstr(eng::jobj(monsters, id), "type");
        if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

Json collection(const Json& monsters, const Json& items, const Json& caught_ids, const MonsterList& party,
                const MonsterList& box, const Json& found_items) {
    // A set, so a species that was caught and also sits in the party and the box is held once.
    std::set<std::string> owned_ids;
    if (caught_ids.is_object())
        for (auto it = caught_ids.begin(); it != caught_ids.end(); ++it) owned_ids.insert(it.key());
    for (const MonsterList* l : {&party, &box})
        for (const MonsterPtr& m : *l)
            if (m) owned_ids.insert(m->id);
    Json rows = Json::array();
    if (monsters.is_object())
        for (auto it = monsters.begin(); it != monsters.end(); ++it) {
            if (eng::starts_with(it.key(), "_")) continue;
            rows.push_back(Json{{"id", it.key()},
                                {"name", eng::jstr(it.value(), "name", it.key())},
                                {"type", eng::jstr(it.value(), "type")},
                                {"owned", owned_ids.count(it.key()) > 0}});
        }
    const int64_t owned = int64_t(owned_ids.size());
    std::map<std::string, std::pair<int64_t, int64_t>> groups;
    if (items.is_object())
        for (auto it = items.begin(); it != items.end(); ++it) {
            // The pair holds found and total for one kind, and an item without a kind falls under
            // "material". Three fish with one found give {1, 3}. The std::map also makes the rows
            // come out sorted by kind.
            auto& g = groups[eng::jstr(it.value(), "kind", "material")];
            ++g.second;
            if (eng::jbool(found_items, it.key())) ++g.first;
        }
    Json item_rows = Json::array();
    for (const auto& [kind, g] : groups) item_rows.push_back(Json{{"kind", kind}, {"owned", g.first}, {"total", g.second}});
    return Json{{"monsters", std::move(rows)}, {"owned", owned}, {"items", std::move(item_rows)}};
}

// An empty result means no problem was found. Mistakes in one entry do not hide those in later
// ones, and known supplies the arrays of valid names to check against.
std::vector<std::string> validate(const Json& table, const Json& known) {
    std::vector<std::string> out;
    auto say = [&](const std::string& m) { out.push_back("achievements.json: " + m); };
    const Json* l = eng::jget(table, "list");
    if (!l || !l->is_array() || l->empty()) {
        say("needs a non-empty \"list\"");
        return out;
    }
    const Json& skills = eng::jarr(known, "skills");
    auto known_skill = [&](const Json& s) { return has_member(skills, s); };
    // Maps a set's name to the array in known that lists its allowed values, as the two names
    // often differ.
    const std::map<std::string, std::string> known_key = {{"visited", "maps"},     {"caught_types", "types"},
                                                          {"bosses", "bosses"},    {"caught", "monsters"},
                                                          {"variants", "variants"}, {"traits", "traits"},
                                                          {"armor_sets", "armor_sets"}};
    std::vector<std::string> seen;
    for (const Json& e : *l) {
        if (!e.is_object()) {
            say("an entry is not an object");
            continue;
        }
        const std::string id = eng::jstr(e, "id");
        const char* idc = id.c_str();
        if (id.empty()) {
            say("an entry has no id");
            continue;
        }
        // A duplicate is reported, but its other fields are still checked below.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) say(eng::strf("duplicate id %s", idc));
        seen.push_back(id);
        if (eng::jstr(e, "name").empty() || eng::jstr(e, "desc").empty()) say(eng::strf("%s needs name and desc", idc));
        const Json* check = eng::jget(e, "check");
        // A missing check, or one that is not an object, becomes an empty kind and so fails the
        // KINDS test with the same message.
        const std::string kind = check && check->is_object() ? eng::jstr(*check, "kind") : "";
        if (std::find(KINDS.begin(), KINDS.end(), kind) == KINDS.end()) {
            say(eng::strf("%s has a bad check kind", idc));
            continue;
        }
        // The pointer cannot be null here: only an object check can yield a kind that passed the
        // KINDS test.
        const Json& c = *check;
        if (c.contains("mode") && eng::jstr(c, "mode") != "adventurer" && eng::jstr(c, "mode") != "hardcore")
            say(eng::strf("%s mode must be adventurer or hardcore", idc));
        auto level_ok = [&] {
            const Json* lv = eng::jget(c, "level");
            return lv && lv->is_number() && lv->get<double>() >= 1 && lv->get<double>() <= 99;
        };
        auto n_ok = [&] {
            const Json* n = eng::jget(c, "n");
            return n && n->is_number() && n->get<double>() >= 1;
        };
        if (kind == "level") {
            // A missing skill is looked up as "" so that it gets reported like any unknown name.
            if (!known_skill(c.value("skill", Json(""))))
                say(eng::strf("%s unknown skill %s", idc, eng::jstr(c, "skill").c_str()));
            if (!level_ok()) say(eng::strf("%s level must be 1-99", idc));
        } else if (kind == "all_levels") {
            if (!level_ok()) say(eng::strf("%s level must be 1-99", idc));
            const Json* sk = eng::jget(c, "skills");
            if (!sk || !sk->is_array() || sk->empty())
                say(eng::strf("%s needs a skills list", idc));
            else
                for (const Json& s : *sk)
                    if (!known_skill(s)) say(eng::strf("%s unknown skill %s", idc, as_text(s).c_str()));
        } else if (kind == "stat") {
            const Json* n = eng::jget(c, "n");
            // n may be left out (1); only a given n below 1 is refused.
            if (eng::jstr(c, "key").empty() || (n && !(n->is_number() && n->get<double>() >= 1)))
                say(eng::strf("%s stat needs key and n >= 1", idc));
        } else if (kind == "total_level" || kind == "perks_total" || kind == "perks_skill" || kind == "stars_total" ||
                   kind == "stars_skill") {
            if (!n_ok()) say(eng::strf("%s %s needs n >= 1", idc, kind.c_str()));
        } else if (kind == "set_size" || kind == "set_has" || kind == "set_all") {
            const std::string set = eng::jstr(c, "set");
            if (std::find(SETS.begin(), SETS.end(), set) == SETS.end()) {
                say(eng::strf("%s unknown set %s", idc, set.c_str()));
            } else {
                auto value_ok = [&](const Json& v) {
                    // Earned ids are accepted without a lookup. A set with no row in known_key,
                    // such as "secrets", has no list to check against, so set_has and set_all
                    // refuse each value of it; set_size does not ask.
                    if (set == "earned") return true;
                    const auto k = known_key.find(set);
                    return k != known_key.end() && has_member(eng::jarr(known, k->second), v);
                };
                auto check_value = [&](const Json& v) {
                    if (!value_ok(v)) say(eng::strf("%s unknown %s value %s", idc, set.c_str(), as_text(v).c_str()));
                };
                if (kind == "set_size" && !n_ok()) say(eng::strf("%s set_size needs n >= 1", idc));
                if (kind == "set_has") check_value(c.value("value", Json("")));
                if (kind == "set_all") {
                    const Json* vs = eng::jget(c, "values");
                    if (!vs || !vs->is_array() || vs->empty())
                        say(eng::strf("%s set_all needs values", idc));
                    else
                        for (const Json& v : *vs) check_value(v);
                }
            }
        }
        const Json* reward = eng::jget(e, "reward");
        // A reward is optional, so an entry without one is finished here.
        if (!reward) continue;
        if (!reward->is_object()) {
            say(eng::strf("%s reward must be an object", idc));
            continue;
        }
        if (eng::jint64(*reward, "coins", 0) < 0) say(eng::strf("%s coins must be >= 0", idc));
        if (reward->contains("cape")) {
            std::string cape = eng::jstr(*reward, "cape");
            // The leading # may be left out: "fa0" is tested as "#fa0" with 3 digits and has a
            // fitting length, while "#12345" has 5 and is refused.
            if (!cape.empty() && cape[0] != '#') cape = "#" + cape;
            // The size is unsigned, so an empty cape needs its own case; subtracting 1 from 0
            // would wrap to a huge number.
            const size_t digits = cape.size() > 0 ? cape.size() - 1 : 0;
            const bool shape = digits == 3 || digits == 4 || digits == 6 || digits == 8;
            if (!shape || !eng::is_html_color(cape) || eng::jstr(*reward, "title").empty())
                say(eng::strf("%s cape needs a #hex colour and a title", idc));
        }
    }
    return out;
}

}  // namespace Achievements

/*
 * Decides which perks a skill may pick, records the picks and turns them into numbers for fights,
 * spells and sales. Picks are a JSON object of skill, then milestone level as text, then perk id;
 * choose writes one once why_not has no objection, and clean cuts a saved object down to what the
 * table still offers. value_in sums one effect key over the picks, and v adds the shares from
 * unlocks and upgrades. The helpers after it apply that sum to a base value and hold the limits.
 * Nothing is cached, so a changed table or pick counts on the next call.
 */
#include "core/perks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/rounding.hpp"
#include "core/unlocks.hpp"
#include "core/upgrades.hpp"
#include "engine/util/clamp_to.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

// Changes only a plain a to z at the front, so the result does not depend on the locale and other
// first bytes stay as they are.
std::string skill_title(std::string_view skill) {
    std::string s(skill);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

namespace Perks {

namespace {

const std::vector<int> DEFAULT_MILESTONES = {25, 50, 75, 99};

int whole(double d) { return eng::clamp_to<int>(d); }

// Keeps a reduction between 0 and its top, so a negative sum cannot lengthen or raise what it is
// meant to cut.
double cut(double sum, double top) { return std::clamp(sum, 0.0, top); }

// A level key must be the same whole number as the milestone: 25 matches, 25.5 does not.
bool level_is(const Json& entry, int m) {
    const Json* lv = eng::jget(entry, "level");
    return lv && eng::is_number(*lv) && eng::as_num(*lv) == double(m);
}

double effect_of(const Json& perk, std::string_view key) {
    return eng::jnum(eng::jobj(perk, "effect"), key, 0.0);
}

}  // namespace

bool is_key(std::string_view key) {
    return std::find(KEYS.begin(), KEYS.end(), key) != KEYS.end();
}

const Json& list(const Json& table) { return eng::jarr(table, "list"); }

// The first entry with the id wins. The result refers into the table, or to a shared empty object
// when nothing matches, so callers test empty() and must not keep it longer than the table.
// value_in also relies on getting the entry itself and not a copy.
const Json& find(const Json& table, std::string_view id) {
    if (id.empty()) return eng::empty_object();
    for (const Json& e : list(table))
        if (e.is_object() && text_of(e, "id") == id) return e;
    return eng::empty_object();
}

// The defaults stand in only when the list is missing or is no array. An empty list stays empty,
// and then there is nothing to pick.
std::vector<int> milestones(const Json& table) {
    const Json* m = eng::jget(table, "milestones");
    if (!m || !m->is_array()) return DEFAULT_MILESTONES;
    std::vector<int> out;
    for (const Json& x : *m)
        if (eng::is_number(x)) out.push_back(eng::as_int(x));
    return out;
}

std::vector<Json> options(const Json& table, std::string_view skill, int level) {
    std::vector<Json> out;
    for (const Json& e : list(table))
        if (e.is_object() && text_of(e, "skill") == skill && level_is(e, level)) out.push_back(e);
    return out;
}

std::string chosen_id(const Json& choices, std::string_view skill, int level) {
    return eng::jstr(eng::jobj(choices, skill), std::to_string(level));
}

// Counts what is stored without asking the table, so picks of perks that no longer exist count
// until clean has removed them.
int count(const Json& choices, std::string_view skill) {
    return int(eng::jobj(choices, skill).size());
}

int total(const Json& choices) {
    if (!choices.is_object()) return 0;
    int n = 0;
    for (auto it = choices.begin(); it != choices.end(); ++it) n += count(choices, it.key());
    return n;
}

// One star is enough to count as level 99: level 12 with a star gives 99, without one 12.
int effective_level(int skill_level, int stars) { return stars > 0 ? 99 : skill_level; }

// A milestone is pending when it is reached, has no pick yet and has perks on offer; without the
// last test the player would face an empty choice. At level 60 with a pick at 25, the default
// milestones leave 50, if the table has perks there.
std::vector<int> pending(const Json& table, const Json& choices, std::string_view skill,
                         int effective_level) {
    std::vector<int> out;
    for (int m : milestones(table))
        if (effective_level >= m && chosen_id(choices, skill, m).empty() &&
            !options(table, skill, m).empty())
            out.push_back(m);
    return out;
}

// The start is left out and the end counts, so 24 to 25 gives 25 and 25 to 26 gives nothing. A
// jump from 20 to 80 gives 25, 50 and 75 with the default milestones.
std::vector<int> crossed(const Json& table, int before, int after) {
    std::vector<int> out;
    for (int m : milestones(table))
        if (before < m && m <= after) out.push_back(m);
    return out;
}

// An empty text means the perk may be picked. The perk must belong to the skill before its level
// is used in the later messages. A level that already has an entry is refused, so a pick cannot be
// swapped.
std::string why_not(const Json& table, const Json& choices, std::string_view skill,
                    int effective_level, std::string_view perk_id) {
    const Json& perk = find(table, perk_id);
    if (perk.empty() || eng::jstr(perk, "skill") != skill)
        return "That perk is not one of this skill's.";
    const int level = eng::jint(perk, "level");
    const std::string name = skill_title(skill);
    if (effective_level < level) return eng::strf("%s %d unlocks this choice.", name.c_str(), level);
    if (eng::jhas(eng::jobj(choices, skill), std::to_string(level)))
        return eng::strf("You already chose a perk for %s %d.", name.c_str(), level);
    return "";
}

// All checks come before the first write, so a refused pick leaves choices as it was. Values of
// the wrong kind on the way down are replaced by objects.
std::string choose(const Json& table, Json& choices, std::string_view skill, int effective_level,
                   std::string_view perk_id) {
    std::string why = why_not(table, choices, skill, effective_level, perk_id);
    if (!why.empty()) return why;
    const int level = eng::jint(find(table, perk_id), "level");
    if (!choices.is_object()) choices = Json::object();
    Json& mine = choices[std::string(skill)];
    if (!mine.is_object()) mine = Json::object();
    // The key is the whole number's own digits, never a float's text ("25", not "25.0").
    mine[std::to_string(level)] = std::string(perk_id);
    return "";
}

// Builds a new object from the picks that still hold instead of deleting from the old one. A pick
// is lost when its perk is gone, belongs to another skill or now has another level; a skill left
// without picks is not written at all.
Json clean(const Json& table, const Json& saved) {
    Json out = Json::object();
    if (!saved.is_object()) return out;
    for (auto s = saved.begin(); s != saved.end(); ++s) {
        if (!s->is_object()) continue;
        Json kept = Json::object();
        for (auto m = s->begin(); m != s->end(); ++m) {
            const Json& perk = find(table, eng::as_str(*m));
            if (perk.empty() || eng::jstr(perk, "skill") != s.key()) continue;
            // "25" matches a perk of level 25; "25.0" or a moved perk does not.
            if (std::to_string(eng::jint(perk, "level")) != m.key()) continue;
            kept[m.key()] = *m;
        }
        if (!kept.empty()) out[s.key()] = kept;
    }
    return out;
}

double value_in(const Json& table, const Json& choices, std::string_view key,
                std::string_view skill) {
    if (!choices.is_object()) return 0.0;
    double sum = 0.0;
    if (!skill.empty()) {  // one skill holds a few picks: look each one up
        const Json& picks = eng::jobj(choices, skill);
        for (const Json& id : picks)
            if (id.is_string()) sum += effect_of(find(table, id.get_ref<const std::string&>()), key);
        return sum;
    }
    // Over all skills, walk the few perks that carry the key instead of looking up every pick:
    // fight and magic readers ask this on every swing.
    auto picks_of = [&](std::string_view id) {
        // An id stored under several skills counts once for each, so the total equals the sum of
        // the single skills.
        int n = 0;
        for (const Json& picks : choices)
            if (picks.is_object())
                for (const Json& p : picks)
                    if (p.is_string() && p.get_ref<const std::string&>() == id) ++n;
        return n;
    };
    for (const Json& e : list(table)) {
        const Json* x = eng::jget(eng::jobj(e, "effect"), key);
        if (!x) continue;
        const std::string_view id = text_of(e, "id");
        // Compares addresses: find returns the first entry with an id, so a second entry with the
        // same id is skipped. Otherwise its effect would be added although a lookup by id never
        // reaches it.
        if (id.empty() || &find(table, id) != &e) continue;  // a later duplicate is never the one picked
        if (const int n = picks_of(id)) sum += eng::as_num(*x, 0.0) * n;
    }
    return sum;
}

// The three sources simply add up: 0.1 from perks, 0.05 from unlocks and 0.1 from upgrades make
// 0.25. For perks an empty skill means all skills together.
double v(const EffectSources& src, std::string_view key, std::string_view skill) {
    return value_in(src.perks_data(), src.choices(), key, skill) +
           Unlocks::effect_in(src.unlocks_data(), src.levels, key, skill) +
           Upgrades::effect_in(src.upgrades_data(), src.bought(), key, skill);
}

bool on(const EffectSources& src, std::string_view key, std::string_view skill) {
    return v(src, key, skill) > 0.0;
}

// A chance of 0 or less draws no random number, so the generator's sequence does not move for a
// player without the effect.
bool roll(double chance, eng::Rng& rng) { return chance > 0.0 && rng.randf() < chance; }

// Lists each item once, in the order first met. Farming also gets the keys of the crops table.
std::vector<std::string> produced(std::string_view skill, const Json& nodes, const Json& recipes,
                                  const Json& crops) {
    std::vector<std::string> out;
    auto add = [&](std::string id) {
        if (!id.empty() && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(std::move(id));
    };
    if (nodes.is_object())
        for (const Json& n : nodes)
            if (eng::jstr(n, "skill") == skill) add(eng::jstr(n, "item"));
    if (recipes.is_array())
        for (const Json& r : recipes)
            if (eng::jstr(r, "skill") == skill) add(eng::jstr(r, "output"));
    if (skill == "farming" && crops.is_object())
        for (auto it = crops.begin(); it != crops.end(); ++it) add(it.key());
    return out;
}

// A skill's bonus counts only for items that skill produces. If two skills with 0.1 and 0.2 both
// make the item, the result is 0.3. It reads the perk picks alone, not unlocks or upgrades. Skills
// without a bonus are passed over before their product list is built.
double sell_bonus(const EffectSources& src, std::string_view item, const Json& nodes,
                  const Json& recipes, const Json& crops) {
    const Json& choices = src.choices();
    if (!choices.is_object()) return 0.0;
    double bonus = 0.0;
    for (auto it = choices.begin(); it != choices.end(); ++it) {
        const double s = value_in(src.perks_data(), choices, "sell_bonus", it.key());
        if (s <= 0.0) continue;
        auto made = produced(it.key(), nodes, recipes, crops);
        if (std::find(made.begin(), made.end(), item) != made.end()) bonus += s;
    }
    return bonus;
}

// The factors multiply and rounding happens once, at the end: 10 damage with a crit and a finisher
// of 0.5 at hp_fraction 0.2 gives 10 * 2 * 1.5 = 30. At exactly 0.3 the finisher does not apply. A
// hit stays at least 1.
int outgoing(const EffectSources& src, int damage, double hp_fraction, eng::Rng& rng) {
    if (damage <= 0) return damage;  // a miss stays a miss
    double d = damage;
    if (roll(v(src, "crit"), rng)) d *= 2.0;
    if (hp_fraction < 0.3) d *= 1.0 + v(src, "finisher");
    return std::max(1, round_int(d));
}

int incoming(const EffectSources& src, int damage) {
    if (damage <= 0) return damage;
    // Subtracts in long long so that extreme values cannot overflow an int. With thick_skin 3,
    // damage 5 becomes 2 and damage 2 becomes 1, never 0.
    const long long d = (long long)damage - whole(v(src, "thick_skin"));
    return int(std::clamp<long long>(d, 1, std::numeric_limits<int>::max()));
}

// The cut stops at 0.9, so a tenth of the base gap always remains. With a cut of 0.25 a gap of 2 s
// becomes 1.5 s.
double swing_gap(const EffectSources& src, double base_s) {
    return base_s * (1.0 - cut(v(src, "swing_cut"), 0.9));
}

// Unlike the other cuts this one may reach 1.0, which removes the delay altogether.
double eat_delay(const EffectSources& src, double base_s) {
    return base_s * (1.0 - cut(v(src, "eat_cut"), 1.0));
}

// A spell costs at least 1, even when its base cost is 0. With a cut of 0.2, 10 mana becomes 8.
int spell_cost(const EffectSources& src, double mana) {
    return std::max(1, round_int(mana * (1.0 - cut(v(src, "spell_cost_cut"), 0.9))));
}

double spell_cooldown(const EffectSources& src, double seconds) {
    return seconds * (1.0 - cut(v(src, "cooldown_cut"), 0.9));
}

int spell_damage(const EffectSources& src, int power) {
    return std::max(1, round_int(power * (1.0 + v(src, "spell_power"))));
}

// Regeneration is a rate, so it divides the interval: 0.25 turns 5 s into 4 s, and 1.0 halves it.
// Keeping the bonus at 0 or more holds the divisor at 1 or above.
double mp_every(const EffectSources& src, double base_s) {
    return base_s / (1.0 + std::max(0.0, v(src, "mp_regen")));
}

// Gathers every problem it finds into one list. Only a missing or empty milestones list ends it
// early, because the level checks and the last loop depend on it.
std::vector<std::string> validate(const Json& table, const std::vector<std::string>& skills) {
    std::vector<std::string> out;
    const Json* ms = eng::jget(table, "milestones");
    if (!ms || !ms->is_array() || ms->empty()) return {"perks.json: needs a milestones list"};
    const std::vector<int> marks = milestones(table);
    auto known_skill = [&](const std::string& s) {
        return std::find(skills.begin(), skills.end(), s) != skills.end();
    };
    std::set<std::string> seen;
    for (const Json& e : list(table)) {
        const std::string id = eng::jstr(e, "id");
        if (id.empty() || !seen.insert(id).second)
            out.push_back(eng::strf("perks.json: bad or duplicate id '%s'", id.c_str()));
        if (!known_skill(eng::jstr(e, "skill")))
            out.push_back(eng::strf("perks.json: %s unknown skill", id.c_str()));
        if (std::none_of(marks.begin(), marks.end(), [&](int m) { return level_is(e, m); }))
            out.push_back(eng::strf("perks.json: %s level must be one of the milestones", id.c_str()));
        if (eng::jstr(e, "name").empty() || eng::jstr(e, "text").empty())
            out.push_back(eng::strf("perks.json: %s needs a name and text", id.c_str()));
        const Json* eff = eng::jget(e, "effect");
        if (!eff || !eff->is_object() || eff->empty()) {
            out.push_back(eng::strf("perks.json: %s needs an effect", id.c_str()));
            // Without an effect object there are no keys to check, so the next perk follows.
            continue;
        }
        for (auto it = eff->begin(); it != eff->end(); ++it) {
            if (!is_key(it.key()))
                out.push_back(
                    eng::strf("perks.json: %s unknown effect key %s", id.c_str(), it.key().c_str()));
            // An effect of 0 or less would do nothing or work against its purpose: on() needs a
            // sum above 0, and the cuts stop at 0.
            if (eng::as_num(*it, 0.0) <= 0.0)
                out.push_back(eng::strf("perks.json: %s effect %s must be above 0", id.c_str(),
                                        it.key().c_str()));
        }
    }
    // Checks every pair of skill and milestone, so one without any perks is reported too. With 3
    // skills and 4 milestones that is 12 pairs and 24 perks.
    for (const std::string& s : skills)
        for (int m : marks)
            if (options(table, s, m).size() != 2)
                out.push_back(eng::strf("perks.json: %s %d needs exactly 2 perks", s.c_str(), m));
    return out;
}

}  // namespace Perks

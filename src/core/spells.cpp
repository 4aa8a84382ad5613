/*
 * Answers questions about spells from the JSON handed to each function: slot keys, mana pool,
 * strength, timings, and whether a cast is allowed. Nothing is stored here, so the caller keeps
 * mana, cooldowns and levels and passes them in. find() gives an empty object for an unknown id,
 * which why_not() turns into a refusal.
 */
#include "core/spells.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "engine/input/keys.hpp"
#include "engine/util/strings.hpp"

namespace Spells {

namespace {

// F2 is left out: the editor has it.
constexpr const char* DEFAULT_KEYS[] = {"F1", "F3", "F4", "F5", "F6"};

int clamp_int(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

const eng::Json& list(const eng::Json& data) { return eng::jarr(data, "spells"); }

std::string key_name(const eng::Json& data, int slot) {
    const eng::Json& keys = eng::jarr(data, "keys");
    if (slot < 0 || size_t(slot) >= keys.size() || !keys[size_t(slot)].is_string()) return "";
    return keys[size_t(slot)].get<std::string>();
}

// Keys from the data win, then the default keys still apply by position: with only "Q" listed, F3
// gives 1. The index is not compared with the spell list, so it may lie past its end.
int index_for_key(const eng::Json& data, int key) {
    if (key == 0) return -1;
    const eng::Json& keys = eng::jarr(data, "keys");
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].is_string() && eng::key_from_name(keys[i].get_ref<const std::string&>()) == key) return int(i);
    for (int i = 0; i < 5; ++i)
        if (eng::key_from_name(DEFAULT_KEYS[i]) == key) return i;
    return -1;
}

const eng::Json& find(const eng::Json& data, const std::string& id) {
    for (const eng::Json& s : list(data))
        if (s.is_object() && eng::jstr(s, "id") == id) return s;
    return eng::empty_object();
}

// With the default numbers, level 5 gives 10 + 2 * 5 = 20, and a perk of 3.9 adds 3. Levels below
// 1 count as 1, a NaN or infinite perk as 0.
int max_mp(int magic_level, const eng::Json& data, double mp_max_perk) {
    const int64_t extra = std::isfinite(mp_max_perk) ? int64_t(std::clamp(std::trunc(mp_max_perk), -1e9, 1e9)) : 0;
    return clamp_int(int64_t(eng::jint(data, "mp_base", 10)) +
                     int64_t(eng::jint(data, "mp_per_level", 2)) * std::max(1, magic_level) + extra);
}

// Only whole steps count: base 6, per_level 4 and level 9 give 6 + 2 = 8. Raising per_level to at
// least 1 prevents a division by zero.
int power(const eng::Json& spell, int magic_level) {
    const int per = std::max(1, eng::jint(spell, "per_level", 4));
    return clamp_int(int64_t(eng::jint(spell, "base", 0)) + magic_level / per);
}

// Power 8 gives 4 to 8, while power 0 or 1 gives 1 to 1.
std::pair<int, int> strike_range(int power) {
    const int lo = std::max(1, power / 2);
    return {lo, std::max(lo, power)};
}

// An empty string means the cast is allowed. Only the first reason is given, in the order level,
// cooldown, mana.
std::string why_not(const eng::Json& spell, int magic_level, double mp, double cooldown_left) {
    if (!spell.is_object() || spell.empty()) return "No such spell.";
    const std::string name = eng::jstr(spell, "name");
    const int need = eng::jint(spell, "level", 0);
    if (magic_level < need) return eng::strf("You need Magic %d for %s.", need, name.c_str());
    // Rounded up, so 2.1 s left shows as 3 and a running cooldown never reads 0; the cap keeps the
    // cast in range.
    if (cooldown_left > 0)
        return eng::strf("%s is not ready (%ds).", name.c_str(), clamp_int(int64_t(std::ceil(std::min(cooldown_left, 1e9)))));
    const double cost = eng::jnum(spell, "mp", 0.0);
    if (mp < cost) return eng::strf("Not enough mana for %s (%d).", name.c_str(), clamp_int(int64_t(std::clamp(std::trunc(cost), -1e9, 1e9))));
    return "";
}

double regen_s(const eng::Json& data) {
    const double v = eng::jnum(data, "mp_regen_s", 2.0);
    return v > 0 && std::isfinite(v) ? v : 2.0;
}

double cooldown_s(const eng::Json& spell) { return std::max(0.0, eng::jnum(spell, "cooldown_s", 1.0)); }
double duration_s(const eng::Json& spell) { return std::max(0.0, eng::jnum(spell, "duration_s", 15.0)); }
double freeze_s(const eng::Json& spell) { return std::max(0.0, eng::jnum(spell, "freeze_s", 2.0)); }
double shield_cut(const eng::Json& data) { return eng::jnum(find(data, SHIELD_ID), "shield_cut", 0.5); }

// Collects messages instead of stopping at the first. An entry without a usable id is skipped
// after its message, while a duplicate is still checked further.
std::vector<std::string> validate(const eng::Json& data, const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const eng::Json& s : list(data)) {
        const eng::Json* idv = s.is_object() ? eng::jget(s, "id") : nullptr;
        if (!idv || !idv->is_string() || idv->get_ref<const std::string&>().empty()) {
            out.push_back("spells.json: every spell needs an id");
            continue;
        }
        const std::string id = idv->get<std::string>();
        if (!seen.insert(id).second) out.push_back(eng::strf("spells.json: %s twice", id.c_str()));
        const std::string kind = eng::jstr(s, "kind");
        if (kind != "damage" && kind != "heal" && kind != "freeze" && kind != "shield")
            out.push_back(eng::strf("spells.json: %s kind must be damage, heal, freeze or shield", id.c_str()));
        for (const char* part : {"fx", "projectile"}) {
            const eng::Json* p = eng::jget(s, part);
            if (!p) continue;
            const std::string sheet = eng::jstr(*p, "sheet");
            // Without an exists callback each sheet counts as missing.
            if (!exists || !exists(sheet))
                out.push_back(eng::strf("spells.json: %s %s sheet %s missing", id.c_str(), part, sheet.c_str()));
        }
    }
    return out;
}

}  // namespace Spells

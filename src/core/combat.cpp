/*
 * Turns levels, tiers and a table of tuning numbers into hit sizes, hit chances, damage after
 * armour and experience. Most values are read through need(), which falls back to defaults(); keys
 * that defaults() lacks, such as those for armour and the level gap, carry their fallback at the
 * call. A maximum hit and an accuracy are the inputs of roll(), and danger() takes its maximum
 * from mon_max_hit(), so the warning follows the same formula.
 */
#include "core/combat.hpp"

#include <algorithm>
#include <cmath>

#include "core/rounding.hpp"
#include "engine/util/clamp_to.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// A key the formulas need: the table's number, else the shipped one.
double need(const Json& c, const char* key) {
    const Json* v = eng::jget(c, key);
    if (v && eng::is_number(*v)) return eng::as_num(*v);
    return eng::jnum(Combat::defaults(), key);
}

double whole(double x) { return std::trunc(x); }

// Bounds written backwards are ordered before the clamp.
double clamp_any(double x, double a, double b) {
    // std::clamp is undefined when the lower bound exceeds the upper, and the bounds come from
    // table values.
    if (a > b) std::swap(a, b);
    return std::clamp(x, a, b);
}

}  // namespace

namespace Combat {

// Built on the first call and kept until the program ends, so the reference stays valid.
const Json& defaults() {
    static const Json table = {
        {"base_max_hit", 2},          {"weapon_hit_per_tier", 1},   {"attack_levels_per_hit", 8},
        {"acc_base", 0.6},            {"acc_per_attack_level", 0.01}, {"acc_per_weapon_tier", 0.03},
        {"acc_def_divisor", 400},     {"acc_min", 0.1},             {"acc_max", 0.95},
        {"mon_hit_divisor", 5},      {"mon_acc_base", 0.4},        {"mon_acc_per_level", 0.01},
        {"mon_acc_per_hp_level", 0.008}, {"mon_acc_max", 0.85},     {"xp_attack_per_dmg", 4},
        {"xp_hp_per_dmg", 1.33},      {"kill_bonus_div", 4},
        {"player_speed", 1.2},        {"monster_speed_default", 1.4}, {"disengage_tiles", 2},
        {"eat_delay", 1.2},
    };
    return table;
}

// With the default numbers, attack 20 and weapon tier 3 give 2 + 3 * 1 + floor(20 / 8) = 7.
int max_hit(int attack_lvl, int weapon_tier, const Json& c) {
    double hit = whole(need(c, "base_max_hit")) + double(weapon_tier) * whole(need(c, "weapon_hit_per_tier"));
    const double per = need(c, "attack_levels_per_hit");
    if (per > 0) hit += std::floor(attack_lvl / per);
    return eng::clamp_to<int>(hit);
}

// With the default numbers, attack 20, tier 3 and defence 40 give 0.6 + 0.2 + 0.09 - 0.1 = 0.79,
// inside the bounds 0.1 and 0.95.
double accuracy(int attack_lvl, int weapon_tier, int mon_def, const Json& c) {
    double acc = need(c, "acc_base") + attack_lvl * need(c, "acc_per_attack_level") +
                 weapon_tier * need(c, "acc_per_weapon_tier");
    const double div = need(c, "acc_def_divisor");
    if (div > 0) acc -= mon_def / div;
    return clamp_any(acc, need(c, "acc_min"), need(c, "acc_max"));
}

int mon_max_hit(int mon_atk, const Json& c, int mon_level, int hp_lvl) {
    const double div = need(c, "mon_hit_divisor");
    if (div <= 0) return 1;
    // Only a monster above the player's level widens the gap. At attack 12, divisor 5,
    // mon_gap_mult 0.1 and a gap of 5, the hit is ceil(2.4 * 1.5) = 4.
    const double gap = std::max(0.0, double(mon_level) - hp_lvl);
    const double factor = 1.0 + gap * eng::jnum(c, "mon_gap_mult", 0.0);
    return std::max(1, eng::clamp_to<int>(std::ceil(mon_atk / div * factor)));
}

double mon_accuracy(int mon_level, int hp_lvl, const Json& c) {
    const double acc = need(c, "mon_acc_base") + mon_level * need(c, "mon_acc_per_level") -
                       hp_lvl * need(c, "mon_acc_per_hp_level");
    return clamp_any(acc, need(c, "acc_min"), need(c, "mon_acc_max"));
}

// Both armour keys fall back to 0, so a table without either of them gives no reduction.
double armor_reduce(int total_tier, const Json& c) {
    const double share = std::max(0, total_tier) * eng::jnum(c, "armor_reduce_per_tier", 0.0);
    return clamp_any(share, 0.0, eng::jnum(c, "armor_reduce_max", 0.0));
}

int armor_hit(int dmg, int total_tier, const Json& c) {
    // Zero has to leave before the floor of 1 below, or a miss would turn into a hit.
    if (dmg <= 0) return 0;
    return std::max(1, round_int(dmg * (1.0 - armor_reduce(total_tier, c))));
}

// The damage range starts at 0, so a result of 0 does not tell a miss from a landed hit. A hit
// uses one draw more than a miss, which shifts what a seeded generator yields next.
int roll(int max_hit_v, double acc, eng::Rng& rng) {
    if (rng.randf() >= acc) return 0;
    return rng.randi_range(0, std::max(0, max_hit_v));
}

std::string danger(const MonsterRecord& mon, int hp, int hp_lvl, const Json& c) {
    // This key switches the whole warning: without a number here, the level checks below are
    // skipped too.
    const Json* hits = eng::jget(c, "danger_hits_to_kill");
    if (!hits || !eng::is_number(*hits)) return "";
    const int level = mon.level;
    const std::string name = mon.name.empty() ? "It" : mon.name;
    const std::string rank = mon.rank_id();
    const int mh = mon_max_hit(mon.atk, c, level, hp_lvl);
    // Widened to 64 bits so that adding an offset from the table does not overflow an int.
    const int64_t lvl = level, you = hp_lvl;
    if ((rank == "champion" || rank == "boss") && lvl > you + eng::jint(c, "danger_rank_levels_over", 0))
        return eng::strf("%s (Lv %d) hits up to %d. You have %d HP.", name.c_str(), level, mh, hp);
    if (lvl >= you + eng::jint(c, "danger_level_over", 999))
        return eng::strf("%s is Lv %d, far above your Hitpoints %d. It hits up to %d.", name.c_str(), level, hp_lvl,
                         mh);
    // With 3 hits to kill, a maximum hit of 4 warns at 12 HP, since 4 * 3 >= 12, but not at 13.
    if (int64_t(mh) * eng::as_int(*hits) >= hp)
        return eng::strf("%s (Lv %d) hits up to %d. You have %d HP.", name.c_str(), level, mh, hp);
    return "";
}

Xp xp_for(int dmg, const Json& c) {
    return Xp{round_int(dmg * need(c, "xp_attack_per_dmg")), round_int(dmg * need(c, "xp_hp_per_dmg"))};
}

// The fraction is dropped: a base of 50 over the default divisor 4 pays 12.
int kill_bonus(int base_xp, const Json& c) {
    const double div = need(c, "kill_bonus_div");
    if (div <= 0) return 0;
    return eng::clamp_to<int>(std::floor(base_xp / div));
}

}  // namespace Combat

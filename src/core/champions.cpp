/*
 * Decides how likely a promotion is, reshapes a wild monster into a champion or boss, and works
 * out its extra loot. Chances and multipliers go through knob, which falls back to the defaults
 * table; the margin over the player and the loot rolls read the rank's section with fallbacks of
 * their own.
 */
#include "core/champions.hpp"

#include <algorithm>
#include <string_view>

#include "core/mon_variants.hpp"
#include "core/rounding.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Champions {

namespace {

struct Default {
    std::string_view key;
    double value;
};

// Both sections share these; the few keys of one rank only are harmless in the other.
constexpr Default DEFAULTS[] = {
    {"chance", 0.05},  {"chance_overlevel", 0.15}, {"level_over_you", 3}, {"hp_mult", 2.0},
    {"atk_mult", 1.3}, {"loot_rolls", 1},          {"scale", 1.3},        {"catch_mult", 0.5},
    {"appear_within", 4}, {"respawn_s", 300},
};

// An unlisted key gives 0, so a new multiplier needs an entry in the table, or a config without it
// would multiply by 0.
double default_of(std::string_view key) {
    for (const auto& d : DEFAULTS)
        if (d.key == key) return d.value;
    return 0.0;
}

const Json& section(const Json& d, const std::string& rank) { return eng::jobj(d, rank); }

}  // namespace

int your_level(int attack, int hitpoints) { return std::max(attack, hitpoints); }

// Strictly above the zone's top: with zone_top 10, level 10 still gets the plain chance and level
// 11 the higher one.
double champion_chance(const Json& d, int zone_top, int you) {
    return you > zone_top ? knob(d, "champion", "chance_overlevel") : knob(d, "champion", "chance");
}

double knob(const Json& d, const std::string& rank, const std::string& key) {
    return eng::jnum(section(d, rank), key, default_of(key));
}

std::string tint(const Json& d, const std::string& rank) { return eng::jstr(section(d, rank), "tint", "#ffc35c"); }

void promote(MonsterRecord& mon, const std::string& rank, int you, const Json& d, const MonTables& t,
             const std::string& boss_name, int boss_level) {
    const Json& r = section(d, rank);
    const bool boss = rank == "boss";
    // Summed in 64 bits so a huge configured margin cannot overflow. For you = 20 and a margin of
    // 3, a level 12 champion becomes 23. A boss starts from boss_level, not its own level. The cap
    // wins over the margin: you = 98 asks for 101 and gets 99.
    const int64_t floor = int64_t(you) + eng::jint(r, "level_over_you", 3);
    const int64_t level = std::max<int64_t>(boss ? boss_level : mon.level, floor);
    mon.level = int(std::clamp<int64_t>(level, 1, 99));
    // Recalc first: promotion scales the plain stats, never a wild multiplier.
    Monster::recalc(mon, t);
    // At least 1, so a tiny multiplier cannot create a monster without health.
    mon.max_hp = std::max(1, round_int(mon.max_hp * knob(d, rank, "hp_mult")));
    mon.hp = mon.max_hp;
    mon.atk = round_int(mon.atk * knob(d, rank, "atk_mult"));
    mon.rank = rank;
    mon.name = boss && !boss_name.empty() ? boss_name : eng::strf("Champion %s", mon.name.c_str());
}

const Json& boss_for(const std::string& zone, const Json& d) { return eng::jobj(eng::jobj(d, "bosses"), zone); }

int loot_rolls(const std::string& rank, const Json& d) {
    if (rank.empty()) return 1;
    return eng::jint(section(d, rank), "loot_rolls", 1);
}

// An empty rank returns before rng is touched, so ordinary monsters leave the random sequence as
// it was.
int64_t bonus_coins(const std::string& rank, const Json& d, eng::Rng& rng) {
    if (rank.empty()) return 0;
    const Json* v = eng::jget(section(d, rank), "bonus_coins");
    const CoinRange r = v ? coin_range(*v) : CoinRange{};
    return rng.range(r.lo, r.hi);
}

// Only reports. One boss can yield two messages, and an empty monster name counts as missing.
std::vector<std::string> validate(const Json& d, const Json& monsters, const Json& encounters) {
    std::vector<std::string> out;
    for (const auto& [zone, boss] : eng::jobj(d, "bosses").items()) {
        if (!eng::jhas(encounters, zone))
            out.push_back(eng::strf("champions.json: boss zone %s is not in encounters.json", zone.c_str()));
        const std::string mon = eng::jstr(boss, "monster");
        if (mon.empty() || !eng::jhas(monsters, mon))
            out.push_back(eng::strf("champions.json: boss %s monster %s missing", zone.c_str(), mon.c_str()));
    }
    return out;
}

}  // namespace Champions

#pragma once
// The numbers of the real-time fight: maximum hits, hit chances, armour, the attack roll, the
// danger line and the experience a fight pays. The combat table always comes last, so screens
// that preview numbers ask the same questions as the fight.
#include <string>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Combat {

struct Xp {
    int attack = 0;
    int hitpoints = 0;
    bool operator==(const Xp&) const = default;
};

// The formula values the game ships with; a table that lacks one of these keys (or holds
// something that is no number) reads the value from here.
const eng::Json& defaults();

int max_hit(int attack_lvl, int weapon_tier, const eng::Json& c);
double accuracy(int attack_lvl, int weapon_tier, int mon_def, const eng::Json& c);
// At least 1; without levels the level gap plays no part.
int mon_max_hit(int mon_atk, const eng::Json& c, int mon_level = 0, int hp_lvl = 0);
double mon_accuracy(int mon_level, int hp_lvl, const eng::Json& c);
double armor_reduce(int total_tier, const eng::Json& c);
// A landed hit stays at least 1 through any armour.
int armor_hit(int dmg, int total_tier, const eng::Json& c);
// One draw for the hit; on a hit one more for the damage in 0..max_hit_v.
int roll(int max_hit_v, double acc, eng::Rng& rng);
// The warning line before a risky fight, or "".
std::string danger(const MonsterRecord& mon, int hp, int hp_lvl, const eng::Json& c);
Xp xp_for(int dmg, const eng::Json& c);
int kill_bonus(int base_xp, const eng::Json& c);

}  // namespace Combat

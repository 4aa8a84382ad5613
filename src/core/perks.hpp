#pragma once
// Milestone perks and the effect sums over perks, unlocks and upgrades.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_sources.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Perks {

inline constexpr std::array<std::string_view, 40> KEYS = {
    "steady",        "moment_hits",  "moment_window", "double_catch", "extra_item",
    "hits_cut",      "respawn_cut",  "catches_plus",  "vein_chance",  "nest_chance",
    "sell_bonus",    "first_strike", "counter",       "crit",         "finisher",
    "swing_cut",     "thick_skin",   "last_stand",    "kill_heal",    "food_bonus",
    "eat_cut",       "spell_cost_cut", "mp_regen",    "cooldown_cut", "mp_max",
    "spell_power",   "shield_time",  "heal_plus",     "burn_margin",  "no_burn",
    "double_make",   "feast_time",   "refund",        "bar_cut",      "star_power",
    "yield_plus",    "seed_plus",    "no_weeds",      "grow_cut",     "free_water"};

bool is_key(std::string_view key);

// --- the perks table and the choices ({skill: {"25": perk id}}) ---
const eng::Json& list(const eng::Json& table);
const eng::Json& find(const eng::Json& table, std::string_view id);  // empty object when unknown
std::vector<int> milestones(const eng::Json& table);                 // 25, 50, 75, 99 when missing
std::vector<eng::Json> options(const eng::Json& table, std::string_view skill, int level);
std::string chosen_id(const eng::Json& choices, std::string_view skill, int level);
int count(const eng::Json& choices, std::string_view skill);
int total(const eng::Json& choices);
int effective_level(int skill_level, int stars);
std::vector<int> pending(const eng::Json& table, const eng::Json& choices, std::string_view skill,
                         int effective_level);
std::vector<int> crossed(const eng::Json& table, int before, int after);
std::string why_not(const eng::Json& table, const eng::Json& choices, std::string_view skill,
                    int effective_level, std::string_view perk_id);
// Stores the pick under the milestone's decimal digits; the refusal otherwise, choices untouched.
std::string choose(const eng::Json& table, eng::Json& choices, std::string_view skill,
                   int effective_level, std::string_view perk_id);
eng::Json clean(const eng::Json& table, const eng::Json& saved);
double value_in(const eng::Json& table, const eng::Json& choices, std::string_view key,
                std::string_view skill);

// --- effect sums: the plain total; each reader applies its own form ---
double v(const EffectSources& src, std::string_view key, std::string_view skill = "");
bool on(const EffectSources& src, std::string_view key, std::string_view skill = "");
// Draws only when the chance is above 0.
bool roll(double chance, eng::Rng& rng);

// Items a skill produces: node items, then recipe outputs, then (farming) crop ids.
std::vector<std::string> produced(std::string_view skill, const eng::Json& nodes,
                                  const eng::Json& recipes, const eng::Json& crops);
double sell_bonus(const EffectSources& src, std::string_view item, const eng::Json& nodes,
                  const eng::Json& recipes, const eng::Json& crops);

// --- fight and magic readers ---
int outgoing(const EffectSources& src, int damage, double hp_fraction, eng::Rng& rng);
int incoming(const EffectSources& src, int damage);
double swing_gap(const EffectSources& src, double base_s);
double eat_delay(const EffectSources& src, double base_s);
int spell_cost(const EffectSources& src, double mana);
double spell_cooldown(const EffectSources& src, double seconds);
int spell_damage(const EffectSources& src, int power);
double mp_every(const EffectSources& src, double base_s);

std::vector<std::string> validate(const eng::Json& table, const std::vector<std::string>& skills);

}  // namespace Perks

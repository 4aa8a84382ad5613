#pragma once
// The spell table's rules (spells.json, `spells` of `Data`): slots and their keys, maximum MP,
// spell power and the reasons a cast is refused. No state.
#include <functional>
#include <string>
#include <vector>

#include "engine/util/json.hpp"

namespace Spells {

inline constexpr const char* SPRITE_DIR = "assets/sprites/fx/spells/";
inline constexpr const char* SHIELD_ID = "shield";

const eng::Json& list(const eng::Json& data);
// "" when `keys` names none for the slot.
std::string key_name(const eng::Json& data, int slot);
// The slot a key code casts: a configured key first, then F1, F3, F4, F5, F6 by position; -1.
int index_for_key(const eng::Json& data, int key);
const eng::Json& find(const eng::Json& data, const std::string& id);  // empty object when unknown
// `mp_max_perk`: the Magic skill's perk total "mp_max"; only its whole part counts.
int max_mp(int magic_level, const eng::Json& data, double mp_max_perk = 0.0);
int power(const eng::Json& spell, int magic_level);
// The strike's draw range: never reversed, never below 1.
std::pair<int, int> strike_range(int power);
// "" when it can be cast, else the reason; MP is compared with the record's `mp`.
std::string why_not(const eng::Json& spell, int magic_level, double mp, double cooldown_left);

// Table numbers read safely: periods above 0 or their default, durations not below 0.
double regen_s(const eng::Json& data);
double cooldown_s(const eng::Json& spell);
double duration_s(const eng::Json& spell);
double freeze_s(const eng::Json& spell);
double shield_cut(const eng::Json& data);

// `exists`: whether a file name is present in the spell sprite folder.
std::vector<std::string> validate(const eng::Json& data, const std::function<bool(const std::string&)>& exists);

}  // namespace Spells

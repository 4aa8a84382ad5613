#pragma once
// Champions (spawns promoted at random) and bosses (one fixed monster of a zone). `d` is the whole
// champions.json (empty when the file is missing: the defaults hold and there are no bosses).
#include <cstdint>
#include <string>
#include <vector>

#include "core/monster.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Champions {

inline constexpr const char* FILE_NAME = "champions.json";
// How far a promoted monster's sprite moves toward the rank's tint.
inline constexpr double TINT_MIX = 0.35;

int your_level(int attack, int hitpoints);
double champion_chance(const eng::Json& d, int zone_top, int you);

// A number of a rank's section, or its default when missing ("champion" or "boss").
double knob(const eng::Json& d, const std::string& rank, const std::string& key);
// The rank's tint text ("#ffc35c" when missing).
std::string tint(const eng::Json& d, const std::string& rank);

// Raises a fresh wild monster to a champion or a boss, above the player's level `you`.
void promote(MonsterRecord& mon, const std::string& rank, int you, const eng::Json& d, const MonTables& t,
             const std::string& boss_name = "", int boss_level = 0);
const eng::Json& boss_for(const std::string& zone, const eng::Json& d);

int loot_rolls(const std::string& rank, const eng::Json& d);
int64_t bonus_coins(const std::string& rank, const eng::Json& d, eng::Rng& rng);

std::vector<std::string> validate(const eng::Json& d, const eng::Json& monsters, const eng::Json& encounters);

}  // namespace Champions

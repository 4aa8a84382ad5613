#pragma once
// Skill unlocks over unlocks.json: what a level opens, the texts that announce it, the small
// random rules of gathering rewards and the feast buff, and the reforge basics.
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_sources.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Unlocks {

// The ids the list must hold, whatever their skill and level.
inline constexpr std::string_view REQUIRED[] = {"gem_veins", "prospect", "bird_nests", "fell",
                                                "harpoon",   "stews",    "feast",      "reforge"};

const eng::Json& list(const eng::Json& table);
const eng::Json& find(const eng::Json& table, std::string_view id);
int level_of(const eng::Json& table, std::string_view id);  // 99 when the entry or level is missing
bool has(const eng::Json& table, std::string_view id, int level);
// The entry exists and the character's level (from experience) in its skill reaches it.
bool open(const EffectSources& src, std::string_view id);
// By level, lowest first; entries of one level keep their file order.
std::vector<eng::Json> for_skill(const eng::Json& table, std::string_view skill);
std::vector<eng::Json> between(const eng::Json& table, std::string_view skill, int before, int after);
std::string new_text(const eng::Json& table, std::string_view skill, int before, int after);
std::string skill_line(const eng::Json& table, std::string_view skill, int level);
eng::Json next_for(const eng::Json& table, std::string_view skill, int level);

double effect_in(const eng::Json& table, const SkillLevels& levels, std::string_view key,
                 std::string_view skill);
double effect_now(const EffectSources& src, std::string_view key, std::string_view skill = "");

// Weighted draw (weights `w`, 1 when missing, below 0 count 0): one draw, or none when all are 0.
eng::Json pick(const eng::Json& weighted, eng::Rng& rng);
// The deterministic half of `pick`: `fraction` in [0, 1] stands for the draw.
eng::Json pick_at(const eng::Json& weighted, double fraction);
bool roll(double chance, eng::Rng& rng);  // always draws
int count_of(const eng::Json& count, eng::Rng& rng);

bool vein_reveals(const EffectSources& src, int mining_level, eng::Rng& rng, double mult = 1.0);
std::string pick_gem(const eng::Json& table, eng::Rng& rng);
int vein_xp(const eng::Json& table);
std::string prospect_text(std::string_view rock, std::string_view item, double seconds);
bool is_tree(const eng::Json& node);
bool nest_drops(const EffectSources& src, int woodcutting_level, eng::Rng& rng, double mult = 1.0);
eng::Json open_nest(const eng::Json& table, eng::Rng& rng);  // {item, n} or {}
bool fell_doubles(const eng::Json& table, int woodcutting_level, eng::Rng& rng);
int fell_mult(const eng::Json& table);
bool needs_bite(const eng::Json& node);
eng::Json feast_boost(const eng::Json& table, int cooking_level);
bool is_stew(const eng::Json& recipe);
bool is_feast(const eng::Json& recipe);

// Reforge basics (the reforge section).
int max_stars(const eng::Json& table);
int armor_star_tier(const eng::Json& table);
bool reforgeable(const eng::Json& item);
double star_bonus(const EffectSources& src, int stars);
// "no stars" for 0 or less, else one "*" a star up to max_stars.
std::string star_text(const eng::Json& table, int stars);
// {bar id: count} to go from `stars` to one more; {} when the item cannot be reforged now.
eng::Json reforge_cost(const EffectSources& src, const eng::Json& item, int stars);
// One anvil recipe per reforgeable item in the bag with a cost, bag ids in text order.
std::vector<eng::Json> reforge_recipes(const EffectSources& src, const eng::Json& bag,
                                       const eng::Json& items, const eng::Json& stars);

std::vector<std::string> validate(const eng::Json& table, const eng::Json& items,
                                  const eng::Json& nodes, const eng::Json& recipes,
                                  const std::vector<std::string>& skills);

}  // namespace Unlocks

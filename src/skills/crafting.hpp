#pragma once
// Crafting rules at the fire, furnace and anvil: which recipes a station has, whether one can be
// made now, the burn chance and the roll of one craft. Changes nothing itself.
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_sources.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Crafting {

inline constexpr std::string_view STATIONS[] = {"fire", "furnace", "anvil"};
// Skills a recipe may name (magic is not one of them).
inline constexpr std::string_view RECIPE_SKILLS[] = {"woodcutting", "mining",  "fishing",
                                                     "cooking",     "smithing", "farming",
                                                     "attack",      "hitpoints"};

struct CraftCheck {
    bool ok = false;
    std::string reason;  // "" when ok
};

struct CraftResult {
    std::string output;               // burnt_output when burnt ("" when start.json has none)
    bool burnt = false;
    int xp = 0;                       // 0 when burnt
    eng::Json buff = eng::Json::object();  // {hit, acc, s} with s already stretched, or {}
    int bonus = 0;                    // 1 when a second item was made
    bool refund = false;
};

// How many of an input one craft takes: a whole number, at least 1 (the check, the count,
// taking and giving back all read it, so odd content can never hand out items).
int64_t input_count(const eng::Json& count);
std::vector<eng::Json> recipes_for(const eng::Json& recipes, std::string_view station);
// Names only the first missing input, in the recipe's order.
CraftCheck can_craft(const eng::Json& recipe, int level, const eng::Json& bag);
// `start` is start.json (burn_base, burn_per_level); only cooking's effects count.
double burn_chance(const EffectSources& src, const eng::Json& start, int level, int recipe_level);
// Draws in this order, only where needed: burn (can_burn recipes), double, refund.
CraftResult craft(const EffectSources& src, const eng::Json& start, const eng::Json& recipe,
                  int level, eng::Rng& rng);
// How many the bag and level allow: 0 below the recipe's level, else the fewest whole times
// the bag holds an input, starting from `cap` (1 for a reforge recipe).
int can_make_count(const eng::Json& recipe, int level, const eng::Json& bag, int cap);
// The content checks of recipes.json, one text per problem, in the order of the rules.
std::vector<std::string> validate_recipes(const eng::Json& recipes, const eng::Json& items);

}  // namespace Crafting

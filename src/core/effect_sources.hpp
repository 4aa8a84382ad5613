#pragma once
// What an effect sum reads: the three tables, the perk choices, the upgrade levels bought and
// each skill's level from experience. The game state builds one when a rule asks; tests build
// their own. Pointers may be null (an empty table or record); the pointees must outlive it.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

// The character's nine skills, in their shown order.
inline constexpr std::array<std::string_view, 9> ALL_SKILLS = {
    "woodcutting", "mining", "fishing", "cooking", "smithing",
    "farming",     "attack", "magic",   "hitpoints"};

// Skill id -> level from experience (not the perk level); a skill not listed is level 1.
using SkillLevels = std::map<std::string, int, std::less<>>;

struct EffectSources {
    const eng::Json* perks_table = nullptr;     // perks.json
    const eng::Json* unlocks_table = nullptr;   // unlocks.json
    const eng::Json* upgrades_table = nullptr;  // upgrades.json
    const eng::Json* perks = nullptr;           // choices {skill: {"25": perk id}}
    const eng::Json* upgrades = nullptr;        // levels bought {upgrade id: level}
    SkillLevels levels;

    static const eng::Json& or_empty(const eng::Json* j) { return j ? *j : eng::empty_object(); }
    const eng::Json& perks_data() const { return or_empty(perks_table); }
    const eng::Json& unlocks_data() const { return or_empty(unlocks_table); }
    const eng::Json& upgrades_data() const { return or_empty(upgrades_table); }
    const eng::Json& choices() const { return or_empty(perks); }
    const eng::Json& bought() const { return or_empty(upgrades); }
    int level(std::string_view skill) const {
        auto it = levels.find(skill);
        return it == levels.end() ? 1 : it->second;
    }
};

// The text under key, or "" (no copy: the rule libraries compare ids in tight loops).
inline std::string_view text_of(const eng::Json& obj, std::string_view key) {
    const eng::Json* v = eng::jget(obj, key);
    return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

// "mining" -> "Mining": how skill ids are shown.
std::string skill_title(std::string_view skill);

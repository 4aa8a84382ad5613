#pragma once
// Prestige stars over prestige.json. Stars: {skill: whole number 1..max_stars}.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

namespace Prestige {

int max_stars(const eng::Json& table);  // 5
double xp_per_star(const eng::Json& table);  // 0.05
int level_needed(const eng::Json& table);  // 99
int stars(const eng::Json& table, const eng::Json& stars_map, std::string_view skill);
int total(const eng::Json& table, const eng::Json& stars_map);
int best(const eng::Json& table, const eng::Json& stars_map);
double xp_mult(const eng::Json& table, int stars);
// Never makes a gain smaller: 10 at 3 stars is 12, 1 at 1 star stays 1.
int64_t scale_xp(const eng::Json& table, int64_t xp, int stars);
std::string why_not(const eng::Json& table, int skill_level, int stars);
std::string star_text(const eng::Json& table, int stars);
std::string title_text(const eng::Json& table, std::string_view title, int stars);
// The skill of the first level award whose reward gives this title and a cape.
std::string skill_for_title(const eng::Json& achievements, std::string_view title);
// Six bare hex digits mixed toward the tier's tint; the base text itself at 0 stars.
std::string cape_color(const eng::Json& table, std::string_view base, int stars);
std::string confirm_text(const eng::Json& table, std::string_view skill, int stars);
int64_t start_xp(const eng::Json& combat, std::string_view skill);
eng::Json clean(const eng::Json& table, const eng::Json& saved);
std::vector<std::string> validate(const eng::Json& table);

}  // namespace Prestige

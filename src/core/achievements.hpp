#pragma once
// Awards over achievements.json ({"list": [award, ...]}), judged against one snapshot of the
// character (`GameState::achievement_snapshot`). Nothing here changes state.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"

namespace Achievements {

inline constexpr std::array<std::string_view, 12> KINDS = {
    "level",        "all_levels", "stat",        "total_level", "set_size",    "set_has",
    "set_all",      "log_complete", "perks_total", "perks_skill", "stars_total", "stars_skill"};
inline constexpr std::array<std::string_view, 11> SETS = {
    "armor_sets", "bosses",  "caught_types", "visited",  "caught", "variants",
    "secrets",    "traits",  "best_friends", "rivals",   "earned"};

const eng::Json& list(const eng::Json& table);
// The award's entry; an empty map when unknown.
const eng::Json& find(const eng::Json& table, std::string_view id);
// [current capped at goal, goal].
std::pair<int64_t, int64_t> progress(const eng::Json& entry, const eng::Json& snapshot);
bool is_met(const eng::Json& entry, const eng::Json& snapshot);
std::vector<std::string> met_ids(const eng::Json& table, const eng::Json& snapshot);
std::vector<std::string> newly_earned(const eng::Json& table, const eng::Json& snapshot, const eng::Json& earned);
std::string shown_name(const eng::Json& entry, bool earned);
std::string shown_desc(const eng::Json& entry, bool earned);
std::vector<std::string> titles(const eng::Json& table, const eng::Json& earned);
// [{"title", "color"}] of earned awards with a cape, in list order.
eng::Json capes(const eng::Json& table, const eng::Json& earned);
// The title when it is the reward "title" of an earned award, else "".
std::string valid_title(std::string_view title, const eng::Json& table, const eng::Json& earned);
// {"monsters": [{id, name, type, owned}], "owned", "items": [{kind, owned, total}]}.
eng::Json collection(const eng::Json& monsters, const eng::Json& items, const eng::Json& caught_ids,
                     const MonsterList& party, const MonsterList& box, const eng::Json& found_items);
std::vector<std::string> caught_species(const eng::Json& monsters, const eng::Json& caught_ids, const MonsterList& party,
                                        const MonsterList& box);
std::vector<std::string> types_of(const eng::Json& monsters, const std::vector<std::string>& species);
std::vector<std::string> validate(const eng::Json& table, const eng::Json& known);

}  // namespace Achievements

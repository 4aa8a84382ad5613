/*
 * Default bodies of the progress services. The task and award calls forward to the Tasks and
 * Achievements libraries, while the villager, island, log and server calls give fixed neutral
 * answers or do nothing. Those neutral answers agree with each other, so a caller can run its
 * usual steps without checking whether a service exists. An override replaces one answer and
 * leaves the rest as they are.
 */
#include "core/progress_rules.hpp"

#include "core/achievements.hpp"
#include "core/tasks.hpp"

#include "engine/util/strings.hpp"

using eng::Json;

Json ProgressRules::tasks_ensure(const Json& board, const Json& data, const Json& levels) {
    return Tasks::ensure(board, data, levels);
}
int ProgressRules::tasks_refill(Json& board, const Json& data, const Json& levels) { return Tasks::refill(board, data, levels); }
std::vector<size_t> ProgressRules::tasks_on_event(Json& board, const Json& ev) { return Tasks::on_event(board, ev); }
bool ProgressRules::task_done(const Json& task) { return Tasks::done(task); }
std::string ProgressRules::task_text(const Json& task, const Json& items, const Json& monsters) {
    return Tasks::text(task, items, monsters);
}

std::vector<std::string> ProgressRules::newly_earned(const Json& awards, const Json& snapshot, const Json& earned) {
    return Achievements::newly_earned(awards, snapshot, earned);
}
std::string ProgressRules::valid_title(const std::string& title, const Json& awards, const Json& earned) {
    return Achievements::valid_title(title, awards, earned);
}

// Villagers: every bot stays a stranger, rates no gift and leaves nothing at camp.
std::string ProgressRules::bot_tier(const Json&, const std::string&) { return "stranger"; }
// Leaves the memory argument untouched, and returns the same tier that bot_tier gives for any bot.
std::string ProgressRules::bot_record(Json&, const std::string&, const std::string&, int, const std::string&,
                                      const Json&) {
    return "stranger";
}
int ProgressRules::tier_rank(const std::string&) { return 0; }
std::string ProgressRules::tier_name(const std::string& tier) {
    std::string out = tier;
    // Only ASCII a to z is raised, so "stranger" becomes "Stranger"; the empty check must come
    // before out[0] is read.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}
Json ProgressRules::gift_value(const std::string&, const std::string&, const Json&) { return Json::object(); }
// Hands the caller's mark back unchanged with an empty bot and item, and draws nothing from the
// random generator.
Json ProgressRules::camp_gift(const Json&, int64_t, int64_t mark, eng::Rng&, const Json&) {
    return Json{{"mark", mark}, {"bot", ""}, {"item", ""}, {"n", 0}};
}
std::vector<std::string> ProgressRules::with_tier(const Json&, const std::string&) { return {}; }

// The home island: nothing counts as placed and there are no trophy shelves.
int64_t ProgressRules::placed_count(const std::string&, const Json&) { return 0; }
int ProgressRules::trophy_shelves(const std::string&, const Json&) { return 0; }
// False even for 0 shelves, so the count from trophy_shelves above is not taken as full.
bool ProgressRules::shelves_full(int, const MonsterList&, const MonsterList&, const Json&) { return false; }

// No play log and no save server yet.
void ProgressRules::play_log(const std::string&, const Json&) {}
void ProgressRules::push_tombstone(const Json&) {}
void ProgressRules::push_account() {}

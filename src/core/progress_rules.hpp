#pragma once
// The rule services the progress hooks of `GameState` call: the task board, the awards, the
// villagers' memory, the home island's counts, the play log and the save server. Each default
// here is what the game does while that service is missing (no board, no award met, every bot a
// stranger, nothing placed, nothing logged or sent) or calls the rule library; tests override
// what they judge.
#include <cstdint>
#include <string>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

struct ProgressRules {
    virtual ~ProgressRules() = default;

    // --- the task board ---
    virtual eng::Json tasks_ensure(const eng::Json& board, const eng::Json& data, const eng::Json& levels);
    virtual int tasks_refill(eng::Json& board, const eng::Json& data, const eng::Json& levels);
    // The list positions of the tasks the event moved.
    virtual std::vector<size_t> tasks_on_event(eng::Json& board, const eng::Json& ev);
    virtual bool task_done(const eng::Json& task);
    virtual std::string task_text(const eng::Json& task, const eng::Json& items, const eng::Json& monsters);

    // --- awards ---
    // Met by the snapshot and not yet earned, in the award list's order.
    virtual std::vector<std::string> newly_earned(const eng::Json& awards, const eng::Json& snapshot,
                                                  const eng::Json& earned);
    virtual std::string valid_title(const std::string& title, const eng::Json& awards, const eng::Json& earned);

    // --- the villagers' memory ---
    virtual std::string bot_tier(const eng::Json& memory, const std::string& bot);
    // Stores the event and gives the tier id after.
    virtual std::string bot_record(eng::Json& memory, const std::string& bot, const std::string& kind, int day,
                                   const std::string& map, const eng::Json& extra);
    virtual int tier_rank(const std::string& tier);  // -1 for the rival tier
    virtual std::string tier_name(const std::string& tier);
    virtual eng::Json gift_value(const std::string& bot, const std::string& item, const eng::Json& items);  // {} or {"points", "kind"}
    // {"mark", "bot", "item", "n"}.
    virtual eng::Json camp_gift(const eng::Json& memory, int64_t gathered, int64_t mark, eng::Rng& rng,
                                const eng::Json& items);
    virtual std::vector<std::string> with_tier(const eng::Json& memory, const std::string& tier);  // sorted

    // --- the home island ---
    virtual int64_t placed_count(const std::string& island_text, const eng::Json& legend);
    virtual int trophy_shelves(const std::string& island_text, const eng::Json& legend);
    virtual bool shelves_full(int shelves, const MonsterList& party, const MonsterList& box, const eng::Json& upgrades);

    // --- the play log and the save server ---
    virtual void play_log(const std::string& kind, const eng::Json& data);
    virtual void push_account();
    // A fallen hardcore run's hall entry, for the save server's tombstones.
    virtual void push_tombstone(const eng::Json& entry);
};

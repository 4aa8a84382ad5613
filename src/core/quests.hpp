#pragma once
// The quest rules the world asks: which quest a character offers, a quest's state and progress,
// starting one and counting events into active ones. `next_for_npc` names no quest yet, so
// characters offer none and wear no markers; the rest follow the quests state of GameState
// ({id: {"state", "count"}}).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/json.hpp"

class QuestRules {
public:
    virtual ~QuestRules() = default;
    // The total of upgrades bought, for a quest whose need is "upgrade"; else 0.
    virtual int64_t head_start(const eng::Json& quest, const eng::Json& upgrades) const;
    virtual std::string next_for_npc(const eng::Json& npc, const eng::Json& state, const eng::Json& table) const;
    // The ids of the active quests the event counted into.
    virtual std::vector<std::string> on_event(eng::Json& state, const eng::Json& table, const eng::Json& ev) const;
    virtual std::string progress_text(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag) const;
    virtual bool ready(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag) const;
    virtual void start(eng::Json& state, const std::string& id, int64_t head_start) const;
    // "", "active" or "done".
    virtual std::string state(const eng::Json& state, const std::string& id) const;

protected:
    int64_t had(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag) const;
};

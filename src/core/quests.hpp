#pragma once
// Quest rules over the quests state of GameState ({id: {"state", "count"}}): which quest a
// character is about, a quest's state and progress, starting one and counting events.
// `QuestRules` is the world's replaceable face of the same rules.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/json.hpp"

class Quests {
public:
    // "", "active" or "done".
    static std::string state(const eng::Json& progress, const std::string& id);
    static void start(eng::Json& progress, const std::string& id, int64_t head_start = 0);
    // For an "upgrade" quest the upgrade levels already bought; else 0.
    static int64_t head_start(const eng::Json& quest, const eng::Json& bought, const eng::Json& upgrade_table);
    static std::string next_for_npc(const eng::Json& npc, const eng::Json& progress,
                                    const eng::Json& table = eng::empty_object());
    // The ids of the active quests the event counted into.
    static std::vector<std::string> on_event(eng::Json& progress, const eng::Json& table, const eng::Json& ev);
    static bool ready(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag);
    static std::string progress_text(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag);
    // The need's count; a missing or nonsense count reads 1.
    static int64_t need_count(const eng::Json& quest);

private:
    static int64_t have(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag);
};

class QuestRules {
public:
    virtual ~QuestRules() = default;
    virtual int64_t head_start(const eng::Json& quest, const eng::Json& bought, const eng::Json& upgrade_table) const {
        return Quests::head_start(quest, bought, upgrade_table);
    }
    virtual std::string next_for_npc(const eng::Json& npc, const eng::Json& state, const eng::Json& table) const {
        return Quests::next_for_npc(npc, state, table);
    }
    virtual std::vector<std::string> on_event(eng::Json& state, const eng::Json& table, const eng::Json& ev) const {
        return Quests::on_event(state, table, ev);
    }
    virtual std::string progress_text(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag) const {
        return Quests::progress_text(quest, entry, bag);
    }
    virtual bool ready(const eng::Json& quest, const eng::Json& entry, const eng::Json& bag) const {
        return Quests::ready(quest, entry, bag);
    }
    virtual void start(eng::Json& state, const std::string& id, int64_t head_start) const {
        Quests::start(state, id, head_start);
    }
    virtual std::string state(const eng::Json& state, const std::string& id) const { return Quests::state(state, id); }
};

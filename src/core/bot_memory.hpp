#pragma once
// What each villager bot remembers of the player. Only the cleaning of a saved memory is here.
#include "engine/util/json.hpp"

namespace BotMemory {

// The kinds an event may be stored under ("meet" is stored as "met").
inline constexpr const char* KINDS[] = {"met", "trade", "gift", "died", "boss", "shiny"};
inline constexpr int EVENT_CAP = 8;

// A saved memory map made safe: per bot, the counters as whole numbers, the last map as text and
// at most "event_cap" (of cfg, the memory section of bots.json) well-formed events, the newest.
eng::Json clean(const eng::Json& raw, const eng::Json& cfg = eng::empty_object());

}  // namespace BotMemory

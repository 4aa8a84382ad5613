#pragma once
// The hardcore rules the world draws from: which skull mark a living hardcore character wears,
// the mark a peer's id stands for, and the checks of hardcore.json.
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"

// A skull mark. An adventurer has none (`present` false, every field empty).
struct HardcoreMark {
    bool present = false;
    std::string id;     // "" the plain skull, a tier id, or "flaming"
    std::string name;
    std::string color;  // "#rrggbb"
    bool flaming = false;
    std::string aura;   // the flaming aura's colour, "" for every other mark

    bool empty() const { return !present; }
    bool operator==(const HardcoreMark&) const = default;
};

namespace Hardcore {

inline constexpr const char* PLAIN_NAME = "Skull";
inline constexpr const char* PLAIN_COLOR = "#e8e4dc";
inline constexpr const char* TIER_COLOR = "#ffffff";
inline constexpr const char* FLAMING_ID = "flaming";
inline constexpr const char* FLAMING_NAME = "Flaming Skull";
inline constexpr const char* FLAMING_COLOR = "#ff7a1a";
inline constexpr int MAX_LEVEL = 99;
inline constexpr const char* DEAD_LINE = "Your hardcore run is over.";

// Who beat the player: "%s (Lv %d) beat you." for a killer record, "You ran out of health." for
// an empty one.
std::string killer_line(const eng::Json& killer);

// "hardcore" exactly, else "adventurer".
std::string clean_mode(std::string_view mode);
// "max_level" (99) times the number of skills.
int64_t max_total(const eng::Json& table, int skills);
HardcoreMark mark_for(std::string_view mode, double seconds_alive, int64_t total_level, int skills,
                      const eng::Json& table);
// The mark a peer's id stands for; an id the table does not know gives none.
HardcoreMark mark_by_id(std::string_view id, const eng::Json& table);
// The table's problems, each naming the file; nothing for an empty table.
std::vector<std::string> validate(const eng::Json& table);

}  // namespace Hardcore

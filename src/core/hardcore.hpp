#pragma once
// The hardcore rules the world draws from: which skull mark a living hardcore character wears,
// the mark a peer's id stands for, and the checks of hardcore.json.
#include <array>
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
inline constexpr double LOW_SHARE = 0.3;
inline constexpr const char* DEAD_LINE = "Your hardcore run is over.";
inline constexpr const char* NO_KILLER = "You ran out of health.";

// "hardcore" exactly, else "adventurer".
std::string clean_mode(std::string_view mode);
// "max_level" (99) times the number of skills.
int64_t max_total(const eng::Json& table, int skills);
HardcoreMark mark_for(std::string_view mode, double seconds_alive, int64_t total_level, int skills,
                      const eng::Json& table);
// The mark a peer's id stands for; an id the table does not know gives none.
HardcoreMark mark_by_id(std::string_view id, const eng::Json& table);
// "low_hp_share" clamped to 0..1.
double low_share(const eng::Json& table);
// A drop that leaves the character alive below the share; a heal or a drop to 0 never warns.
bool warn(int prev_hp, int hp, int max_hp, const eng::Json& table);
// "<1m", "%dm", "%dh %02dm"; whole minutes, rounded down.
std::string alive_text(double seconds);
// "%s (Lv %d) beat you." from a killer record {name, level}; the out-of-health line for {}.
std::string killer_line(const eng::Json& killer);
std::string run_label(const eng::Json& entry);
// The who line and the run line of a hall entry.
std::array<std::string, 2> over_lines(const eng::Json& entry);
// The table's problems, each naming the file; nothing for an empty table.
std::vector<std::string> validate(const eng::Json& table);

}  // namespace Hardcore

#pragma once
// The encounter zones as the player reads them: a zone's name, its level range, the maps it lies
// on and how dangerous it is for a level. Stateless.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

namespace Areas {

struct Danger {
    std::string_view word;
    eng::Color color;
};
inline constexpr std::array<Danger, 4> DANGER = {{{"Easy", {0.55f, 0.9f, 0.5f}},
                                                  {"Fair", {0.95f, 0.85f, 0.35f}},
                                                  {"Hard", {1.0f, 0.6f, 0.25f}},
                                                  {"Deadly", {1.0f, 0.35f, 0.35f}}}};

// "tall_grass" and "darkWood" read "Tall Grass" and "Dark Wood"; only ASCII letters change.
std::string title_case(std::string_view text);
// The name of the first legend entry of that zone, else the zone id, as a title.
std::string zone_name(std::string_view zone, const eng::Json& legend);
// "Lv %d-%d" of the entry's `levels` ([1, 1] without one).
std::string level_text(const eng::Json& entry);
// 0 Easy .. 3 Deadly for a monster of `level`.
int danger_index(const eng::Json& entry, int level);
std::string danger_word(const eng::Json& entry, int level);
eng::Color danger_color(const eng::Json& entry, int level);
// Zone id -> the maps ({id: text}) it lies on, in map id order.
std::map<std::string, std::vector<std::string>, std::less<>> zone_maps(const eng::Json& maps, const eng::Json& legend);

struct Row {
    std::string zone, name;
    int lo = 1, hi = 1;
    std::string level_text;
    std::vector<std::string> monsters, maps;
    std::string danger;
    eng::Color color;
};
// Every zone of the encounter table but "_" ones, lowest level first, then by name.
std::vector<Row> rows(const eng::Json& encounters, const eng::Json& legend, const eng::Json& maps, int level);

}  // namespace Areas

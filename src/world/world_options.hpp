#pragma once
// The world's development options: which command-line arguments act, in which order, with
// which value and after which delay, and the values they take. Pure: the world applies them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/map_loader.hpp"

namespace WorldOptions {

struct Action {
    std::string option;  // the matching row, "=" included for a valued one
    std::string value;
    double delay = 0;    // seconds after set-up; 0 acts at once
    bool operator==(const Action&) const = default;
};

// Each argument in order, matched against the rows top to bottom; only its first match acts.
// Unknown arguments are left out, and so is "--burst=" with no "--shot=" before it.
std::vector<Action> parse(const std::vector<std::string>& args);

// Options whose part or screen is not built yet: they log one line instead of acting.
bool waits_for_part(std::string_view option);
// Options that change the character, so a real one must not be saved with them.
bool changes_character(std::string_view option);

// Values: nothing for a bad one (the caller logs one line).
std::optional<Cell> cell(std::string_view v);                  // "col,row", whole numbers
std::optional<std::pair<int, int>> window(std::string_view v);  // "WxH", each 320..8192
std::optional<double> zoom(std::string_view v);                 // finite, above 0
std::optional<double> day_time(std::string_view v);             // finite, wrapped into [0, 1)
std::optional<int> burst(std::string_view v);                   // whole, 1..60

struct Give {
    std::string id;
    long long count = 1;
    bool operator==(const Give&) const = default;
};
// "id[:n],..."; a count that is no whole number >= 1 counts 1; empty ids are dropped.
std::vector<Give> gives(std::string_view v);

struct Pose {
    std::string name;
    int step = 0;
    bool operator==(const Pose&) const = default;
};
std::optional<Pose> pose(std::string_view v);  // "anim[:step]", the step whole and >= 0
// "up", "down", "left", "right"; anything else faces down.
std::pair<int, int> facing(std::string_view v);
// Comma-joined ids, empty ones dropped.
std::vector<std::string> ids(std::string_view v);

}  // namespace WorldOptions

class World;
namespace WorldOptions {
// Acts out the options of the run's user arguments on the set-up world.
void apply(World& w);
}  // namespace WorldOptions

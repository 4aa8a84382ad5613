#pragma once
// Leaving a map: the door step, where a map change leads, the arrival, and the ring search
// that moves a player off a cell that has become solid. Pure over the map record, the door
// table and the game state; the world root does the fading, the sound and the reload.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/game_state.hpp"
#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

namespace MapChange {

constexpr int TILE = 16;

Cell cell_of(PixelPos p);
PixelPos cell_centre(Cell c);
// Outside the map counts as solid.
bool solid_in(const MapRecord& map, Cell c);

// The centre of the spawn cell, else of the first door cell in row-major order, else of the
// cell (-1, -1), off the map, so that unsticking finds the player a free cell.
PixelPos spawn_world_pos(const MapRecord& map);

// --- the door step ---

struct DoorContext {
    std::string_view map_id;
    const eng::Json* door_table = nullptr;
    std::string_view portal_digit = "9";
    bool is_guest = false;        // joined another player's game
    bool battle_running = false;  // a turn-based battle: doors do nothing
};

struct DoorAction {
    enum Kind { none, change_map, request_enter };
    Kind kind = none;
    std::string map;  // change_map: the target map and door digit
    std::string digit;
    bool operator==(const DoorAction&) const = default;
};
void PrintTo(const DoorAction& a, std::ostream* os);

// The player entered `cell`: arms or disarms `door_armed` and says what follows.
DoorAction door_step(const MapRecord& map, Cell cell, bool& door_armed, const DoorContext& ctx);

// --- change_map ---

struct ChangeTarget {
    enum Kind { ignored, missing_door, go };
    Kind kind = ignored;
    Cell arrival;      // go: the last door cell of the digit, row-major
    PixelPos pos;      // its centre
    std::string error; // missing_door: the line for the error log
};

// Where `change_map(target, digit)` arrives. Ignored while a change runs or when the target has
// no map text; a text with errors counts as a missing door.
ChangeTarget resolve_change(const eng::Json& maps, const eng::Json& legend, std::string_view target,
                            std::string_view digit, bool changing);

// The last door cell in row-major order with that digit; (-1, -1) when none.
Cell arrival_cell(const MapRecord& map, std::string_view digit);

// The state's half of an arrival: the map entered, the player on the door, the door flag set.
void arrive(GameState& gs, std::string_view target, PixelPos pos);

// What a map change needs of the world root; the hooks may be empty.
struct ChangeEnv {
    const eng::Json* maps = nullptr;
    const eng::Json* legend = nullptr;
    bool* changing = nullptr;    // the root's `_changing`
    bool* door_armed = nullptr;
    std::string* last_zone = nullptr;
    bool has_display = false;
    std::function<void()> save_if_allowed;                    // the gate, map-change moment
    std::function<void(std::string_view)> play_sound;         // "door"
    std::function<void(double, std::function<void()>)> fade_out;  // seconds, then
    std::function<void()> reload;                             // go("world")
};

// `change_map` of the world root: the state takes the target and the arrival, the gate saves,
// then the scene reloads, after the door sound and a 0.12 s fade when there is a display and at
// once without one. A missing arrival door is logged and changes nothing.
ChangeTarget::Kind change_map(GameState& gs, const ChangeEnv& env, std::string_view target, std::string_view digit);

// --- unsticking ---

// The first free cell in rings of Chebyshev distance 1 to 11 around `from`, each ring by rows from
// the top and left to right within a row.
std::optional<Cell> nearest_free(Cell from, const std::function<bool(Cell)>& is_solid);

}  // namespace MapChange

#pragma once
// The decisions of the world's set-up that need no scene: which map loads, where the player
// stands, whether its door is armed, the clear colour, what the saved timers and veins mark on
// this map, the one-time hoe and the set-up's timing lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.hpp"
#include "core/map_loader.hpp"
#include "engine/app/args.hpp"
#include "engine/util/clock.hpp"
#include "engine/util/json.hpp"

namespace WorldSetup {

// No character yet (the world started directly): a scratch game, with autosave switched off
// before it is made so that nothing of it is ever written. True when one was made.
bool ensure_character(GameState& gs);

// The last "--map=" among the user arguments, "" when none.
std::string map_arg(const eng::Args& args);

struct MapChoice {
    bool ok = false;      // false: not even "starter" loads; the world must not be built
    std::string map_id;   // the map that loads
    MapRecord map;
    bool fell_back = false;            // another map than asked: the stored position is reset
    std::vector<std::string> errors;   // !ok: what is wrong with "starter"
};

// A map is usable when it has a text that parses without errors (a spawn needed only on
// "starter"). An unusable "visit" or "village" falls back to "home", anything else to "starter".
MapChoice choose_map(const eng::Json& maps, const eng::Json& legend, std::string_view id);

// Takes the choice into the state: its map id and, after a fall-back, no stored position.
void apply_choice(GameState& gs, const MapChoice& choice);

// Door arming at set-up: only when the player did not come through a door and its stored
// cell holds no door.
bool armed_at_start(const MapRecord& map, PixelPos stored, bool arrived_by_door);

struct Placement {
    PixelPos pos;
    bool door_armed = false;
};
// Where the player stands: (0, 0) means no stored position and takes the spawn position (a map
// without a spawn cell leaves the player on a door, disarmed); a stored cell that is solid or off
// the map goes to the spawn position, disarmed.
Placement place_player(const MapRecord& map, PixelPos stored, bool door_armed);

// The colour behind everything, as an HTML colour text.
std::string clear_color(const eng::Json& day, const eng::Json& tilesets, std::string_view map_id);

// The saved regrowth timers of this map: each node's cell and whether it is still depleted.
std::vector<std::pair<Cell, bool>> timers_on_map(const eng::Json& node_timers, std::string_view map_id);
// The saved gem veins of this map, in save order; their object sprites glow again.
std::vector<Cell> veins_on_map(const eng::Json& veins, std::string_view map_id);

// map_names.json of the data folder, read on every call: map id -> shown name; {} when the file
// is missing or no JSON object.
eng::Json map_names(const std::string& data_dir);

// The one-time hoe: given when `needs_hoe` holds; `hoe_given` is set in any case. True when given.
bool give_hoe(GameState& gs);

// "BOOT %5d ms  %s" after each stage of the set-up. Off: nothing is printed.
class BootTimes {
public:
    static const std::vector<std::string_view>& labels();
    BootTimes(const eng::Clock& clock, bool on) : _clock(clock), _on(on) {}
    // The first call, "start", only takes the time; later ones give the line ("" when off).
    std::string mark(std::string_view label);
    bool on() const { return _on; }

private:
    const eng::Clock& _clock;
    bool _on;
    bool _started = false;
    int64_t _last_ms = 0;
};

}  // namespace WorldSetup

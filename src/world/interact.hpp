#pragma once
// The interaction driver, the world's `interact`: decides what acting on a map cell does (talk,
// fight, tend a plot, fill a bucket, open a station or chest, gather) and runs the one gather
// at a time: its taps, timing windows, automatic and held repeats, and its end with the rewards
// and the node's depletion. Everything it needs of the world comes in through its InteractView
// (the world root's, or a test's fake); what the world hands it is its InteractPort.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/signal.hpp"
#include "world/node_look.hpp"
#include "world/ports/context_items_port.hpp"
#include "world/ports/interact_port.hpp"
#include "world/ports/world_views.hpp"

class CellContext;
class Data;
class GameState;
class Settings;
class SoundSink;
struct Services;
namespace eng {
class Clock;
}

struct InteractOptions {
    Settings* settings = nullptr;       // none: automatic repeats by default, no tap hint
    const eng::Clock* clock = nullptr;  // the refusal filter's ms clock; none: the system clock
    bool has_display = true;            // without one every tap hits and nothing unlocks by chance
};

// The gather that is running; empty when none.
struct GatherTarget {
    Cell cell;
    eng::Json def = eng::Json::object();
    std::string key;      // the node's cell key on this map
    std::string node_id;
    Cell from;            // the avatar's cell when the gather began
    bool pet = false;     // the pet helps
    double chance = 0;    // that a tap hits
    bool moment_xp = false;  // a window tap hit during this gather
    bool empty() const { return !cell.valid(); }
};

class Interact : public eng::Node, public InteractPort, public ContextItemsPort {
public:
    static constexpr double TAP_COOLDOWN = 0.3;
    static constexpr double MIN_TAP_S = 0.05;
    static constexpr int64_t NEVER_SAID_MS = -100000;

    // The `auto_gather` setting (its default without a settings store).
    static bool auto_on(const Settings* settings);
    // The node's least seconds between two counted taps.
    static double tap_s(const eng::Json& def);
    // The text without its digits: refusals that differ only in a number count as one.
    static std::string no_key(std::string_view text);

    Interact(GameState& state, const Data& data, InteractView& world, InteractOptions options = {});
    // From the run's services: settings, clock and display.
    Interact(Services& services, InteractView& world);

    InteractView& world;

    // --- signals ---
    eng::Signal<int> started;                   // hits the gather needs
    eng::Signal<double> progress;               // 1 - hits left / hits needed, after every counted tap
    eng::Signal<Cell> hit;
    eng::Signal<Cell> missed;
    eng::Signal<Cell, std::string> finished;    // cell, item id; the rewards are in the bag
    eng::Signal<std::string> open_station;      // station kind

    // --- what others call ---
    void try_interact(Cell cell) override;
    void cancel();
    void stop_auto() override;
    void show_tool(const std::string& item_id, double secs = 0.6) override;
    void held_tick(double delta);
    // InteractPort: what the avatar, the map's input and the walker hand the driver.
    void set_touch_cell(Cell c) override { touch_cell = c; }
    bool gather_busy() const override { return busy; }
    void gather_cancel() override { cancel(); }
    void held_tick(bool held_down, float delta) override {
        held = held_down;
        held_tick(double(delta));
    }
    // The held tools (and seeds) the driver would use on a cell of that kind.
    std::vector<std::string> context_items(const std::string& kind, const eng::Json& info) const override;
    int moment_hits(std::string_view skill) const;
    // The nearest other node of that id within 10 cells that is not regrowing; (-1, -1) for none.
    Cell next_spot(Cell from, std::string_view node_id) const;
    // The per-frame update: cooldowns, the shown tool, timing windows, automatic repeats.
    void update(double dt);
    void process(double dt) override { update(dt); }

    // --- state others read and set ---
    bool busy = false;
    bool held = false;        // the "interact" action is held (set by the avatar's fixed step)
    Cell touch_cell;          // a finger held on the map, (-1, -1) for none
    eng::Rng rng;
    bool sure_hits = false;
    bool unlock_rolls = true;

    const GatherTarget& target() const { return _target; }
    int hits_total() const { return _hits_total; }
    int hits_left() const { return _hits_left; }
    double cooldown() const { return _cd; }
    double moment_clock() const { return _moment_t; }
    Cell queued() const { return _again; }
    const std::unordered_map<std::string, int>& catches_left() const { return _left; }

    // --- the gather's own steps ---
    void _say_no(const std::string& text);
    void _end_if_busy();
    void _set_held(const std::string& item_id);
    void _finish();
    bool _spent(const eng::Json& def, const std::string& key);

    std::string _last_no;
    int64_t _last_no_t = NEVER_SAID_MS;
    double _hold_t = 0;
    bool _fresh = true;
    bool _auto_hit = false;
    int _auto_n = 0;
    double _held_until = 0;

private:
    void _gather(Cell cell, const MapNode& node);
    void _start(Cell cell, const MapNode& node, const eng::Json& def, int level, int need, int tier,
                const std::string& tool_id);
    void _tap();
    void _windows(double dt);
    bool _give(const std::string& item_id, int64_t n = 1);
    void _later(std::function<void()> fn);
    void _play(const std::string& event, bool buzz = true);
    void _cue_open();
    void _cue_hit(int hits);
    double _fraction() const;
    const eng::Json& _tuning() const;
    std::string _key(Cell cell) const;
    bool _regrowing(const std::string& key) const;
    std::string _item_name(const std::string& id) const;
    int _need(Cell cell, const eng::Json& def) const;

    GameState& _gs;
    const Data& _data;
    InteractOptions _opt;
    GatherTarget _target;
    uint64_t _gen = 0;  // grows with every start and cancel: a slot's re-entry shows in it
    int _hits_total = 0;
    int _hits_left = 0;
    double _cd = 0;
    double _moment_t = 0;
    Cell _again;
    std::unordered_map<std::string, int> _left;
    std::set<std::string> _warned_nodes;
};

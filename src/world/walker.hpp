#pragma once
// Tap-to-walk: plans a four-way path over the map (doors cost more, so a walk crosses one only
// when there is no other way), hands the avatar one direction per fixed step, gives up when the
// avatar is stuck, and on arrival acts on the goal as a tap would. The walk marker and the
// world's actions come in through hooks, so the walker itself needs no scene.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/astar.hpp"
#include "engine/util/math2d.hpp"

struct WalkerHooks {
    std::function<Cell()> player_cell;
    std::function<bool(Cell)> usable;          // the world's usable cells (wild, described, water with a bucket)
    std::function<bool(Cell)> wild_at;
    std::function<std::string(Cell)> bot_at;   // name of the villager bot standing there
    std::function<std::optional<Cell>(const std::string&)> bot_cell;  // where a named bot stands now
    std::function<void()> cancel_gather;       // the driver's gather and the HUD's progress bar
    std::function<void()> disengage;           // a real-time fight ends without a message
    std::function<void(Cell)> tap_cell;
    std::function<void(const std::string&)> chat_with_bot;
    std::function<void(eng::Vec2)> show_marker;  // the goal ring at a centre, its time restarted
    std::function<void()> hide_marker;
};

class Walker {
public:
    static constexpr double DOOR_WEIGHT = 50.0;
    static constexpr float ARRIVE_PX = 1.5f;
    static constexpr float STUCK_PX = 0.3f;
    static constexpr float STUCK_AFTER = 0.6f;
    static constexpr int BOT_REACH = 2;

    // One node per cell, solid cells blocked, doors weighted.
    static eng::AStarGrid grid_for(const MapRecord& map);

    struct Plan {
        bool ok = false;
        std::vector<Cell> path;  // from the player's cell to the chosen goal, both included
    };
    // The goals of a target (its free sides when it is usable or solid, else itself), and the
    // cheapest path to one of them: lower cost, then fewer cells, then the earlier goal.
    static std::vector<Cell> goals_for(const MapRecord& map, Cell target, bool usable);
    static Plan plan(const MapRecord& map, Cell from, Cell target, bool usable);

    Walker(const MapRecord& map, WalkerHooks hooks) : _map(&map), _hooks(std::move(hooks)) {}
    void set_map(const MapRecord& map) { _map = &map; }

    bool go(Cell target);
    bool go_to_bot(const std::string& name);
    void stop();
    bool active() const { return !path.empty(); }
    bool usable(Cell c) const { return _hooks.usable && _hooks.usable(c); }
    // The unit direction toward the next cell, or zero; `step` is the fixed step's length.
    eng::Vec2 dir_for(eng::Vec2 pos, float step);

    std::vector<Cell> path;
    Cell action;
    std::string action_bot;
    float _stuck_t = 0;
    std::optional<eng::Vec2> _last_pos;

private:
    void _arrive();
    Cell _player_cell() const { return _hooks.player_cell ? _hooks.player_cell() : Cell{}; }

    const MapRecord* _map;
    WalkerHooks _hooks;
};

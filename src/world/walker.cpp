/*
 * Plans a walk over the map grid and feeds it out as directions. go turns a target cell into a
 * path and the action waiting at its end. dir_for then takes the avatar's position, drops the
 * cells already reached and calls stop when the avatar no longer moves. The last cell leads to
 * _arrive, which may chat, tap the goal or start another walk after a bot that has moved.
 */
#include "world/walker.hpp"

#include <algorithm>
#include <cstdlib>

namespace {

bool inside(const MapRecord& m, Cell c) { return c.x >= 0 && c.y >= 0 && c.x < m.w && c.y < m.h; }
bool free_cell(const MapRecord& m, Cell c) { return inside(m, c) && !m.solid.contains(c); }
eng::Cell to_eng(Cell c) { return {c.x, c.y}; }
eng::Vec2 centre(Cell c) { return {float(c.x * 16 + 8), float(c.y * 16 + 8)}; }

}  // namespace

eng::AStarGrid Walker::grid_for(const MapRecord& map) {
    eng::AStarGrid g(map.w, map.h);
    for (const auto& [c, _] : map.solid) g.set_solid(to_eng(c));
    for (const auto& [c, _] : map.doors) g.set_weight(to_eng(c), DOOR_WEIGHT);
    return g;
}

std::vector<Cell> Walker::goals_for(const MapRecord& map, Cell target, bool usable) {
    if (!usable && !map.solid.contains(target)) return {target};
    std::vector<Cell> goals;
    // The order settles ties in plan: for (5, 5) it is (5, 6), (5, 4), (6, 5), (4, 5). A target
    // with no free side gives an empty list and so no plan.
    const Cell sides[4] = {{target.x, target.y + 1}, {target.x, target.y - 1}, {target.x + 1, target.y}, {target.x - 1, target.y}};
    for (const Cell& s : sides)
        if (free_cell(map, s)) goals.push_back(s);
    return goals;
}

Walker::Plan Walker::plan(const MapRecord& map, Cell from, Cell target, bool usable) {
    Plan best;
    if (!inside(map, target) || target == from || !free_cell(map, from)) return best;
    const std::vector<Cell> goals = goals_for(map, target, usable);
    const eng::AStarGrid grid = grid_for(map);
    double best_cost = 0;
    for (const Cell& g : goals) {
        // Already at a goal: go cuts this one-cell path to an empty one and arrives at once.
        if (g == from) return {true, {from}};
        const std::vector<eng::Cell> p = grid.find_path(to_eng(from), to_eng(g));
        if (p.empty()) continue;
        const double cost = grid.path_cost(p);
        // At equal cost a path of 9 cells replaces one of 11, but a second path of 9 does not.
        if (best.ok && !(cost < best_cost || (cost == best_cost && p.size() < best.path.size()))) continue;
        best.ok = true;
        best_cost = cost;
        best.path.clear();
        for (const eng::Cell& c : p) best.path.push_back({c.x, c.y});
    }
    return best;
}

bool Walker::go(Cell target) {
    const bool use = usable(target);
    Plan p = plan(*_map, _player_cell(), target, use);
    // A failed plan returns before any of the hooks below run, so the current walk, gather and
    // fight carry on.
    if (!p.ok) return false;
    if (_hooks.cancel_gather) _hooks.cancel_gather();
    const bool wild_target = _hooks.wild_at && _hooks.wild_at(target);
    if (!wild_target && _hooks.disengage) _hooks.disengage();
    path.assign(p.path.begin() + 1, p.path.end());
    action = use ? target : Cell{};
    action_bot = _hooks.bot_at ? _hooks.bot_at(target) : std::string();
    if (path.empty()) {
        _arrive();
    } else if (_hooks.show_marker) {
        _hooks.show_marker(centre(target));
    }
    return true;
}

bool Walker::go_to_bot(const std::string& name) {
    const std::optional<Cell> at = _hooks.bot_cell ? _hooks.bot_cell(name) : std::nullopt;
    if (!at || !go(*at)) return false;
    action_bot = name;
    return true;
}

void Walker::stop() {
    _stuck_t = 0;
    _last_pos.reset();
    path.clear();
    action = {};
    action_bot.clear();
    if (_hooks.hide_marker) _hooks.hide_marker();
}

eng::Vec2 Walker::dir_for(eng::Vec2 pos, float step) {
    // Only still steps in a row count: one move of more than 0.3 px resets the timer. At 1/60 s a
    // step, about 37 of them pass the 0.6 s limit.
    if (_last_pos && (pos - *_last_pos).length() <= STUCK_PX) {
        _stuck_t += step;
        if (_stuck_t > STUCK_AFTER) {
            stop();
            return {};
        }
    } else {
        _stuck_t = 0;
    }
    _last_pos = pos;
    while (!path.empty()) {
        const eng::Vec2 to = centre(path.front()) - pos;
        if (to.length() > ARRIVE_PX) return to.normalized();
        path.erase(path.begin());
        if (path.empty()) {
            _arrive();
            return {};
        }
    }
    return {};
}

void Walker::_arrive() {
    if (_hooks.hide_marker) _hooks.hide_marker();
    // Copied and cleared before the hooks run, because go_to_bot sets these fields for a new walk
    // and a later clear would wipe them.
    const Cell act = action;
    const std::string bot = action_bot;
    action = {};
    action_bot.clear();
    if (!bot.empty()) {
        const std::optional<Cell> at = _hooks.bot_cell ? _hooks.bot_cell(bot) : std::nullopt;
        if (at) {
            const Cell pc = _player_cell();
            // The larger offset counts: a bot (2, 1) away is in reach, one (3, 0) away is walked
            // to again.
            if (std::max(std::abs(at->x - pc.x), std::abs(at->y - pc.y)) <= BOT_REACH) {
                if (_hooks.chat_with_bot) _hooks.chat_with_bot(bot);
            } else {
                go_to_bot(bot);
            }
            return;
        }
    }
    if (act.valid() && _hooks.tap_cell) _hooks.tap_cell(act);
}

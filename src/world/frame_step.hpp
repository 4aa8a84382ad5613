#pragma once
// The world's per-frame update as one step over the game state. The parts of the frame that
// belong to the scene (unsticking, people and props, input timers, the context action, the
// fight) come in as hooks, so the order of the whole frame stands here in one place.
#include <functional>
#include <vector>

#include "core/game_state.hpp"
#include "engine/util/color.hpp"

struct FrameFlags {
    bool paused = false;   // the world stands still: nothing at all happens
    bool editing = false;  // the editor is open
};

// What lives with one world root and starts anew on every build.
struct FrameTimers {
    static constexpr double AUTOSAVE_EVERY = 60.0;
    double _regen_t = 0.0;
    double _autosave = AUTOSAVE_EVERY;
    bool _regen_warned = false;  // a bad `regen_every_s` is logged once per build
};

// Each may be empty.
struct FrameHooks {
    std::function<void()> unstick;           // only called while the editor is closed
    std::function<void(double)> people_and_props;
    std::function<void(double)> hold_actions;
    std::function<void(double)> update_context;
    std::function<void(double)> fight_tick;
    std::function<bool()> fight_active;  // asked after the fight's tick
    std::function<void(const eng::Rgba&)> set_tint;
    std::function<void()> save_if_allowed;
    std::function<void(Cell, bool)> set_node_depleted;
};

// What a frame did, for the world and for tests.
struct FrameResult {
    bool ran = false;
    int days_added = 0;
    eng::Rgba tint;
    bool hp_gained = false;
    bool autosave_due = false;
    std::vector<Cell> regrown;  // cells of the current map whose node came back
};

namespace FrameLoop {

// One frame of `delta` seconds. Changes play time, the day clock, hp (emitting `hp_changed`)
// and the node timers of `gs`.
FrameResult step(GameState& gs, FrameTimers& t, double delta, const FrameFlags& flags, const FrameHooks& hooks);

// `regen_every_s` of the combat table; 0 when it is missing, no number or not above 0.
double regen_period(const eng::Json& combat);

// The day clock alone: the new day time wrapped into [0, 1); returns the days added (0 or 1).
int tick_day(GameState& gs, double delta);

// Counts down every node timer; the expired ones leave. Returns the cells of `map_id` among them.
std::vector<Cell> regrow_nodes(eng::Json& node_timers, const std::string& map_id, double delta);

}  // namespace FrameLoop

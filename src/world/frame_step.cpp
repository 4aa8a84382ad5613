/*
 * Advances the game state by one frame and reports what changed. step() moves the day clock, runs
 * the scene's hooks, then heals, counts down to the autosave and regrows nodes, in that order. The
 * wait for the next hit point and for the next autosave lives in FrameTimers, so the caller must
 * pass the same one in on each frame.
 */
#include "world/frame_step.hpp"

#include <cmath>
#include <string>

#include "core/data.hpp"
#include "core/day_night.hpp"
#include "engine/util/log.hpp"

namespace FrameLoop {

double regen_period(const eng::Json& combat) {
    const eng::Json* v = eng::jget(combat, "regen_every_s");
    if (!v || !eng::is_number(*v)) return 0.0;
    const double s = v->get<double>();
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

int tick_day(GameState& gs, double delta) {
    double old = gs.day_time;
    if (!std::isfinite(old)) old = 0.0;
    // Keeps the fraction alone, also below zero: -0.25 has floor -1 and becomes 0.75.
    old = old - std::floor(old);
    const double next = old + DayNight::step(delta, gs.data().day);
    // One day per frame that passes midnight, however many midnights the frame spans.
    const int added = next >= 1.0 ? 1 : 0;
    double wrapped = next - std::floor(next);
    // A tiny negative such as -1e-20 has floor -1, and taking that away rounds to exactly 1.0,
    // which is outside the range.
    if (wrapped >= 1.0) wrapped = 0.0;
    gs.day_time = wrapped;
    gs.day_count += added;
    return added;
}

std::vector<Cell> regrow_nodes(eng::Json& node_timers, const std::string& map_id, double delta) {
    std::vector<Cell> regrown;
    if (!node_timers.is_object()) {
        node_timers = eng::Json::object();
        return regrown;
    }
    // Expired keys are gathered first and erased after the walk, so none is skipped.
    std::vector<std::string> expired;
    for (auto it = node_timers.begin(); it != node_timers.end(); ++it) {
        double left = eng::as_num(it.value(), 0.0);
        // An infinite timer would never run out and a NaN fails both comparisons below, so either
        // would stay for good; as 0 it leaves in this frame.
        if (!std::isfinite(left)) left = 0.0;
        if (left > 0) {
            left -= delta;
            it.value() = left;
        }
        if (left <= 0) expired.push_back(it.key());
    }
    for (const std::string& key : expired) {
        node_timers.erase(key);
        // Timers of other maps run out here too but are not reported, and a key that does not
        // split is dropped silently.
        if (auto k = GameState::split_cell_key(key); k && k->map == map_id) regrown.push_back(k->cell);
    }
    return regrown;
}

FrameResult step(GameState& gs, FrameTimers& t, double delta, const FrameFlags& flags, const FrameHooks& hooks) {
    FrameResult r;
    if (flags.paused) return r;
    // A NaN would stick in every sum it is added to, and a negative delta would run the timers
    // backwards.
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    r.ran = true;
    const Data& data = gs.data();

    gs.play_seconds += delta;
    if (hooks.unstick && !flags.editing) hooks.unstick();

    r.days_added = tick_day(gs, delta);
    r.tint = DayNight::color_at(gs.day_time, data.day, gs.map_id);
    if (hooks.set_tint) hooks.set_tint(r.tint);

    if (hooks.people_and_props) hooks.people_and_props(delta);
    if (hooks.hold_actions) hooks.hold_actions(delta);
    if (hooks.update_context) hooks.update_context(delta);
    if (hooks.fight_tick) hooks.fight_tick(delta);

    // A fight pauses the gathering toward the next point; it neither spends nor resets it.
    const bool fighting = hooks.fight_active && hooks.fight_active();
    const double period = regen_period(data.combat);
    if (period <= 0) {
        if (!t._regen_warned) {
            eng::log_error("combat.json: regen_every_s must be a number above 0; no hit points come back");
            t._regen_warned = true;
        }
    } else if (!fighting) {
        t._regen_t += delta;
        if (t._regen_t >= period) {
            // Starts from zero and drops the rest, so a frame heals one point at most: with a
            // period of 5, a frame of 12 s still gives 1. At full health the wait is used up as
            // well.
            t._regen_t = 0.0;
            if (gs.hp < gs.max_hp()) {
                gs.hp += 1;
                r.hp_gained = true;
                gs.hp_changed.emit();
            }
        }
    }

    t._autosave -= delta;
    if (t._autosave <= 0) {
        t._autosave = FrameTimers::AUTOSAVE_EVERY;
        r.autosave_due = true;
        if (hooks.save_if_allowed) hooks.save_if_allowed();
    }

    // Comes after the save hook, so an autosave in this frame still finds the node timers as they
    // were before the countdown.
    r.regrown = regrow_nodes(gs.node_timers, gs.map_id, delta);
    if (hooks.set_node_depleted)
        for (Cell c : r.regrown) hooks.set_node_depleted(c, false);
    return r;
}

}  // namespace FrameLoop

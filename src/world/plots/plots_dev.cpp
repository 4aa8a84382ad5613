/*
 * Writes straight into the game state, past the checks and costs of normal planting.
 */
#include "world/plots/plots_dev.hpp"

#include <algorithm>

#include "core/game_state.hpp"
#include "core/xp_curve.hpp"

namespace PlotsDev {

void give_seeds(GameState& gs) {
    gs.add_item("carrot_seed", 3);
    gs.add_item("turnip_seed", 2);
    gs.add_item("berry_seed", 1);
    // Set, not added: prestige scaling would miss the level.
    gs.skills_xp["farming"] = XpCurve::xp_for_level(8);
    // Writing skills_xp directly leaves listeners untold, so the signal is sent by hand.
    gs.skill_changed.emit("farming", gs.skill_level("farming"), false);
}

// Replaces whatever record those cells held; with fewer than three plots it fills what there is.
void demo_plots(GameState& gs, const std::string& map_id, const std::vector<Cell>& plots, int64_t now) {
    const size_t n = std::min<size_t>(3, plots.size());
    for (size_t i = 0; i < n; ++i)
        gs.plots[GameState::timer_key(map_id, plots[i])] =
            eng::Json{{"crop", "carrot"}, {"stage", int(i)},    {"stage_started_at", now},
                      {"watered", false}, {"weeds", false},     {"last_touch", now}};
}

}  // namespace PlotsDev

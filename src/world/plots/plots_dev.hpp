#pragma once
// What the development options of the world do to farming: seeds to try the picker with, and
// carrots at three stages to look at.
#include <cstdint>
#include <string>
#include <vector>

#include "core/map_loader.hpp"

class GameState;

namespace PlotsDev {

// 3 carrot, 2 turnip and 1 berry seed, and farming experience of exactly level 8.
void give_seeds(GameState& gs);
// Carrots at stages 0, 1 and 2 on the first three plot cells, planted and touched at `now`.
void demo_plots(GameState& gs, const std::string& map_id, const std::vector<Cell>& plots, int64_t now);

}  // namespace PlotsDev

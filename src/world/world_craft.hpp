#pragma once
// The world's side of the craft screen: which station kinds it opens for, the stage it plays
// effects on, and the "--craft=" option while no options part reads it.
#include <memory>
#include <string_view>

#include "world/ports/craft_port.hpp"

class World;

namespace WorldCraft {

// Every station kind but the ones with screens or actions of their own (bed, board, ...).
bool crafts_at(std::string_view kind);
// Swings through the avatar; puffs through the world's effects at the station near the player.
std::shared_ptr<CraftStage> stage(World& w);
// "--craft=KIND": after 0.3 s, 3 copper ore into the bag and the craft screen for KIND.

}  // namespace WorldCraft

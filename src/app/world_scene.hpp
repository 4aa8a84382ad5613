#pragma once
// The world scene of the game: the world root with the parts the game has so far.
#include "world/world_members.hpp"

struct Services;
class Scenes;

// The factories of every world part and lazy screen that is in.
WorldFactories game_world_factories(Services& services);

// Registers "world" with the scene switcher; the factories must outlive it.
void register_world_scene(Scenes& scenes, Services& services, const WorldFactories& factories);

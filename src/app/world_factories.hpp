#pragma once
// The game's world: the factory table of the parts that are in (each row makes a part that
// implements its port, world/ports/), and the "world" scene registration.
#include <memory>

#include "world/world_parts.hpp"

struct Services;
class Scenes;
class World;
class BattleScene;

// The factories of every world part and lazy screen that is in.
WorldFactories game_world_factories(Services& services);

// Registers "world" with the scene switcher; the factories must outlive it. `make_shot` makes the
// screenshot tool of "--shot=" (none without the development tools).
void register_world_scene(Scenes& scenes, Services& services, const WorldFactories& factories,
                          std::function<std::unique_ptr<eng::Node>()> make_shot = {});

// A turn-based battle screen over this world: its effects and quest events are the world's.
std::unique_ptr<BattleScene> make_battle_scene(Services& services, World& world);

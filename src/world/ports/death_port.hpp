#pragma once
// The death screen (the lazy "death_screen" row). Without one the world respawns the player at
// once after a death and goes to the main menu after a hardcore run's end.
#include "engine/util/json.hpp"

struct DeathPort {
    virtual ~DeathPort() = default;
    // The killer's monster record, or an empty object; the screen has the world respawn.
    virtual void show_death(const eng::Json& killer) = 0;
    // The hall entry of the run that just ended.
    virtual void show_hardcore_over(const eng::Json& entry) = 0;
};

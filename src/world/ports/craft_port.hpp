#pragma once
// The craft screen (the lazy screen "craft_screen") as the world opens it, and what the screen
// asks of the world it shows over. The stage's null object swings nothing and shows nothing.
#include <string>

#include "engine/util/math2d.hpp"

struct CraftPort {
    virtual ~CraftPort() = default;
    virtual void open_station(const std::string& station) = 0;
    virtual bool is_busy() const = 0;
};

struct CraftStage {
    virtual ~CraftStage() = default;
    virtual void swing() {}  // the player's tool swing
    // The puff at the station near the player (else the faced cell), and a red flash on a burn.
    virtual void station_burst(const std::string& /*station*/, eng::Color /*puff*/, bool /*burnt*/) {}
};

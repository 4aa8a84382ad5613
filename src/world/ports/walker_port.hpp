#pragma once
// The walker (the "walker" row; `WalkerPart` implements it): the tap-to-walk path. The null
// object never walks.
#include "core/map_loader.hpp"
#include "engine/util/math2d.hpp"

struct WalkerPort {
    virtual ~WalkerPort() = default;
    virtual void walker_stop() {}
    // True when the walk started (or arrived at once).
    virtual bool walker_go(Cell /*c*/) { return false; }
    virtual bool walker_active() const { return false; }
    // The direction of the path from `pos` for a step of `step` seconds.
    virtual eng::Vec2 walker_dir(eng::Vec2 /*pos*/, float /*step*/) { return {}; }
};

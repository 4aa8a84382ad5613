#pragma once
// The world's effects (`Fx`, its own set-up step). The null object shows nothing: its
// hooks are empty, so `fx().on()` is false.
#include "engine/util/color.hpp"
#include "engine/util/math2d.hpp"
#include "world/node_look.hpp"

struct FxPort {
    virtual ~FxPort() = default;
    virtual const FxHooks& fx() const {
        static const FxHooks none;
        return none;
    }
    virtual void scuff(eng::Vec2 /*pos*/, eng::Color /*color*/) {}  // dust at the feet
};

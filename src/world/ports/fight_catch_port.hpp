#pragma once
// What a trap throw asks of the real-time fight, beside its own port. The null object engages
// nothing and catches nothing.
#include <optional>
#include <string>

#include "core/map_loader.hpp"

struct FightCatchPort {
    virtual ~FightCatchPort() = default;
    // Starts a fight with the wild monster on the cell; false when refused (a danger hold).
    virtual bool engage(Cell /*c*/) { return false; }
    // Takes one trap and rolls the catch at the ring's quality; without one (a boss) it refuses
    // with its message and keeps the trap.
    virtual bool throw_trap(const std::string& /*item*/, std::optional<double> /*quality*/) { return false; }
    virtual std::string target_rank() const { return {}; }  // "" without a target
};

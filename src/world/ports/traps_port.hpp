#pragma once
// Traps thrown in the world. The null object throws nothing.
#include <string>

struct TrapsPort {
    virtual ~TrapsPort() = default;
    virtual void throw_best_trap() {}
    // The hot bar's and the bag's trap: true once the catch ring opens for it, else the catch.
    virtual bool use_trap(const std::string& /*item_id*/) { return false; }
};

#pragma once
// Traps thrown in the world. The null object throws nothing.
#include <string>

struct TrapsPort {
    virtual ~TrapsPort() = default;
    virtual void throw_best_trap() {}
    virtual void use_trap(const std::string& /*item_id*/) {}  // the hot bar's trap
};

#pragma once
// The interaction driver (the "interact" row; `Interact` implements it): what the avatar, the
// map's input and the walker hand it. The null object acts on nothing and is never busy.
#include <string>

#include "core/map_loader.hpp"

struct InteractPort {
    virtual ~InteractPort() = default;
    virtual void try_interact(Cell /*c*/) {}             // acts on a cell
    virtual void set_touch_cell(Cell /*c*/) {}           // the held cell, (-1, -1) for none
    virtual bool gather_busy() const { return false; }   // a gather runs
    virtual void gather_cancel() {}                      // the gather stops
    virtual void stop_auto() {}                          // a queued restart is forgotten
    virtual void held_tick(bool /*held*/, float /*delta*/) {}  // the act key, each fixed step
    virtual void show_tool(const std::string& /*item_id*/, double /*secs*/) {}  // briefly in the hand
};

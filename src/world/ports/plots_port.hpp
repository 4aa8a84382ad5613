#pragma once
// The farm plots (the "plots" row). The null object has none.
#include <string>

#include "core/map_loader.hpp"

struct PlotsPort {
    virtual ~PlotsPort() = default;
    virtual void plots_refresh() {}  // after a cell edit
    virtual void plots_rebuild() {}  // after the whole map was replaced
    virtual std::string plot_interact(Cell /*c*/) { return {}; }  // the reply, "" for none
    // Plants a seed on a cell; the line to say, "" for none.
    virtual std::string plant(Cell /*c*/, const std::string& /*seed*/) { return {}; }
    // The cell's plot state name ("empty", "thirsty", ...) and its description.
    virtual std::string plot_state(Cell /*c*/) { return "empty"; }
    virtual std::string plot_text(Cell /*c*/) { return "Soil"; }
};

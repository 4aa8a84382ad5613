#pragma once
// The wild monsters (the "wild" row). The null object has none.
#include <vector>

#include "core/map_loader.hpp"
#include "world/cell_context.hpp"

namespace eng {
class Node2D;
}

struct WildPort {
    virtual ~WildPort() = default;
    virtual void wild_refresh() {}           // after edits of the map
    virtual void wild_evict(Cell /*c*/) {}   // an edited cell turned unusable
    virtual const WildSpot* wild_at(Cell /*c*/) const { return nullptr; }
    virtual std::vector<Cell> wild_cells() const { return {}; }
    virtual eng::Node2D* wild_sprite(Cell /*c*/) const { return nullptr; }  // the live sprite there
    virtual void redress_wild() {}           // each wild monster dressed again (a new look)
};

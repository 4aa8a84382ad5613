#pragma once
// The farm plots' view of the world root, and the seed picker as the plots reach it.
#include <memory>

#include "core/map_loader.hpp"
#include "world/plots/farm_plots.hpp"

class World;

// What the lazy screen "seed_picker" offers the plots.
struct SeedPickerPort {
    virtual ~SeedPickerPort() = default;
    virtual void open(Cell c) = 0;
};

std::unique_ptr<PlotsWorld> plots_world_of(World& w);

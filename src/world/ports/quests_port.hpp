#pragma once
// Quests and their markers. The null object marks nothing.
#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

struct QuestsPort {
    virtual ~QuestsPort() = default;
    virtual void refresh_markers() {}  // quest markers
    virtual void door_signs() {}
    // The cell the tutorial points at for a step's target; (-1, -1) for none.
    virtual Cell tutorial_target_cell(const eng::Json& /*target*/) const { return {-1, -1}; }
};

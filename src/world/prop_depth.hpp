#pragma once
// Depth of walkers against tall props, see-through fading and the facing of people. Pure.
#include <span>

#include "engine/util/math2d.hpp"

// What depth and fading read of one tall prop.
struct TallPropView {
    float cx = 0;    // horizontal centre
    float foot = 0;  // foot line y (the cell's bottom edge)
    float rw = 0, rh = 0;  // picture size
    int z = 0;       // its depth now
};

namespace PropDepth {

constexpr float FADE_STEP = 0.08f;  // opacity change per frame
constexpr float ON_LINE = 0.5f;     // feet this close below the foot line still count as behind
constexpr float REACH_BELOW = 32;   // feet farther below the foot line are not affected

// The depth of a walker whose feet are at `feet`, lowered behind and raised in front of each
// prop it overlaps, in prop order.
int prop_z(int base, eng::Vec2 feet, float half_w, std::span<const TallPropView> props);
// A tall prop's own depth: 2 while the player's feet are at or above its foot line, else 0.
int tall_z(float player_feet_y, float foot);
// The opacity a prop wants: `see_through` while some feet point stands behind it, else 1.
float wanted_alpha(const TallPropView& p, std::span<const eng::Vec2> feet, float walker_half_w, float see_through);
// `current` moved towards `wanted` by at most FADE_STEP.
float step_alpha(float current, float wanted);
// Where a person faces: towards the player along the larger axis within `turn_px`, else down.
eng::Vec2i look_facing(eng::Vec2 person, eng::Vec2 player, float turn_px);

}  // namespace PropDepth

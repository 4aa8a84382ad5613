/*
 * Compares walkers' feet with the foot line of tall props to settle who is drawn in front, fades
 * props that hide someone, and turns people towards the player. Depth and fading share the ON_LINE
 * tolerance, so both agree on who stands behind.
 */
#include "world/prop_depth.hpp"

#include <cmath>

namespace PropDepth {

int prop_z(int base, eng::Vec2 feet, float half_w, std::span<const TallPropView> props) {
    int z = base;
    for (const TallPropView& p : props) {
        if (std::fabs(feet.x - p.cx) > p.rw / 2 + half_w) continue;
        if (feet.y < p.foot - p.rh || feet.y > p.foot + REACH_BELOW) continue;
        // With base 1 and a prop at z 2 and foot 100, feet at y 100.5 keep 1, while feet at 101
        // get 3.
        if (feet.y <= p.foot + ON_LINE)
            z = std::min(z, p.z - 1);
        else
            z = std::max(z, p.z + 1);
    }
    return z;
}

int tall_z(float player_feet_y, float foot) { return player_feet_y <= foot + ON_LINE ? 2 : 0; }

float wanted_alpha(const TallPropView& p, std::span<const eng::Vec2> feet, float walker_half_w, float see_through) {
    for (const eng::Vec2& f : feet)
        if (std::fabs(f.x - p.cx) <= p.rw / 2 + walker_half_w && f.y >= p.foot - p.rh && f.y <= p.foot + ON_LINE)
            return see_through;
    return 1.f;
}

float step_alpha(float current, float wanted) {
    // The clamp lands exactly on the target: 0.95 towards 1 gives 1, not 1.03.
    if (current < wanted) return std::min(wanted, current + FADE_STEP);
    if (current > wanted) return std::max(wanted, current - FADE_STEP);
    return current;
}

eng::Vec2i look_facing(eng::Vec2 person, eng::Vec2 player, float turn_px) {
    const eng::Vec2 d = player - person;
    const float len = d.length();
    if (!std::isfinite(len) || len > turn_px || len < 0.5f) return {0, 1};
    auto sign_of = [](float v) {
        const float r = std::round(v);
        return r > 0 ? 1 : (r < 0 ? -1 : 0);
    };
    if (std::fabs(d.x) > std::fabs(d.y)) return {sign_of(d.x), 0};
    return {0, sign_of(d.y)};
}

}  // namespace PropDepth

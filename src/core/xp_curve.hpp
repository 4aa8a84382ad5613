#pragma once
// The one experience curve of skills (and, divided down, of monsters).
#include <cstdint>

struct XpCurve {
    static constexpr int MAX_LEVEL = 99;
    // Experience at which a level begins; the level is clamped to 1..99.
    static int64_t xp_for_level(int level);
    // The highest level whose start the experience reaches (1 below 83, 99 from the top entry).
    static int level_for_xp(int64_t xp);
};

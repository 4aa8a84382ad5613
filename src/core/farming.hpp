#pragma once
// Farming rules: crop growth on the wall clock, plot states, weeds, harvests and which seed to
// plant. Times are whole Unix seconds passed in by the caller; plots are plot-state records of
// `GameState::plots`, crops entries of crops.json. Saved plots are user input: every field is
// read tolerantly, the stage clamped to the crop's stages, time sums saturate.
#include <cstdint>
#include <string>
#include <vector>

#include "core/effect_sources.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace Farming {

inline constexpr double WATER_MULT = 0.7;
inline constexpr double WEEDS_HOURS = 24.0;
inline constexpr int MAX_STEPS = 64;  // stage steps of one `advance`

// The farming effect sums the rules read.
struct Effects {
    double grow_cut = 0.0;
    double yield_plus = 0.0;
    double seed_plus = 0.0;
    bool no_weeds = false;
    bool free_water = false;
    static Effects of(const EffectSources& src);
};

int stages(const eng::Json& crop);
// The plot's stage, read as a whole number in 0 .. stages - 1.
int stage(const eng::Json& plot, const eng::Json& crop);
// Seconds of one stage; a missing, non-finite or negative `minutes_per_stage` counts as 0.
double stage_seconds(const eng::Json& crop, bool watered, const Effects& fx = {});
// A copy brought up to now: stages back to back from the stored start, each new one dry.
eng::Json advance(const eng::Json& plot, const eng::Json& crop, int64_t now, const Effects& fx = {});
int stage_of(const eng::Json& plot, const eng::Json& crop, int64_t now, const Effects& fx = {});
bool is_ready(const eng::Json& plot, const eng::Json& crop, int64_t now, const Effects& fx = {});
bool weeds_due(const eng::Json& plot, int64_t now, double hours = WEEDS_HOURS);
bool can_plant(int farming_level, const eng::Json& crop);
std::string crop_for_seed(std::string_view seed, const eng::Json& crops);

// The hint when the player works an empty plot without a seed to plant.
std::string no_seed_line(const eng::Json& bag, int farming_level, const eng::Json& crops, const eng::Json& items,
                         const eng::Json& shop, std::string_view seller);
std::string first_plantable_seed(const eng::Json& bag, int farming_level, const eng::Json& crops,
                                 const eng::Json& items);

// A seed the bag holds, with the crop it grows and whether the farming level can plant it.
struct SeedRow {
    std::string seed, crop, name;
    int64_t have = 0;
    int level = 1;
    bool ok = false;
};

// The bag's seeds, lowest crop level first, then by seed id.
std::vector<SeedRow> seed_rows(const eng::Json& bag, int farming_level, const eng::Json& crops,
                               const eng::Json& items);
int plantable_kinds(const eng::Json& bag, int farming_level, const eng::Json& crops, const eng::Json& items);

// Watered in at least half of the growing stages.
bool tended(const eng::Json& plot, const eng::Json& crop);

struct Harvest {
    int64_t crop_n = 0, seed_n = 0, xp = 0;
};
// Draws the yield, then the seeds back, from `rng`; nothing else.
Harvest harvest_result(const eng::Json& crop, eng::Rng& rng, bool well_tended = false, const Effects& fx = {});

// "empty", "weeds", "ready", "watered" or "thirsty".
std::string plot_state(const eng::Json& plot, const eng::Json& crop, int64_t now, const Effects& fx = {});
// The item shown after working a plot of that state.
std::string tool_for(std::string_view state);

// True when the items table has "hoe", the stats do not hold `hoe_given` as a true value and
// the bag holds no hoe: the world then gives the one-time hoe.
bool needs_hoe(const eng::Json& bag, const eng::Json& stats, const eng::Json& items);

}  // namespace Farming

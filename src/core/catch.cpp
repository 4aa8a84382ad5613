/*
 * Grades the timing of a throw and turns it into a catch chance. A size from ring_size can be
 * graded by ring_quality, and that 0..1 grade is the form odds and ring_word take. No state is
 * kept but the constant table of defaults.
 */
#include "core/catch.hpp"

#include <algorithm>
#include <cmath>

using eng::Json;

namespace {

double cfg(const Json& ring_cfg, const char* key) {
    return eng::jnum(ring_cfg, key, eng::jnum(Catch::ring_defaults(), key));
}

}  // namespace

namespace Catch {

const Json& ring_defaults() {
    static const Json table = {{"low", 0.4},       {"high", 1.4},     {"shrink_s", 1.1},
                               {"sweet", 0.22},    {"radius_px", 44}, {"level_gap", 0.03},
                               {"level_floor", 0.3}};
    return table;
}

double trap_mult(int tier) {
    switch (std::clamp(tier, 1, 3)) {
        case 3: return 2.0;
        case 2: return 1.5;
        default: return 1.0;
    }
}

// With the default ring, rate 0.4, tier 2 and ring 0.5 give r = 0.9 and 0.4 * 1.5 * 0.9 = 0.54.
// Pity is added after the factors, so a level gap never shrinks it.
double odds(double catch_rate, int trap_tier, double ring, const Json& ring_cfg, int fails, double pity,
            double level_mult) {
    const double q = std::isnan(ring) ? 0.0 : std::clamp(ring, 0.0, 1.0);
    const double low = cfg(ring_cfg, "low"), high = cfg(ring_cfg, "high");
    const double r = low + (high - low) * q;
    const double raw = catch_rate * trap_mult(trap_tier) * r * level_mult + std::max(0, fails) * pity;
    // Tested before the clamp, which would pass a NaN through.
    if (std::isnan(raw)) return 0.05;
    return std::clamp(raw, 0.05, 0.95);
}

double ring_quality(double size, double sweet) {
    if (size <= sweet) return 1.0;
    // With sweet 0.22, size 0.61 gives 1 - 0.39 / 0.78 = 0.5.
    const double q = 1.0 - (size - sweet) / std::max(0.001, 1.0 - sweet);
    return std::isnan(q) ? 0.0 : std::clamp(q, 0.0, 1.0);
}

double ring_size(double t, double shrink_s) {
    const double s = std::max(0.05, shrink_s);
    const double e = std::max(0.0, t);
    // fmod of infinity is NaN.
    if (!std::isfinite(e)) return 1.0;
    return 1.0 - std::fmod(e, s) / s;
}

double level_mult(int mon_level, int you, const Json& ring_cfg) {
    // Subtracted as doubles, so extreme levels cannot overflow.
    const double over = std::max(0.0, double(mon_level) - you);
    return std::max(cfg(ring_cfg, "level_floor"), 1.0 - over * cfg(ring_cfg, "level_gap"));
}

std::string ring_word(double ring) {
    if (ring >= 1.0) return "Perfect!";
    if (ring >= 0.6) return "Great!";
    if (ring >= 0.3) return "Good";
    return "Okay";
}

std::string best_trap(const Json& inventory, const Json& items) {
    if (!inventory.is_object()) return "";
    std::string best;
    int best_tier = 0;
    for (const auto& [id, count] : inventory.items()) {
        if (eng::as_int64(count) <= 0) continue;
        const Json* it = eng::jget(items, id);
        if (!it || !it->is_object() || eng::jstr(*it, "kind") != "trap") continue;
        const int tier = eng::jint(*it, "tier", 1);
        // The empty test lets a first trap of tier 0 or below count.
        if (best.empty() || tier > best_tier) {
            best = id;
            best_tier = tier;
        }
    }
    return best;
}

}  // namespace Catch

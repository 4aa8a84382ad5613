/*
 * Turns levels, held tools and the tuning into the numbers a gather runs on. No state is kept
 * between calls: the results follow from the arguments alone, except in next_moment, which draws
 * from the caller's generator. Tuning keys that are missing fall back to the defaults written
 * where they are read.
 */
#include "world/gather.hpp"

#include <algorithm>
#include <cmath>

#include "core/rounding.hpp"
#include "engine/util/color.hpp"

namespace {

struct Best {
    std::string id;
    int tier = 0;
    bool found = false;
};

Best best_tool(const eng::Json& bag, const eng::Json& items, std::string_view kind) {
    Best best;
    if (!bag.is_object() || !items.is_object() || kind.empty()) return best;
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        if (eng::as_int64(it.value(), 0) <= 0) continue;
        const eng::Json* item = eng::jget(items, it.key());
        if (!item || !item->is_object()) continue;
        if (eng::jstr(*item, "kind") != "tool" || eng::jstr(*item, "tool") != kind) continue;
        const int tier = eng::jint(*item, "tier", 0);
        // A strictly higher tier is needed to replace the pick, which keeps the first on a tie;
        // `found` lets a first tool of tier 0 or below be taken at all.
        if (!best.found || tier > best.tier) best = {it.key(), tier, true};
    }
    return best;
}

}  // namespace

std::string Gather::tool_name(std::string_view kind) {
    for (const auto& [k, name] : TOOL_NAMES)
        if (k == kind) return std::string(name);
    return std::string(kind);
}

std::string Gather::best_tool_id(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind) {
    return best_tool(bag, items, tool_kind).id;
}

int Gather::best_tool_tier(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind) {
    return best_tool(bag, items, tool_kind).tier;
}

int Gather::hits_for(int base_hits, int level, int need, int tier) {
    // Ten base hits at level 41 for a need of 1 give f = 0.8, so 8 hits, and a tier 2 tool leaves
    // 7. The 0.4 floor is reached 120 levels above the need.
    const double f = std::max(0.4, 1.0 - 0.005 * (double(level) - double(need)));
    const double hits = double(round_int(double(base_hits) * f)) - (double(tier) - 1.0);
    return hits < 1 ? 1 : round_int(hits);
}

double Gather::hit_chance(int level, int need, int tier, const eng::Json& tuning) {
    double lo = eng::jnum(tuning, "hit_min", 0.25), hi = eng::jnum(tuning, "hit_max", 0.95);
    // std::clamp needs lo <= hi and would pass a NaN through, hence the swap and the test below.
    // By the defaults, 10 levels over the need with a tier 2 tool give 0.55 + 0.15 + 0.08 = 0.78.
    if (lo > hi) std::swap(lo, hi);
    const double c = eng::jnum(tuning, "hit_base", 0.55) +
                     (double(level) - double(need)) * eng::jnum(tuning, "hit_per_level", 0.015) +
                     (double(tier) - 1.0) * eng::jnum(tuning, "hit_per_tier", 0.08);
    return std::clamp(std::isnan(c) ? lo : c, lo, hi);
}

double Gather::next_moment(const eng::Json& tuning, eng::Rng& rng) {
    static const eng::Json none;
    const eng::Json* every = eng::jget(tuning, "moment_every_s");
    const eng::NumRange r = eng::jrange(every ? *every : none, 1.4, 3.2);
    return rng.randf_range(r.lo, r.hi);
}

eng::Color Gather::cue_color(const eng::Json& tuning, std::string_view skill) {
    const std::string text = eng::jstr(eng::jobj(tuning, "colors"), skill, DEFAULT_COLOR);
    auto c = eng::parse_html_color(text);
    if (!c) c = eng::parse_html_color(DEFAULT_COLOR);
    return eng::to_color(*c);
}

std::string Gather::cue_word(const eng::Json& tuning, std::string_view skill) {
    return eng::jstr(eng::jobj(tuning, "words"), skill, DEFAULT_WORD);
}

int64_t Gather::gather_xp(double xp, bool window_hit, const eng::Json& tuning) {
    if (window_hit) xp *= 1.0 + eng::jnum(tuning, "moment_xp_bonus", 0.5);
    return round_int(xp);
}

double Gather::regrow_s(double respawn_s, double cut) {
    // A cut of 0.25 turns 60 s into 45 s; NaN counts as no cut.
    return respawn_s * (1.0 - std::clamp(std::isnan(cut) ? 0.0 : cut, 0.0, 0.9));
}

std::string Gather::verb(std::string_view skill, bool ongoing) {
    if (skill == "woodcutting") return ongoing ? "chopping" : "chop";
    if (skill == "mining") return ongoing ? "mining" : "mine";
    if (skill == "fishing") return ongoing ? "fishing" : "fish";
    return ongoing ? "working" : "work";
}

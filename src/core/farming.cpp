/*
 * Computes farm plots from saved timestamps instead of ticking them. advance() takes a plot, its
 * crop and the current time and returns a copy moved on by the stages that have passed; stage_of,
 * is_ready and plot_state ask through it, so the caller's plot stays unchanged. The seed functions
 * link bag items to crops through crop_for_seed and build the picker rows and hints from that.
 * Time and amount sums saturate, so extreme values in a saved game do not overflow.
 */
#include "core/farming.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/perks.hpp"
#include "core/rounding.hpp"
#include "core/shop.hpp"
#include "engine/util/clamp_to.hpp"
#include "engine/util/strings.hpp"

namespace Farming {

using eng::Json;

namespace {

// A stat counts as given when it is true or a number other than 0.
bool truthy(const Json* v) {
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return eng::as_num(*v) != 0.0;
    return false;
}

int64_t sat_sub(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

int64_t sat_mul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

int level_of(const Json& crop) { return eng::jint(crop, "level", 1); }

// [min, max] ordered; anything but two numbers reads [1, 1].
std::pair<int64_t, int64_t> pair_of(const Json& crop, std::string_view key) {
    const Json* v = eng::jget(crop, key);
    if (!v || !v->is_array() || v->size() != 2 || !eng::is_number((*v)[0]) || !eng::is_number((*v)[1])) return {1, 1};
    const int64_t a = eng::as_int64((*v)[0]), b = eng::as_int64((*v)[1]);
    return {std::min(a, b), std::max(a, b)};
}

int64_t held(const Json& count) { return eng::is_number(count) ? eng::as_int64(count) : 0; }

std::string item_name(const Json& items, std::string_view id) {
    return eng::jstr(eng::jobj(items, id), "name", id);
}

}  // namespace

Effects Effects::of(const EffectSources& src) {
    Effects e;
    e.grow_cut = Perks::v(src, "grow_cut", "farming");
    e.yield_plus = Perks::v(src, "yield_plus", "farming");
    e.seed_plus = Perks::v(src, "seed_plus", "farming");
    e.no_weeds = Perks::on(src, "no_weeds", "farming");
    e.free_water = Perks::on(src, "free_water", "farming");
    return e;
}

int stages(const Json& crop) {
    // At least one stage, so stages() - 1 is never negative and the clamp in stage() has valid
    // bounds.
    return std::max<int>(1, int(eng::jarr(eng::jobj(crop, "tile"), "vantle").size()));
}

int stage(const Json& plot, const Json& crop) {
    const Json* s = eng::jget(plot, "stage");
    // A saved stage beyond the crop's list is pulled back: 9 on a crop of 4 stages reads 3.
    return std::clamp(s ? eng::as_int(*s, 0) : 0, 0, stages(crop) - 1);
}

double stage_seconds(const Json& crop, bool watered, const Effects& fx) {
    double minutes = eng::jnum(crop, "minutes_per_stage", 0.0);
    if (!std::isfinite(minutes) || minutes < 0) minutes = 0;
    // The cut stops at 0.9, so perks alone never bring a stage to zero. With 10 minutes, no water
    // and a cut of 0.25, a stage takes 600 * 0.75 = 450 seconds.
    const double cut = std::isfinite(fx.grow_cut) ? std::clamp(fx.grow_cut, 0.0, 0.9) : 0.0;
    const double s = minutes * 60.0 * (watered ? WATER_MULT : 1.0) * (1.0 - cut);
    return std::isfinite(s) ? s : std::numeric_limits<double>::max();
}

Json advance(const Json& plot, const Json& crop, int64_t now, const Effects& fx) {
    Json p = plot.is_object() ? plot : Json::object();
    const int last = stages(crop) - 1;
    int s = stage(p, crop);
    // Weeds stop growth: the plot comes back as it was, however much time has passed.
    if (eng::jbool(p, "weeds", false)) return p;
    int64_t started = eng::jint64(p, "stage_started_at", 0);
    bool watered = eng::jbool(p, "watered", false);
    const int from = s;
    // Several stages can pass in one call after a long absence; MAX_STEPS bounds the loop.
    for (int step = 0; step < MAX_STEPS && s < last; ++step) {
        const double need = stage_seconds(crop, watered, fx);
        // A clock set back before the stage's start counts as no time passed.
        const int64_t elapsed = std::max<int64_t>(0, sat_sub(now, started));
        if (double(elapsed) < need) break;
        ++s;
        // The start moves by the stage's length, not to `now`, so spare time carries over. With
        // dry stages of 600 seconds, a start at 0 and now at 1500, two stages pass, the start
        // becomes 1200 and 300 seconds count towards the next.
        started = sat_add(started, eng::clamp_to<int64_t>(std::round(need)));
        // Water speeds up only the stage it was given in; later stages in this loop run at the dry
        // pace.
        watered = false;
    }
    // Without a stage change the fields stay untouched, so a watered plot keeps its water.
    if (s != from) {
        p["stage"] = s;
        p["stage_started_at"] = started;
        p["watered"] = false;
    }
    return p;
}

int stage_of(const Json& plot, const Json& crop, int64_t now, const Effects& fx) {
    return stage(advance(plot, crop, now, fx), crop);
}

bool is_ready(const Json& plot, const Json& crop, int64_t now, const Effects& fx) {
    return stage_of(plot, crop, now, fx) >= stages(crop) - 1;
}

bool weeds_due(const Json& plot, int64_t now, double hours) {
    const Json* t = eng::jget(plot, "last_touch");
    // A plot without a usable last_touch counts as touched now, so its weeds are not due.
    const int64_t touch = t && eng::is_number(*t) ? eng::as_int64(*t) : now;
    return double(sat_sub(now, touch)) > hours * 3600.0;
}

bool can_plant(int farming_level, const Json& crop) { return farming_level >= level_of(crop); }

std::string crop_for_seed(std::string_view seed, const Json& crops) {
    // The empty check matters: text_of gives an empty text for a crop without a seed, which would
    // otherwise match.
    if (seed.empty() || !crops.is_object()) return {};
    for (auto it = crops.begin(); it != crops.end(); ++it)
        if (text_of(*it, "seed") == seed) return it.key();
    return {};
}

std::string no_seed_line(const Json& bag, int farming_level, const Json& crops, const Json& items, const Json& shop,
                         std::string_view seller) {
    if (bag.is_object())
        for (auto it = bag.begin(); it != bag.end(); ++it) {
            if (held(*it) <= 0) continue;
            const std::string crop = crop_for_seed(it.key(), crops);
            // Plantable seeds are passed over, so the line suits only a bag that holds none. The
            // empty test must come first, because crops[crop] needs a key that exists.
            if (crop.empty() || can_plant(farming_level, crops[crop])) continue;
            return eng::strf("No seed you can plant. Your %s needs Farming %d.", item_name(items, it.key()).c_str(),
                             level_of(crops[crop]));
        }
    std::string best;
    int best_level = 0;
    int64_t best_price = 0;
    for (const Json& e : eng::jarr(shop, "buy")) {
        const std::string seed = eng::jstr(e, "item");
        const std::string crop = crop_for_seed(seed, crops);
        if (crop.empty() || !can_plant(farming_level, crops[crop])) continue;
        // A shelf entry the shop will not sell at a price is no hint.
        const int64_t price = Shop::buy_price(seed, shop);
        if (price < 0) continue;
        // The highest level the player can plant wins; on a tie the earlier shelf entry stays.
        if (best.empty() || level_of(crops[crop]) > best_level) {
            best = seed;
            best_level = level_of(crops[crop]);
            best_price = price;
        }
    }
    if (best.empty()) return "You have no seed you can plant yet.";
    const std::string who = seller.empty() ? std::string("The shop") : std::string(seller);
    return eng::strf("No seeds. %s in town sells %s for %lld coins.", who.c_str(), item_name(items, best).c_str(),
                     static_cast<long long>(best_price));
}

std::vector<SeedRow> seed_rows(const Json& bag, int farming_level, const Json& crops, const Json& items) {
    std::vector<SeedRow> rows;
    if (!bag.is_object()) return rows;
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        // Needs a positive count and a known item, so leftover zero counts and removed items give
        // no row.
        if (held(*it) <= 0 || !eng::jhas(items, it.key())) continue;
        const std::string crop = crop_for_seed(it.key(), crops);
        if (crop.empty()) continue;
        SeedRow r;
        r.seed = it.key();
        r.crop = crop;
        r.name = item_name(items, it.key());
        r.have = held(*it);
        r.level = level_of(crops[crop]);
        r.ok = can_plant(farming_level, crops[crop]);
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SeedRow& a, const SeedRow& b) {
        // Equal levels fall back to the seed id, which keeps the order fixed whatever the bag's
        // order.
        return a.level != b.level ? a.level < b.level : a.seed < b.seed;
    });
    return rows;
}

std::string first_plantable_seed(const Json& bag, int farming_level, const Json& crops, const Json& items) {
    const SeedRow* best = nullptr;
    const std::vector<SeedRow> rows = seed_rows(bag, farming_level, crops, items);
    for (const SeedRow& r : rows)
        if (r.ok && (!best || r.level > best->level || (r.level == best->level && r.seed < best->seed))) best = &r;
    return best ? best->seed : std::string();
}

int plantable_kinds(const Json& bag, int farming_level, const Json& crops, const Json& items) {
    const std::vector<SeedRow> rows = seed_rows(bag, farming_level, crops, items);
    // Counts kinds, not amounts: twelve of one seed count as 1.
    return int(std::count_if(rows.begin(), rows.end(), [](const SeedRow& r) { return r.ok; }));
}

bool tended(const Json& plot, const Json& crop) {
    const Json* w = eng::jget(plot, "waters");
    const int64_t waters = w ? std::max<int64_t>(0, eng::as_int64(*w, 0)) : 0;
    // Water in at least half of the growth steps is enough: 5 stages have 4 steps and need 2
    // waterings, 6 stages need 3. A crop with one stage passes with none.
    return sat_mul(waters, 2) >= stages(crop) - 1;
}

Harvest harvest_result(const Json& crop, eng::Rng& rng, bool well_tended, const Effects& fx) {
    const auto [ylo, yhi] = pair_of(crop, "yield");
    const auto [slo, shi] = pair_of(crop, "seed_back");
    Harvest h;
    // A yield roll of 3 with yield_plus 1 on a tended plot gives 5 crops.
    h.crop_n = sat_add(sat_add(rng.range(ylo, yhi), eng::clamp_to<int64_t>(fx.yield_plus)), well_tended ? 1 : 0);
    h.seed_n = sat_add(rng.range(slo, shi), eng::clamp_to<int64_t>(fx.seed_plus));
    h.crop_n = std::max<int64_t>(0, h.crop_n);
    h.seed_n = std::max<int64_t>(0, h.seed_n);
    // Experience is paid per crop, not per seed, and comes after the floor at 0 so a negative
    // bonus cannot make it negative. 5 crops at 10 xp give 50.
    h.xp = sat_mul(std::max<int64_t>(0, eng::jint64(crop, "xp", 0)), h.crop_n);
    return h;
}

std::string plot_state(const Json& plot, const Json& crop, int64_t now, const Effects& fx) {
    if (!plot.is_object() || plot.empty() || !crop.is_object() || crop.empty()) return "empty";
    // Weeds are tested before ripeness, so an overgrown ripe plot reads "weeds" and must be
    // cleared first.
    if (eng::jbool(plot, "weeds", false)) return "weeds";
    if (is_ready(plot, crop, now, fx)) return "ready";
    return eng::jbool(plot, "watered", false) ? "watered" : "thirsty";
}

std::string tool_for(std::string_view state) {
    // Only a growing plot takes the bucket; "empty", "weeds", "ready" and any unknown state give
    // the hoe.
    return state == "thirsty" || state == "watered" ? "bucket" : "hoe";
}

bool needs_hoe(const Json& bag, const Json& stats, const Json& items) {
    if (!eng::jhas(items, "hoe")) return false;
    // Once hoe_given is set the answer stays false, even if the bag no longer holds a hoe.
    if (truthy(eng::jget(stats, "hoe_given"))) return false;
    return eng::jint64(bag, "hoe", 0) <= 0;
}

}  // namespace Farming

/*
 * Turns the day time into what the world shows: a tint blended between neighbouring colour keys, a
 * darkness taken from that tint, and a clock text. Day times pass through wrap01 first, so a
 * running count of days works as well as a fraction. The functions keep no state; the caller holds
 * the day time and adds step() to it.
 */
#include "core/day_night.hpp"

#include <algorithm>
#include <cmath>

#include "engine/util/strings.hpp"

namespace DayNight {

namespace {

struct Key {
    double t;
    eng::Rgba c;
};

// A key that is not [number, colour] is skipped, so a hand-edited table never breaks the tint.
bool read_key(const eng::Json& k, Key& out) {
    if (!k.is_array() || k.size() < 2 || !k[0].is_number() || !k[1].is_string()) return false;
    auto c = eng::parse_html_color(k[1].get_ref<const std::string&>());
    if (!c) return false;
    out = {eng::as_num(k[0]), *c};
    return true;
}

// fmod keeps the sign, so a negative time is shifted up: -0.25 becomes 0.75. NaN and infinity read
// as midnight.
double wrap01(double t) {
    if (!std::isfinite(t)) return 0.0;
    double f = std::fmod(t, 1.0);
    return f < 0 ? f + 1.0 : f;
}

}  // namespace

eng::Rgba color_at(double day_time, const eng::Json& day, const std::string& map_id) {
    if (!map_id.empty()) {
        const eng::Json& indoor = eng::jobj(day, "indoor");
        if (const eng::Json* v = eng::jget(indoor, map_id)) {
            if (auto c = eng::parse_html_color(eng::as_str(*v))) return *c;
        }
    }
    // Walked in place, one pair of neighbouring keys at a time: this runs every frame.
    const double t = wrap01(day_time);
    Key prev{}, cur{};
    bool have_prev = false, any = false;
    for (const eng::Json& k : eng::jarr(day, "colors")) {
        if (!read_key(k, cur)) continue;
        any = true;
        if (have_prev && prev.t <= t && t <= cur.t) {
            // The floor avoids dividing by zero when two keys share a time.
            const double span = std::max(cur.t - prev.t, 0.0001);
            return eng::mix(prev.c, cur.c, (t - prev.t) / span);
        }
        prev = cur;
        have_prev = true;
    }
    // No pair encloses t, so the last readable key's colour holds, also for times before the first
    // key.
    return any ? prev.c : eng::Rgba{};
}

double darkness(const eng::Rgba& c) {
    const double mean = (double(c.r) + c.g + c.b) / 3.0;
    return std::clamp(1.0 - mean, 0.0, 1.0) / 0.55;
}

std::string clock(double day_time) {
    const int minutes = int(wrap01(day_time) * 24 * 60);
    const int hour = minutes / 60;
    // 0.27 of a day is 388 whole minutes: hour 6, minute 28, shown as "6:20 am".
    const int minute = (minutes % 60) / 10 * 10;
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return eng::strf("%d:%02d %s", h12, minute, hour < 12 ? "am" : "pm");
}

double step(double seconds, const eng::Json& day) {
    // The floor of one second keeps a zero or negative day_minutes from dividing by zero or
    // turning the clock back.
    return seconds / std::max(1.0, eng::jnum(day, "day_minutes", 20.0) * 60.0);
}

}  // namespace DayNight

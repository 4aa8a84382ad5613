#include "core/day_night.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/util/strings.hpp"

namespace DayNight {

namespace {

struct Key {
    double t;
    eng::Rgba c;
};

// Keys that are not [number, colour] are skipped, so a hand-edited table never breaks the tint.
std::vector<Key> keys_of(const eng::Json& day) {
    std::vector<Key> out;
    for (const eng::Json& k : eng::jarr(day, "colors")) {
        if (!k.is_array() || k.size() < 2 || !k[0].is_number() || !k[1].is_string()) continue;
        auto c = eng::parse_html_color(k[1].get<std::string>());
        if (!c) continue;
        out.push_back({eng::as_num(k[0]), *c});
    }
    return out;
}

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
    const std::vector<Key> keys = keys_of(day);
    if (keys.empty()) return eng::Rgba{};
    const double t = wrap01(day_time);
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const Key& a = keys[k];
        const Key& b = keys[k + 1];
        if (a.t <= t && t <= b.t) {
            const double span = std::max(b.t - a.t, 0.0001);
            return eng::mix(a.c, b.c, (t - a.t) / span);
        }
    }
    return keys.back().c;
}

double darkness(const eng::Rgba& c) {
    const double mean = (double(c.r) + c.g + c.b) / 3.0;
    return std::clamp(1.0 - mean, 0.0, 1.0) / 0.55;
}

std::string clock(double day_time) {
    const int minutes = int(wrap01(day_time) * 24 * 60);
    const int hour = minutes / 60;
    const int minute = (minutes % 60) / 10 * 10;
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return eng::strf("%d:%02d %s", h12, minute, hour < 12 ? "am" : "pm");
}

double step(double seconds, const eng::Json& day) {
    return seconds / std::max(1.0, eng::jnum(day, "day_minutes", 20.0) * 60.0);
}

}  // namespace DayNight

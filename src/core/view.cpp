/*
 * Turns a window size into a whole scale and a canvas size, and keeps the world zoom on a fixed
 * list of steps. The canvas is the window divided by the scale, so a larger window shows more than
 * the base size rather than a stretched picture.
 */
#include "core/view.hpp"

#include <algorithm>
#include <cmath>

#include "core/services.hpp"
#include "core/settings.hpp"

const std::vector<double>& View::PC_ZOOMS() {
    static const std::vector<double> z{3, 4, 5, 6, 8};
    return z;
}

const std::vector<double>& View::PHONE_ZOOMS() {
    static const std::vector<double> z{1.5, 2, 3};
    return z;
}

// A 1920x1080 window gives 3. One smaller than the base would give 0, and the callers divide by
// this, so it is raised to 1.
int View::integer_scale(eng::Vec2i win) { return std::max(1, std::min(win.x / BASE.x, win.y / BASE.y)); }

eng::Vec2i View::fitted_size(eng::Vec2i win) {
    const int k = integer_scale(win);
    return {std::max(1, win.x / k), std::max(1, win.y / k)};
}

bool View::fit_changes(bool has_display, eng::Vec2i win, eng::Vec2i current, eng::Vec2i& out) {
    if (!has_display || win.x < MIN_WINDOW || win.y < MIN_WINDOW) return false;
    const eng::Vec2i size = fitted_size(win);
    if (size == current) return false;
    out = size;
    return true;
}

double View::saved_zoom(const Settings& settings, bool pc) {
    const double def = default_zoom(pc);
    const double z = setting_float(settings.get_value(zoom_key(pc)), def);
    return std::isfinite(z) && z > 0 ? z : def;
}

// Snaps to the nearest step first, then moves by dir and stops at the ends: on a PC 7 snaps to 6,
// and one step up gives 8.
double View::step(double z, int dir, bool pc) {
    const auto& list = zooms(pc);
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i)
        if (std::abs(list[i] - z) < std::abs(list[best] - z)) best = i;  // a tie keeps the earlier
    const long at = std::clamp(long(best) + long(dir), 0L, long(list.size()) - 1);
    return list[size_t(at)];
}

bool View::is_pc(const Services& s) {
    const bool phone = s.is_mobile && s.is_mobile();
    return is_pc(!phone, s.has_display && s.has_display());
}

double View::saved_zoom(const Services& s) {
    const bool pc = is_pc(s);
    return s.settings ? saved_zoom(*s.settings, pc) : default_zoom(pc);
}

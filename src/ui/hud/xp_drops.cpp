/*
 * Works out the text, place and opacity of experience drops, and draws the red edge pulse. The
 * drop functions depend only on their arguments. The pulse has a small cycle: pulse() starts the
 * clock and shows the control, advance() runs it down and hides it, and draw() reads the time left
 * as ring opacities.
 */
#include "ui/hud/xp_drops.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/xp_curve.hpp"
#include "engine/render/canvas.hpp"
#include "engine/util/strings.hpp"
#include "ui/hud/hud_lines.hpp"

std::string XpDrops::skill_name(std::string_view id) {
    std::string out(id);
    bool start = true;
    for (char& ch : out) {
        if (ch == '_') ch = ' ';
        // Only ASCII letters are raised, at the start and after each space or underscore.
        if (start && ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
        start = ch == ' ';
    }
    return out;
}

std::string XpDrops::drop_text(std::string_view skill, int64_t amount) {
    return eng::strf("+%lld %s", static_cast<long long>(amount), skill_name(skill).c_str());
}

eng::Vec2 XpDrops::drop_start(float screen_w, size_t live) {
    const float w = screen_w > 0 ? screen_w : 640;
    // An unknown width counts as 640, which gives x = 410. Two live drops put the next at y = 30 +
    // 2 * 14 = 58; from four on it stays at 86.
    return {w / 2 + RIGHT_OF_CENTRE, TOP + ROW * float(std::min<size_t>(live, ROWS))};
}

float XpDrops::drop_alpha(double age) {
    const double solid = DROP_LIFE * SOLID_SHARE;
    if (age < solid) return 1;
    // The fade runs from 0.96 s to 1.6 s, so an age of 1.28 s gives 0.5.
    return float(std::clamp(1.0 - (age - solid) / (DROP_LIFE - solid), 0.0, 1.0));
}

XpDrops::Tracker XpDrops::tracker(std::string_view skill, int64_t xp) {
    const std::string name = skill_name(skill);
    const int level = XpCurve::level_for_xp(xp);
    // Level 99 has no next level to count towards, so the bar is simply full.
    if (level >= 99)
        return {eng::strf("%s 99   %s xp", name.c_str(), HudLines::group_thousands(xp).c_str()), 100};
    const int64_t lo = XpCurve::xp_for_level(level), hi = XpCurve::xp_for_level(level + 1);
    const std::string into = HudLines::group_thousands(xp - lo), span = HudLines::group_thousands(hi - lo),
                      left = HudLines::group_thousands(hi - xp);
    return {eng::strf("%s %d   %s / %s   (%s to %d)", name.c_str(), level, into.c_str(), span.c_str(), left.c_str(),
                      level + 1),
            100.0 * double(xp - lo) / double(std::max<int64_t>(1, hi - lo))};
}

// --- the pulse ---------------------------------------------------------------------------------

LowHpPulse::LowHpPulse() {
    set_name("LowHpPulse");
    mouse_filter = eng::MouseFilter::ignore;
    set_full_rect();
    set_visible(false);
}

void LowHpPulse::pulse(double seconds) {
    // The floor of 0.1 also catches NaN and infinity, and keeps _total usable as a divisor. A
    // second call restarts a running pulse.
    _total = std::max(0.1, std::isfinite(seconds) ? seconds : 0.1);
    _left = _total;
    set_visible(true);
}

void LowHpPulse::advance(double dt) {
    if (_left <= 0) return;
    _left -= dt;
    if (_left <= 0) {
        _left = 0;
        set_visible(false);
    }
}

std::array<float, LowHpPulse::RINGS> LowHpPulse::ring_alphas(double k) {
    // Half a sine wave fades the pulse in and out: k = 0.5 gives the outer ring 0.55 and ring 4
    // half of that, 0.275.
    const float a = PEAK * float(std::sin(std::clamp(k, 0.0, 1.0) * std::numbers::pi));
    std::array<float, RINGS> out{};
    for (int i = 0; i < RINGS; ++i) out[size_t(i)] = std::max(0.f, a * (1 - float(i) / RINGS));
    return out;
}

void LowHpPulse::draw(eng::Canvas& c) {
    if (_left <= 0) return;
    const eng::Vec2 s = size();
    // Each ring is half a band thick and inset by as much again: on 1000 x 600 the rings lie 15 px
    // apart.
    const float band = 0.05f * std::min(s.x, s.y), half = band / 2;
    const std::array<float, RINGS> alphas = ring_alphas();
    for (int i = 0; i < RINGS; ++i) {
        const float in = float(i) * half;
        if (s.x - 2 * in <= 0 || s.y - 2 * in <= 0) break;
        c.draw_rect({in, in, s.x - 2 * in, s.y - 2 * in}, RED.with_alpha(alphas[size_t(i)]), false, half);
    }
}

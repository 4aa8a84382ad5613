#include "ui/hud/hud_layout.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/settings.hpp"

namespace HudLayout {

namespace {

// Far past any screen, and still a float.
constexpr double BIG = 1e9;

// A finite number, or nothing (a bool, a text, a vector, NaN, infinity or absent).
std::optional<double> finite_number(const SettingValue& v) {
    double d;
    if (auto i = std::get_if<int64_t>(&v)) d = double(*i);
    else if (auto f = std::get_if<double>(&v)) d = *f;
    else return std::nullopt;
    if (!std::isfinite(d)) return std::nullopt;
    return std::clamp(d, -BIG, BIG);
}

float finite_or(float v, float def) { return std::isfinite(v) ? v : def; }

}  // namespace

Piece piece_of(std::string_view what) {
    if (what == "msg") return Piece::msg;
    if (what == "bar") return Piece::bar;
    return Piece::toast;
}

eng::Vec2 stored(const Settings& s, Piece p) {
    switch (p) {
        case Piece::msg: return {0, float(finite_number(s.ui_get(SettingKeys::UI_HUD_MSG_DY)).value_or(DEF_MSG_DY))};
        case Piece::bar: return {0, float(finite_number(s.ui_get(SettingKeys::UI_HUD_BAR_DY)).value_or(DEF_BAR_DY))};
        case Piece::toast: break;
    }
    const SettingValue v = s.ui_get(SettingKeys::UI_HUD_TOAST_OFFSET);
    const auto* vec = std::get_if<SettingVec2>(&v);
    if (!vec || !std::isfinite(vec->x) || !std::isfinite(vec->y)) return DEF_TOAST_OFF;
    return {float(std::clamp(vec->x, -BIG, BIG)), float(std::clamp(vec->y, -BIG, BIG))};
}

eng::Vec2 clamp(Piece p, eng::Vec2 off, eng::Vec2 screen) {
    const float w = screen.x, h = screen.y;
    switch (p) {
        // The line's top sits dy above the bottom edge, so MSG_H..H keeps the whole line on
        // screen: 0 would push it under the bottom edge, and H puts it at the very top.
        case Piece::msg: return {0, std::clamp(finite_or(off.y, DEF_MSG_DY), MSG_H, std::max(MSG_H, h))};
        case Piece::bar: return {0, std::clamp(finite_or(off.y, DEF_BAR_DY), BAR_H, std::max(BAR_H, h))};
        case Piece::toast: break;
    }
    return {std::clamp(finite_or(off.x, DEF_TOAST_OFF.x), 0.0f, std::max(0.0f, w - TOAST_W)),
            std::clamp(finite_or(off.y, DEF_TOAST_OFF.y), 0.0f, std::max(0.0f, h - MSG_H))};
}

}  // namespace HudLayout

#pragma once
// The HUD's colours and sizes. The backing colour comes from the run's theme; everything else is
// the HUD's own.
#include <string_view>

#include "engine/util/math2d.hpp"

namespace HudLook {

constexpr int FONT = 14;  // the pixel font's crisp size
constexpr int WRAP_PX = 230;
constexpr int CORNER = 3;
constexpr eng::Color GOLD = eng::Color::rgba8(242, 210, 122);
constexpr eng::Color RED = eng::Color::rgba8(232, 72, 64);
constexpr eng::Color TEXT = eng::Color::rgba8(236, 230, 214);
constexpr eng::Color HP_FILL = eng::Color::rgba8(206, 52, 52);
constexpr eng::Color MP_FILL = eng::Color::rgba8(64, 120, 224);
constexpr eng::Color BAR_BACK = eng::Color::rgba8(20, 16, 24, 200);
constexpr eng::Color GATHER_FILL = eng::Color::rgba8(120, 200, 96);
constexpr eng::Color ARROW = eng::Color::rgba8(250, 218, 64);
constexpr eng::Color ARROW_OUTLINE = eng::Color::rgba8(34, 26, 20);

constexpr std::string_view BACKING_KEY = "hud_backing";
constexpr eng::Color BACKING_FALLBACK{0, 0, 0, 0.45f};
// The theme's "hud_backing"; black at 45 % when it is absent or no colour.
eng::Color backing();

}  // namespace HudLook

#pragma once
// The day clock: day time (a fraction of a day, 0 at midnight) to the world's tint, a darkness
// for lights, a clock text and the clock's advance per frame.
#include <string>

#include "engine/util/color.hpp"
#include "engine/util/json.hpp"

namespace DayNight {

// The tint at a day time: an `indoor` entry for the map wins; no keys give white.
eng::Rgba color_at(double day_time, const eng::Json& day, const std::string& map_id = "");
// 1 - mean(r, g, b), clamped to 0..1, over 0.55 (black gives about 1.82).
double darkness(const eng::Rgba& c);
// "6:20 am": minutes in steps of ten.
std::string clock(double day_time);
// The fraction of a day that `seconds` stand for.
double step(double seconds, const eng::Json& day);

}  // namespace DayNight

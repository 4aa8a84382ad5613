#pragma once
// The places of the HUD's three movable pieces (message line, progress bar, toast), stored in
// the "ui" section of the settings. Stored values stay as they are; they are clamped to the
// screen only when read, so a place saved on a large window comes back whole on a larger one.
#include <optional>
#include <string_view>

#include "engine/util/math2d.hpp"

class Settings;

namespace HudLayout {

constexpr float MSG_H = 24;    // the message line; every drag handle
constexpr float BAR_H = 8;     // the progress bar
constexpr float BAR_W = 120;
constexpr float TOAST_W = 72;  // kept for the toast when clamping and for its handle
constexpr float DEF_MSG_DY = 24;
constexpr float DEF_BAR_DY = 48;
constexpr eng::Vec2 DEF_TOAST_OFF{8, 8};

enum class Piece { msg, bar, toast };
// "msg", "bar"; any other name is the toast.
Piece piece_of(std::string_view what);

// The stored place: (0, dy) for the line and the bar, the vector for the toast. A value of the
// wrong kind or not finite counts as absent and gives the default.
eng::Vec2 stored(const Settings& s, Piece p);
// Into the screen (W x H) as the layout allows; a component that is not finite takes the default.
eng::Vec2 clamp(Piece p, eng::Vec2 off, eng::Vec2 screen);

}  // namespace HudLayout

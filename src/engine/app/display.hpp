#pragma once

namespace eng {

enum class DisplayMode { window, offscreen, headless };

// The one "is there a display" predicate: true with a window and offscreen, false headless.
bool has_display();
DisplayMode display_mode();
void set_display_mode(DisplayMode mode);  // set by App::init; tests may set it

}  // namespace eng

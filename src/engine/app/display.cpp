/*
 * Holds one process-wide display mode, headless until set, from which the display predicate is
 * derived.
 */
#include "engine/app/display.hpp"

namespace eng {

namespace {
DisplayMode g_mode = DisplayMode::headless;
}

bool has_display() { return g_mode != DisplayMode::headless; }
DisplayMode display_mode() { return g_mode; }
void set_display_mode(DisplayMode mode) { g_mode = mode; }

}  // namespace eng

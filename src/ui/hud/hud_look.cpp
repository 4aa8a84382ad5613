/*
 * Asks the theme again on each call; no colour is cached here.
 */
#include "ui/hud/hud_look.hpp"

#include "core/ui_theme_core.hpp"

namespace HudLook {

eng::Color backing() { return UiThemeCore::color_or(BACKING_KEY, BACKING_FALLBACK); }

}  // namespace HudLook

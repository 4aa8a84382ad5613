#pragma once
// The game's one look for screens: the theme settings and questions of UiThemeCore, plus the
// style boxes, the font and the builders screens call while they make themselves on the toolkit.
#include <memory>
#include <string>

#include "core/ui_theme_core.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/widgets.hpp"

namespace eng {
class Node;
}

struct UiTheme : UiThemeCore {
    static constexpr std::string_view FIT_GROUP = "fit_card";
    static constexpr int CARD_PAD = 10;
    static constexpr int CARD_SEPARATION = 4;
    static constexpr float TOUCH_SLOP = 8.0f;

    // The font named by "font" (crisp: the toolkit draws without smoothing or hinting); none
    // when the key is empty or the file is missing. Loaded once per binding.
    static eng::FontRef font();
    // The monospace cut, for text set in columns; none when the file is missing.
    static constexpr const char* MONO_FONT = "assets/fonts/quarrow_mono.ttf";
    static eng::FontRef mono_font();
    // A flat box with the theme's corner; border_w -1 takes "border"; a clear border has width 0.
    static eng::StyleBox box(eng::Color fill, eng::Color border = eng::Color(0, 0, 0, 0), int pad = 6,
                             int border_w = -1);
    // Every style and text colour of the game's widgets.
    static eng::ThemeRef build();
    // Merges build() into the program-wide default theme, with its font size and font.
    static void apply();

    // A framed panel named "Card" centred on root and fitted to the screen; the returned column
    // is what the screen fills.
    static eng::VBox* card(eng::Control* root, int pad = CARD_PAD);
    static eng::Panel* card_of(eng::Control* content);
    static std::unique_ptr<eng::Label> title(std::string text);
    // A label drawn in the magnified world at px screen pixels a letter.
    static void world_label(eng::Label* label, float px);
    // Keyboard focus to the first list or text field under root, else the first enabled button.
    static eng::Control* focus_first(eng::Control* root);
    // Out of its parent at once, hidden, parked under the tree's root and freed at the end of
    // the frame: a screen rebuilding its content in one frame never sees the old controls.
    static void discard(eng::Node* node);
    // On touch devices at least TOUCH_MIN high (and wide when asked).
    static eng::Control* touch_min(eng::Control* control, bool wide = false);
    // A finger drag scrolls the list; a lift after more than `slop` of travel picks no row.
    static void touch_scroll(eng::ItemList* list, float slop = TOUCH_SLOP);
    // Keeps the panel scaled down and placed to fit the visible screen.
    static void fit_screen(eng::Control* panel);
    static void fit_now(eng::Control* panel);
    static void refit(eng::Node* under);
};

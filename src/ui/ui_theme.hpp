#pragma once
// The game's one look for screens: the theme settings and questions of UiThemeCore, plus what
// needs the scene tree and the toolkit.
#include "core/ui_theme_core.hpp"

namespace eng {
class Node;
}

struct UiTheme : UiThemeCore {
    // Out of its parent at once, hidden, parked under the tree's root and freed at the end of
    // the frame: a screen rebuilding its content in one frame never sees the old controls.
    static void discard(eng::Node* node);
};

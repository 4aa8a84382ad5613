#pragma once
// Style boxes and themes: what every widget state looks like. A control finds an item in its
// own overrides, then in the nearest ancestor's theme, then in the default theme; within a
// theme its type is tried first, then the types it is based on.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/util/math2d.hpp"

namespace eng {

// A flat box: fill, border per side, round corners, and the inner margins content keeps.
struct StyleBox {
    Color fill{0, 0, 0, 0};
    Color border{0, 0, 0, 0};
    int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
    int corner = 0;
    int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;

    static StyleBox flat(Color fill, Color border = {0, 0, 0, 0}, int margin = 0, int border_width = 0, int corner = 0);
    StyleBox& set_border_width(int w);
    StyleBox& set_margin(int m);
    StyleBox& set_margins(int left, int top, int right, int bottom);

    Vec2 min_size() const { return {float(margin_left + margin_right), float(margin_top + margin_bottom)}; }
    Rect2 content(const Rect2& r) const;
    bool invisible() const { return fill.a <= 0 && (border.a <= 0 || !has_border()); }
    bool has_border() const { return border_left || border_top || border_right || border_bottom; }
    // In whole pixels of the current local space.
    void draw(Canvas& canvas, const Rect2& r) const;
};

// The colours and sizes every style row of a theme is made from.
struct ThemePalette {
    Color text = Color::rgba8(0xec, 0xe6, 0xd6), muted = Color::rgba8(0x9a, 0x9a, 0x9a);
    Color accent = Color::rgba8(0xf2, 0xd2, 0x7a);
    Color panel = Color::rgba8(0x14, 0x18, 0x1f, 0xef), panel_border = Color::rgba8(0xa8, 0x88, 0x4a);
    Color button = Color::rgba8(0x2a, 0x32, 0x40), button_hover = Color::rgba8(0x3a, 0x46, 0x5a);
    Color button_pressed = Color::rgba8(0x1a, 0x20, 0x28), button_border = Color::rgba8(0x55, 0x63, 0x7a);
    Color list = Color::rgba8(0x0d, 0x10, 0x16), list_selected = Color::rgba8(0x3c, 0x5a, 0x8a);
    Color list_hover = Color::rgba8(0x23, 0x2b, 0x38);
    Color field = Color::rgba8(0x0d, 0x10, 0x16);   // text fields
    Color slider = Color::rgba8(0x55, 0x63, 0x7a);  // a slider's track
    Color slider_fill = Color::rgba8(0xa8, 0x88, 0x4a);
    int corner = 4;
    int panel_border_w = 2;
    int font_size = 14;
};

class Theme {
public:
    void set_style(std::string_view type, std::string_view name, const StyleBox& box);
    void set_color(std::string_view type, std::string_view name, Color c);
    void set_constant(std::string_view type, std::string_view name, int v);
    void set_font_size(std::string_view type, std::string_view name, int v);
    void set_font(std::string_view type, std::string_view name, FontRef f);
    // `type` falls back to `base` for anything it does not set itself.
    void set_type_base(std::string_view type, std::string_view base);

    const StyleBox* style(std::string_view type, std::string_view name) const;
    const Color* color(std::string_view type, std::string_view name) const;
    const int* constant(std::string_view type, std::string_view name) const;
    const int* font_size(std::string_view type, std::string_view name) const;
    Font* font(std::string_view type, std::string_view name) const;
    const FontRef& font_ref(std::string_view type, std::string_view name) const;  // after font() found one
    std::string_view type_base(std::string_view type) const;

    // Everything `other` sets replaces what this theme has.
    void merge(const Theme& other);

    FontRef default_font;
    int default_font_size = 0;  // 0: not set here

    // The program-wide fallback theme (a plain built-in look until someone installs another).
    static std::shared_ptr<Theme> default_theme();
    static void set_default_theme(std::shared_ptr<Theme> t);
    static std::shared_ptr<Theme> make_builtin();
    // Every row of the look from one palette; the built-in look is the default palette's.
    static std::shared_ptr<Theme> from_palette(const ThemePalette& p);

private:
    struct Items {
        std::map<std::string, StyleBox, std::less<>> styles;
        std::map<std::string, Color, std::less<>> colors;
        std::map<std::string, int, std::less<>> constants;
        std::map<std::string, int, std::less<>> font_sizes;
        std::map<std::string, FontRef, std::less<>> fonts;
        std::string base;
    };
    Items& items(std::string_view type);
    const Items* find(std::string_view type) const;
    std::map<std::string, Items, std::less<>> _types;
};

using ThemeRef = std::shared_ptr<Theme>;

}  // namespace eng

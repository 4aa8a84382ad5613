#pragma once
// The game's one look, the half that needs no drawing: the merged theme settings, colours and
// numbers, the touch and developer questions, caption hints and the card-fitting maths. The
// style boxes, the font and the builders on the toolkit are `UiTheme` (ui/ui_theme.hpp), which
// screens use for both halves.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/args.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class Settings;
struct Services;

// What the theme reads of the run. The app binds its services once; tests bind their own.
struct UiThemeEnv {
    std::string data_dir;               // where theme.json lies
    std::string root_dir;               // the game root, for the font path
    const Settings* settings = nullptr; // "touch" and "dev"
    eng::Args args;                     // "--dev"
    std::function<bool()> is_mobile;    // a phone or tablet platform
    bool debug_build = false;
};

// Where a fitted card goes: its scale and the point its centre moves to (screen pixels).
struct CardFit {
    float scale = 1;
    eng::Vec2 centre;
};

struct UiThemeCore {
    static constexpr std::string_view PATH = "theme.json";
    static constexpr float TOUCH_MIN = 48.0f;
    static constexpr int TOUCH_TOP_EXTRA = 20;  // the free top band grows by this on touch devices
    // Every built-in default, in the file's order (colours as texts).
    static const eng::Json& DEFAULTS();
    // Caption -> key shown beside it on keyboard devices.
    static const std::vector<std::pair<std::string_view, std::string_view>>& HOTKEYS();

    // Binds the run (and forgets the merged settings, so the next read is fresh).
    static void use(UiThemeEnv env);
    static void use(const Services& services);
    static const UiThemeEnv& env();
    // Counts the bindings: what is read once from the theme keeps it, and is stale when it moved.
    static uint64_t binding();

    // Defaults, then the file's keys except those beginning "_". Anything but an object adds nothing.
    static eng::Json merge(const eng::Json& file);
    // The merged settings of the bound run, read once.
    static const eng::Json& cfg();

    // The colour under key; a text the colour parser refuses reads as the default, then white.
    static eng::Color color(std::string_view key);
    static eng::Color color_in(const eng::Json& cfg, std::string_view key);
    // For keys without a default: the colour under key, else `fallback` (absent or refused alike).
    static eng::Color color_or(std::string_view key, eng::Color fallback);
    // The number under key, cut to a whole number; else the default, else 0.
    static int px(std::string_view key);
    static double num(std::string_view key);
    static double num_in(const eng::Json& cfg, std::string_view key);

    static bool is_touch();
    static bool show_dev();
    static bool dev_tools(bool debug_build, bool flag, bool arg) { return debug_build || flag || arg; }

    // "Bag" -> "Bag  [I]" on keyboard devices; unchanged on touch or without a hint.
    static std::string with_key(std::string_view name);
    static std::string with_key(std::string_view name, bool touch);
    // "   (Esc: close)", or "" on touch devices.
    static std::string close_tag();
    static std::string close_tag(bool touch);

    // max(80, screen height - scroll_reserve_px).
    static float scroll_height(float screen_h);

    // The fit step as maths: a panel of `panel` size (unscaled) on a screen of `screen`, on a
    // layer shifted down by `shift`. Nothing for a panel with no area. Reads fit_top and fit_pad.
    static std::optional<CardFit> fit(eng::Vec2 panel, eng::Vec2 screen, float shift, bool touch);
    static std::optional<CardFit> fit(eng::Vec2 panel, eng::Vec2 screen, float shift, bool touch, float fit_top,
                                      float fit_pad);
};

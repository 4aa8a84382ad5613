/*
 * Holds the run the theme is bound to and answers lookups from the built-in defaults overlaid with
 * the theme file. use() swaps the environment, drops the merged settings and raises the binding
 * count; the next cfg() call reads the file again and keeps the result. The colour and number
 * lookups go through cfg() and fall back to the defaults when a value is absent or of the wrong
 * kind. The caption and card-fitting functions have forms that take the touch answer as an
 * argument and forms or callers that ask the bound run.
 */
#include "core/ui_theme_core.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/services.hpp"
#include "core/settings.hpp"
#include "engine/util/color.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"

namespace {

// One instance serves the whole program. A null merged means the theme was not read since the last
// binding, and binding 0 means nothing was bound yet.
struct ThemeState {
    UiThemeEnv env;
    std::unique_ptr<eng::Json> merged;
    uint64_t binding = 0;
};

ThemeState& state() {
    static ThemeState s;
    return s;
}

// An absent key, a value that is not text and a text the parser refuses all end at the fallback.
eng::Color color_or_in(const eng::Json& c, std::string_view key, eng::Color fallback) {
    eng::Rgba8 out;
    if (const eng::Json* v = eng::jget(c, key); v && v->is_string() && eng::parse_html_color(v->get<std::string>(), out))
        return eng::to_color(out);
    return fallback;
}

}  // namespace

// Used twice: as the base that merge() overlays, and again at lookup when the file's value is
// unusable. A key missing here therefore ends at white or 0 unless the file supplies it.
const eng::Json& UiThemeCore::DEFAULTS() {
    static const eng::Json d = eng::Json{
        {"font_size", 14},
        {"title_size", 18},
        {"corner", 4},
        {"border", 2},
        {"text", "#ece6d6"},
        {"muted", "#9a9a9a"},
        {"accent", "#f2d27a"},
        {"panel", "#14181fef"},
        {"panel_border", "#a8884a"},
        {"button", "#2a3240"},
        {"button_hover", "#3a465a"},
        {"button_pressed", "#1a2028"},
        {"button_border", "#55637a"},
        {"list", "#0d1016"},
        {"list_selected", "#3c5a8a"},
        {"list_hover", "#232b38"},
        {"field", "#0d1016"},
        {"slider", "#55637a"},
        {"slider_fill", "#a8884a"},
        // The fit rules read these before any theme file could name them.
        {"fit_top", 36},
        {"fit_pad", 4},
        {"scroll_reserve_px", 170},
    };
    return d;
}

const std::vector<std::pair<std::string_view, std::string_view>>& UiThemeCore::HOTKEYS() {
    static const std::vector<std::pair<std::string_view, std::string_view>> keys = {
        {"Resume", "Esc"}, {"Bag", "I"},  {"Skills", "K"}, {"Party", "P"},    {"Quests", "J"},
        {"Map", "M"},      {"Edit", "F2"}, {"Make 1", "M"}, {"Make all", "A"}, {"Stop", "S"},
    };
    return keys;
}

// Frees the merged settings, so a reference taken from cfg() must not be kept across this call.
// The settings pointer in env is borrowed and has to stay alive while bound.
void UiThemeCore::use(UiThemeEnv env) {
    state().env = std::move(env);
    state().merged.reset();
    ++state().binding;
}

void UiThemeCore::use(const Services& s) {
    UiThemeEnv env;
    env.data_dir = s.paths.data;
    env.root_dir = s.paths.root;
    env.settings = s.settings.get();
    env.args = s.args;
    env.is_mobile = s.is_mobile;
#ifndef NDEBUG
    // Set in builds with assertions on, where show_dev() is then true whatever the setting or the
    // arguments say.
    env.debug_build = true;
#endif
    use(std::move(env));
}

const UiThemeEnv& UiThemeCore::env() { return state().env; }
uint64_t UiThemeCore::binding() { return state().binding; }

// The overlay is shallow: a file value replaces the default whole, even with another type. Such a
// value is kept here and passed over at lookup.
eng::Json UiThemeCore::merge(const eng::Json& file) {
    eng::Json out = DEFAULTS();
    if (!file.is_object()) return out;
    for (const auto& [key, value] : file.items()) {
        if (eng::starts_with(key, "_")) continue;
        out[key] = value;
    }
    return out;
}

const eng::Json& UiThemeCore::cfg() {
    ThemeState& s = state();
    // A failed read is cached as plain defaults too, so a file repaired later shows up only after
    // the next use().
    if (!s.merged) {
        eng::Json file;
        if (!s.env.data_dir.empty()) {
            // A missing or garbled file leaves the defaults without a word; the content checks report it.
            const auto parsed = eng::read_json_file(eng::join_path(s.env.data_dir, std::string(PATH)), PATH);
            if (parsed.ok) file = parsed.value;
        }
        s.merged = std::make_unique<eng::Json>(merge(file));
    }
    return *s.merged;
}

eng::Color UiThemeCore::color_in(const eng::Json& c, std::string_view key) {
    return color_or_in(c, key, color_or_in(DEFAULTS(), key, eng::Color::white()));
}

eng::Color UiThemeCore::color(std::string_view key) { return color_in(cfg(), key); }
eng::Color UiThemeCore::color_or(std::string_view key, eng::Color fallback) { return color_or_in(cfg(), key, fallback); }

int UiThemeCore::px(std::string_view key) {
    const eng::Json* v = eng::jget(cfg(), key);
    if (v && eng::is_number(*v)) return eng::as_int(*v);
    return eng::jint(DEFAULTS(), key, 0);
}

double UiThemeCore::num_in(const eng::Json& c, std::string_view key) {
    const eng::Json* v = eng::jget(c, key);
    // A number that is not finite is treated like no number, so it cannot reach the layout maths.
    if (v && eng::is_number(*v) && std::isfinite(eng::as_num(*v))) return eng::as_num(*v);
    return eng::jnum(DEFAULTS(), key, 0.0);
}

double UiThemeCore::num(std::string_view key) { return num_in(cfg(), key); }

bool UiThemeCore::is_touch() {
    const UiThemeEnv& e = env();
    // Calling an empty std::function throws, so it is tested before the call. On a mobile platform
    // the setting cannot turn touch off.
    if (e.is_mobile && e.is_mobile()) return true;
    return e.settings && e.settings->get(SettingKeys::touch());
}

bool UiThemeCore::show_dev() {
    const UiThemeEnv& e = env();
    return dev_tools(e.debug_build, e.settings && e.settings->get(SettingKeys::DEV), e.args.has("--dev"));
}

// The caption must match exactly. The lengths are passed to the format because a string_view need
// not end in a zero byte.
std::string UiThemeCore::with_key(std::string_view name, bool touch) {
    if (!touch)
        for (const auto& [caption, key] : HOTKEYS())
            if (caption == name) return eng::strf("%.*s  [%.*s]", int(name.size()), name.data(), int(key.size()), key.data());
    return std::string(name);
}

std::string UiThemeCore::with_key(std::string_view name) { return with_key(name, is_touch()); }

std::string UiThemeCore::close_tag(bool touch) { return touch ? "" : "   (Esc: close)"; }
std::string UiThemeCore::close_tag() { return close_tag(is_touch()); }

// With the default reserve of 170, a screen 600 high leaves 430, and one 200 high stops at 80.
float UiThemeCore::scroll_height(float screen_h) { return std::max(80.0f, screen_h - float(num("scroll_reserve_px"))); }

std::optional<CardFit> UiThemeCore::fit(eng::Vec2 panel, eng::Vec2 screen, float shift, bool touch) {
    return fit(panel, screen, shift, touch, float(num("fit_top")), float(num("fit_pad")));
}

// Heights are in the shifted layer's own coordinates, hence the subtracted shift. For a 400x700
// panel on 800x600 with shift 0, no touch, top 36 and pad 4, the room is 36 to 596, the scale 560
// / 700 = 0.8 and the centre (400, 316).
std::optional<CardFit> UiThemeCore::fit(eng::Vec2 panel, eng::Vec2 screen, float shift, bool touch, float fit_top,
                                    float fit_pad) {
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones.
    if (!(panel.x > 0) || !(panel.y > 0)) return std::nullopt;
    const float top = fit_top + (touch ? float(TOUCH_TOP_EXTRA) : 0.0f);
    // A layer shifted down by more than the top band already clears it, and no further room is
    // kept.
    const float top_free = std::max(0.0f, top - shift);
    const float bottom = screen.y - shift - fit_pad;
    // Below one pixel the room counts as one, so the scale stays above 0 however far the layer
    // is shifted (a negative scale would flip the card).
    const float avail_w = std::max(1.0f, screen.x - 2 * fit_pad);
    const float avail_h = std::max(1.0f, bottom - top_free);
    // The cap of 1 means a card is shrunk to fit but never enlarged.
    const float k = std::min({1.0f, avail_w / panel.x, avail_h / panel.y});
    const float half = panel.y * k / 2;
    // Not std::clamp: rounding can leave the band reversed (lo above hi), and then the top wins.
    const float lo = top_free + half, hi = bottom - half;
    const float y = std::max(lo, std::min(hi, screen.y / 2));
    return CardFit{k, {screen.x / 2, y}};
}

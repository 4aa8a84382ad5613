/*
 * Turns HTML colour text into bytes or floats and blends float colours. parse_html_color8 holds
 * the whole grammar; both parse_html_color forms and is_html_color go through it, so a change
 * there reaches them all.
 */
#include "engine/util/color.hpp"

#include <algorithm>
#include <cmath>

#include "engine/util/strings.hpp"

namespace eng {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgba8> parse_html_color8(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int d[8] = {};
    for (size_t i = 0; i < n; ++i) {
        d[i] = hex_digit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // Alpha stays 255 when the text has only three or six digits.
    uint8_t ch[4] = {255, 255, 255, 255};
    // One digit per channel stands for itself twice: "f80" is "ff8800".
    const bool short_form = n <= 4;
    const size_t count = short_form ? n : n / 2;
    // Times 17 doubles a digit, as 17 is 16 + 1: "f80" gives 255, 136, 0.
    for (size_t i = 0; i < count; ++i) ch[i] = uint8_t(short_form ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1]);
    return Rgba8{ch[0], ch[1], ch[2], ch[3]};
}

Rgba to_rgba(const Rgba8& c) { return Rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

std::optional<Rgba> parse_html_color(std::string_view text) {
    auto c = parse_html_color8(text);
    if (!c) return std::nullopt;
    return to_rgba(*c);
}

bool parse_html_color(std::string_view text, Rgba8& out) {
    auto c = parse_html_color8(text);
    if (c) out = *c;
    return c.has_value();
}

bool is_html_color(std::string_view text) { return parse_html_color8(text).has_value(); }

// Alpha is dropped, so a translucent colour does not survive a round trip.
std::string hex6(const Rgba8& c) { return strf("%02x%02x%02x", c.r, c.g, c.b); }

// An infinite t counts as 0 just like NaN, so it gives a, not b.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    if (!std::isfinite(t)) t = 0;
    const float k = float(std::clamp(t, 0.0, 1.0));
    return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

}  // namespace eng

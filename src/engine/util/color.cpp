#include "engine/util/color.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgba> parse_html_color(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int d[8] = {};
    for (size_t i = 0; i < n; ++i) {
        d[i] = hex_digit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    const bool short_form = n <= 4;
    const size_t count = short_form ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        const int v = short_form ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
        ch[i] = float(v) / 255.0f;
    }
    return Rgba{ch[0], ch[1], ch[2], ch[3]};
}

bool is_html_color(std::string_view text) { return parse_html_color(text).has_value(); }

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    if (!std::isfinite(t)) t = 0;
    const float k = float(std::clamp(t, 0.0, 1.0));
    return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                a.a + (b.a - a.a) * k};
}

}  // namespace eng

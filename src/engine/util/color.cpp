#include "engine/util/color.hpp"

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

bool parse_html_color(std::string_view text, Rgba8& out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int d[8];
    for (size_t i = 0; i < n; ++i) {
        d[i] = hex_digit(text[i]);
        if (d[i] < 0) return false;
    }
    Rgba8 c;
    if (n <= 4) {
        // One digit per channel stands for itself twice: "f80" is "ff8800".
        c.r = uint8_t(d[0] * 17);
        c.g = uint8_t(d[1] * 17);
        c.b = uint8_t(d[2] * 17);
        if (n == 4) c.a = uint8_t(d[3] * 17);
    } else {
        c.r = uint8_t(d[0] * 16 + d[1]);
        c.g = uint8_t(d[2] * 16 + d[3]);
        c.b = uint8_t(d[4] * 16 + d[5]);
        if (n == 8) c.a = uint8_t(d[6] * 16 + d[7]);
    }
    out = c;
    return true;
}

bool is_html_color(std::string_view text) {
    Rgba8 c;
    return parse_html_color(text, c);
}

std::string hex6(const Rgba8& c) { return strf("%02x%02x%02x", c.r, c.g, c.b); }

}  // namespace eng

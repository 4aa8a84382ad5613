#pragma once
// The one HTML colour parser: every "#hex colour" rule and every tint reads through it, so the
// content checks and the game can never disagree on what a colour is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;  // 0..1
    bool operator==(const Rgba&) const = default;
};

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", each also without the "#"; nothing else, not even blanks.
std::optional<Rgba8> parse_html_color8(std::string_view text);
std::optional<Rgba> parse_html_color(std::string_view text);
// False, with `out` untouched, for anything the parser refuses.
bool parse_html_color(std::string_view text, Rgba8& out);
bool is_html_color(std::string_view text);

Rgba to_rgba(const Rgba8& c);
// Six lower-case hex digits, red, green, blue, without a leading "#".
std::string hex6(const Rgba8& c);

// a moved toward b by t, clamped to 0..1 (0 gives a, 1 gives b).
Rgba mix(const Rgba& a, const Rgba& b, double t);

}  // namespace eng

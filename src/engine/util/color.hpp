#pragma once
// The one HTML colour parser: every "#hex colour" rule and every tint reads through it, so the
// content checks and the game can never disagree on what a colour is.
#include <optional>
#include <string_view>

namespace eng {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;  // 0..1
    bool operator==(const Rgba&) const = default;
};

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", each also without the "#"; nothing else.
std::optional<Rgba> parse_html_color(std::string_view text);
bool is_html_color(std::string_view text);

// a moved toward b by t, clamped to 0..1 (0 gives a, 1 gives b).
Rgba mix(const Rgba& a, const Rgba& b, double t);

}  // namespace eng

#pragma once
// HTML colour texts: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", each also without the "#".
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// False (and `out` untouched) for anything else, including stray blanks.
bool parse_html_color(std::string_view text, Rgba8& out);
bool is_html_color(std::string_view text);
// Six lower-case hex digits, red, green, blue, without a leading "#".
std::string hex6(const Rgba8& c);

}  // namespace eng

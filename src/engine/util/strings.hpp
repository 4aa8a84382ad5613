#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// printf-style formatting into a std::string (the game's messages are printf patterns).
std::string strf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
std::string trim(std::string_view s);
std::vector<std::string> split(std::string_view s, char sep);
std::string lower(std::string_view s);  // ASCII only

}  // namespace eng

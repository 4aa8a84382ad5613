#pragma once
// Hardcore runs: one life per character. Only the mode rule is here so far.
#include <string>
#include <string_view>

namespace Hardcore {

// "hardcore" stays; anything else, a typo or a newer mode included, plays as "adventurer".
std::string clean_mode(std::string_view mode);

}  // namespace Hardcore

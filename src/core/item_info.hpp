#pragma once
// Texts about items.
#include <string>
#include <string_view>

namespace ItemInfo {

// The name with its English article: "an " before a vowel (either case), else "a ".
std::string a(std::string_view name);

}  // namespace ItemInfo

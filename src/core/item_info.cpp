#include "core/item_info.hpp"

#include <cctype>

namespace ItemInfo {

std::string a(std::string_view name) {
    const char c = name.empty() ? '\0' : char(std::tolower(static_cast<unsigned char>(name[0])));
    const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    return (vowel ? "an " : "a ") + std::string(name);
}

}  // namespace ItemInfo

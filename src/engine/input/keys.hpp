#pragma once
// Key names as the game writes them in data and shows them to players ("Z", "F1", "Escape",
// "KP 1"), and back. Codes are SDL key codes.
#include <string>
#include <string_view>

namespace eng {

// 0 (no key) for a name nobody knows; letters and names match in any case.
int key_from_name(std::string_view name);
// "" for a code without a name.
std::string key_name(int key);
// The physical key that usually carries the code (for injected events); 0 when unknown.
int scancode_for_key(int key);

}  // namespace eng

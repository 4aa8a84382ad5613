#pragma once
// Key names as the game writes them in data and shows them to players ("Z", "F1", "Escape",
// "KP 1"), and back. Codes are SDL key codes; the game names the ones it tests by eng::keys, so
// it needs no SDL header for a key.
#include <string>
#include <string_view>

namespace eng {

// 0 (no key) for a name nobody knows; letters and names match in any case.
int key_from_name(std::string_view name);
// "" for a code without a name.
std::string key_name(int key);
// The physical key that usually carries the code (for injected events); 0 when unknown.
int scancode_for_key(int key);

// Key codes by name, as InputEvent::key carries them (keys.cpp checks each against SDL's).
namespace keys {
inline constexpr int enter = '\r';
inline constexpr int escape = '\x1B';
inline constexpr int minus = '-';
inline constexpr int equals = '=';
inline constexpr int digit_1 = '1';  // the digits run in order
inline constexpr int digit_9 = '9';
inline constexpr int m = 'm';
inline constexpr int q = 'q';
inline constexpr int t = 't';
// Keys without a character carry their scancode with this bit set.
inline constexpr int from_scancode = 1 << 30;
inline constexpr int f8 = from_scancode | 65;
inline constexpr int kp_minus = from_scancode | 86;
inline constexpr int kp_plus = from_scancode | 87;
inline constexpr int kp_enter = from_scancode | 88;
}  // namespace keys

}  // namespace eng

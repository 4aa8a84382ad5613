/*
 * Translates between key names, key codes and scancodes by scanning one table that is built on
 * first use. It also checks at compile time that the engine's own key and modifier constants equal
 * SDL's. Scans run from the top and stop at the first hit, so row order decides which spelling
 * key_name returns. A key or name without a row gives 0 or an empty string, not an error.
 */
#include "engine/input/keys.hpp"

#include <SDL.h>

#include <vector>

#include "engine/input/event.hpp"
#include "engine/util/strings.hpp"

namespace eng {

// Key codes from SDL go into InputEvent unconverted, so these constants must have SDL's values; a
// mismatch stops the build instead of leaving keys that never match.
static_assert(keys::enter == SDLK_RETURN && keys::escape == SDLK_ESCAPE && keys::minus == SDLK_MINUS &&
              keys::equals == SDLK_EQUALS);
static_assert(keys::digit_1 == SDLK_1 && keys::digit_9 == SDLK_9);
static_assert(keys::m == SDLK_m && keys::q == SDLK_q && keys::t == SDLK_t);
static_assert(keys::from_scancode == SDLK_SCANCODE_MASK && keys::f8 == SDLK_F8);
static_assert(keys::kp_minus == SDLK_KP_MINUS && keys::kp_plus == SDLK_KP_PLUS && keys::kp_enter == SDLK_KP_ENTER);
// Input::handle copies SDL's modifier bits as they are, and InputEvent's ctrl, shift and alt test
// them against these masks.
static_assert(key_mod::shift == KMOD_SHIFT && key_mod::ctrl == KMOD_CTRL && key_mod::alt == KMOD_ALT);

namespace {

struct KeyRow {
    std::string name;
    int key;
    int scancode;
};

// Our own table, so names do not depend on SDL's keyboard being up (it is not, headless).
const std::vector<KeyRow>& key_table() {
    // The static is filled once, on the first call, and the same rows are handed out from then on.
    static const std::vector<KeyRow> rows = [] {
        std::vector<KeyRow> t;
        // Letters are consecutive in both of SDL's numberings, so one offset serves both: i = 2
        // gives C, SDLK_c and SDL_SCANCODE_C.
        for (int i = 0; i < 26; ++i)
            t.push_back({std::string(1, char('A' + i)), SDLK_a + i, SDL_SCANCODE_A + i});
        // 0 needs its own row because SDL's scancodes place it after 9, while the key codes place
        // it before 1. The loop can then count from 1 in both: i = 3 gives SDLK_1 + 2 and
        // SDL_SCANCODE_1 + 2.
        t.push_back({"0", SDLK_0, SDL_SCANCODE_0});
        for (int i = 1; i <= 9; ++i) t.push_back({std::string(1, char('0' + i)), SDLK_1 + i - 1, SDL_SCANCODE_1 + i - 1});
        for (int i = 1; i <= 12; ++i) t.push_back({strf("F%d", i), SDLK_F1 + i - 1, SDL_SCANCODE_F1 + i - 1});
        // The keypad's 0 likewise follows its 9 in SDL's numbering, so it stays out of the loop.
        t.push_back({"KP 0", SDLK_KP_0, SDL_SCANCODE_KP_0});
        for (int i = 1; i <= 9; ++i) t.push_back({strf("KP %d", i), SDLK_KP_1 + i - 1, SDL_SCANCODE_KP_1 + i - 1});
        // A plain Shift, Ctrl or Alt means the left key; the right one has its own name. Minus has
        // two rows, so both spellings are understood, and since "-" comes first it is the name
        // key_name gives back.
        const KeyRow named[] = {
            {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
            {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN},
            {"Tab", SDLK_TAB, SDL_SCANCODE_TAB},
            {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE},
            {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
            {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE},
            {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT},
            {"Home", SDLK_HOME, SDL_SCANCODE_HOME},
            {"End", SDLK_END, SDL_SCANCODE_END},
            {"PageUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
            {"PageDown", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
            {"Up", SDLK_UP, SDL_SCANCODE_UP},
            {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN},
            {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT},
            {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
            {"Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
            {"Right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
            {"Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL},
            {"Right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL},
            {"Alt", SDLK_LALT, SDL_SCANCODE_LALT},
            {"Right Alt", SDLK_RALT, SDL_SCANCODE_RALT},
            {"CapsLock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
            {"-", SDLK_MINUS, SDL_SCANCODE_MINUS},
            {"Minus", SDLK_MINUS, SDL_SCANCODE_MINUS},
            {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS},
            {"[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
            {"]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
            {";", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
            {"'", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
            {",", SDLK_COMMA, SDL_SCANCODE_COMMA},
            {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD},
            {"/", SDLK_SLASH, SDL_SCANCODE_SLASH},
            {"\\", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
            {"`", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
            {"KP Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
            {"KP +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},
            {"KP -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
            {"KP *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
            {"KP /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
            {"KP .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
        };
        for (const auto& r : named) t.push_back(r);
        return t;
    }();
    return rows;
}

}  // namespace

// Both sides are lowered before comparing, so "f5" finds F5. Blank input returns 0 early, the same
// answer as for an unknown name.
int key_from_name(std::string_view name) {
    const std::string want = lower(trim(name));
    if (want.empty()) return 0;
    for (const auto& r : key_table())
        if (lower(r.name) == want) return r.key;
    return 0;
}

std::string key_name(int key) {
    // The first row for a code is its name; later rows are other spellings.
    for (const auto& r : key_table())
        if (r.key == key) return r.name;
    return "";
}

// Returns 0, SDL's unknown scancode, for a key outside the table. Where a key has several rows
// they share one scancode, so the first is enough.
int scancode_for_key(int key) {
    for (const auto& r : key_table())
        if (r.key == key) return r.scancode;
    return 0;
}

}  // namespace eng

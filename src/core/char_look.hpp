#pragma once
// The layered look of a character drawn from the people sheet, and the character's name.
// cfg is the character.json table. Pure, except `step`, which changes the record it gets.
#include <climits>
#include <string>
#include <string_view>

#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

// POSIX's file-name limit takes the name the game uses for its character-name cap.
#undef NAME_MAX

struct CharLook {
    static constexpr size_t NAME_MAX = 12;  // letters

    static eng::Json layers(const eng::Json& cfg);
    static eng::Json layer_def(const eng::Json& cfg, std::string_view id);
    static eng::Json default_look(const eng::Json& cfg);
    static std::string default_name(const eng::Json& cfg);
    static eng::Json sanitize(const eng::Json& raw, const eng::Json& cfg);
    static eng::Json ref_for(const eng::Json& look, const eng::Json& cfg, std::string_view id);
    static eng::Rgba tint_for(const eng::Json& look, std::string_view id);
    static void step(eng::Json& look, const eng::Json& cfg, std::string_view id, int delta);
    static eng::Json randomize_look(const eng::Json& cfg, eng::Rng& rng);
    static std::string clean_name(std::string_view text, const eng::Json& cfg);
    // layer id -> {"ref": [col, row], "tint": [r, g, b, a]}
    static eng::Json armor_overrides(const eng::Json& armor, const eng::Json& items, const eng::Json& cfg);
    // slot -> {"sheet": text, "rows": [first, last], "tint": [r, g, b, a]}
    static eng::Json hero_parts(const eng::Json& armor, const eng::Json& items, const eng::Json& cfg);
    static eng::Rgba metal_pixel(eng::Rgba c, eng::Rgba tint);
};

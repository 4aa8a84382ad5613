#pragma once
// Gathering rules: the tool a gather uses, how many hits it needs, how likely a tap hits, and
// the readings of the `gather` tuning of feel.json (every key has its default here).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/tool_kinds.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "engine/util/rng.hpp"

struct Gather {
    static constexpr const std::array<std::string_view, 6>& TOOLS = TOOL_KINDS;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> TOOL_NAMES = {{
        {"axe", "an axe"},
        {"pickaxe", "a pickaxe"},
        {"rod", "a fishing rod"},
        {"net", "a small net"},
        {"harpoon", "a harpoon"},
        {"hoe", "a hoe"},
    }};
    static constexpr const char* DEFAULT_COLOR = "#ffe066";
    static constexpr const char* DEFAULT_WORD = "Now!";

    // How a refusal names a missing tool; a kind of its own is named by itself.
    static std::string tool_name(std::string_view kind);

    // The held tool of that kind with the highest tier, the first in bag order on a tie; "" when
    // the bag holds none. Unknown items and counts of 0 or less do not count.
    static std::string best_tool_id(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind);
    // The tier of that tool; 0 when there is none.
    static int best_tool_tier(const eng::Json& bag, const eng::Json& items, std::string_view tool_kind);

    static bool can_gather(int level, int need) { return level >= need; }
    // Levels above the need cut the hits (down to 0.4 of them), each tool tier above 1 one more;
    // never below 1.
    static int hits_for(int base_hits, int level, int need, int tier = 1);
    // Clamped to [hit_min, hit_max] of the tuning (ordered when written backwards).
    static double hit_chance(int level, int need, int tier, const eng::Json& tuning);
    // Seconds until the next timing window: uniform within `moment_every_s`. One draw.
    static double next_moment(const eng::Json& tuning, eng::Rng& rng);

    // --- the tuning, key by key ---
    static double window_s(const eng::Json& tuning) { return eng::jnum(tuning, "moment_window_s", 0.65); }
    static double moment_hits_base(const eng::Json& tuning) { return eng::jnum(tuning, "moment_hits", 3); }
    // The colour of the window's cues for the skill; the default for a missing or bad one.
    static eng::Color cue_color(const eng::Json& tuning, std::string_view skill);
    static std::string cue_word(const eng::Json& tuning, std::string_view skill);
    // The experience of a gather: half again (moment_xp_bonus) after a window hit, rounded.
    static int64_t gather_xp(double xp, bool window_hit, const eng::Json& tuning);
    // Regrowth after the perk cut, which counts at most 0.9.
    static double regrow_s(double respawn_s, double cut);

    // "chop" / "chopping" and the like; "work" / "working" for a skill without its own.
    static std::string verb(std::string_view skill, bool ongoing);
};

#pragma once
// The avatar's hand and frames as plain rules: where the held item sits for each facing, which
// item is in the hand, how a swing turns, and which hero frame each step shows.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

namespace PlayerLook {

inline constexpr double ATTACK_T = 0.34;
inline constexpr double SWING_UP = 0.12, SWING_CUT = 0.08, SWING_HANG = 0.04, SWING_BACK = 0.16;
inline constexpr double HIT_T = 0.24;
inline constexpr float DEFAULT_GRIP = 5.f, DEFAULT_HAND_Y = -6.f;

struct Pose {
    eng::Vec2 pos;
    float rot = 0;  // degrees
    bool flip = false;
    int z = 2;
};

// The hand pose for a facing; `tool` changes nothing, the callers pass it for symmetry.
Pose weapon_pose(eng::Vec2i facing, float icon_deg, bool tool = false);
// From the icon's centre to where it is held, at the icon's angle.
eng::Vec2 grip_offset(float icon_deg, float grip, bool mirrored);
float icon_deg(const eng::Json& items, std::string_view id);
bool is_tool_item(const eng::Json& items, std::string_view id);
// The item's grip, else the hero table's (5).
float grip_of(const eng::Json& items, std::string_view id, const eng::Json& heroes_tall);

struct Hand {
    std::string_view held_tool;  // put in the hand by the driver; "" none
    std::string_view weapon;     // the equipped weapon
    std::string_view selected;   // the hot bar's selection
    bool fight = false;
};
std::string held_item(const Hand& h, const eng::Json& items);

// The tool animation of an item: "watering", "crush", "pierce", "fishing" or "attack".
std::string_view swing_kind(const eng::Json& items, std::string_view item);
// +1 or -1: the sense of the swing for a facing.
int swing_dir(eng::Vec2i facing, bool tool, bool mirrored);

// The frame clocks of the animation step.
struct Clocks {
    double anim_t = 0, idle_t = 0, attack_t = 0, hit_t = 0;
};

struct StepIn {
    bool hd = false;             // the high-resolution hero is shown
    bool hero_shown = false;
    bool frozen = false;         // death frames and poses
    std::string_view kind;       // "tall" or "small"
    eng::Vec2i facing{0, 1};
    const eng::Json* entry = nullptr;  // the hero's entry of the tall table
    double dt = 0;
    bool moved = false;
    bool busy = false;           // a gather runs
    std::string_view held_tool;
    std::string_view tool_anim;  // swing_kind of the held tool
    std::string_view tool_type;  // the held tool's `tool` ("axe", "rod", ...)
    std::string_view swing;      // the current swing's kind
    float vel = 0, speed = 80;
};

struct StepOut {
    int frame = -1;          // -1: the frame stays
    bool pack_tool = false;  // the frames themselves show the tool
    // With the high-resolution hero: the action, the direction and the mirroring to play.
    std::string_view hd_action, hd_dir;
    bool hd_flip = false;
};

StepOut frame_step(Clocks& c, const StepIn& in);

// `frames` below 1 count as 1, so a bad entry never divides by zero.
int anim_frames(const eng::Json& anim);

}  // namespace PlayerLook

/*
 * Works out the hand and animation rules from plain values and JSON tables, and draws nothing
 * itself. `frame_step` picks one frame by priority: hit, attack, fishing, walking, gathering with
 * an empty hand, then idle. The state between steps is the caller's `Clocks`: a hit or swing plays
 * while its timer is above zero, and the timers are only run down here. The high-resolution hero
 * takes a separate path that answers with action names instead of frame numbers.
 */
#include "world/player_look.hpp"

#include <algorithm>
#include <cmath>

#include "core/hero_sheet.hpp"

using eng::Json;

namespace PlayerLook {

// The icon's own angle is added on the mirrored side and subtracted on the other, so both sides
// slant alike: an icon at 45 degrees gives 90 facing right and -90 facing left.
Pose weapon_pose(eng::Vec2i f, float icon, bool) {
    if (f.x < 0) return {{-8, 1}, -45 - icon, false, 2};
    if (f.x > 0) return {{8, 1}, 45 + icon, true, 2};
    if (f.y < 0) return {{-8, -1}, -25 - icon, false, 2};
    return {{8, 3}, 25 + icon, true, 2};
}

eng::Vec2 grip_offset(float icon, float grip, bool mirrored) {
    const float a = icon * 3.14159265f / 180.f;
    // Angle 0 points straight up, as y grows downward: a grip of 5 gives (0, -5), and at 90
    // degrees (5, 0), or (-5, 0) when mirrored.
    return eng::Vec2{std::sin(a) * (mirrored ? -1.f : 1.f), -std::cos(a)} * grip;
}

float icon_deg(const Json& items, std::string_view id) { return float(eng::jnum(eng::jobj(items, id), "icon_deg", 0)); }

bool is_tool_item(const Json& items, std::string_view id) { return eng::jstr(eng::jobj(items, id), "kind") == "tool"; }

float grip_of(const Json& items, std::string_view id, const Json& tall) {
    const double top = eng::jnum(tall, "grip", DEFAULT_GRIP);
    return float(eng::jnum(eng::jobj(items, id), "grip", top));
}

std::string held_item(const Hand& h, const Json& items) {
    auto known = [&items](std::string_view id) { return !id.empty() && items.is_object() && items.contains(id); };
    if (known(h.held_tool)) return std::string(h.held_tool);
    if (h.fight) return std::string(h.weapon);
    // A selected weapon is passed over, so the hand shows the equipped one; ids missing from the
    // item table are passed over too.
    if (known(h.selected) && eng::jstr(eng::jobj(items, h.selected), "kind") != "weapon") return std::string(h.selected);
    return std::string(h.weapon);
}

std::string_view swing_kind(const Json& items, std::string_view item) {
    if (item == "bucket") return "watering";
    const Json* tool = eng::jget(eng::jobj(items, item), "tool");
    // The type is checked first because `get_ref` below needs a real string; anything else swings
    // as a plain attack.
    if (!tool || !tool->is_string()) return "attack";
    const std::string& t = tool->get_ref<const std::string&>();
    if (t == "pickaxe") return "crush";
    if (t == "harpoon") return "pierce";
    if (t == "rod" || t == "net") return "fishing";
    return "attack";
}

int swing_dir(eng::Vec2i f, bool tool, bool mirrored) {
    // Facing up or down gives no left or right, so a tool takes its sense from the mirroring.
    if (tool && f.x == 0) return mirrored ? 1 : -1;
    return f.x < 0 ? -1 : 1;
}

int anim_frames(const Json& anim) { return std::max(1, eng::jint(anim, "n", 1)); }

namespace {

// Clamped before the cast, since converting a double outside the int range is undefined.
int whole(double v) { return int(std::floor(std::clamp(v, -1e9, 1e9))); }

int extra(const Json& anim, eng::Vec2i f, int step) {
    return HeroSheet::extra_frame(eng::jint(anim, "row", 0), f, step, anim_frames(anim));
}

bool has_anims(const Json* entry) {
    const Json* a = entry ? eng::jget(*entry, "anims") : nullptr;
    return a && a->is_object() && !a->empty();
}

StepOut hd_step(Clocks& c, const StepIn& in) {
    StepOut o;
    o.hd_dir = in.facing.y < 0 ? "up" : in.facing.x != 0 ? "side" : "down";
    o.hd_flip = in.facing.x < 0;
    if (c.attack_t > 0) {
        c.attack_t -= in.dt;
        o.hd_action = "slice";
    } else if (in.busy && !in.held_tool.empty()) {
        const std::string_view t = in.tool_type;
        o.hd_action = t == "axe" ? "slice" : t == "pickaxe" ? "crush" : t == "rod" || t == "net" ? "fishing" : "collect";
    } else if (in.moved) {
        // At a speed of 80, anything above 72 runs and the rest walks.
        o.hd_action = in.vel > 0.9f * in.speed ? "run" : "walk";
    } else {
        o.hd_action = "idle";
    }
    return o;
}

}  // namespace

StepOut frame_step(Clocks& c, const StepIn& in) {
    if (in.hd) return hd_step(c, in);
    StepOut o;
    if (!in.hero_shown || in.frozen) return o;
    const Json& entry = in.entry ? *in.entry : eng::empty_object();
    const eng::Vec2i f = in.facing;
    if (c.hit_t > 0) {
        // The timer runs down even when the hero has no hit frames; the step then falls through to
        // the choices below.
        c.hit_t -= in.dt;
        const Json hit = HeroSheet::anim_of(entry, "hit");
        if (!hit.empty()) {
            o.frame = extra(hit, f, whole((HIT_T - c.hit_t) / 0.06));
            return o;
        }
    }
    if (c.attack_t > 0) {
        c.attack_t -= in.dt;
        // Progress through the swing, spread over however many frames there are: with 0.16 s left
        // k is about 0.53, which is step 2 of a four-frame tool.
        const double k = (ATTACK_T - c.attack_t) / ATTACK_T;
        const Json tool = in.swing == "attack" ? Json::object() : HeroSheet::anim_of(entry, in.swing);
        if (!tool.empty()) {
            o.pack_tool = true;
            o.frame = extra(tool, f, whole(k * anim_frames(tool)));
        } else {
            o.pack_tool = has_anims(in.entry);
            o.frame = HeroSheet::frame(in.kind, f, "attack", whole(k * HeroSheet::TALL_ATTACK));
        }
        return o;
    }
    if (!in.held_tool.empty() && in.busy && !in.moved && in.tool_anim == "fishing") {
        const Json fish = HeroSheet::anim_of(entry, "fishing");
        if (!fish.empty()) {
            c.anim_t += in.dt;
            o.pack_tool = true;
            o.frame = extra(fish, f, int(pos_mod(whole(c.anim_t / 0.14), anim_frames(fish))));
            return o;
        }
    }
    if (in.moved) {
        // The floor of 1 avoids dividing by zero. The walk cycle follows the real speed: the clock
        // runs at 0.9 of normal at half speed and 1.2 at full speed.
        const float ratio = in.vel / std::max(1.f, in.speed);
        c.anim_t += in.dt * (0.6 + 0.6 * ratio);
        o.frame = HeroSheet::frame(in.kind, f, "walk", whole(c.anim_t / 0.11));
        return o;
    }
    if (in.busy && in.held_tool.empty()) {
        c.anim_t += in.dt;
        o.frame = HeroSheet::frame(in.kind, f, "interact", whole(c.anim_t / 0.12), eng::jint(entry, "interact", 0));
        return o;
    }
    // Fishing, walking and gathering share this clock, so resetting it here makes the next of them
    // start at its first frame after a rest.
    c.anim_t = 0;
    c.idle_t += in.dt;
    o.frame = HeroSheet::frame(in.kind, f, "idle", whole(c.idle_t / 0.25), eng::jint(entry, "idle", 0));
    return o;
}

}  // namespace PlayerLook

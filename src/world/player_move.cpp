/*
 * Holds the movement rules as functions whose state is the caller's `Body` and whose map is a
 * callback that answers whether a cell is solid. `step` ties them together: it turns the body,
 * eases the velocity toward the wanted one, moves each axis against solid cells and then counts
 * footsteps.
 */
#include "world/player_move.hpp"

#include <cmath>

namespace PlayerMove {

namespace {

int sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

float feel_value(const eng::Json& feel, const char* key, float def) {
    const eng::Json* v = eng::jget(feel, key);
    if (!v || !eng::is_number(*v)) return def;
    const double d = eng::as_num(*v, def);
    // A negative or runaway value would push the avatar backwards or through walls in one step.
    if (!std::isfinite(d) || d < 0 || d > 100000) return def;
    return float(d);
}

}  // namespace

Feel Feel::from(const eng::Json& feel) {
    Feel f;
    if (!feel.is_object()) return f;
    f.speed = feel_value(feel, "speed", SPEED);
    f.accel = feel_value(feel, "accel", ACCEL);
    f.decel = feel_value(feel, "decel", DECEL);
    return f;
}

Cell cell_of(eng::Vec2 pos) {
    // Floor rather than truncation, so a point just left of the origin falls in cell -1 and not in
    // cell 0.
    return {int(std::floor(pos.x / float(TILE))), int(std::floor(pos.y / float(TILE)))};
}

bool blocked(eng::Vec2 p, const SolidFn& solid) {
    // Testing corners alone finds every overlap only while the box is no larger than a cell.
    const eng::Vec2 corners[4] = {{-BOX_X, BOX_TOP}, {BOX_X, BOX_TOP}, {-BOX_X, BOX_BOTTOM}, {BOX_X, BOX_BOTTOM}};
    for (const eng::Vec2& c : corners)
        if (solid(cell_of(p + c))) return true;
    return false;
}

namespace {

// One axis of try_move; `part` is the motion on that axis, `side` the unit shift across it.
eng::Vec2 move_axis(eng::Vec2 pos, eng::Vec2 part, eng::Vec2 side, const SolidFn& solid) {
    // Without this, a body standing inside a solid cell would be slid sideways with no motion
    // asked for.
    if (part.x == 0 && part.y == 0) return pos;
    if (!blocked(pos + part, solid)) return pos + part;
    for (int n = 1; n <= SLIDE; ++n) {
        // Tries the smallest shift first, in the order 1, -1, 2, -2. Both the shifted spot and the
        // move from it must be free, which lets the avatar round a corner it just clips.
        for (int s : {n, -n}) {
            const eng::Vec2 shifted = pos + side * float(s);
            if (!blocked(shifted, solid) && !blocked(shifted + part, solid)) return shifted + part;
        }
    }
    return pos;
}

}  // namespace

eng::Vec2 try_move(eng::Vec2 pos, eng::Vec2 motion, const SolidFn& solid) {
    // The axes move separately, so a diagonal into a wall still slides along it.
    pos = move_axis(pos, {motion.x, 0}, {0, 1}, solid);
    return move_axis(pos, {0, motion.y}, {1, 0}, solid);
}

eng::Vec2 direction(float left, float right, float up, float down) {
    eng::Vec2 d{right - left, down - up};
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return {};
    const float len = d.length();
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while a half-pressed
    // stick keeps its 0.5.
    return len > 1 ? d / len : d;
}

eng::Vec2i walk_facing(eng::Vec2 dir, eng::Vec2i current) {
    if (dir.x == 0 && dir.y == 0) return current;
    // A tie goes to the vertical here, unlike in `face`: (1, 1) walks facing down but turns to the
    // right.
    if (std::fabs(dir.x) > std::fabs(dir.y)) return {sign(dir.x), 0};
    return {0, sign(dir.y)};
}

eng::Vec2i face(eng::Vec2i d) {
    if (d.x == 0 && d.y == 0) return {0, 1};
    if (std::abs(d.x) >= std::abs(d.y)) return {d.x > 0 ? 1 : -1, 0};
    return {0, d.y > 0 ? 1 : -1};
}

eng::Vec2 approach(eng::Vec2 from, eng::Vec2 to, float max_step) {
    const eng::Vec2 gap = to - from;
    const float len = gap.length();
    if (len <= max_step || len == 0) return to;
    return from + gap * (max_step / len);
}

StepResult step(Body& b, eng::Vec2 dir, float delta, const Feel& feel, const SolidFn& solid, bool hero_sheet) {
    StepResult r;
    const bool going = dir.x != 0 || dir.y != 0;

    const eng::Vec2i facing = walk_facing(dir, b.facing);
    r.facing_changed = facing != b.facing;
    b.facing = facing;

    b.vel = approach(b.vel, dir * feel.speed, (going ? feel.accel : feel.decel) * delta);
    // Snaps only with no direction given, or a slow start would be zeroed on each step.
    if (!going && b.vel.length() < SNAP) b.vel = {};

    r.motion = b.vel * delta;
    const eng::Vec2 before = b.pos;
    b.pos = try_move(b.pos, r.motion, solid);
    // When less than half the motion was covered the velocity is halved, so pushing at a wall does
    // not build up full speed.
    if (going && (b.pos - before).length() < r.motion.length() * 0.5f) b.vel *= 0.5f;

    if (!r.moving()) {
        // A zero timer makes the first moving step after a stop sound at once.
        b.step_t = 0;
        b.hop_step = 0;
        return r;
    }
    b.step_t -= delta;
    if (b.step_t <= 0) {
        b.step_t = FOOTSTEP_EVERY;
        r.footstep = true;
        b.hop_step += 1;
        r.raised = !hero_sheet && b.hop_step % 2 == 0;
        r.scuff = b.hop_step % 4 == 0;
    }
    return r;
}

DirChoice choose_direction(eng::Vec2 keys, bool walker_active, const std::function<eng::Vec2()>& walker_dir) {
    if (keys.x != 0 || keys.y != 0) return {keys, true};
    if (walker_active && walker_dir) return {walker_dir(), false};
    return {};
}

GatherStep during_gather(bool busy, const DirChoice& d) {
    if (!busy) return GatherStep::go_on;
    return d.from_keys ? GatherStep::cancel_and_go_on : GatherStep::stand;
}

}  // namespace PlayerMove

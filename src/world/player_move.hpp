#pragma once
// The avatar's motion as plain steps over a solidity query, so the avatar node only feeds them
// input and applies what they report (sounds, hop, hint, the world's cell hooks).
#include <functional>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

namespace PlayerMove {

constexpr float SPEED = 80.0f;
constexpr float BOX_X = 4.0f;
constexpr float BOX_TOP = -1.0f;
constexpr float BOX_BOTTOM = 5.0f;
constexpr int SLIDE = 3;
constexpr float ACCEL = 900.0f;
constexpr float DECEL = 1400.0f;
constexpr float SNAP = 4.0f;           // a coasting velocity below this stops
constexpr float FOOTSTEP_EVERY = 0.3f;
constexpr int TILE = 16;

// True for cells the box may not enter; cells off the map must answer true.
using SolidFn = std::function<bool(Cell)>;

// Speed tuning, read afresh every step; a missing value or one of the wrong kind is the default.
struct Feel {
    float speed = SPEED;
    float accel = ACCEL;
    float decel = DECEL;
    static Feel from(const eng::Json& feel);
};

Cell cell_of(eng::Vec2 pos);
bool blocked(eng::Vec2 pos, const SolidFn& solid);
// The horizontal part first, then the vertical, each with the corner slide; the new position.
eng::Vec2 try_move(eng::Vec2 pos, eng::Vec2 motion, const SolidFn& solid);

// Four action strengths as one direction of length at most 1; opposite actions cancel.
eng::Vec2 direction(float left, float right, float up, float down);
// The facing a walking direction gives: horizontal only when strictly larger (diagonals face
// up or down). A zero direction keeps the current facing.
eng::Vec2i walk_facing(eng::Vec2 dir, eng::Vec2i current);
// The facing toward a cell offset: the larger axis, a tie horizontal, zero faces down.
eng::Vec2i face(eng::Vec2i d);
// A straight-line step from `from` toward `to`, no longer than max_step.
eng::Vec2 approach(eng::Vec2 from, eng::Vec2 to, float max_step);

// The moving part of the avatar.
struct Body {
    eng::Vec2 pos;
    eng::Vec2 vel;
    eng::Vec2i facing{0, 1};
    float step_t = 0;  // countdown to the next footstep
    int hop_step = 0;  // footsteps since the avatar last stood still
};

// What one step did, for the avatar node to act on.
struct StepResult {
    eng::Vec2 motion;             // what the step asked for (zero when standing)
    bool facing_changed = false;  // the look is redrawn
    bool footstep = false;        // play the footstep of the cell under the avatar, one egg step
    bool raised = false;          // after a footstep: the body sits 1 px up (even hop counts)
    bool scuff = false;           // after a footstep: dust at the feet (every fourth)
    bool moving() const { return motion.x != 0 || motion.y != 0; }
};

// Facing, velocity, motion, wall drag and footsteps for one fixed step with a resolved
// direction. hero_sheet: the hero sheet is shown, and its own animation bobs instead of the hop.
StepResult step(Body& body, eng::Vec2 dir, float delta, const Feel& feel, const SolidFn& solid,
                bool hero_sheet = false);

// Where the direction of a step comes from.
struct DirChoice {
    eng::Vec2 dir;
    bool from_keys = false;  // the movement actions gave it: the walk and the queued restart stop
};
// Keys win over the walker; with no key the walker's direction is used while it walks.
DirChoice choose_direction(eng::Vec2 keys, bool walker_active, const std::function<eng::Vec2()>& walker_dir);

// While a gather runs: a key direction cancels it ("You stop.") and the step goes on; any
// other step stands still.
enum class GatherStep { go_on, cancel_and_go_on, stand };
GatherStep during_gather(bool busy, const DirChoice& d);

}  // namespace PlayerMove

#pragma once
// What the HUD reads of the world and of the rule libraries around it. The world root fills
// these when it makes the HUD; tests hand in their own. An empty function means "not there"
// (no player, no magic part, no target finder), and the HUD does what it does without it.
#include <functional>
#include <optional>
#include <string>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class GameState;

struct HudWorld {
    // The centre of the cell the player faces, in world pixels; nothing without a player.
    std::function<std::optional<eng::Vec2>()> faced_centre;
    // The centre of a cell in world pixels.
    std::function<eng::Vec2(Cell)> cell_centre;
    // World pixels to screen pixels through the world camera (none: the same point).
    std::function<eng::Vec2(eng::Vec2)> to_screen;
    std::function<bool()> fight_active;  // the real-time fight runs
    std::function<bool()> battle_open;   // a turn-based battle is set
    std::function<bool()> editing;       // edit mode is open
    // The magic part's maximum mana; nothing while the world has no magic part.
    std::function<std::optional<int>()> magic_max_mp;
    // The cell the tutorial points at for a step's target; (-1, -1) for none.
    std::function<Cell(const eng::Json& target)> tutorial_target_cell;
    // What the hot bar hands on to the world.
    std::function<void(const std::string& id)> use_context_item;
    std::function<void(const std::string& id)> use_trap;
};

// The parts of the character the tutorial's checks read.
struct TutorialView {
    const eng::Json& skills_xp;
    const eng::Json& stats;
    const eng::Json& inventory;
    const eng::Json& quests;
};

// Where the tutorial arrow goes; `shown` false hides it.
struct ArrowPlacement {
    bool shown = false;
    eng::Vec2 pos;
    eng::Vec2 dir{0, 1};
    bool edge = false;
};

// The tutorial's rules. Until the tutorial library is in, load_data gives {} and there is no
// tutorial: no line, no arrow, and the goal line takes the place.
struct HudTutorial {
    std::function<eng::Json()> load_data;
    std::function<int(const eng::Json& data, int index, const TutorialView& state, const eng::Json& items)> advance;
    std::function<std::string(const eng::Json& step, bool touch)> line;
    std::function<std::string(const eng::Json& data, int index, bool touch)> text;
    std::function<eng::Json(const eng::Json& data, int index)> target;
    std::function<ArrowPlacement(eng::Vec2 target, eng::Rect2 visible, float margin)> arrow_place;
};

// Rule libraries the status lines ask. Empty until their libraries are in: no board line, the
// plain "HARDCORE" tag and no goal line.
struct HudRules {
    std::function<bool(const eng::Json& task)> task_done;
    std::function<std::string(const eng::Json& task)> task_text;
    // The name of the character's hardcore mark ("" or "Skull" for the plain one).
    std::function<std::string(const GameState&)> hardcore_mark_name;
    std::function<std::string(const GameState&)> goal_text;
};

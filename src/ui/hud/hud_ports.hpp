#pragma once
// What the HUD reads of the rule libraries around it (what it reads of the world is its
// `HudView`, world/ports/world_views.hpp). The world root fills these when it makes the HUD;
// tests hand in their own. An empty function means "not there" (no tutorial library, no task
// rules), and the HUD does what it does without it.
#include <functional>
#include <optional>
#include <string>

#include "core/map_loader.hpp"
#include "core/tutorial.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "world/ports/world_views.hpp"

class GameState;

// The parts of the character the tutorial's checks read.
using TutorialView = Tutorial::State;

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

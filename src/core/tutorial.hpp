#pragma once
// The first steps for a new character (tutorial.json: steps of text, check and target), the
// arrow's placement on screen, and the goal line shown once the steps are done.
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class Tutorial {
public:
    static constexpr const char* FILE_NAME = "tutorial.json";
    static constexpr const char* STEP_STAT = "tutorial_step";
    static constexpr const char* DONE_TEXT = "Tutorial done!";

    // The parts of the character the checks read.
    struct State {
        const eng::Json& skills_xp;
        const eng::Json& stats;
        const eng::Json& inventory;
        const eng::Json& quests;
    };
    struct Place {
        eng::Vec2 pos;
        eng::Vec2 dir{0, 1};
        bool edge = false;
    };

    // The file as an object; {} when missing or anything else.
    static eng::Json load_data(const std::string& data_folder);
    static const eng::Json& steps(const eng::Json& data);
    static bool check(const eng::Json& step, const State& state, const eng::Json& items);
    // The first step from the index on that is not completed; the step count when all are.
    static int advance(const eng::Json& data, int index, const State& state, const eng::Json& items);
    static std::string line(const eng::Json& step, bool touch);
    static std::string text(const eng::Json& data, int index, bool touch);
    static const eng::Json& target(const eng::Json& data, int index);
    // The closest cell by the larger of the two differences, the first on ties.
    static Cell nearest_cell(const std::vector<Cell>& cells, Cell from);
    static Place arrow_place(eng::Vec2 target, eng::Rect2 visible, float margin);
    static std::vector<std::string> validate(const eng::Json& data);
};

class NextGoal {
public:
    // The first active quest's progress, else the closest skill unlock; "" for neither.
    static std::string text(const eng::Json& progress, const eng::Json& quests, const eng::Json& bag,
                            const eng::Json& skills_xp, const eng::Json& unlocks);
};

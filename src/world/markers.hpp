#pragma once
// The small marks drawn on the map in code: the focus brackets, the fight's target ring, the
// hold mark of a long press and the walker's goal ring. Their shapes are plain lists so that
// what they look like at a given time can be checked without a canvas.
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class CellContext;

struct MarkShape {
    enum class Kind { line, circle, rect };
    Kind kind = Kind::line;
    eng::Vec2 a, b;       // line ends; circle centre in a; rect corner in a and size in b
    float radius = 0;
    eng::Color color;
    bool filled = false;
    int segments = 0;
};

namespace Marks {

eng::Color focus_color(const std::string& kind);
std::vector<MarkShape> focus(const std::string& kind, float t);
std::vector<MarkShape> target(float t);
std::vector<MarkShape> hold(float progress);
std::vector<MarkShape> walk_ring(float t);
void draw(eng::Canvas& canvas, const std::vector<MarkShape>& shapes);

struct FocusPick {
    Cell cell;
    std::string kind;  // "wild", "npc", "node", "other"; "" for none
};
// The best neighbour, else the nearest wild monster within the fight's reach.
FocusPick focus_pick(const CellContext& ctx, int reach);

}  // namespace Marks

// What the focus marker decides each frame; it readies a node's tool only when the marked cell
// changes.
struct FocusTracker {
    Cell cell;
    std::string kind;
    float t = 0;
    // hidden: a fight or battle, the editor, a walk, or the setting off. The tool id the HUD
    // should select, or "".
    std::string update(bool hidden, const Marks::FocusPick& pick, const std::string& node_tool, const eng::Json& bag,
                       const eng::Json& items, float dt);
    bool shown() const { return cell.valid(); }
};

// The drawn nodes. Each starts hidden; the world places and shows them.
class FocusMarker : public eng::Node2D {
public:
    FocusMarker() : eng::Node2D("FocusMarker") {
        z_index = 20;
        set_visible(false);
    }
    FocusTracker state;
    void draw(eng::Canvas& c) override { Marks::draw(c, Marks::focus(state.kind, state.t)); }
};

class TargetMarker : public eng::Node2D {
public:
    TargetMarker() : eng::Node2D("TargetMarker") { set_visible(false); }
    float t = 0;
    // Follows the monster's sprite: at its feet, 5 px below its position.
    void follow(eng::Vec2 sprite_pos, float dt);
    void draw(eng::Canvas& c) override { Marks::draw(c, Marks::target(t)); }
};

class HoldMark : public eng::Node2D {
public:
    static constexpr float TILE = 16.0f;
    HoldMark() : eng::Node2D("HoldMark") {
        z_index = 50;
        set_visible(false);
    }
    float progress = 0;
    void show_at(eng::Vec2 centre, float p);
    void draw(eng::Canvas& c) override { Marks::draw(c, Marks::hold(progress)); }
};

class WalkMarker : public eng::Node2D {
public:
    WalkMarker() : eng::Node2D("WalkMarker") {
        z_index = 5;
        set_visible(false);
    }
    float t = 0;
    void show_at(eng::Vec2 centre);
    void process(double dt) override {
        if (visible()) t += float(dt);
    }
    void draw(eng::Canvas& c) override { Marks::draw(c, Marks::walk_ring(t)); }
};

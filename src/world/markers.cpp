/*
 * Works out the shapes of the map marks from a time or a progress value, and which cell the focus
 * mark belongs on. The shape functions keep no state; the marker nodes hold the time, progress and
 * position and pass them in when drawn. `focus_pick` chooses a cell from the surroundings, and
 * `FocusTracker::update` compares it with the last one to decide whether a tool should be readied.
 */
#include "world/markers.hpp"

#include <algorithm>
#include <cmath>

#include "world/cell_context.hpp"
#include "world/gather.hpp"

namespace Marks {

namespace {

MarkShape line(eng::Vec2 a, eng::Vec2 b, eng::Color c) {
    MarkShape s;
    s.a = a;
    s.b = b;
    s.color = c;
    return s;
}

MarkShape circle(float r, eng::Color c, bool filled, int segments) {
    MarkShape s;
    s.kind = MarkShape::Kind::circle;
    s.radius = r;
    s.color = c;
    s.filled = filled;
    s.segments = segments;
    return s;
}

}  // namespace

eng::Color focus_color(const std::string& kind) {
    if (kind == "node") return {0.45f, 1.0f, 0.45f};
    if (kind == "npc") return {1.0f, 0.9f, 0.35f};
    if (kind == "wild") return {1.0f, 0.35f, 0.3f};
    if (kind == "other") return {0.45f, 0.8f, 1.0f};
    return {1, 1, 1};
}

// Eight lines, two 4 px arms per corner pointing inwards along the sides. The sine makes them
// breathe about every 1.26 s: the alpha runs from 0.3 to 1 and the half size from 8.2 to 9.8 px.
std::vector<MarkShape> focus(const std::string& kind, float t) {
    const float s = std::sin(5 * t);
    const eng::Color c = focus_color(kind).with_alpha(0.65f + 0.35f * s);
    const float h = 9 + 0.8f * s;
    std::vector<MarkShape> out;
    for (float sy : {-1.0f, 1.0f}) {
        for (float sx : {-1.0f, 1.0f}) {
            const eng::Vec2 corner{sx * h, sy * h};
            out.push_back(line(corner, corner - eng::Vec2{sx * 4, 0}, c));
            out.push_back(line(corner, corner - eng::Vec2{0, sy * 4}, c));
        }
    }
    return out;
}

std::vector<MarkShape> target(float t) {
    // Pulses between 0.5 and 1, so the disc's alpha stays between 0.09 and 0.18 under a much
    // stronger outline.
    const float p = 0.75f + 0.25f * std::sin(6 * t);
    return {circle(7, {1, 0.2f, 0.2f, 0.18f * p}, true, 0), circle(7, {1, 0.3f, 0.25f, p}, false, 24)};
}

std::vector<MarkShape> hold(float progress) {
    // The finite check comes first because a clamp lets NaN through.
    const float q = std::clamp(std::isfinite(progress) ? progress : 0.0f, 0.0f, 1.0f);
    // The four ticks close in as the press goes on: they start 15 px from the centre at 0, 13 px
    // at one half and 11 px at 1, just outside the 18 px box.
    const float g = 6 - 4 * q;
    const eng::Color c{1, 0.92f, 0.3f, 0.6f + 0.4f * q};
    std::vector<MarkShape> out;
    MarkShape box;
    box.kind = MarkShape::Kind::rect;
    box.a = {-9, -9};
    box.b = {18, 18};
    box.color = c;
    out.push_back(box);
    for (const eng::Vec2 d : {eng::Vec2{0, -1}, eng::Vec2{0, 1}, eng::Vec2{-1, 0}, eng::Vec2{1, 0}})
        out.push_back(line(d * (9 + g), d * (9 + g + 4), c));
    out.push_back(line({-2, 0}, {2, 0}, c));
    out.push_back(line({0, -2}, {0, 2}, c));
    return out;
}

std::vector<MarkShape> walk_ring(float t) {
    // The radius swings between 3.5 and 6.5 px, and the inner ring keeps 45% of it.
    const float r = 5 + 1.5f * std::sin(8 * t);
    return {circle(r, {1, 0.9f, 0.4f, 0.9f}, false, 20), circle(0.45f * r, {1, 0.9f, 0.4f, 0.6f}, false, 12)};
}

void draw(eng::Canvas& canvas, const std::vector<MarkShape>& shapes) {
    for (const MarkShape& s : shapes) {
        switch (s.kind) {
            case MarkShape::Kind::line: canvas.draw_line(s.a, s.b, s.color, 1); break;
            case MarkShape::Kind::circle: canvas.draw_circle(s.a, s.radius, s.color, s.filled, 1, s.segments); break;
            case MarkShape::Kind::rect: canvas.draw_rect({s.a.x, s.a.y, s.b.x, s.b.y}, s.color, false, 1); break;
        }
    }
}

FocusPick focus_pick(const CellContext& ctx, int reach) {
    const CellWorld& w = ctx.world();
    Cell c = ctx.best_adjacent(w.player_cell, w.facing);
    if (!c.valid()) c = ctx.nearest_wild(reach);
    if (!c.valid()) return {{-1, -1}, ""};
    // The order decides when a cell holds several things: a wild monster beats a person, and a
    // person beats a node. Whatever else the neighbour is becomes "other".
    if (ctx.wild(c)) return {c, "wild"};
    if (!ctx.npc_at(c).empty()) return {c, "npc"};
    if (ctx.node_at(c)) return {c, "node"};
    return {c, "other"};
}

}  // namespace Marks

std::string FocusTracker::update(bool hidden, const Marks::FocusPick& pick, const std::string& node_tool,
                                 const eng::Json& bag, const eng::Json& items, float dt) {
    if (hidden) {
        // Forgetting the cell makes the same node count as new once the marker returns, so its
        // tool is readied again. `t` keeps its value.
        cell = {};
        kind.clear();
        return {};
    }
    std::string ready;
    // Must run before `cell` is overwritten below, or no change would ever be seen.
    if (!(pick.cell == cell) && pick.kind == "node" && !node_tool.empty())
        ready = Gather::best_tool_id(bag, items, node_tool);
    cell = pick.cell;
    kind = pick.kind;
    if (shown()) t += dt;
    return ready;
}

void TargetMarker::follow(eng::Vec2 sprite_pos, float dt) {
    t += dt;
    position = sprite_pos + eng::Vec2{0, 5};
    set_visible(true);
}

void HoldMark::show_at(eng::Vec2 centre, float p) {
    position = centre;
    progress = std::clamp(std::isfinite(p) ? p : 0.0f, 0.0f, 1.0f);
    set_visible(true);
}

void WalkMarker::show_at(eng::Vec2 centre) {
    position = centre;
    // Each new goal starts its ring at the middle radius of 5 px, growing.
    t = 0;
    set_visible(true);
}

#include <gtest/gtest.h>

#include <cmath>

#include "cell_fixture.hpp"
#include "support/offscreen.hpp"
#include "world/markers.hpp"

using eng::Json;
using eng::Vec2;
using test::CellFixture;

TEST(Markers, FocusPicksTheBestNeighbourThenAWildMonsterInReach) {
    CellFixture f;
    struct Case {
        Cell at;
        eng::Vec2i facing;
        Cell cell;
        const char* kind;
    };
    f.wilds[{8, 5}] = {"Blob", 1, "blob"};
    for (const Case& k : {Case{{4, 2}, {-1, 0}, {3, 2}, "node"}, Case{{8, 3}, {-1, 0}, {7, 2}, "npc"},
                          Case{{4, 5}, {0, 1}, {3, 4}, "other"}, Case{{8, 4}, {0, 1}, {8, 5}, "wild"},
                          Case{{1, 1}, {0, -1}, {-1, -1}, ""}}) {
        f.stand(k.at.x, k.at.y, k.facing);
        const Marks::FocusPick p = Marks::focus_pick(f.ctx(), 2);
        EXPECT_EQ(p.cell, k.cell) << k.at.x << "," << k.at.y;
        EXPECT_EQ(p.kind, k.kind) << k.at.x << "," << k.at.y;
    }
    // Nothing usable around, a wild monster two cells off: within reach 2, not within 1.
    f.wilds[{3, 1}] = {"Moth", 1, "moth"};
    f.stand(1, 1, {0, -1});
    EXPECT_EQ(Marks::focus_pick(f.ctx(), 2).cell, Cell(3, 1));
    EXPECT_EQ(Marks::focus_pick(f.ctx(), 2).kind, "wild");
    EXPECT_EQ(Marks::focus_pick(f.ctx(), 1).cell, Cell(-1, -1));
}

TEST(Markers, FocusReadiesTheToolOnlyWhenTheCellChanges) {
    const Json items = Json::parse(R"({"axe": {"kind": "tool", "tool": "axe", "tier": 1},
                                       "pickaxe": {"kind": "tool", "tool": "pickaxe", "tier": 1}})");
    const Json bag = Json::parse(R"({"pickaxe": 1, "axe": 1})");
    const Marks::FocusPick tree{{3, 2}, "node"}, npc{{7, 2}, "npc"};
    FocusTracker t;
    EXPECT_EQ(t.update(false, tree, "axe", bag, items, 0.1f), "axe");
    EXPECT_EQ(t.update(false, tree, "axe", bag, items, 0.1f), "");  // the same cell: nothing again
    EXPECT_TRUE(t.shown());
    EXPECT_NEAR(t.t, 0.2f, 1e-6);
    EXPECT_EQ(t.update(false, npc, "", bag, items, 0.1f), "");
    EXPECT_EQ(t.kind, "npc");
    EXPECT_EQ(t.update(false, tree, "axe", bag, items, 0.1f), "axe");  // looked away and back
    // Hidden (a walk, the setting off): cleared, and nothing readied while hidden.
    EXPECT_EQ(t.update(true, tree, "axe", bag, items, 0.1f), "");
    EXPECT_FALSE(t.shown());
    EXPECT_EQ(t.kind, "");
    EXPECT_EQ(t.update(false, tree, "axe", bag, items, 0.1f), "axe");  // back after the walk
    // A node without a tool, or no such tool in the bag.
    FocusTracker u;
    EXPECT_EQ(u.update(false, tree, "", bag, items, 0.1f), "");
    FocusTracker v;
    EXPECT_EQ(v.update(false, tree, "rod", bag, items, 0.1f), "");
}

TEST(Markers, ShapesPulseAndClose) {
    EXPECT_EQ(Marks::focus_color("node"), eng::Color(0.45f, 1.0f, 0.45f));
    EXPECT_EQ(Marks::focus_color("wild"), eng::Color(1.0f, 0.35f, 0.3f));
    EXPECT_EQ(Marks::focus_color("bogus"), eng::Color(1, 1, 1));
    // Focus: eight 4 px lines, corners at +-9 at t = 0.
    const auto f0 = Marks::focus("node", 0);
    ASSERT_EQ(f0.size(), 8u);
    for (const MarkShape& s : f0) {
        EXPECT_NEAR((s.b - s.a).length(), 4, 1e-5);
        EXPECT_NEAR(std::fabs(s.a.x), 9, 1e-5);
        EXPECT_NEAR(s.color.a, 0.65f, 1e-5);
        EXPECT_LT(s.b.length(), s.a.length());  // toward the inside
    }
    // Hold mark: ticks 6 px off the square at the start, 2 px at the end, then opaque.
    for (const auto& [q, gap, alpha] : {std::tuple{0.0f, 6.0f, 0.6f}, std::tuple{1.0f, 2.0f, 1.0f},
                                        std::tuple{2.0f, 2.0f, 1.0f}, std::tuple{-1.0f, 6.0f, 0.6f}}) {
        const auto h = Marks::hold(q);
        ASSERT_EQ(h.size(), 7u);
        EXPECT_EQ(h[0].kind, MarkShape::Kind::rect);
        EXPECT_EQ(h[0].b, Vec2(18, 18));
        EXPECT_NEAR(h[1].a.length(), 9 + gap, 1e-5) << q;
        EXPECT_NEAR(h[1].b.length(), 9 + gap + 4, 1e-5) << q;
        EXPECT_NEAR(h[1].color.a, alpha, 1e-5) << q;
    }
    // Walk ring: 5 px at rest, the inner at 0.45 of the outer.
    const auto w = Marks::walk_ring(0);
    EXPECT_NEAR(w[0].radius, 5, 1e-5);
    EXPECT_NEAR(w[1].radius, 2.25f, 1e-5);
    EXPECT_EQ(w[0].segments, 20);
    const auto t = Marks::target(0);
    EXPECT_TRUE(t[0].filled);
    EXPECT_NEAR(t[1].color.a, 0.75f, 1e-5);
}

TEST(Markers, NodesStartHiddenAtTheirDrawOrders) {
    FocusMarker focus;
    TargetMarker target;
    HoldMark hold;
    WalkMarker walk;
    EXPECT_FALSE(focus.visible() || target.visible() || hold.visible() || walk.visible());
    EXPECT_EQ(focus.z_index, 20);
    EXPECT_EQ(target.z_index, 0);
    EXPECT_EQ(hold.z_index, 50);
    EXPECT_EQ(walk.z_index, 5);
    hold.show_at({24, 40}, 3.0f);
    EXPECT_TRUE(hold.visible());
    EXPECT_EQ(hold.progress, 1.0f);
    walk.t = 3;
    walk.show_at({8, 8});
    EXPECT_EQ(walk.t, 0);
    walk.process(0.5);
    EXPECT_EQ(walk.t, 0.5f);
    target.follow({30, 30}, 0.1f);
    EXPECT_EQ(target.position, Vec2(30, 35));
}

TEST(Markers, HoldMarkDrawsItsSquareAroundTheCell) {
    test::Offscreen off(48, 48);
    ASSERT_TRUE(off.ok());
    off.canvas.clear({0, 0, 0, 1});
    off.canvas.set_transform(eng::Xform2D::make({24, 24}, 0, {1, 1}));
    Marks::draw(off.canvas, Marks::hold(1.0f));
    EXPECT_TRUE(test::near(off.at(24, 15), 255, 235, 77, 3));  // the top edge of the square
    EXPECT_TRUE(test::near(off.at(20, 20), 0, 0, 0));          // inside stays clear
}

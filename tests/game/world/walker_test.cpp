#include <gtest/gtest.h>

#include <optional>

#include "cell_fixture.hpp"
#include "world/walker.hpp"

using eng::Vec2;
using test::CellFixture;

namespace {

constexpr float DT = 1.0f / 60.0f;

// The walker over a fixture, with every world action recorded.
struct Walk {
    CellFixture f;
    Vec2 pos;
    std::vector<Cell> taps;
    std::vector<std::string> chats;
    std::map<std::string, Cell> bot_cells;
    int cancels = 0, disengages = 0, markers_shown = 0;
    bool marker = false;
    std::optional<Walker> w;

    explicit Walk(const char* text = nullptr) {
        if (text) f.map = MapLoader::parse(text, test::cell_legend());
        EXPECT_TRUE(f.map.ok) << (f.map.errors.empty() ? "" : f.map.errors[0]);
        WalkerHooks h;
        h.player_cell = [this] { return CellContext::cell_under(pos); };
        h.usable = [this](Cell c) { return f.ctx().usable(c); };
        h.wild_at = [this](Cell c) { return f.ctx().wild(c) != nullptr; };
        h.bot_at = [this](Cell c) { return f.ctx().bot(c); };
        h.bot_cell = [this](const std::string& name) -> std::optional<Cell> {
            auto it = bot_cells.find(name);
            if (it == bot_cells.end()) return std::nullopt;
            return it->second;
        };
        h.cancel_gather = [this] { ++cancels; };
        h.disengage = [this] { ++disengages; };
        h.tap_cell = [this](Cell c) { taps.push_back(c); };
        h.chat_with_bot = [this](const std::string& n) { chats.push_back(n); };
        h.show_marker = [this](Vec2) { marker = true; ++markers_shown; };
        h.hide_marker = [this] { marker = false; };
        w.emplace(f.map, std::move(h));
    }
    void stand(int x, int y) { pos = CellContext::cell_center({x, y}); }
    // Follows the walker without collisions; the cells passed, in order.
    std::vector<Cell> follow(int max_steps = 3000) {
        std::vector<Cell> seen;
        for (int i = 0; i < max_steps && w->active(); ++i) {
            pos += w->dir_for(pos, DT) * (80 * DT);
            const Cell c = CellContext::cell_under(pos);
            if (seen.empty() || !(seen.back() == c)) seen.push_back(c);
        }
        return seen;
    }
};

bool crosses(const std::vector<Cell>& cells, const MapRecord& m) {
    for (const Cell& c : cells)
        if (m.doors.contains(c)) return true;
    return false;
}

// A corridor with a door and a longer way round over the top.
const char* AROUND =
    "#########\n"
    "#.......#\n"
    "#.#####.#\n"
    "#@.1....#\n"
    "#########\n";
const char* DOOR_ONLY =
    "#########\n"
    "#########\n"
    "#########\n"
    "#@.1....#\n"
    "#########\n";
// A tree whose near side lies behind a door and whose far side is door-free.
const char* TREE_BEHIND_DOOR =
    "##########\n"
    "#........#\n"
    "#.######.#\n"
    "#@.1.T...#\n"
    "##########\n";

}  // namespace

TEST(Walker, WalksToTheNearestFreeSideOfATreeAndGathers) {
    Walk k;
    k.stand(1, 2);
    ASSERT_TRUE(k.w->go({3, 2}));
    EXPECT_EQ(k.w->path, (std::vector<Cell>{{2, 2}}));  // the left side, last in order but nearest
    EXPECT_EQ(k.w->action, Cell(3, 2));
    EXPECT_TRUE(k.marker);
    EXPECT_EQ(k.cancels, 1);
    EXPECT_EQ(k.disengages, 1);
    k.follow();
    EXPECT_FALSE(k.w->active());
    EXPECT_FALSE(k.marker);
    EXPECT_EQ(k.taps, (std::vector<Cell>{{3, 2}}));
    EXPECT_EQ(k.w->action, Cell(-1, -1));
}

TEST(Walker, FloorWallsAndRefusals) {
    Walk k;
    k.stand(1, 1);
    ASSERT_TRUE(k.w->go({8, 5}));
    EXPECT_EQ(k.w->path.back(), Cell(8, 5));
    EXPECT_EQ(k.w->action, Cell(-1, -1));
    k.follow();
    EXPECT_TRUE(k.taps.empty());
    // A wall: next to it, then nothing.
    ASSERT_TRUE(k.w->go({9, 3}));
    EXPECT_EQ(k.w->path.back(), Cell(8, 3));
    k.follow();
    EXPECT_TRUE(k.taps.empty());
    // Refused quietly: off the map, the own cell, no way there; nothing changes.
    const int shown = k.markers_shown;
    for (Cell c : {Cell{-1, 2}, Cell{10, 2}, Cell{3, 70}, Cell{8, 3}}) EXPECT_FALSE(k.w->go(c)) << c.x;
    EXPECT_EQ(k.markers_shown, shown);
    Walk closed(
        "#####\n"
        "#@#.#\n"
        "#####\n");
    closed.stand(1, 1);
    EXPECT_FALSE(closed.w->go({3, 1}));
    EXPECT_EQ(closed.cancels, 0);
    // Standing on a solid cell (an edit made it solid): no plan.
    k.stand(3, 2);
    EXPECT_FALSE(k.w->go({4, 3}));
}

TEST(Walker, DoorsAreCrossedOnlyWithoutAnotherWay) {
    Walk around(AROUND);
    around.stand(1, 3);
    ASSERT_TRUE(around.w->go({6, 3}));
    EXPECT_FALSE(crosses(around.w->path, around.f.map));
    EXPECT_GT(around.w->path.size(), 5u);
    Walk only(DOOR_ONLY);
    only.stand(1, 3);
    ASSERT_TRUE(only.w->go({6, 3}));
    EXPECT_TRUE(crosses(only.w->path, only.f.map));
    EXPECT_EQ(only.w->path.size(), 5u);
    // The door as the goal itself.
    ASSERT_TRUE(around.w->go({3, 3}));
    EXPECT_EQ(around.w->path, (std::vector<Cell>{{2, 3}, {3, 3}}));
}

TEST(Walker, GoalsCompareByPathCostBeforeLength) {
    Walk k(TREE_BEHIND_DOOR);
    k.stand(1, 3);
    ASSERT_TRUE(k.w->go({5, 3}));
    // The left side is 3 cells away through the door; the right side is door-free.
    EXPECT_EQ(k.w->path.back(), Cell(6, 3));
    EXPECT_FALSE(crosses(k.w->path, k.f.map));
    // With only the door side left, it is taken.
    Walk shut(
        "##########\n"
        "#........#\n"
        "#.########\n"
        "#@.1.T#..#\n"
        "##########\n");
    shut.stand(1, 3);
    ASSERT_TRUE(shut.w->go({5, 3}));
    EXPECT_EQ(shut.w->path.back(), Cell(4, 3));
}

TEST(Walker, AnAdjacentCharacterActsAtOnceWithoutARing) {
    Walk k;
    k.stand(7, 3);
    ASSERT_TRUE(k.w->go({7, 2}));
    EXPECT_FALSE(k.w->active());
    EXPECT_EQ(k.markers_shown, 0);
    EXPECT_EQ(k.taps, (std::vector<Cell>{{7, 2}}));
}

TEST(Walker, StuckWalksEndAfterAPauseWithoutProgress) {
    Walk k;
    k.stand(1, 1);
    ASSERT_TRUE(k.w->go({8, 5}));
    int steps = 0;
    while (k.w->active() && steps < 100) {
        k.w->dir_for(k.pos, DT);  // the avatar never moves
        ++steps;
    }
    EXPECT_FALSE(k.w->active());
    EXPECT_NEAR(steps * DT, 0.6, 2 * DT);
    EXPECT_FALSE(k.marker);
    EXPECT_EQ(k.w->dir_for(k.pos, DT), Vec2());
    // Progress resets the count: a crawl of 0.5 px a step is no stall.
    ASSERT_TRUE(k.w->go({8, 5}));
    for (int i = 0; i < 100; ++i) k.pos += k.w->dir_for(k.pos, DT) * 0.5f;
    EXPECT_TRUE(k.w->active());
    EXPECT_EQ(k.w->_stuck_t, 0);
}

TEST(Walker, BotsAreFollowedUntilCloseThenGreeted) {
    Walk k;
    k.stand(1, 1);
    k.f.bots[{8, 5}] = "Tam";
    k.bot_cells["Tam"] = {8, 5};
    ASSERT_TRUE(k.w->go({8, 5}));
    EXPECT_EQ(k.w->action_bot, "Tam");
    // It walks on while the player approaches; the arrival follows it.
    k.f.bots.clear();
    k.f.bots[{8, 1}] = "Tam";
    k.bot_cells["Tam"] = {8, 1};
    k.follow();
    EXPECT_EQ(k.chats, (std::vector<std::string>{"Tam"}));
    EXPECT_LE(CellContext::chebyshev(CellContext::cell_under(k.pos), {8, 1}), 2);
    EXPECT_TRUE(k.taps.empty());
    // A bot that is gone by the arrival: the cell is acted on as a tap.
    Walk g;
    g.stand(1, 1);
    g.f.bots[{4, 1}] = "Ivo";
    ASSERT_TRUE(g.w->go({4, 1}));
    g.follow();
    EXPECT_TRUE(g.chats.empty());
    EXPECT_EQ(g.taps, (std::vector<Cell>{{4, 1}}));
}

TEST(Walker, StopAndWildTargets) {
    Walk k;
    k.stand(1, 1);
    k.f.wilds[{8, 5}] = {"Blob", 2, "blob"};
    ASSERT_TRUE(k.w->go({8, 5}));
    EXPECT_EQ(k.disengages, 0);  // walking to a wild monster keeps the fight
    EXPECT_EQ(k.w->action, Cell(8, 5));
    k.w->stop();
    EXPECT_FALSE(k.w->active());
    EXPECT_FALSE(k.marker);
    EXPECT_EQ(k.w->action, Cell(-1, -1));
    EXPECT_FALSE(k.w->_last_pos.has_value());
}

TEST(Walker, GridBlocksSolidsAndWeighsDoors) {
    CellFixture f;
    const eng::AStarGrid g = Walker::grid_for(f.map);
    EXPECT_EQ(g.width(), 10);
    EXPECT_EQ(g.height(), 7);
    EXPECT_TRUE(g.is_solid({3, 2}));
    EXPECT_FALSE(g.is_solid({4, 3}));
    EXPECT_EQ(g.weight({4, 5}), Walker::DOOR_WEIGHT);
    EXPECT_EQ(g.weight({5, 5}), 1.0);
    EXPECT_EQ(Walker::goals_for(f.map, {3, 2}, true), (std::vector<Cell>{{3, 3}, {3, 1}, {4, 2}, {2, 2}}));
    EXPECT_EQ(Walker::goals_for(f.map, {0, 0}, false), std::vector<Cell>{});  // a solid corner
    EXPECT_EQ(Walker::goals_for(f.map, {5, 5}, false), (std::vector<Cell>{{5, 5}}));
}

/*
 * Checks grid path finding in two ways: exact lengths and costs on small maps drawn as text, and a
 * comparison with a separate Dijkstra search on 200 random maps. A step goes to a side neighbour
 * and costs the weight of the cell entered, so the start cell is free. The drawn maps become grids
 * through one helper type, which also looks up marked cells, and a shared check confirms that a
 * path is connected and open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <string>
#include <vector>

#include "engine/util/astar.hpp"
#include "engine/util/rng.hpp"

namespace {

using eng::AStarGrid;
using eng::Cell;

// '#' solid, 'D' a door (weight 50), anything else floor; S and G mark cells to look up.
struct Map {
    // The parameter is moved from at once, so the body must read this->rows. There must be at
    // least one row, and the first sets the width: a later row may not be shorter.
    explicit Map(std::vector<std::string> rows) : rows(std::move(rows)) {
        grid.reset(int(this->rows[0].size()), int(this->rows.size()));
        for (int y = 0; y < grid.height(); ++y)
            for (int x = 0; x < grid.width(); ++x) {
                const char c = this->rows[size_t(y)][size_t(x)];
                if (c == '#') grid.set_solid({x, y});
                if (c == 'D') grid.set_weight({x, y}, 50.0);
            }
    }
    // Gives the first match in reading order, or (-1, -1), which lies off the grid, when the mark
    // is absent.
    Cell find(char mark) const {
        for (int y = 0; y < grid.height(); ++y)
            for (int x = 0; x < grid.width(); ++x)
                if (rows[size_t(y)][size_t(x)] == mark) return {x, y};
        return {-1, -1};
    }
    std::vector<std::string> rows;
    AStarGrid grid;
};

// S is (2, 2), D is (6, 2) and G is (10, 2). Through the door it is 8 steps, 7 x 1 + 50 = 57.
// Through the gaps in row 4 it is 3 down, 8 across and 3 up, 14 steps of cost 1, so the longer way
// is the cheaper.
const std::vector<std::string> TWO_ROOMS = {
    "#############",
    "#.....#.....#",
    "#.S...D...G.#",
    "#.....#.....#",
    "###.#####.###",
    "#...........#",
    "#############",
};

// Each step moves to a side neighbour that is open.
void expect_walkable(const AStarGrid& g, const std::vector<Cell>& path) {
    // A side distance of exactly 1 rules out diagonals, jumps and repeated cells. An empty path
    // passes with nothing checked, so callers assert that it is not empty first.
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_FALSE(g.is_solid(path[i])) << path[i].x << "," << path[i].y;
        if (i) {
            EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
        }
    }
}

TEST(AStar, GoesRoundTheDoorWhenThereIsAWay) {
    Map m(TWO_ROOMS);
    const auto path = m.grid.find_path(m.find('S'), m.find('G'));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), m.find('S'));
    EXPECT_EQ(path.back(), m.find('G'));
    expect_walkable(m.grid, path);
    EXPECT_EQ(path.size(), 15u);
    EXPECT_DOUBLE_EQ(m.grid.path_cost(path), 14.0);
    for (const auto& c : path) EXPECT_NE(c, m.find('D'));
}

TEST(AStar, CrossesTheDoorOnlyWhenItIsTheOnlyWayOrTheGoal) {
    Map m(TWO_ROOMS);
    // Cell (9, 4) is the gap under the right room; without it the door is the only link, which
    // leaves the 9 cells and cost 57 of the straight line.
    m.grid.set_solid({9, 4});  // the detour is walled up
    auto path = m.grid.find_path(m.find('S'), m.find('G'));
    ASSERT_EQ(path.size(), 9u);
    expect_walkable(m.grid, path);
    EXPECT_DOUBLE_EQ(m.grid.path_cost(path), 57.0);
    Map open(TWO_ROOMS);
    path = open.grid.find_path(open.find('S'), open.find('D'));
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.back(), open.find('D'));
}

TEST(AStar, NoPathThroughSolidCells) {
    Map m({
        "#######",
        "#S.#.G#",
        "#..#..#",
        "#######",
    });
    const Cell s = m.find('S'), g = m.find('G');
    EXPECT_TRUE(m.grid.find_path(s, g).empty());
    EXPECT_TRUE(m.grid.find_path(s, {3, 1}).empty());   // onto a wall
    EXPECT_TRUE(m.grid.find_path({0, 0}, s).empty());   // from a wall
    EXPECT_TRUE(m.grid.find_path(s, {99, 1}).empty());  // off the map
    EXPECT_TRUE(m.grid.find_path({-1, 0}, s).empty());
    // Start and goal on the same open cell give a path of that one cell, not an empty one, which
    // stands for no path.
    EXPECT_EQ(m.grid.find_path(s, s), (std::vector<Cell>{s}));
    // Opening the lower wall cell joins the two halves, which shows that a solid cell can be
    // cleared on a grid already searched.
    m.grid.set_solid({3, 2}, false);
    const auto path = m.grid.find_path(s, g);
    ASSERT_FALSE(path.empty());
    expect_walkable(m.grid, path);
    EXPECT_TRUE(AStarGrid(0, 0).find_path({0, 0}, {0, 0}).empty());
    EXPECT_TRUE(AStarGrid(-3, 5).find_path({0, 0}, {0, 0}).empty());
}

// A search that estimates one unit of cost per remaining step would overestimate if a cell could
// cost less than 1, and could then miss the cheapest path. NaN needs care of its own, as every
// ordered comparison with it is false. Corner to corner on 8 x 8 is 7 + 7 steps, so 15 cells.
TEST(AStar, SameAnswerEveryTimeAndWeightsBelowOneReadAsOne) {
    AStarGrid g(8, 8);
    g.set_weight({3, 3}, 0.1);
    g.set_weight({4, 4}, std::nan(""));
    EXPECT_EQ(g.weight({3, 3}), 1.0);
    EXPECT_EQ(g.weight({4, 4}), 1.0);
    const auto first = g.find_path({0, 0}, {7, 7});
    EXPECT_EQ(first.size(), 15u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.find_path({0, 0}, {7, 7}), first);
}

// A plain Dijkstra over the same rules: the least cost A* must match.
double cheapest(const AStarGrid& g, Cell from, Cell to) {
    const int w = g.width(), h = g.height();
    std::vector<double> dist(size_t(w * h), INFINITY);
    using Item = std::pair<double, int>;
    // std::greater turns the queue round, so the smallest distance comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    dist[size_t(from.y * w + from.x)] = 0;
    q.push({0, from.y * w + from.x});
    while (!q.empty()) {
        auto [d, at] = q.top();
        q.pop();
        // A cell is queued again whenever its distance drops, so older, dearer entries remain and
        // are skipped here.
        if (d > dist[size_t(at)]) continue;
        const int x = at % w, y = at / w;
        const Cell next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const Cell& n : next) {
            if (g.is_solid(n)) continue;
            const double nd = d + g.weight(n);
            if (nd < dist[size_t(n.y * w + n.x)]) {
                dist[size_t(n.y * w + n.x)] = nd;
                q.push({nd, n.y * w + n.x});
            }
        }
    }
    return dist[size_t(to.y * w + to.x)];
}

TEST(AStar, CheapestOnRandomMapsWithDoors) {
    // A constant seed, so the round number in a failure message leads back to the same map.
    eng::Rng rng(77);
    for (int round = 0; round < 200; ++round) {
        AStarGrid g(int(rng.range(2, 24)), int(rng.range(2, 16)));
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x) {
                // Each chance applies to what the one before left over: 25% solid, then 7.5%
                // doors, then 6.75% with a weight from 1 to 4.
                if (rng.chance(0.25)) g.set_solid({x, y});
                else if (rng.chance(0.1)) g.set_weight({x, y}, 50.0);
                else if (rng.chance(0.1)) g.set_weight({x, y}, rng.randf_range(1.0, 4.0));
            }
        const Cell a{int(rng.index(g.width())), int(rng.index(g.height()))};
        const Cell b{int(rng.index(g.width())), int(rng.index(g.height()))};
        const auto path = g.find_path(a, b);
        const double best = g.is_solid(a) || g.is_solid(b) ? INFINITY : cheapest(g, a, b);
        if (std::isinf(best)) {
            EXPECT_TRUE(path.empty()) << "round " << round;
            continue;
        }
        ASSERT_FALSE(path.empty()) << "round " << round;
        EXPECT_EQ(path.front(), a);
        EXPECT_EQ(path.back(), b);
        expect_walkable(g, path);
        // Costs are compared, not cells, since several paths can tie for cheapest. The tolerance
        // allows for fractional weights being added up in a different order.
        EXPECT_NEAR(g.path_cost(path), best, 1e-9) << "round " << round;
    }
}

}  // namespace

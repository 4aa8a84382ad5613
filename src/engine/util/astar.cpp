/*
 * Finds cheapest routes with A* over cells numbered row by row. The solid and weight arrays share
 * that numbering, and reset() sizes and wipes both together. Edits and lookups test contains()
 * before they compute an index. A search keeps its costs, parents and queue in locals, then walks
 * the parents back from the goal.
 */
#include "engine/util/astar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace eng {

void AStarGrid::reset(int w, int h) {
    _w = std::max(0, w);
    _h = std::max(0, h);
    // A grid too large to index is treated as empty rather than overflowing.
    if (int64_t(_w) * int64_t(_h) > int64_t(1) << 26) _w = _h = 0;
    // Exactly 1 << 26 cells, such as 8192 by 8192, still pass, and their numbers fit the int of
    // index().
    _solid.assign(size_t(_w) * size_t(_h), 0);
    _weight.assign(size_t(_w) * size_t(_h), 1.0);
}

void AStarGrid::set_solid(Cell c, bool solid) {
    if (contains(c)) _solid[size_t(index(c))] = solid ? 1 : 0;
}

bool AStarGrid::is_solid(Cell c) const { return !contains(c) || _solid[size_t(index(c))] != 0; }

void AStarGrid::set_weight(Cell c, double weight) {
    if (!contains(c)) return;
    // Infinity also becomes 1, so it does not block a cell; set_solid does.
    _weight[size_t(index(c))] = std::isfinite(weight) && weight >= 1.0 ? weight : 1.0;
}

double AStarGrid::weight(Cell c) const { return contains(c) ? _weight[size_t(index(c))] : 1.0; }

std::vector<Cell> AStarGrid::find_path(Cell from, Cell to) const {
    if (is_solid(from) || is_solid(to)) return {};
    if (from == to) return {from};
    const size_t n = size_t(_w) * size_t(_h);
    constexpr double INF = std::numeric_limits<double>::infinity();
    std::vector<double> g(n, INF);
    std::vector<int> parent(n, -1);
    std::vector<uint8_t> closed(n, 0);
    struct Open {
        double f, h;
        uint32_t order;
        int cell;
        // Lowest f first; among equals the one nearer the goal, then the earliest pushed.
        bool operator<(const Open& o) const {
            // The queue pops its greatest element, so a higher f has to compare as less.
            if (f != o.f) return f > o.f;
            if (h != o.h) return h > o.h;
            return order > o.order;
        }
    };
    // 3 across and 4 down gives 5, under the 7 steps the walk needs.
    auto estimate = [&](int cell) {
        const double dx = double(cell % _w - to.x), dy = double(cell / _w - to.y);
        return std::sqrt(dx * dx + dy * dy);
    };
    std::priority_queue<Open> open;
    uint32_t order = 0;
    const int start = index(from), goal = index(to);
    g[size_t(start)] = 0.0;
    open.push({estimate(start), estimate(start), order++, start});
    static constexpr int DX[4] = {0, 0, 1, -1};  // below, above, right, left
    static constexpr int DY[4] = {1, -1, 0, 0};
    while (!open.empty()) {
        const Open cur = open.top();
        open.pop();
        // A cheaper way pushes a cell again; its older entries are dropped here.
        if (closed[size_t(cur.cell)]) continue;
        // Only a popped goal has its final cost; one merely queued may still get cheaper.
        if (cur.cell == goal) break;
        closed[size_t(cur.cell)] = 1;
        const int cx = cur.cell % _w, cy = cur.cell / _w;
        for (int k = 0; k < 4; ++k) {
            const Cell nb{cx + DX[k], cy + DY[k]};
            // Cells outside count as solid, which keeps ni within the arrays.
            if (is_solid(nb)) continue;
            const int ni = index(nb);
            if (closed[size_t(ni)]) continue;
            const double ng = g[size_t(cur.cell)] + _weight[size_t(ni)];
            if (ng < g[size_t(ni)]) {
                g[size_t(ni)] = ng;
                parent[size_t(ni)] = cur.cell;
                const double h = estimate(ni);
                open.push({ng + h, h, order++, ni});
            }
        }
    }
    // Start and goal differ here, so a goal without a parent was never reached.
    if (parent[size_t(goal)] < 0) return {};
    std::vector<Cell> path;
    for (int at = goal; at >= 0; at = at == start ? -1 : parent[size_t(at)]) path.push_back({at % _w, at / _w});
    std::reverse(path.begin(), path.end());
    return path;
}

double AStarGrid::path_cost(const std::vector<Cell>& path) const {
    double cost = 0.0;
    for (size_t i = 1; i < path.size(); ++i) cost += weight(path[i]);
    return cost;
}

}  // namespace eng

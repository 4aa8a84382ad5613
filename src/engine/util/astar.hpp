#pragma once
// Shortest paths on a rectangle of cells: four neighbours, solid cells, and a weight per cell
// that multiplies the cost of stepping into it (a door costs more than floor).
#include <cstdint>
#include <vector>

namespace eng {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

class AStarGrid {
public:
    AStarGrid() = default;
    AStarGrid(int w, int h) { reset(w, h); }

    // Every cell open with weight 1; negative sizes count as 0.
    void reset(int w, int h);
    int width() const { return _w; }
    int height() const { return _h; }
    bool contains(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < _w && c.y < _h; }

    // Outside cells are solid and ignore changes.
    void set_solid(Cell c, bool solid = true);
    bool is_solid(Cell c) const;
    // The cost of entering the cell; below 1 (or not a number) reads as 1, so the straight-line
    // estimate never overshoots and every path found is a cheapest one.
    void set_weight(Cell c, double weight);
    double weight(Cell c) const;

    // The cells from `from` to `to`, both included; {from} when they are equal; empty when
    // either end is outside or solid or no way exists. Ties go the same way on every run.
    std::vector<Cell> find_path(Cell from, Cell to) const;
    // The summed entry weights of a path's cells after the first.
    double path_cost(const std::vector<Cell>& path) const;

private:
    int index(Cell c) const { return c.y * _w + c.x; }
    int _w = 0, _h = 0;
    std::vector<uint8_t> _solid;
    std::vector<double> _weight;
};

}  // namespace eng

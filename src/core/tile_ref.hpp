#pragma once
// A cell of a tile sheet, as content stores it: [col, row] on a pack's main sheet, or
// [sheet id, col, row] on one of its extra sheets. The cell arithmetic lives here once, for the
// art service, the content checks and the editor.
#include <string>

#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

struct TileRef {
    static constexpr int CELL = 16;

    static bool is_ref(const eng::Json& r);
    // Expect a valid ref (test with is_ref first where the value comes from a file).
    static std::string sheet_id(const eng::Json& r);
    static int col(const eng::Json& r);  // whole part, cut toward zero, clamped to int
    static int row(const eng::Json& r);
    static eng::Vec2i coord(const eng::Json& r);
    // The two-element form for sheet id "", else the three-element form ("main" only when asked).
    static eng::Json make(const std::string& sheet_id, int col, int row);

    // Step between cells is 16 + gap (a negative gap counts as 0).
    static int step(int gap);
    static eng::Recti cell_rect(int col, int row, int gap);
    // Whole cells on a sheet of w by h pixels: floor((px + 1) / step) each way.
    static eng::Vec2i sheet_cells(int w, int h, int gap);
    static bool inside(int col, int row, eng::Vec2i cells) {
        return col >= 0 && row >= 0 && col < cells.x && row < cells.y;
    }
};

/*
 * Recognises, takes apart and builds cell references, and converts between cells and sheet pixels.
 * Both reference forms end in column and row, which is what the accessors rely on. The pixel side
 * goes through step, so gaps are treated alike when cutting a cell and when counting cells.
 */
#include "core/tile_ref.hpp"

#include <algorithm>

using eng::Json;

bool TileRef::is_ref(const Json& r) {
    if (!r.is_array()) return false;
    if (r.size() == 2) return eng::is_number(r[0]) && eng::is_number(r[1]);
    if (r.size() == 3)
        return r[0].is_string() && !r[0].get_ref<const std::string&>().empty() && eng::is_number(r[1]) &&
               eng::is_number(r[2]);
    return false;
}

std::string TileRef::sheet_id(const Json& r) {
    return r.is_array() && r.size() == 3 && r[0].is_string() ? r[0].get<std::string>() : std::string();
}

int TileRef::col(const Json& r) {
    if (!r.is_array() || r.size() < 2) return 0;
    // Counting from the end serves both forms: [3, 4] and ["a", 3, 4] both give 3.
    return eng::as_int(r[r.size() - 2]);
}

int TileRef::row(const Json& r) {
    if (!r.is_array() || r.size() < 2) return 0;
    return eng::as_int(r[r.size() - 1]);
}

eng::Vec2i TileRef::coord(const Json& r) { return {col(r), row(r)}; }

Json TileRef::make(const std::string& sheet, int c, int r) {
    if (sheet.empty()) return Json::array({c, r});
    return Json::array({sheet, c, r});
}

// A hand-written huge gap must not overflow the step.
int TileRef::step(int gap) { return CELL + std::clamp(gap, 0, 1 << 20); }

eng::Recti TileRef::cell_rect(int c, int r, int gap) {
    // The 64-bit type keeps the products below from overflowing before they are clamped.
    const int64_t s = step(gap);
    // Far-off cells clamp rather than wrap; callers test `inside` before cutting a picture.
    auto px = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    return {px(c * s), px(r * s), CELL, CELL};
}

eng::Vec2i TileRef::sheet_cells(int w, int h, int gap) {
    const int s = step(gap);
    // The last cell needs no gap after it, hence the added pixel: with gap 1, a width of 33 gives
    // 34 / 17 = 2 cells.
    return {std::max(0, w + 1) / s, std::max(0, h + 1) / s};
}

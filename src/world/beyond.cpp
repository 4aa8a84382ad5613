/*
 * Finds which letter to draw for a cell outside a map. neighbours() turns the world map's
 * coordinates into at most one map for each side, rows_of() cuts stored text into letters, and
 * letter_at() reads the fitting edge from those rows or mirrors the map's own.
 */
#include "world/beyond.hpp"

#include <algorithm>

#include "core/map_loader.hpp"
#include "engine/util/utf8.hpp"

namespace Beyond {

Rows rows_of(const std::string& text) {
    Rows out;
    for (const std::string& r : MapLoader::rows_of(text)) {
        // Bytes are compared unsigned: as signed chars the bytes of a multi-byte letter would be
        // negative and get trimmed as blanks.
        std::string_view v = r;
        while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32) v.remove_suffix(1);
        out.push_back(eng::utf8::letters(v));
    }
    return out;
}

bool outdoor(const std::string& map_id, const eng::Json& maps, const eng::Json& day) {
    return maps.is_object() && maps.contains(map_id) && !eng::jhas(eng::jobj(day, "indoor_bg"), map_id);
}

std::map<std::string, std::string> neighbours(const std::string& map_id, const eng::Json& world_map,
                                              const eng::Json& maps, const eng::Json& day) {
    std::map<std::string, std::string> out;
    const eng::Json& where = eng::jobj(world_map, "where");
    const auto pair = [](const eng::Json& v, int& x, int& y) {
        if (!v.is_array() || v.size() != 2 || !eng::is_number(v[0]) || !eng::is_number(v[1])) return false;
        // Clamped before the cast, because converting a double outside int's range is undefined;
        // it also keeps the steps of one below from overflowing.
        x = int(std::clamp<double>(eng::as_num(v[0]), -1e6, 1e6));
        y = int(std::clamp<double>(eng::as_num(v[1]), -1e6, 1e6));
        return true;
    };
    int x = 0, y = 0;
    if (!where.contains(map_id) || !pair(where[map_id], x, y)) return out;
    for (auto it = where.begin(); it != where.end(); ++it) {
        int ox = 0, oy = 0;
        if (it.key() == map_id || !pair(it.value(), ox, oy) || !outdoor(it.key(), maps, day)) continue;
        // Only maps exactly one step away count, with y growing southwards. Seen from (3, 2), the
        // map at (3, 1) is north and (4, 2) east, while (4, 1) is diagonal and is skipped.
        const char* side = ox == x && oy == y - 1   ? "n"
                           : ox == x && oy == y + 1 ? "s"
                           : ox == x + 1 && oy == y ? "e"
                           : ox == x - 1 && oy == y ? "w"
                                                    : nullptr;
        if (side) out[side] = it.key();
    }
    return out;
}

namespace {

std::string letter_in(const Rows& rows, int col, int row) {
    if (row < 0 || size_t(row) >= rows.size()) return ".";
    const auto& r = rows[size_t(row)];
    return col >= 0 && size_t(col) < r.size() ? r[size_t(col)] : ".";
}

}  // namespace

std::string letter_at(int x, int y, int w, int h, const Rows& own, const std::map<std::string, Rows>& sides) {
    // A side is set only when one axis alone is outside. Corner cells, and cells inside the map,
    // go on to the mirror rule.
    const char* side = nullptr;
    if (x >= 0 && x < w) side = y < 0 ? "n" : y >= h ? "s" : nullptr;
    else if (y >= 0 && y < h) side = x < 0 ? "w" : "e";
    if (side) {
        auto it = sides.find(side);
        if (it != sides.end() && !it->second.empty() && !it->second[0].empty()) {
            const Rows& n = it->second;
            const int nh = int(n.size()), nw = int(n[0].size());
            // Centres the neighbour on the shared edge. With w 40 and nw 30, d is 5, so x 5 reads
            // its column 0; y -1 reads its last row.
            const int d = (w - nw) / 2, e = (h - nh) / 2;
            int col = 0, row = 0;
            switch (*side) {
                case 'n': col = x - d, row = nh + y; break;
                case 's': col = x - d, row = y - h; break;
                case 'w': col = nw + x, row = y - e; break;
                default: col = x - w, row = y - e; break;
            }
            // Cells past the neighbour's ends repeat its outermost letters.
            return letter_in(n, std::clamp(col, 0, nw - 1), std::clamp(row, 0, nh - 1));
        }
    }
    // The edge cell itself is repeated: for w 10, x -1 reads 0, -3 reads 2, 10 reads 9 and 12
    // reads 7.
    int mx = x < 0 ? -x - 1 : x >= w ? 2 * w - x - 1 : x;
    int my = y < 0 ? -y - 1 : y >= h ? 2 * h - y - 1 : y;
    // A border deeper than the map would mirror past its far side, so it stops there: for w 10, x
    // -24 gives 23 and then 9.
    mx = std::clamp(mx, 0, std::max(0, w - 1));
    my = std::clamp(my, 0, std::max(0, h - 1));
    // The live record may be larger than the stored rows: past them reads as a short row.
    return letter_in(own, mx, my);
}

}  // namespace Beyond

#include "engine/scene/tile_layer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

int TileLayer::add_source(TextureRef texture, Vec2i gap, Vec2i margin) {
    Source s;
    s.texture = std::move(texture);
    s.gap = {std::max(0, gap.x), std::max(0, gap.y)};
    s.margin = {std::max(0, margin.x), std::max(0, margin.y)};
    if (s.texture && cell_size.x > 0 && cell_size.y > 0) {
        s.cols = std::max(0, (s.texture->width() - s.margin.x + s.gap.x) / (cell_size.x + s.gap.x));
        s.rows = std::max(0, (s.texture->height() - s.margin.y + s.gap.y) / (cell_size.y + s.gap.y));
    }
    s.anim_of.assign(size_t(s.cols) * size_t(s.rows), int16_t(-1));
    _sources.push_back(std::move(s));
    return int(_sources.size()) - 1;
}

Vec2i TileLayer::atlas_grid(int source) const {
    if (!has_source(source)) return {};
    const Source& s = _sources[size_t(source)];
    return {s.cols, s.rows};
}

bool TileLayer::set_animation(int source, Vec2i atlas, TileAnimation anim) {
    if (!has_source(source)) return false;
    Source& s = _sources[size_t(source)];
    if (atlas.x < 0 || atlas.y < 0 || atlas.x >= s.cols || atlas.y >= s.rows) return false;
    anim.frames = std::max(1, anim.frames);
    anim.separation = std::max(0, anim.separation);
    if (!std::isfinite(anim.fps) || anim.fps < 0) anim.fps = 0;
    int16_t& slot = s.anim_of[size_t(atlas.y) * size_t(s.cols) + size_t(atlas.x)];
    if (slot < 0) {
        slot = int16_t(s.anims.size());
        s.anims.push_back(anim);
    } else {
        s.anims[size_t(slot)] = anim;
    }
    return true;
}

void TileLayer::set_cell(Vec2i cell, int source, Vec2i atlas) {
    if (source < 0) {
        erase_cell(cell);
        return;
    }
    Chunk& ch = _chunks[key(floor_div(cell.x, CHUNK), floor_div(cell.y, CHUNK))];
    TileCell& c = ch.cells[size_t((cell.y - floor_div(cell.y, CHUNK) * CHUNK) * CHUNK + (cell.x - floor_div(cell.x, CHUNK) * CHUNK))];
    if (c.empty()) {
        ++ch.used;
        ++_used;
    }
    c = {int16_t(std::clamp(source, 0, 32767)), int16_t(std::clamp(atlas.x, 0, 32767)), int16_t(std::clamp(atlas.y, 0, 32767))};
    if (_max_x < _min_x) {
        _min_x = _max_x = cell.x;
        _min_y = _max_y = cell.y;
    } else {
        _min_x = std::min(_min_x, cell.x);
        _max_x = std::max(_max_x, cell.x);
        _min_y = std::min(_min_y, cell.y);
        _max_y = std::max(_max_y, cell.y);
    }
}

void TileLayer::erase_cell(Vec2i cell) {
    const int cx = floor_div(cell.x, CHUNK), cy = floor_div(cell.y, CHUNK);
    auto it = _chunks.find(key(cx, cy));
    if (it == _chunks.end()) return;
    TileCell& c = it->second.cells[size_t((cell.y - cy * CHUNK) * CHUNK + (cell.x - cx * CHUNK))];
    if (c.empty()) return;
    c = {};
    --_used;
    if (--it->second.used == 0) _chunks.erase(it);
}

TileCell TileLayer::get_cell(Vec2i cell) const {
    const int cx = floor_div(cell.x, CHUNK), cy = floor_div(cell.y, CHUNK);
    auto it = _chunks.find(key(cx, cy));
    if (it == _chunks.end()) return {};
    return it->second.cells[size_t((cell.y - cy * CHUNK) * CHUNK + (cell.x - cx * CHUNK))];
}

void TileLayer::clear() {
    _chunks.clear();
    _used = 0;
    _min_x = _min_y = 0;
    _max_x = _max_y = -1;
}

Recti TileLayer::used_rect() const {
    if (_used == 0) return {};
    // Tighten the remembered bounds to the cells still set.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (auto& [k, ch] : _chunks) {
        const int cx = int(k >> 32), cy = int(int32_t(uint32_t(k)));
        for (int i = 0; i < CHUNK * CHUNK; ++i) {
            if (ch.cells[size_t(i)].empty()) continue;
            const int x = cx * CHUNK + i % CHUNK, y = cy * CHUNK + i / CHUNK;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Vec2i TileLayer::local_to_map(Vec2 p) const {
    return {int(std::floor(p.x / float(std::max(1, cell_size.x)))), int(std::floor(p.y / float(std::max(1, cell_size.y))))};
}

Vec2 TileLayer::map_to_local(Vec2i c) const {
    return {float(c.x * cell_size.x) + cell_size.x * 0.5f, float(c.y * cell_size.y) + cell_size.y * 0.5f};
}

int TileLayer::anim_frame(int source, Vec2i atlas, double time) const {
    if (!has_source(source)) return 0;
    const Source& s = _sources[size_t(source)];
    if (atlas.x < 0 || atlas.y < 0 || atlas.x >= s.cols || atlas.y >= s.rows) return 0;
    const int16_t a = s.anim_of[size_t(atlas.y) * size_t(s.cols) + size_t(atlas.x)];
    if (a < 0) return 0;
    const TileAnimation& an = s.anims[size_t(a)];
    if (an.frames <= 1 || an.fps <= 0 || !(time >= 0)) return 0;
    return int(std::fmod(std::floor(time * an.fps), double(an.frames)));
}

Recti TileLayer::atlas_rect(int source, Vec2i atlas, double time) const {
    if (!has_source(source)) return {};
    const Source& s = _sources[size_t(source)];
    int col = atlas.x;
    const int f = anim_frame(source, atlas, time);
    if (f > 0) {
        const int16_t a = s.anim_of[size_t(atlas.y) * size_t(s.cols) + size_t(atlas.x)];
        col += f * (1 + s.anims[size_t(a)].separation);
    }
    return {s.margin.x + col * (cell_size.x + s.gap.x), s.margin.y + atlas.y * (cell_size.y + s.gap.y), cell_size.x,
            cell_size.y};
}

void TileLayer::draw(Canvas& canvas) {
    _drawn = 0;
    if (_used == 0 || cell_size.x <= 0 || cell_size.y <= 0) return;
    const Rect2 view = canvas.local_view();
    const int x0 = std::max(_min_x, int(std::floor(view.x / cell_size.x)));
    const int y0 = std::max(_min_y, int(std::floor(view.y / cell_size.y)));
    const int x1 = std::min(_max_x, int(std::floor(view.right() / cell_size.x)));
    const int y1 = std::min(_max_y, int(std::floor(view.bottom() / cell_size.y)));
    if (x1 < x0 || y1 < y0) return;
    const float cw = float(cell_size.x), chh = float(cell_size.y);
    for (int cy = floor_div(y0, CHUNK); cy <= floor_div(y1, CHUNK); ++cy) {
        for (int cx = floor_div(x0, CHUNK); cx <= floor_div(x1, CHUNK); ++cx) {
            auto it = _chunks.find(key(cx, cy));
            if (it == _chunks.end()) continue;
            const Chunk& ch = it->second;
            const int ya = std::max(y0, cy * CHUNK), yb = std::min(y1, cy * CHUNK + CHUNK - 1);
            const int xa = std::max(x0, cx * CHUNK), xb = std::min(x1, cx * CHUNK + CHUNK - 1);
            for (int y = ya; y <= yb; ++y) {
                for (int x = xa; x <= xb; ++x) {
                    const TileCell& c = ch.cells[size_t((y - cy * CHUNK) * CHUNK + (x - cx * CHUNK))];
                    if (c.empty() || size_t(c.source) >= _sources.size()) continue;
                    const Source& s = _sources[size_t(c.source)];
                    if (!s.texture) continue;
                    const Recti src = atlas_rect(c.source, {c.col, c.row}, anim_time);
                    canvas.draw_texture(*s.texture, src, {x * cw, y * chh, cw, chh});
                    ++_drawn;
                }
            }
        }
    }
}

}  // namespace eng

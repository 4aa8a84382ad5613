/*
 * Stores a sparse tile map in square chunks and draws the part in view by the cheapest path that
 * applies. draw() first tries to write pixels straight into the canvas surface, then copies chunks
 * from cached textures, and otherwise draws cell by cell. The first two paths return false when
 * they can't do the job, which sends control on to the next. Edits and animation changes mark
 * chunks dirty, and the cache redraws a dirty chunk when it next comes into view. Animated cells
 * are left out of the cached picture and drawn over it.
 */
#include "engine/scene/tile_layer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// Halves round up on both sides of zero: 2.5 gives 3 and -0.5 gives 0, where std::round would give
// -1. A layer sliding across the origin therefore keeps the same rounding.
int round_px(float v) { return int(std::floor(v + 0.5f)); }

// Where SDL's nearest scaling of `src` pixels onto `dst` puts each of them: canvas pixel i of
// the box shows source pixel (inc / 2 + i * inc) >> 16, inc = (src << 16) / dst.
inline int scaled_source(uint32_t inc, int i) { return int((inc / 2 + uint32_t(i) * inc) >> 16); }
}  // namespace

// The grid is computed here from the current cell_size, so that must be set first; otherwise the
// source gets an empty grid. The returned index is what cells store as their source.
int TileLayer::add_source(TextureRef texture, Vec2i gap, Vec2i margin) {
    Source s;
    s.texture = std::move(texture);
    s.gap = {std::max(0, gap.x), std::max(0, gap.y)};
    s.margin = {std::max(0, margin.x), std::max(0, margin.y)};
    if (s.texture && cell_size.x > 0 && cell_size.y > 0) {
        // The last column needs no gap after it, so one gap is added before dividing. With width
        // 71, margin 1, gap 2 and cells of 16, (71 - 1 + 2) / 18 gives 4 columns; without the
        // added gap it would give 3.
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

// Attaches an animation to an atlas cell, and so to the map cells that show it. Returns false for
// an unknown source or a cell outside the grid. Bad values are pulled into range: at least one
// frame, no negative separation, and fps 0, meaning still, for a negative or non-finite rate.
bool TileLayer::set_animation(int source, Vec2i atlas, TileAnimation anim) {
    if (!has_source(source)) return false;
    Source& s = _sources[size_t(source)];
    if (atlas.x < 0 || atlas.y < 0 || atlas.x >= s.cols || atlas.y >= s.rows) return false;
    anim.frames = std::max(1, anim.frames);
    anim.separation = std::max(0, anim.separation);
    if (!std::isfinite(anim.fps) || anim.fps < 0) anim.fps = 0;
    for (auto& [k, ch] : _chunks) ch.dirty = true;  // which cells animate has changed
    int16_t& slot = s.anim_of[size_t(atlas.y) * size_t(s.cols) + size_t(atlas.x)];
    // anim_of holds an index into anims, or -1 for a still cell. Setting an animation again
    // overwrites its entry, so the index stays the same.
    if (slot < 0) {
        slot = int16_t(s.anims.size());
        s.anims.push_back(anim);
    } else {
        s.anims[size_t(slot)] = anim;
    }
    return true;
}

// A negative source erases the cell. Source and atlas values are clamped to what int16_t holds,
// not checked against the sources, so the readers do their own range checks.
void TileLayer::set_cell(Vec2i cell, int source, Vec2i atlas) {
    if (source < 0) {
        erase_cell(cell);
        return;
    }
    Chunk& ch = _chunks[key(floor_div(cell.x, CHUNK), floor_div(cell.y, CHUNK))];
    // The position inside the chunk is taken from the chunk's floored origin, so it stays in 0 to
    // CHUNK - 1 for negative cells too: x = -1 lies in chunk -1, at column CHUNK - 1.
    TileCell& c = ch.cells[size_t((cell.y - floor_div(cell.y, CHUNK) * CHUNK) * CHUNK + (cell.x - floor_div(cell.x, CHUNK) * CHUNK))];
    if (c.empty()) {
        ++ch.used;
        ++_used;
    }
    ch.dirty = true;
    c = {int16_t(std::clamp(source, 0, 32767)), int16_t(std::clamp(atlas.x, 0, 32767)), int16_t(std::clamp(atlas.y, 0, 32767))};
    // Max below min marks bounds that hold nothing yet, as clear() leaves them. After that they
    // only widen here, and erasing does not shrink them, so they may be larger than the area in
    // use but never leave out a set cell.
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
    it->second.dirty = true;
    // The last cell takes its chunk with it. The chunk's texture slot stays allocated, and its
    // zeroed use stamp puts it first in line for reuse.
    if (--it->second.used == 0) {
        if (it->second.slot >= 0) _slots[size_t(it->second.slot)].key = 0, _slots[size_t(it->second.slot)].used = 0;
        _chunks.erase(it);
    }
}

TileCell TileLayer::get_cell(Vec2i cell) const {
    const int cx = floor_div(cell.x, CHUNK), cy = floor_div(cell.y, CHUNK);
    auto it = _chunks.find(key(cx, cy));
    if (it == _chunks.end()) return {};
    return it->second.cells[size_t((cell.y - cy * CHUNK) * CHUNK + (cell.x - cx * CHUNK))];
}

void TileLayer::clear() {
    _chunks.clear();
    _slots.clear();
    _used = 0;
    _min_x = _min_y = 0;
    _max_x = _max_y = -1;
}

Recti TileLayer::used_rect() const {
    if (_used == 0) return {};
    // Tighten the remembered bounds to the cells still set.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    // The key holds the chunk's x in the high 32 bits and its y in the low 32; the cast through
    // int32_t brings back the sign of y. The stored bounds are not changed.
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

// Floor, not truncation, puts -0.5 in cell -1 instead of cell 0. A cell size below 1 counts as 1,
// which avoids dividing by zero.
Vec2i TileLayer::local_to_map(Vec2 p) const {
    return {int(std::floor(p.x / float(std::max(1, cell_size.x)))), int(std::floor(p.y / float(std::max(1, cell_size.y))))};
}

// Gives the middle of the cell, not its corner: column 2 with 16-pixel cells is at x = 40.
Vec2 TileLayer::map_to_local(Vec2i c) const {
    return {float(c.x * cell_size.x) + cell_size.x * 0.5f, float(c.y * cell_size.y) + cell_size.y * 0.5f};
}

// Turns a time into a frame number, or 0 for cells that don't animate. At 4 fps with 3 frames,
// time 1.3 gives step 5 and so frame 2. The negated comparison also catches NaN, and the remainder
// is taken in double so that a large step count is reduced before it becomes an int.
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
        // Frames lie to the right of the first one, with `separation` columns between them: from
        // column 3 with separation 1, frame 2 is at column 3 + 2 * 2 = 7.
        col += f * (1 + s.anims[size_t(a)].separation);
    }
    return {s.margin.x + col * (cell_size.x + s.gap.x), s.margin.y + atlas.y * (cell_size.y + s.gap.y), cell_size.x,
            cell_size.y};
}

bool TileLayer::is_animated(const TileCell& c) const {
    // A negative source turns into a huge size_t, so this one test refuses it along with indices
    // past the end.
    if (size_t(c.source) >= _sources.size()) return false;
    const Source& s = _sources[size_t(c.source)];
    if (c.col >= s.cols || c.row >= s.rows) return false;
    const int16_t a = s.anim_of[size_t(c.row) * size_t(s.cols) + size_t(c.col)];
    return a >= 0 && s.anims[size_t(a)].frames > 1 && s.anims[size_t(a)].fps > 0;
}

void TileLayer::draw_cell(Canvas& canvas, int x, int y, const TileCell& c) {
    if (c.empty() || size_t(c.source) >= _sources.size()) return;
    const Source& s = _sources[size_t(c.source)];
    if (!s.texture) return;
    const Recti src = atlas_rect(c.source, {c.col, c.row}, anim_time);
    canvas.draw_texture(*s.texture, src, {float(x * cell_size.x), float(y * cell_size.y), float(cell_size.x), float(cell_size.y)});
    ++_drawn;
}

// Makes sure the chunk has a texture slot with an up-to-date picture. Returns false when it can't,
// and the caller then draws the chunk's cells one by one.
bool TileLayer::cache_chunk(Canvas& canvas, int64_t k, Chunk& ch, int cx, int cy) {
    SDL_Renderer* r = canvas.renderer();
    // Textures belong to the renderer that made them, so a new renderer drops the slots and makes
    // the chunks forget their indices.
    if (r != _cache_renderer) {
        _slots.clear();
        for (auto& [key_, c] : _chunks) c.slot = -1;
        _cache_renderer = r;
    }
    // A slot: its own, else a free or the least recently used one not needed this frame.
    if (ch.slot < 0 || size_t(ch.slot) >= _slots.size() || _slots[size_t(ch.slot)].key != k ||
        !_slots[size_t(ch.slot)].texture || !_slots[size_t(ch.slot)].texture->sdl()) {
        int pick = -1;
        if (_slots.size() < MAX_SLOTS) {
            auto t = Texture::make_target(r, CHUNK * cell_size.x, CHUNK * cell_size.y);
            if (!t) return false;
            _slots.push_back({std::move(t), 0, 0});
            pick = int(_slots.size()) - 1;
        } else {
            // A slot stamped with the current _draws was already used in this draw() call and must
            // not be taken. Among the others the lowest stamp wins.
            for (size_t i = 0; i < _slots.size(); ++i)
                if (_slots[i].used != _draws && (pick < 0 || _slots[i].used < _slots[size_t(pick)].used)) pick = int(i);
            if (pick < 0) return false;  // every slot is in view: draw this one cell by cell
            // The chunk that had this slot must let go of it, or it would still point at a picture
            // that is about to be replaced.
            auto old = _chunks.find(_slots[size_t(pick)].key);
            if (old != _chunks.end() && old->second.slot == pick) old->second.slot = -1;
        }
        if (!_slots[size_t(pick)].texture->sdl()) return false;
        _slots[size_t(pick)].key = k;
        ch.slot = pick;
        // The slot holds another chunk's picture or none, so a redraw is forced even if no cell
        // changed.
        ch.dirty = true;
    }
    Slot& slot = _slots[size_t(ch.slot)];
    slot.used = _draws;
    if (!ch.dirty) return true;

    SDL_Texture* prev = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, slot.texture->sdl()) != 0) return false;
    // The chunk is rebuilt on a transparent target. Empty and animated cells stay as holes in it.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    ch.animated.clear();
    // Starts as true for a full chunk and is lost with the first cell that has no texture or whose
    // texture isn't opaque. draw() uses it to copy without blending.
    ch.opaque = ch.used == CHUNK * CHUNK;
    for (int i = 0; i < CHUNK * CHUNK; ++i) {
        const TileCell& c = ch.cells[size_t(i)];
        if (c.empty()) continue;
        const Source* s = size_t(c.source) < _sources.size() ? &_sources[size_t(c.source)] : nullptr;
        if (!s || !s->texture || !s->texture->sdl_for(r)) {
            ch.opaque = false;
            continue;
        }
        if (!s->texture->opaque()) ch.opaque = false;
        // Tested after the opacity check, so an animated cell can leave the chunk opaque. Its hole
        // is then copied unblended, and draw_cell() covers it straight after.
        if (is_animated(c)) {
            ch.animated.push_back(uint16_t(i));
            continue;
        }
        const Recti a = atlas_rect(c.source, {c.col, c.row}, 0);
        const SDL_Rect src{a.x, a.y, a.w, a.h};
        const SDL_Rect dst{(i % CHUNK) * cell_size.x, (i / CHUNK) * cell_size.y, cell_size.x, cell_size.y};
        SDL_Texture* t = s->texture->sdl();
        // Copies colour and alpha unchanged. Blending onto the transparent target would multiply
        // the colour by alpha here and again when the chunk is drawn, darkening soft edges. Colour
        // and alpha modulation are texture state that an earlier draw may have left set, so they
        // are reset as well.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_RenderCopy(r, t, &src, &dst);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(r, prev);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    ch.dirty = false;
    (void)cx;
    (void)cy;
    return true;
}

// Tells whether a cell can be written by plain pixel copies. True with a null px means there is
// nothing to write; true with px points at the opaque pixels of the frame shown now. False means
// it needs blending or its pixels can't be read.
bool TileLayer::direct_cell(const TileCell& c, DirectCell& out) {
    out = {};
    if (c.empty()) return true;
    if (size_t(c.source) >= _sources.size()) return true;
    Source& s = _sources[size_t(c.source)];
    const Image* img = s.texture ? s.texture->pixels() : nullptr;
    if (!img || img->empty()) return false;
    // The converted pixels and the class of each atlas cell are kept until the source has a
    // different image. Pixels are packed with alpha in the top byte, so opaque red becomes
    // 0xFFFF0000.
    if (s.argb_of != img) {
        const int w = img->width(), h = img->height();
        s.argb.resize(size_t(w) * size_t(h));
        const uint8_t* p = img->data();
        for (size_t i = 0; i < s.argb.size(); ++i, p += 4)
            s.argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
        s.kind.assign(size_t(s.cols) * size_t(s.rows), MIXED);
        for (int row = 0; row < s.rows; ++row)
            for (int col = 0; col < s.cols; ++col) {
                // Time 0 gives frame 0, so this is the atlas cell itself and not a later frame of
                // its animation.
                const Recti r = atlas_rect(c.source, {col, row}, 0);
                bool all_clear = true, all_opaque = true;
                for (int y = r.y; y < r.y + r.h && y < h; ++y)
                    for (int x = r.x; x < r.x + r.w && x < w; ++x) {
                        const uint32_t a = s.argb[size_t(y) * size_t(w) + size_t(x)] >> 24;
                        all_clear = all_clear && a == 0;
                        all_opaque = all_opaque && a == 255;
                    }
                s.kind[size_t(row) * size_t(s.cols) + size_t(col)] = all_opaque ? OPAQUE : all_clear ? CLEAR : MIXED;
            }
        s.argb_of = img;
    }
    // The frame shown now, which must be a whole atlas cell inside the picture.
    const Recti r = atlas_rect(c.source, {c.col, c.row}, anim_time);
    const int step_x = cell_size.x + s.gap.x, step_y = cell_size.y + s.gap.y;
    // Works back from pixels to the grid, since an animation may have moved the column: with
    // margin 1, gap 2 and cells of 16, x = 37 is column 2. A frame beyond the grid has no class
    // and is refused.
    const int col = (r.x - s.margin.x) / step_x, row = (r.y - s.margin.y) / step_y;
    if (col < 0 || row < 0 || col >= s.cols || row >= s.rows) return false;
    if (r.x + r.w > img->width() || r.y + r.h > img->height()) return false;
    const uint8_t k = s.kind[size_t(row) * size_t(s.cols) + size_t(col)];
    if (k == MIXED) return false;
    if (k == OPAQUE) out = {s.argb.data() + size_t(r.y) * size_t(img->width()) + size_t(r.x), img->width()};
    return true;
}

// Writes the cells in view straight into the canvas surface. It needs positive axis-aligned
// scaling and no tint, because pixels are copied as they are. False comes back before any pixel is
// written, so the caller can still draw the layer another way.
bool TileLayer::draw_direct(Canvas& canvas, int x0, int y0, int x1, int y1) {
    const Xform2D xf = canvas.transform();
    const Color m = canvas.modulate();
    if (!xf.axis_aligned() || !(xf.a > 0) || !(xf.d > 0) || m.r != 1 || m.g != 1 || m.b != 1 || m.a != 1) return false;
    const int cw = cell_size.x, ch = cell_size.y;
    const int ncols = x1 - x0 + 1, nrows = y1 - y0 + 1;
    // Every cell in view must be opaque or clear in a picture we can read, before anything is written.
    _direct_cells.resize(size_t(ncols) * size_t(nrows));
    int drawn = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const TileCell c = get_cell({x, y});
            // One cell that can't be copied rules out this path for the whole view.
            if (!direct_cell(c, _direct_cells[size_t(y - y0) * size_t(ncols) + size_t(x - x0)])) return false;
            drawn += c.empty() ? 0 : 1;
        }
    SDL_Surface* surface = canvas.direct_pixels();
    if (!surface) return false;
    const int W = std::min(canvas.width(), surface->w), H = std::min(canvas.height(), surface->h);

    // Columns: each cell's box as the plain path rounds it, then SDL's scaling inside the box.
    _spans.clear();
    _col_px.resize(size_t(W));
    for (int x = x0; x <= x1; ++x) {
        // A cell's right edge is computed just like the next cell's left edge, so neighbouring
        // boxes meet without a gap or overlap at any scale.
        const int b0 = round_px(xf.apply({float(x * cw), 0}).x), b1 = round_px(xf.apply({float((x + 1) * cw), 0}).x);
        const int a = std::max(0, b0), b = std::min(W, b1);
        if (b1 <= b0 || a >= b) continue;
        const uint32_t inc = (uint32_t(cw) << 16) / uint32_t(b1 - b0);
        // Counted from the unclipped edge b0, so a cell cut off at the left shows its right part.
        // For 16 pixels drawn on 32, inc is 32768 and canvas pixels 0 to 3 show source pixels 0,
        // 0, 1, 1.
        for (int i = a; i < b; ++i) _col_px[size_t(i)] = scaled_source(inc, i - b0);
        _spans.push_back({a, b, x - x0, b1 - b0 == cw});
    }
    // -1 marks canvas rows that no cell covers.
    _row_cell.assign(size_t(H), -1);
    _row_px.resize(size_t(H));
    for (int y = y0; y <= y1; ++y) {
        const int b0 = round_px(xf.apply({0, float(y * ch)}).y), b1 = round_px(xf.apply({0, float((y + 1) * ch)}).y);
        const int a = std::max(0, b0), b = std::min(H, b1);
        if (b1 <= b0 || a >= b) continue;
        const uint32_t inc = (uint32_t(ch) << 16) / uint32_t(b1 - b0);
        for (int i = a; i < b; ++i) {
            _row_cell[size_t(i)] = y - y0;
            _row_px[size_t(i)] = scaled_source(inc, i - b0);
        }
    }
    // Nothing is visible, which still counts as done; false would make the caller try the other
    // paths.
    if (_spans.empty()) return true;
    const int X0 = _spans.front().x0, X1 = _spans.back().x1;

    _row_cells.resize(size_t(ncols));
    auto* base = static_cast<uint8_t*>(surface->pixels);
    int cur = -1;
    bool gaps = false, prev_whole = false;
    for (int y = 0; y < H; ++y) {
        const int r = _row_cell[size_t(y)];
        if (r < 0) {
            prev_whole = false;
            continue;
        }
        auto* d = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(surface->pitch));
        // A row showing the same atlas rows as the one above it is a copy of that row.
        if (prev_whole && !gaps && r == _row_cell[size_t(y - 1)] && _row_px[size_t(y)] == _row_px[size_t(y - 1)]) {
            std::memcpy(d + X0, reinterpret_cast<uint32_t*>(base + size_t(y - 1) * size_t(surface->pitch)) + X0,
                        size_t(X1 - X0) * 4);
            continue;
        }
        // The cell pointers change only on entering another row of cells, so they are looked up
        // once per cell row.
        if (r != cur) {
            cur = r;
            gaps = false;
            for (int c = 0; c < ncols; ++c) {
                _row_cells[size_t(c)] = _direct_cells[size_t(r) * size_t(ncols) + size_t(c)];
                gaps = gaps || !_row_cells[size_t(c)].px;
            }
        }
        const int py = _row_px[size_t(y)];
        for (const Span& sp : _spans) {
            const DirectCell& dc = _row_cells[size_t(sp.col)];
            if (!dc.px) continue;
            const uint32_t* s = dc.px + size_t(py) * size_t(dc.pitch);
            // At scale 1 the source columns are consecutive, so the span is copied in one go.
            if (sp.identity) {
                std::memcpy(d + sp.x0, s + _col_px[size_t(sp.x0)], size_t(sp.x1 - sp.x0) * 4);
                continue;
            }
            for (int x = sp.x0; x < sp.x1; ++x) d[x] = s[_col_px[size_t(x)]];
        }
        prev_whole = true;
    }
    _drawn = drawn;
    ++canvas.stats.textures;
    return true;
}

// The range of cells is the view cut to the remembered bounds, both ends included. _draws goes up
// before anything else because cache_chunk() uses it to tell the slots of this call from older
// ones.
void TileLayer::draw(Canvas& canvas) {
    _drawn = 0;
    ++_draws;
    if (_used == 0 || cell_size.x <= 0 || cell_size.y <= 0) return;
    const Rect2 view = canvas.local_view();
    const int x0 = std::max(_min_x, int(std::floor(view.x / cell_size.x)));
    const int y0 = std::max(_min_y, int(std::floor(view.y / cell_size.y)));
    const int x1 = std::min(_max_x, int(std::floor(view.right() / cell_size.x)));
    const int y1 = std::min(_max_y, int(std::floor(view.bottom() / cell_size.y)));
    if (x1 < x0 || y1 < y0) return;
    if (direct && canvas.renderer() && draw_direct(canvas, x0, y0, x1, y1)) return;
    const bool cache = chunk_cache && canvas.renderer();
    for (int cy = floor_div(y0, CHUNK); cy <= floor_div(y1, CHUNK); ++cy) {
        for (int cx = floor_div(x0, CHUNK); cx <= floor_div(x1, CHUNK); ++cx) {
            const int64_t k = key(cx, cy);
            auto it = _chunks.find(k);
            if (it == _chunks.end()) continue;
            Chunk& ch = it->second;
            const int ya = std::max(y0, cy * CHUNK), yb = std::min(y1, cy * CHUNK + CHUNK - 1);
            const int xa = std::max(x0, cx * CHUNK), xb = std::min(x1, cx * CHUNK + CHUNK - 1);
            if (cache && cache_chunk(canvas, k, ch, cx, cy)) {
                // Only the part in view is copied.
                const Recti part{(xa - cx * CHUNK) * cell_size.x, (ya - cy * CHUNK) * cell_size.y,
                                 (xb - xa + 1) * cell_size.x, (yb - ya + 1) * cell_size.y};
                const Rect2 dst{float(xa * cell_size.x), float(ya * cell_size.y), float(part.w), float(part.h)};
                // Unblended copying is right only if nothing shows through, so a modulate alpha
                // below 1 needs blending even for an opaque chunk.
                const bool plain = ch.opaque && canvas.modulate().a >= 1.f;
                canvas.draw_texture(*_slots[size_t(ch.slot)].texture, part, dst, Color::white(), false, false,
                                    plain ? Blend::none : Blend::alpha);
                for (uint16_t i : ch.animated) {
                    const int x = cx * CHUNK + i % CHUNK, y = cy * CHUNK + i / CHUNK;
                    if (x >= xa && x <= xb && y >= ya && y <= yb) draw_cell(canvas, x, y, ch.cells[i]);
                }
                continue;
            }
            for (int y = ya; y <= yb; ++y)
                for (int x = xa; x <= xb; ++x) draw_cell(canvas, x, y, ch.cells[size_t((y - cy * CHUNK) * CHUNK + (x - cx * CHUNK))]);
        }
    }
}

}  // namespace eng

#pragma once
// A grid of cells drawn from atlas textures: several sources of one cell size, a gap between
// atlas cells, animated tiles, and drawing limited to what the view shows.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"

namespace eng {

struct TileCell {
    int16_t source = -1;  // -1: empty
    int16_t col = 0, row = 0;
    bool empty() const { return source < 0; }
    bool operator==(const TileCell&) const = default;
};

struct TileAnimation {
    int frames = 1;
    double fps = 0;
    int separation = 0;  // atlas cells skipped between frames (frames run along the row)
};

class TileLayer : public Node2D {
public:
    explicit TileLayer(std::string name = {}) : Node2D(std::move(name)) {}

    Vec2i cell_size{16, 16};
    double anim_time = 0;  // advanced by process()

    // A source id (0, 1, ...). The atlas grid is read from the texture's size.
    int add_source(TextureRef texture, Vec2i gap = {}, Vec2i margin = {});
    bool has_source(int id) const { return id >= 0 && id < int(_sources.size()) && _sources[size_t(id)].texture; }
    Vec2i atlas_grid(int source) const;  // columns and rows
    // False when the source or atlas cell does not exist.
    bool set_animation(int source, Vec2i atlas, TileAnimation anim);

    void set_cell(Vec2i cell, int source, Vec2i atlas);
    void erase_cell(Vec2i cell);
    TileCell get_cell(Vec2i cell) const;
    void clear();
    size_t used_count() const { return _used; }
    Recti used_rect() const;  // in cells; empty when no cell is used

    Vec2i local_to_map(Vec2 local) const;
    Vec2 map_to_local(Vec2i cell) const;  // the cell's centre

    int anim_frame(int source, Vec2i atlas, double time) const;
    // The atlas pixels a cell shows at `time` (its animation frame included).
    Recti atlas_rect(int source, Vec2i atlas, double time) const;

    int drawn_last() const { return _drawn; }  // cells drawn by the last draw()
    // Static cells are drawn once into chunk textures and copied from there each frame;
    // animated cells are drawn on top. Off: every visible cell is drawn every frame.
    bool chunk_cache = true;
    // Into a software canvas, visible cells are written straight into its pixels, each canvas
    // pixel taking the atlas pixel SDL's scaled copy of that cell would give. Off: SDL draws.
    bool direct = true;

    void process(double dt) override { anim_time += dt; }
    void draw(Canvas& canvas) override;

private:
    static constexpr int CHUNK = 16;
    struct Source {
        TextureRef texture;
        Vec2i gap, margin;
        int cols = 0, rows = 0;
        std::vector<int16_t> anim_of;  // per atlas cell: index in anims or -1
        std::vector<TileAnimation> anims;
        // The atlas in the canvas's pixel order and each atlas cell's kind, for direct drawing.
        std::vector<uint32_t> argb;
        std::vector<uint8_t> kind;
        const Image* argb_of = nullptr;
    };
    enum : uint8_t { CLEAR, OPAQUE, MIXED };
    struct DirectCell {
        const uint32_t* px = nullptr;  // the frame's top-left pixel; null: nothing to write
        int pitch = 0;
    };
    struct Span {
        int x0, x1, col;
        bool identity;  // one atlas pixel per canvas pixel: copied as a run
    };
    struct Chunk {
        std::array<TileCell, CHUNK * CHUNK> cells{};
        int used = 0;
        int slot = -1;          // cache slot holding its static cells
        bool dirty = true;
        bool opaque = false;    // every cell set and opaque: the cached copy needs no blending
        std::vector<uint16_t> animated;  // cells drawn every frame
    };
    struct Slot {
        TextureRef texture;
        int64_t key = 0;
        uint64_t used = 0;  // draw count when last used
    };
    static constexpr size_t MAX_SLOTS = 32;
    void draw_cell(Canvas& canvas, int x, int y, const TileCell& c);
    bool cache_chunk(Canvas& canvas, int64_t k, Chunk& ch, int cx, int cy);
    bool is_animated(const TileCell& c) const;
    bool draw_direct(Canvas& canvas, int x0, int y0, int x1, int y1);
    bool direct_cell(const TileCell& c, DirectCell& out);  // false: the cell needs blending
    static int64_t key(int cx, int cy) { return (int64_t(cx) << 32) ^ int64_t(uint32_t(cy)); }
    static int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    std::vector<Source> _sources;
    std::unordered_map<int64_t, Chunk> _chunks;
    size_t _used = 0;
    int _min_x = 0, _min_y = 0, _max_x = -1, _max_y = -1;  // bounds of cells ever set
    int _drawn = 0;
    std::vector<Slot> _slots;
    uint64_t _draws = 0;
    SDL_Renderer* _cache_renderer = nullptr;
    // Scratch of direct drawing, kept between frames so a frame allocates nothing.
    std::vector<DirectCell> _direct_cells, _row_cells;
    std::vector<Span> _spans;
    std::vector<int> _col_px, _row_cell, _row_px;
};

}  // namespace eng

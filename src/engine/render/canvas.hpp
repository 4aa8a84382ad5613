#pragma once
// Immediate drawing into the logical canvas through SDL_Renderer. Shapes and textures take
// local coordinates that the current transform (camera and node) places on the canvas.
#include <SDL.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/util/math2d.hpp"

namespace eng {

class Canvas;

// Text drawing lives with the UI toolkit's fonts; the canvas only forwards to it.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // `pos` is the top left of the first line, in the canvas's current local space.
    virtual void draw_text(Canvas& canvas, std::string_view text, Vec2 pos, int size, Color color) = 0;
    virtual Vec2 measure_text(std::string_view text, int size) = 0;
};

enum class Blend { alpha, add, multiply, none };

struct CanvasStats {
    int textures = 0;   // texture draws (each extra brightening pass counts)
    int shapes = 0;
    void reset() { *this = {}; }
};

class Canvas {
public:
    Canvas() = default;
    Canvas(SDL_Renderer* r, int w, int h, SDL_Surface* pixels = nullptr) { set_target(r, w, h, pixels); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // `pixels`: the surface a software renderer draws into, when known; whole-canvas passes
    // then work on it directly instead of through SDL's much slower per-pixel blending.
    void set_target(SDL_Renderer* r, int w, int h, SDL_Surface* pixels = nullptr);
    SDL_Renderer* renderer() const { return _r; }
    int width() const { return _w; }
    int height() const { return _h; }
    Vec2 size() const { return {float(_w), float(_h)}; }
    Rect2 screen_rect() const { return {0, 0, float(_w), float(_h)}; }

    void clear(Color c);

    // What the next draws use: local -> canvas transform, and the colour they are multiplied by.
    void set_transform(const Xform2D& xf) { _xf = xf; }
    const Xform2D& transform() const { return _xf; }
    void set_modulate(Color c) { _mod = c; }
    Color modulate() const { return _mod; }
    // The current view in local coordinates (what culling compares against).
    Rect2 local_view() const { return _xf.inverse().bounds(screen_rect()); }

    // Textures. Modulation above 1 adds light on top by additive passes; any rotation or skew
    // goes through textured triangles.
    void draw_texture(const Texture& tex, const Recti& src, const Rect2& dst, Color mod = Color::white(),
                      bool flip_h = false, bool flip_v = false, Blend blend = Blend::alpha);
    void draw_region(const TextureRegion& reg, Vec2 pos, Color mod = Color::white());

    // Shapes, all with alpha; colours above 1 are clamped.
    void draw_line(Vec2 a, Vec2 b, Color c, float width = 1);
    void draw_polyline(const Vec2* pts, size_t n, Color c, float width = 1, bool closed = false);
    void draw_rect(const Rect2& r, Color c, bool filled = true, float width = 1);
    void draw_circle(Vec2 centre, float radius, Color c, bool filled = true, float width = 1, int segments = 0);
    void draw_arc(Vec2 centre, float radius, float from_angle, float to_angle, Color c, float width = 1,
                  int segments = 0);
    void draw_triangle(Vec2 a, Vec2 b, Vec2 c, Color col);
    // A filled simple polygon, convex or not (ear clipping).
    void draw_polygon(const Vec2* pts, size_t n, Color c);

    // Text goes through the installed renderer; without one nothing is drawn.
    void set_text_renderer(TextRenderer* t) { _text = t; }
    TextRenderer* text_renderer() const { return _text; }
    void draw_text(std::string_view text, Vec2 pos, int size, Color c);

    // Draws outside the rectangle (canvas pixels) are dropped; null lifts the clip.
    void set_clip(const Recti* r);
    bool clip(Recti& out) const;  // false when nothing clips

    // The software canvas's ARGB8888 pixels when a draw may write them straight away (no render
    // target and no clip); SDL's pending draws are flushed first. Null otherwise.
    SDL_Surface* direct_pixels();

    // The whole canvas at once: a day tint multiplies (Blend::multiply), a flash adds.
    void fill_screen(Color c, Blend blend);

    // A soft round glow, made once per renderer, for lights without a texture of their own.
    const Texture* default_glow();

    CanvasStats stats;

private:
    void geometry(const SDL_Vertex* v, int nv, const int* idx, int ni, SDL_Texture* tex);
    void fill_tris(const Vec2* pts, const int* idx, int ni, Color c);  // pts already on canvas
    void thick_segment(Vec2 a, Vec2 b, Color c, float width);            // canvas space
    bool add_direct(const Texture& tex, const Recti& src, const SDL_Rect& box, Color c);
    bool blend_scaled_direct(const Texture& tex, const Recti& src, const SDL_Rect& box, SDL_Color mod);
    void shear_bands(SDL_Texture* t, const Recti& src, const Rect2& dst, int flip);
    static SDL_Color sdl_color(Color c);
    static SDL_BlendMode sdl_blend(Blend b);

    SDL_Renderer* _r = nullptr;
    SDL_Surface* _pixels = nullptr;
    std::vector<uint8_t> _row;  // add_direct's spread source row, reused
    int _w = 0, _h = 0;
    Xform2D _xf;
    Color _mod;
    TextRenderer* _text = nullptr;
    std::shared_ptr<Texture> _glow;
    // Scratch buffers reused between draws so a frame allocates nothing.
    std::vector<SDL_Vertex> _verts;
    std::vector<int> _idx;
    std::vector<Vec2> _pts;
    std::vector<int> _ring;
    std::vector<int> _cols;
};

}  // namespace eng

/*
 * Draws textures, shapes and text through an SDL renderer, and writes straight into the pixels of
 * a software canvas where that gives the same picture for less work. set_target() comes first,
 * since the drawing calls do nothing without a renderer. Shapes pass through the current transform
 * and colour multiplier and end in a few SDL calls; draw_texture() tries the direct paths first
 * and falls back to SDL when they return false. Direct writes flush SDL's queue beforehand, so the
 * drawing order holds. Scratch vectors are kept between calls, so their contents last only until
 * the next shape.
 */
#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {
constexpr float PI = 3.14159265358979f;

Color clamp01(Color c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

// Halves round up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Boxes that share an edge
// therefore meet at the same pixel wherever they lie.
int round_px(float v) { return int(std::floor(v + 0.5f)); }

// Each byte times its multiplier / 255 (truncated, as SDL's own multiply blend), four pixels
// at a time where SSE2 is there.
void multiply_row(uint8_t* p, int pixels, const uint16_t m[4]) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i mul = _mm_setr_epi16(short(m[0]), short(m[1]), short(m[2]), short(m[3]), short(m[0]), short(m[1]),
                                       short(m[2]), short(m[3]));
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    // Exact v / 255 without a division for the products that occur here, at most 255 * 255 =
    // 65025. For 254 it gives (254 + 0 + 1) >> 8 = 0, for 255 it gives 256 >> 8 = 1, and for 65025
    // it gives 65280 >> 8 = 255.
    auto div255 = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), one), 8); };
    for (; x + 4 <= pixels; x += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x * 4));
        __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), mul));
        __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), mul));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes the one to three pixels left over from the groups of four, or the whole row without
    // SSE2.
    for (; x < pixels; ++x)
        for (int i = 0; i < 4; ++i) p[x * 4 + i] = uint8_t(p[x * 4 + i] * m[i] / 255);
}

// Grows with the size on screen: a radius of 10 pixels gets 7 + 8 = 15 segments. Small circles
// keep 12, and large ones stop at 96.
int auto_segments(float radius_px) { return std::clamp(int(radius_px * 0.75f) + 8, 12, 96); }
}  // namespace

// The glow texture belongs to the renderer it was made with, so it goes when the renderer changes.
// The surface is kept for direct access only if it has four bytes a pixel and covers w by h; the
// direct paths clip to _w and _h and rely on that.
void Canvas::set_target(SDL_Renderer* r, int w, int h, SDL_Surface* pixels) {
    if (r != _r) _glow.reset();
    _r = r;
    _pixels = pixels && pixels->format->BytesPerPixel == 4 && pixels->w >= w && pixels->h >= h ? pixels : nullptr;
    _w = w;
    _h = h;
    if (_r) SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
}

// Clamps to 0..1 before converting, so brightness above 1 is lost here. draw_texture() and
// add_direct() deal with that part themselves.
SDL_Color Canvas::sdl_color(Color c) {
    c = clamp01(c);
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

SDL_BlendMode Canvas::sdl_blend(Blend b) {
    switch (b) {
        case Blend::add: return SDL_BLENDMODE_ADD;
        case Blend::multiply: return SDL_BLENDMODE_MOD;
        case Blend::none: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

void Canvas::clear(Color c) {
    if (!_r) return;
    SDL_Color s = sdl_color(c);
    SDL_SetRenderDrawColor(_r, s.r, s.g, s.b, s.a);
    SDL_RenderClear(_r);
}

// Works out where the texture lands, leaves early if nothing would show, then takes the first path
// that fits: direct add, direct scaled blend, plain copy, sheared bands or two triangles. An empty
// source rectangle stands for the whole texture.
void Canvas::draw_texture(const Texture& tex, const Recti& src_in, const Rect2& dst, Color mod, bool flip_h,
                          bool flip_v, Blend blend) {
    SDL_Texture* t = tex.sdl_for(_r);
    if (!_r || !t) return;
    const Color c = _mod * mod;
    if (c.a <= 0.f) return;
    Recti src = src_in;
    if (src.w <= 0 || src.h <= 0) src = {0, 0, tex.width(), tex.height()};

    // Where it lands: an axis-aligned box (flips folded in) or four free corners.
    bool aligned = _xf.axis_aligned();
    SDL_Rect box{};
    int flip = (flip_h ? SDL_FLIP_HORIZONTAL : 0) | (flip_v ? SDL_FLIP_VERTICAL : 0);
    if (aligned) {
        Vec2 p0 = _xf.apply({dst.x, dst.y}), p1 = _xf.apply({dst.x + dst.w, dst.y + dst.h});
        // A mirroring transform brings the corners in the wrong order. Swapping them keeps the box
        // positive, and toggling the flip keeps the picture mirrored; a flip that was already
        // asked for cancels out.
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip ^= SDL_FLIP_VERTICAL;
        }
        // Rounds both edges and derives the size from them, rather than rounding the size. A span
        // from 10.4 to 20.6 becomes x 10 and width 11, and a neighbour starting at 20.6 begins at
        // 21, with neither gap nor overlap.
        box = {round_px(p0.x), round_px(p0.y), 0, 0};
        box.w = round_px(p1.x) - box.x;
        box.h = round_px(p1.y) - box.y;
        if (box.w <= 0 || box.h <= 0 || box.x >= _w || box.y >= _h || box.x + box.w <= 0 || box.y + box.h <= 0) return;
    } else {
        const Rect2 b = _xf.bounds(dst);
        if (!b.intersects(screen_rect())) return;
    }

    // The direct paths know no flips or slanted edges. Additive drawing takes colours above 1 as
    // they are, while the scaled blend gets a clamped colour and so is tried only when no channel
    // exceeds 1.
    if (blend == Blend::add && aligned && !flip && add_direct(tex, src, box, c)) return;
    if (blend == Blend::alpha && aligned && !flip && c.r <= 1 && c.g <= 1 && c.b <= 1 &&
        blend_scaled_direct(tex, src, box, sdl_color(c)))
        return;
    // Shorn along x only (a swaying prop): bands of whole-pixel shifts, far cheaper than triangles.
    const bool sheared = !aligned && _xf.b == 0 && _xf.a > 0 && _xf.d > 0;
    const SDL_Rect s{src.x, src.y, src.w, src.h};
    auto one_pass = [&](Color pc, SDL_BlendMode mode) {
        const SDL_Color sc = sdl_color(pc);
        SDL_SetTextureBlendMode(t, mode);
        if (aligned) {
            SDL_SetTextureColorMod(t, sc.r, sc.g, sc.b);
            SDL_SetTextureAlphaMod(t, sc.a);
            if (flip) SDL_RenderCopyEx(_r, t, &s, &box, 0.0, nullptr, SDL_RendererFlip(flip));
            else SDL_RenderCopy(_r, t, &s, &box);
        } else if (sheared) {
            SDL_SetTextureColorMod(t, sc.r, sc.g, sc.b);
            SDL_SetTextureAlphaMod(t, sc.a);
            shear_bands(t, src, dst, flip);
        } else {
            // The colour travels in the vertices on this path, so the texture's own modulation is
            // set to neutral.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            const float tw = float(tex.width()), th = float(tex.height());
            float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
            if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
            if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
            const Vec2 q[4] = {_xf.apply({dst.x, dst.y}), _xf.apply({dst.x + dst.w, dst.y}),
                               _xf.apply({dst.x + dst.w, dst.y + dst.h}), _xf.apply({dst.x, dst.y + dst.h})};
            const SDL_Vertex v[4] = {{{q[0].x, q[0].y}, sc, {u0, v0}},
                                     {{q[1].x, q[1].y}, sc, {u1, v0}},
                                     {{q[2].x, q[2].y}, sc, {u1, v1}},
                                     {{q[3].x, q[3].y}, sc, {u0, v1}}};
            static const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(_r, t, v, 4, idx, 6);
        }
        ++stats.textures;
    };

    // An opaque texture at full alpha covers what is under it: a plain copy is the same and far cheaper.
    one_pass(c, blend == Blend::alpha && tex.opaque() && c.a >= 1.f ? SDL_BLENDMODE_NONE : sdl_blend(blend));
    // Colour above 1: the part beyond is added on top, one pass per whole step (at most three).
    Color extra{std::max(0.f, c.r - 1), std::max(0.f, c.g - 1), std::max(0.f, c.b - 1), c.a};
    for (int i = 0; i < 3 && (extra.r > 0 || extra.g > 0 || extra.b > 0); ++i) {
        one_pass(extra, SDL_BLENDMODE_ADD);
        extra = {std::max(0.f, extra.r - 1), std::max(0.f, extra.g - 1), std::max(0.f, extra.b - 1), c.a};
    }
    // The blend mode is stored in the texture itself, so it is put back for whoever draws with it
    // next.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

// Rows that land with the same whole-pixel shift go out as one copy, so a slight shear is a few
// plain copies (pixel art shears in steps anyway).
void Canvas::shear_bands(SDL_Texture* t, const Recti& src, const Rect2& dst, int flip) {
    // The shift is taken at the middle of each source row. With c at 0.1, rows one unit high and
    // dst.y at 0, rows 0 to 4 give 0.05 to 0.45 and stay put, and rows 5 to 14 move by one pixel.
    // That makes two copies for 15 rows.
    const float row_h = dst.h / float(src.h);
    const float left = _xf.a * dst.x + _xf.tx, width = _xf.a * dst.w;
    auto shift_of = [&](int i) { return round_px(_xf.c * (dst.y + row_h * (float(i) + 0.5f))); };
    for (int i = 0; i < src.h;) {
        const int shift = shift_of(i);
        int j = i + 1;
        while (j < src.h && shift_of(j) == shift) ++j;
        // The bottom of one band and the top of the next come from the same expression with the
        // same row number, so bands meet exactly after rounding.
        const int top = round_px(_xf.d * (dst.y + row_h * float(i)) + _xf.ty);
        const int bottom = round_px(_xf.d * (dst.y + row_h * float(j)) + _xf.ty);
        const int x0 = round_px(left) + shift;
        const SDL_Rect box{x0, top, round_px(left + width) + shift - x0, bottom - top};
        // A flipped copy takes its rows from the other end.
        const int sy = (flip & SDL_FLIP_VERTICAL) ? src.y + src.h - j : src.y + i;
        // For a vertical flip of 16 rows, the band from 0 up to 5 reads source rows 11 to 15, and
        // the flipped copy turns them over within the band.
        const SDL_Rect s{src.x, sy, src.w, j - i};
        if (box.w > 0 && box.h > 0 && box.y < _h && box.y + box.h > 0) {
            if (flip) SDL_RenderCopyEx(_r, t, &s, &box, 0.0, nullptr, SDL_RendererFlip(flip));
            else SDL_RenderCopy(_r, t, &s, &box);
        }
        i = j;
    }
}

// Additive into a software canvas: adds the premultiplied texels times the colour
// straight into the pixels, with saturation, as SDL's additive blend would.
bool Canvas::add_direct(const Texture& tex, const Recti& src, const SDL_Rect& box, Color c) {
    const uint8_t* pm = tex.premultiplied();
    if (!pm || !_pixels || box.w <= 0 || box.h <= 0 || SDL_MUSTLOCK(_pixels)) return false;
    // The surface stands for the renderer's default target, so a texture set as render target
    // rules it out. A clip rectangle does too, as the loops below clip to the canvas alone.
    if (_pixels->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRenderTarget(_r) != nullptr) return false;
    if (SDL_RenderIsClipEnabled(_r)) return false;
    const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
    const int x1 = std::min(_w, box.x + box.w), y1 = std::min(_h, box.y + box.h);
    if (x1 <= x0 || y1 <= y0) return true;
    // SDL may still hold earlier draws in its queue. Without the flush they would land on top of
    // what is written here.
    SDL_RenderFlush(_r);
    // Scaled: nearest texels as SDL's stretch picks them (16.16 steps from half a step in), each
    // source row spread once into a reused row buffer.
    auto stretch = [](int i, int from, int to) {
        // Going from 16 texels to 32 pixels the step is 32768, so pixels 0 and 1 read texel 0 and
        // pixel 2 reads texel 1. Going from 4 to 2 it reads texels 1 and 3.
        const uint64_t step = (uint64_t(uint32_t(from)) << 16) / uint64_t(uint32_t(to));
        return int((step / 2 + uint64_t(i) * step) >> 16);
    };
    const bool scaled = box.w != src.w || box.h != src.h;
    int spread_row = -1;
    if (scaled && _row.size() < size_t(x1 - x0) * 4) _row.resize(size_t(x1 - x0) * 4);
    auto source_row = [&](int y) -> const uint8_t* {
        // Unscaled rows are read in place, already moved along to the first visible column.
        if (!scaled) return pm + (size_t(src.y + y - box.y) * size_t(tex.width()) + size_t(src.x + x0 - box.x)) * 4;
        const int sy = src.y + stretch(y - box.y, src.h, box.h);
        // When enlarging, several canvas rows in a row come from the same source row, and the
        // spread copy is used again for them.
        if (sy != spread_row) {
            spread_row = sy;
            const uint8_t* from = pm + size_t(sy) * size_t(tex.width()) * 4;
            for (int x = x0; x < x1; ++x) {
                const int sx = src.x + stretch(x - box.x, src.w, box.w);
                std::memcpy(&_row[size_t(x - x0) * 4], from + size_t(sx) * 4, 4);
            }
        }
        return _row.data();
    };
    const float a = std::clamp(c.a, 0.f, 1.f);
    // Blue, green, red: the byte order of ARGB8888 in little-endian memory. Alpha is folded in
    // here because the texels are premultiplied.
    float left[3] = {std::max(0.f, c.b * a), std::max(0.f, c.g * a), std::max(0.f, c.r * a)};
    // Each pass adds at most one times the texel. A factor of 2.5 gives multipliers 255, 255 and
    // 128; four passes match the one normal and three extra passes of the SDL path.
    for (int pass = 0; pass < 4 && (left[0] > 0 || left[1] > 0 || left[2] > 0); ++pass) {
        uint16_t m[4];
        for (int i = 0; i < 3; ++i) {
            const float part = std::min(left[i], 1.f);
            m[i] = uint16_t(std::lround(part * 255));
            left[i] -= part;
        }
        // A zero multiplier for the fourth byte leaves the canvas's alpha as it was.
        m[3] = 0;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* s = source_row(y);
            uint8_t* d = static_cast<uint8_t*>(_pixels->pixels) + size_t(y) * size_t(_pixels->pitch) + size_t(x0) * 4;
            const int n = x1 - x0;
            int x = 0;
#if defined(__SSE2__)
            const __m128i mul = _mm_setr_epi16(short(m[0]), short(m[1]), short(m[2]), 0, short(m[0]), short(m[1]), short(m[2]), 0);
            const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
            auto div255 = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), one), 8); };
            for (; x + 4 <= n; x += 4) {
                const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
                const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), mul));
                const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), mul));
                __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x * 4));
                // The saturating add stops each channel at 255 instead of wrapping round to dark,
                // as std::min does in the loop for the remaining pixels.
                dp = _mm_adds_epu8(dp, _mm_packus_epi16(lo, hi));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), dp);
            }
#endif
            for (; x < n; ++x)
                for (int i = 0; i < 3; ++i) d[x * 4 + i] = uint8_t(std::min(255, d[x * 4 + i] + s[x * 4 + i] * m[i] / 255));
        }
    }
    stats.textures++;
    return true;
}

// Scaled and blended into a software canvas, from the texture's own pixels: SDL's nearest
// scaling, colour and alpha modulation and blend, per pixel, without its per-pixel unpacking.
// Boxes that cross the canvas's edge go through SDL, which scales those through a copy.
bool Canvas::blend_scaled_direct(const Texture& tex, const Recti& src, const SDL_Rect& box, SDL_Color mod) {
    const Image* img = tex.pixels();
    // Copies at their own size are left to SDL. The cap of 65535 keeps size << 16 within 32 bits;
    // 65536 would shift out to 0.
    if (!img || (box.w == src.w && box.h == src.h) || src.w > 65535 || src.h > 65535 || box.w > 65535 || box.h > 65535)
        return false;
    if (box.x < 0 || box.y < 0 || box.x + box.w > _w || box.y + box.h > _h) return false;
    // Texels are read by plain pointer arithmetic, so the source rectangle must lie inside the
    // image.
    if (src.x < 0 || src.y < 0 || src.x + src.w > img->width() || src.y + src.h > img->height()) return false;
    SDL_Surface* px = direct_pixels();
    if (!px) return false;
    const uint32_t incx = (uint32_t(src.w) << 16) / uint32_t(box.w), incy = (uint32_t(src.h) << 16) / uint32_t(box.h);
    _cols.resize(size_t(box.w));
    // Holds the byte offset of the source texel for each column of the box. It is the same for
    // each row, so the scaling sum is done once per column.
    for (int i = 0; i < box.w; ++i) _cols[size_t(i)] = (src.x + int((incx / 2 + uint32_t(i) * incx) >> 16)) * 4;
    const size_t pitch = size_t(img->width()) * 4;
    const uint32_t mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
    const bool plain = mr == 255 && mg == 255 && mb == 255;
    uint32_t posy = incy / 2;
    for (int j = 0; j < box.h; ++j, posy += incy) {
        const uint8_t* srow = img->data() + size_t(src.y + int(posy >> 16)) * pitch;
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(px->pixels) + size_t(box.y + j) * size_t(px->pitch)) + box.x;
        for (int i = 0; i < box.w; ++i) {
            const uint8_t* p = srow + _cols[size_t(i)];
            const uint32_t a = ma == 255 ? p[3] : p[3] * ma / 255;
            if (a == 0) continue;
            // An opaque, untinted texel replaces the pixel, which skips the arithmetic below. The
            // image holds red, green, blue, alpha bytes, and the canvas a packed ARGB value.
            if (a == 255 && plain) {
                d[i] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
                continue;
            }
            uint32_t sr = p[0] * mr / 255, sg = p[1] * mg / 255, sb = p[2] * mb / 255;
            // Scaling by alpha after the tint bounds each channel by a, and the share of the old
            // pixel by 255 - a. The sums therefore stay within 255 and can't carry into the next
            // channel when packed.
            if (a < 255) {
                sr = sr * a / 255;
                sg = sg * a / 255;
                sb = sb * a / 255;
            }
            // Half-transparent white with a = 128 over opaque black gives 128 + 127 * 0 / 255 =
            // 128 per colour and 128 + 127 = 255 for alpha.
            const uint32_t q = d[i], k = 255 - a;
            const uint32_t r = sr + k * ((q >> 16) & 255) / 255;
            const uint32_t g = sg + k * ((q >> 8) & 255) / 255;
            const uint32_t b = sb + k * (q & 255) / 255;
            const uint32_t al = a + k * (q >> 24) / 255;
            d[i] = al << 24 | r << 16 | g << 8 | b;
        }
    }
    ++stats.textures;
    return true;
}

// Draws the region at its own size, one unit per texel before the transform, with pos as the top
// left corner.
void Canvas::draw_region(const TextureRegion& reg, Vec2 pos, Color mod) {
    if (!reg.texture) return;
    const Recti r = reg.resolved();
    draw_texture(*reg.texture, r, {pos.x, pos.y, float(r.w), float(r.h)}, mod);
}

void Canvas::geometry(const SDL_Vertex* v, int nv, const int* idx, int ni, SDL_Texture* tex) {
    SDL_RenderGeometry(_r, tex, v, nv, idx, ni);
    ++stats.shapes;
}

// Takes points already in screen space and applies the colour multiplier but not the transform, so
// callers transform first. Transforming here as well would do it twice.
void Canvas::fill_tris(const Vec2* pts, const int* idx, int ni, Color c) {
    if (!_r || ni < 3) return;
    const SDL_Color sc = sdl_color(_mod * c);
    if (sc.a == 0) return;
    // The number of points isn't passed in, so it is derived from the highest index. pts must hold
    // that many plus one, and indices must not be negative.
    int maxi = 0;
    for (int i = 0; i < ni; ++i) maxi = std::max(maxi, idx[i]);
    _verts.resize(size_t(maxi) + 1);
    for (int i = 0; i <= maxi; ++i) _verts[i] = {{pts[i].x, pts[i].y}, sc, {0, 0}};
    geometry(_verts.data(), maxi + 1, idx, ni, nullptr);
}

// Ends and width are in screen pixels. A segment of no length has no direction to widen across, so
// nothing is drawn.
void Canvas::thick_segment(Vec2 a, Vec2 b, Color c, float width) {
    Vec2 d = b - a;
    if (d.length() == 0) return;
    Vec2 n = Vec2{-d.y, d.x}.normalized() * (width * 0.5f);
    const Vec2 q[4] = {a + n, b + n, b - n, a - n};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    fill_tris(q, idx, 6, c);
}

void Canvas::draw_line(Vec2 a, Vec2 b, Color c, float width) {
    if (!_r) return;
    const Vec2 pa = _xf.apply(a), pb = _xf.apply(b);
    // The square root of the determinant's size is the mean scale of the transform: stretching by
    // 2 one way and 8 the other gives 4. Lines get one even width even when the scaling is uneven.
    const float scale = std::sqrt(std::fabs(_xf.a * _xf.d - _xf.b * _xf.c));
    if (width * scale <= 1.5f) {
        const SDL_Color sc = sdl_color(_mod * c);
        if (sc.a == 0) return;
        SDL_SetRenderDrawColor(_r, sc.r, sc.g, sc.b, sc.a);
        // Rounding after taking off half a pixel amounts to floor, so 10.9 falls in pixel 10, the
        // one that contains it.
        SDL_RenderDrawLine(_r, round_px(pa.x - 0.5f), round_px(pa.y - 0.5f), round_px(pb.x - 0.5f), round_px(pb.y - 0.5f));
        ++stats.shapes;
        return;
    }
    thick_segment(pa, pb, c, width * scale);
}

void Canvas::draw_polyline(const Vec2* pts, size_t n, Color c, float width, bool closed) {
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i) draw_line(pts[i], pts[i + 1], c, width);
    // With two points the closing line would repeat the first one and darken a translucent colour,
    // so it takes three.
    if (closed && n > 2) draw_line(pts[n - 1], pts[0], c, width);
}

void Canvas::draw_rect(const Rect2& r, Color c, bool filled, float width) {
    if (!_r) return;
    if (filled) {
        if (_xf.axis_aligned()) {
            const SDL_Color sc = sdl_color(_mod * c);
            if (sc.a == 0) return;
            Vec2 p0 = _xf.apply({r.x, r.y}), p1 = _xf.apply({r.x + r.w, r.y + r.h});
            if (p1.x < p0.x) std::swap(p0.x, p1.x);
            if (p1.y < p0.y) std::swap(p0.y, p1.y);
            // Rounded edge by edge as in draw_texture(), so filled rectangles and textures with
            // the same bounds cover the same pixels.
            SDL_Rect box{round_px(p0.x), round_px(p0.y), 0, 0};
            box.w = round_px(p1.x) - box.x;
            box.h = round_px(p1.y) - box.y;
            if (box.w <= 0 || box.h <= 0) return;
            SDL_SetRenderDrawColor(_r, sc.r, sc.g, sc.b, sc.a);
            SDL_RenderFillRect(_r, &box);
            ++stats.shapes;
            return;
        }
        const Vec2 q[4] = {_xf.apply({r.x, r.y}), _xf.apply({r.x + r.w, r.y}), _xf.apply({r.x + r.w, r.y + r.h}),
                           _xf.apply({r.x, r.y + r.h})};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        fill_tris(q, idx, 6, c);
        return;
    }
    // An outline of width w lies inside the rectangle, so it covers exactly its border pixels.
    const float w = std::max(0.f, std::min(width, std::min(r.w, r.h) * 0.5f));
    // The side strips run between the top and bottom ones, so no corner is painted twice, which
    // would show with a translucent colour. At 10 by 6 and width 2 they are 2 high.
    draw_rect({r.x, r.y, r.w, w}, c);
    draw_rect({r.x, r.y + r.h - w, r.w, w}, c);
    draw_rect({r.x, r.y + w, w, r.h - 2 * w}, c);
    draw_rect({r.x + r.w - w, r.y + w, w, r.h - 2 * w}, c);
}

// A filled circle is a fan of triangles round its centre, and an outline is a full arc. Two
// segments or fewer means the count is chosen from the size on screen.
void Canvas::draw_circle(Vec2 centre, float radius, Color c, bool filled, float width, int segments) {
    if (!_r || radius <= 0) return;
    const float scale = std::sqrt(std::fabs(_xf.a * _xf.d - _xf.b * _xf.c));
    const int n = segments > 2 ? segments : auto_segments(radius * scale);
    if (!filled) {
        draw_arc(centre, radius, 0, 2 * PI, c, width, n);
        return;
    }
    _pts.resize(size_t(n) + 1);
    _pts[0] = _xf.apply(centre);
    for (int i = 0; i < n; ++i) _pts[i + 1] = _xf.apply(centre + Vec2::from_angle(2 * PI * i / n) * radius);
    _idx.resize(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        _idx[i * 3] = 0;
        _idx[i * 3 + 1] = 1 + i;
        // The remainder closes the fan: with 12 segments the last triangle is 0, 12, 1.
        _idx[i * 3 + 2] = 1 + (i + 1) % n;
    }
    fill_tris(_pts.data(), _idx.data(), n * 3, c);
}

void Canvas::draw_arc(Vec2 centre, float radius, float from_angle, float to_angle, Color c, float width,
                      int segments) {
    if (!_r || radius <= 0) return;
    const float scale = std::sqrt(std::fabs(_xf.a * _xf.d - _xf.b * _xf.c));
    const float span = to_angle - from_angle;
    // A partial arc gets its share of a full circle's segments, but at least 2. Radius 40 at scale
    // 1 has 38 for the circle, so a quarter turn gets 9.
    int n = segments > 0 ? segments
                         : std::max(2, int(auto_segments(radius * scale) * std::min(1.f, std::fabs(span) / (2 * PI))));
    n = std::min(n, 512);
    Vec2 prev = centre + Vec2::from_angle(from_angle) * radius;
    for (int i = 1; i <= n; ++i) {
        // Points stay untransformed here because draw_line() applies the transform. Each angle is
        // worked out from the start, so rounding errors don't build up along the arc.
        const Vec2 p = centre + Vec2::from_angle(from_angle + span * i / n) * radius;
        draw_line(prev, p, c, width);
        prev = p;
    }
}

void Canvas::draw_triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
    const Vec2 q[3] = {_xf.apply(a), _xf.apply(b), _xf.apply(c)};
    static const int idx[3] = {0, 1, 2};
    fill_tris(q, idx, 3, col);
}

// Splits a simple polygon, convex or not, into triangles by cutting off one corner at a time; n
// corners give n - 2 triangles. The tests use the points as given and the drawing uses the
// transformed ones, so a mirroring transform doesn't upset the winding.
void Canvas::draw_polygon(const Vec2* pts, size_t n, Color c) {
    if (!_r || n < 3 || n > 100000) return;
    _pts.resize(n);
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        _pts[i] = _xf.apply(pts[i]);
        area += pts[i].cross(pts[(i + 1) % n]);
    }
    // Ear clipping over a ring of indices, wound counter-clockwise.
    _ring.resize(n);
    // The sum is twice the signed area, and its sign tells the winding. A negative one reverses
    // the ring, so that a positive cross product below means a convex corner in either case.
    for (size_t i = 0; i < n; ++i) _ring[i] = int(area >= 0 ? i : n - 1 - i);
    _idx.clear();
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 q) {
        return (b - a).cross(p - a) >= 0 && (q - b).cross(p - b) >= 0 && (a - q).cross(p - q) >= 0;
    };
    size_t guard = n * n;
    while (_ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const size_t m = _ring.size();
        for (size_t i = 0; i < m; ++i) {
            const int ia = _ring[(i + m - 1) % m], ib = _ring[i], ic = _ring[(i + 1) % m];
            const Vec2 a = pts[ia], b = pts[ib], q = pts[ic];
            if ((b - a).cross(q - b) <= 0) continue;  // reflex or flat
            bool ear = true;
            // A corner can be cut off only if no other point of the ring lies in its triangle.
            // Points on an edge count as inside.
            for (size_t j = 0; j < m && ear; ++j) {
                const int k = _ring[j];
                if (k == ia || k == ib || k == ic) continue;
                if (inside(pts[k], a, b, q)) ear = false;
            }
            if (!ear) continue;
            _idx.insert(_idx.end(), {ia, ib, ic});
            _ring.erase(_ring.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: draw what was found
    }
    // The last three corners need no test. For a square, the first cut is 3, 0, 1 and what remains
    // here is 1, 2, 3.
    if (_ring.size() == 3) _idx.insert(_idx.end(), {_ring[0], _ring[1], _ring[2]});
    if (!_idx.empty()) fill_tris(_pts.data(), _idx.data(), int(_idx.size()), c);
}

void Canvas::draw_text(std::string_view text, Vec2 pos, int size, Color c) {
    if (_text && !text.empty()) _text->draw_text(*this, text, pos, size, c);
}

// The rectangle is in canvas pixels and isn't transformed; null lifts the clip. While a clip is
// set, the direct pixel paths stand aside and SDL does the drawing.
void Canvas::set_clip(const Recti* r) {
    if (!_r) return;
    if (!r) {
        SDL_RenderSetClipRect(_r, nullptr);
        return;
    }
    const SDL_Rect s{r->x, r->y, std::max(0, r->w), std::max(0, r->h)};
    SDL_RenderSetClipRect(_r, &s);
}

// Leaves out untouched when it returns false.
bool Canvas::clip(Recti& out) const {
    if (!_r || !SDL_RenderIsClipEnabled(_r)) return false;
    SDL_Rect s;
    SDL_RenderGetClipRect(_r, &s);
    out = {s.x, s.y, s.w, s.h};
    return true;
}

// Hands out the surface with earlier draws already flushed into it, or null when direct writing
// isn't possible. Ask again after drawing through SDL, since such draws may be waiting in its
// queue.
SDL_Surface* Canvas::direct_pixels() {
    if (!_r || !_pixels || SDL_MUSTLOCK(_pixels) || _pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    if (SDL_GetRenderTarget(_r) != nullptr || SDL_RenderIsClipEnabled(_r)) return nullptr;
    SDL_RenderFlush(_r);
    return _pixels;
}

// Covers the whole canvas and ignores both the transform and the colour multiplier. Multiplying
// goes straight to the pixels where it can, and for that the alpha of the colour plays no part.
void Canvas::fill_screen(Color c, Blend blend) {
    if (!_r) return;
    const SDL_Color sc = sdl_color(c);
    if (blend == Blend::multiply && _pixels && !SDL_MUSTLOCK(_pixels) && SDL_GetRenderTarget(_r) == nullptr &&
        !SDL_RenderIsClipEnabled(_r)) {
        SDL_RenderFlush(_r);
        const SDL_PixelFormat* f = _pixels->format;
        // Per byte of a pixel: its multiplier, in memory order (alpha kept).
        uint16_t m[4] = {255, 255, 255, 255};
        // Finds which byte a channel occupies from its mask: 0x00ff0000 sets m[2]. The multipliers
        // follow the surface's own format, so this path isn't tied to ARGB8888.
        auto set = [&](uint32_t mask, uint8_t v) {
            for (int i = 0; i < 4; ++i)
                if (((mask >> (8 * i)) & 0xFF) != 0) m[i] = v;
        };
        set(f->Rmask, sc.r);
        set(f->Gmask, sc.g);
        set(f->Bmask, sc.b);
        for (int y = 0; y < _h; ++y)
            multiply_row(static_cast<uint8_t*>(_pixels->pixels) + size_t(y) * size_t(_pixels->pitch), _w, m);
        ++stats.shapes;
        return;
    }
    SDL_SetRenderDrawBlendMode(_r, sdl_blend(blend));
    SDL_SetRenderDrawColor(_r, sc.r, sc.g, sc.b, sc.a);
    SDL_RenderFillRect(_r, nullptr);
    // Other shapes set a draw colour but no blend mode and count on the one from set_target(), so
    // it is restored here.
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    ++stats.shapes;
}

// Built on first use and owned by the canvas, so the pointer holds until set_target() gets another
// renderer.
const Texture* Canvas::default_glow() {
    if (!_r) return nullptr;
    if (!_glow) {
        constexpr int N = 64;
        Image img(N, N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float dx = (x + 0.5f - N / 2.f) / (N / 2.f), dy = (y + 0.5f - N / 2.f) / (N / 2.f);
                // Brightness falls from the centre to zero at the rim, and squaring softens the
                // edge: halfway out, 0.5 becomes an alpha of about a quarter. The corners lie
                // beyond the rim and are clamped to 0.
                const float f = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
                img.set(x, y, {255, 255, 255, to_byte(f * f)});
            }
        _glow = Texture::from_image(_r, img);
        // add_direct() needs the premultiplied texels and declines textures without them.
        _glow->keep_premultiplied(img);
    }
    return _glow.get();
}

}  // namespace eng

/*
 * Loads a font file into memory and opens it once per pixel size, then measures and draws text one
 * glyph at a time. Public calls first go through at(), which finds or creates the size entry, and
 * then through glyph(), which caches each code point's advance. Drawing adds a second, lazy layer:
 * render() makes the glyph texture for the current renderer and outline_of() derives rings from
 * the bitmap kept there. Width and drawing sum the same cached advances. FontTextRenderer splits
 * text into lines on top of this.
 */
#include "engine/ui/font.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/image.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

namespace eng {

namespace {
constexpr int MAX_SIZE = 512;
// Sizes outside the range share the entry of the nearest limit: 0 becomes 1 and 1000 becomes 512.
int clamp_size(int size) { return std::clamp(size, 1, MAX_SIZE); }
}  // namespace

Font::~Font() {
    // The fonts are closed here, before the members are destroyed, because each open font still
    // reads from _file.
    for (auto& [_, s] : _sizes)
        if (s->ttf) TTF_CloseFont(s->ttf);
}

FontRef Font::load(const std::string& path) {
    std::string bytes;
    if (!read_file(path, bytes) || bytes.empty()) {
        log_warn(strf("font: cannot read %s", path.c_str()));
        return nullptr;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_warn(strf("font: %s", TTF_GetError()));
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used here.
    FontRef f(new Font());
    f->_file.assign(bytes.begin(), bytes.end());
    // Opening one size is the test that the bytes are a font at all. That entry stays cached for
    // later use.
    if (!f->at(14)) {
        log_warn(strf("font: %s is no font (%s)", path.c_str(), TTF_GetError()));
        return nullptr;
    }
    return f;
}

Font::Size* Font::at(int size) {
    size = clamp_size(size);
    auto it = _sizes.find(size);
    // A size that failed to open stays in the map with a null ttf, so it fails again at once
    // without another attempt.
    if (it != _sizes.end()) return it->second->ttf ? it->second.get() : nullptr;
    auto s = std::make_unique<Size>();
    // The stream refers to _file without copying it, so _file must not change or move while a size
    // is open. The 1 passed below hands the stream to SDL_ttf to close.
    SDL_RWops* rw = SDL_RWFromConstMem(_file.data(), int(_file.size()));
    s->ttf = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (s->ttf) {
        TTF_SetFontHinting(s->ttf, TTF_HINTING_NONE);
        // Text is placed by adding up single advances, so kerning between pairs has no part in the
        // metrics.
        TTF_SetFontKerning(s->ttf, 0);
        s->height = TTF_FontHeight(s->ttf);
        s->ascent = TTF_FontAscent(s->ttf);
    }
    Size* out = s->ttf ? s.get() : nullptr;
    _sizes.emplace(size, std::move(s));
    return out;
}

Font::Glyph& Font::glyph(Size& s, uint32_t cp) {
    // ASCII is a direct array index; other code points go to a map, whose references stay valid
    // when it grows.
    Glyph& g = cp < 128 ? s.ascii[cp] : s.other[cp];
    if (!g.measured) {
        // Set before measuring, so a glyph whose metrics fail keeps an advance of 0 and is not
        // asked for again.
        g.measured = true;
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(s.ttf, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        g.advance = adv;
    }
    return g;
}

int Font::height(int size) {
    Size* s = at(size);
    return s ? s->height : 0;
}

int Font::ascent(int size) {
    Size* s = at(size);
    return s ? s->ascent : 0;
}

int Font::advance(uint32_t cp, int size) {
    Size* s = at(size);
    return s ? glyph(*s, cp).advance : 0;
}

int Font::width(std::string_view text, int size) {
    Size* s = at(size);
    if (!s) return 0;
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const uint32_t cp = utf8::decode_at(text, i, &len);
        // A newline adds no width, and a missing glyph adds 0.
        if (cp != '\n') w += glyph(*s, cp).advance;
        // At least one byte is consumed per step, so the loop ends even if the decoder reports a
        // length of 0.
        i += std::max<size_t>(1, len);
    }
    return w;
}

size_t Font::fit(std::string_view text, int size, int max_width) {
    Size* s = at(size);
    if (!s) return 0;
    int w = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 1;
        const uint32_t cp = utf8::decode_at(text, i, &len);
        const int a = glyph(*s, cp).advance;
        // Stops before the letter that would overflow, so the result falls on a letter boundary.
        // With advances of 7 and a max_width of 20, two letters fit (14), since a third would need
        // 21.
        if (w + a > max_width) break;
        w += a;
        i += std::max<size_t>(1, len);
    }
    return i;
}

void Font::render(Size& s, Glyph& g, uint32_t cp, SDL_Renderer* r) {
    // The owner is recorded before anything can fail: a glyph without a surface then counts as
    // drawn for this renderer and is not rendered again on each draw. Old outlines go too, as they
    // belong with the replaced texture.
    g.owner = r;
    g.tex.reset();
    g.outlines.clear();
    SDL_Surface* surf = TTF_RenderGlyph32_Solid(s.ttf, cp, SDL_Color{255, 255, 255, 255});
    if (!surf) return;
    // Solid rendering gives a palette surface: index 0 is paper, anything else ink.
    Image img(surf->w, surf->h);
    if (SDL_LockSurface(surf) == 0) {
        const auto* px = static_cast<const uint8_t*>(surf->pixels);
        // Rows are stepped by pitch, not by width, because a surface may pad its rows.
        for (int y = 0; y < surf->h; ++y)
            for (int x = 0; x < surf->w; ++x)
                if (px[y * surf->pitch + x] != 0) img.set(x, y, Rgba8{255, 255, 255, 255});
        SDL_UnlockSurface(surf);
    }
    SDL_FreeSurface(surf);
    g.tex = Texture::from_image(r, img);
    g.bitmap = std::move(img);
}

const Texture* Font::outline_of(Glyph& g, int radius, SDL_Renderer* r) {
    // One ring is kept per radius, so a glyph drawn with several outline widths builds each just
    // once.
    for (const Outline& o : g.outlines)
        if (o.radius == radius) return o.tex.get();
    const Image& src = g.bitmap;
    if (src.empty()) return nullptr;
    // The image grows by the radius on each side: a 5x7 bitmap with radius 2 becomes 9x11.
    Image img(src.width() + 2 * radius, src.height() + 2 * radius);
    // Radius 1 gives 2, so the diagonal step (1+1) is included; radius 2 gives 6, which takes
    // (2,1) at 5 but leaves out (2,2) at 8.
    const int r2 = radius * radius + radius;  // a round ring, full at the diagonals
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            if (src.get(x, y).a == 0) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= r2) img.set(x + radius + dx, y + radius + dy, Rgba8{255, 255, 255, 255});
        }
    g.outlines.push_back({radius, Texture::from_image(r, img)});
    return g.outlines.back().tex.get();
}

void Font::draw(Canvas& canvas, std::string_view text, Vec2 pos, int size, Color color, int outline,
                Color outline_color) {
    Size* s = at(size);
    SDL_Renderer* r = canvas.renderer();
    if (!s || !r || text.empty()) return;
    outline = std::clamp(outline, 0, 32);
    // All rings are drawn before any letter, so the ring of one letter cannot cover its neighbour.
    // Without an outline the first pass is skipped.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        float x = std::round(pos.x);
        const float y = std::round(pos.y);
        for (size_t i = 0; i < text.size();) {
            size_t len = 1;
            const uint32_t cp = utf8::decode_at(text, i, &len);
            i += std::max<size_t>(1, len);
            Glyph& g = glyph(*s, cp);
            if (cp != ' ' && cp != '\n') {
                // Also rebuilds the glyph when the renderer has changed or its texture has lost
                // its handle. This must come before outline_of(), which reads the bitmap.
                if (!drawn_for(g, r)) render(*s, g, cp, r);
                if (pass == 0) {
                    // The ring starts one radius up and left to match its padding: with pos.x 10.4
                    // and outline 2, the letter is at 10 and the ring at 8.
                    if (const Texture* t = outline_of(g, outline, r))
                        canvas.draw_texture(*t, {}, Rect2{x - float(outline), y - float(outline), float(t->width()),
                                                          float(t->height())},
                                            outline_color);
                } else if (g.tex) {
                    canvas.draw_texture(*g.tex, {}, Rect2{x, y, float(g.tex->width()), float(g.tex->height())}, color);
                }
            }
            x += float(g.advance);
        }
    }
}

size_t Font::cached_glyphs() const {
    size_t n = 0;
    for (auto& [_, s] : _sizes) {
        for (const Glyph& g : s->ascii) n += g.tex ? 1 : 0;
        for (auto& [cp, g] : s->other) n += g.tex ? 1 : 0;
    }
    return n;
}

int text_width(Font* f, std::string_view text, int size) {
    if (f) return f->width(text, size);
    // At size 14 the estimate is 10 pixels per letter; the lower bound of 1 keeps tiny sizes from
    // measuring as nothing.
    return int(utf8::length(text)) * std::max(1, size * 5 / 7);
}

int line_height(Font* f, int size) {
    if (f) return f->height(size);
    return std::max(1, size * 10 / 7);
}

void FontTextRenderer::draw_text(Canvas& canvas, std::string_view text, Vec2 pos, int size, Color color) {
    if (!_font) return;
    const int lh = _font->height(size);
    size_t start = 0;
    for (int line = 0;; ++line) {
        const size_t nl = text.find('\n', start);
        _font->draw(canvas, text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
                    {pos.x, pos.y + float(line * lh)}, size, color);
        // Checked after drawing, so the last piece is handled too, even when it is empty after a
        // trailing newline.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

Vec2 FontTextRenderer::measure_text(std::string_view text, int size) {
    // Counts lines as draw_text() does: empty text is one line high, and "a\n" is two.
    int w = 0, lines = 0;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        w = std::max(w, text_width(_font.get(), text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), size));
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {float(w), float(lines * line_height(_font.get(), size))};
}

}  // namespace eng

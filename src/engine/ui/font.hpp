#pragma once
// TrueType text drawn crisp: no anti-aliasing, no hinting, one glyph cache per size. Measuring
// needs no display, so headless layout matches what a window shows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas.hpp"
#include "engine/render/texture.hpp"
#include "engine/util/math2d.hpp"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (with a warning) when the file cannot be read as a font.
    static std::shared_ptr<Font> load(const std::string& path);

    int height(int size);   // one line
    int ascent(int size);
    int advance(uint32_t cp, int size);
    int width(std::string_view text, int size);  // one line, no wrapping
    // The letters that fit into `max_width`, as a byte count of `text`.
    size_t fit(std::string_view text, int size, int max_width);

    // `pos`: the top left of the line in the canvas's local space. `outline` > 0 draws a ring of
    // that many pixels in `outline_color` under the letters.
    void draw(Canvas& canvas, std::string_view text, Vec2 pos, int size, Color color, int outline = 0,
              Color outline_color = Color::black());

    size_t cached_glyphs() const;  // for tests of the cache

private:
    Font() = default;
    struct Outline {
        int radius;
        TextureRef tex;
    };
    struct Glyph {
        int advance = 0;
        bool measured = false;
        SDL_Renderer* owner = nullptr;
        TextureRef tex;
        std::vector<Outline> outlines;
        Image bitmap;  // kept for making outlines
    };
    struct Size {
        TTF_Font* ttf = nullptr;
        int height = 0, ascent = 0;
        Glyph ascii[128];
        std::unordered_map<uint32_t, Glyph> other;
    };
    Size* at(int size);
    Glyph& glyph(Size& s, uint32_t cp);
    void render(Size& s, Glyph& g, uint32_t cp, SDL_Renderer* r);
    // The glyph's texture is ready on `r`. A renderer going away leaves its textures without a
    // handle (forget_renderer), and the next one may come at the same address.
    static bool drawn_for(const Glyph& g, SDL_Renderer* r) { return g.owner == r && (!g.tex || g.tex->sdl()); }
    const Texture* outline_of(Glyph& g, int radius, SDL_Renderer* r);

    std::vector<uint8_t> _file;
    std::unordered_map<int, std::unique_ptr<Size>> _sizes;
};

using FontRef = std::shared_ptr<Font>;

// Metrics that also work without a font (a plain estimate), so a missing file never stops layout.
int text_width(Font* f, std::string_view text, int size);
int line_height(Font* f, int size);

// The canvas's text seam filled by a font.
class FontTextRenderer : public TextRenderer {
public:
    explicit FontTextRenderer(FontRef font) : _font(std::move(font)) {}
    void draw_text(Canvas& canvas, std::string_view text, Vec2 pos, int size, Color color) override;
    Vec2 measure_text(std::string_view text, int size) override;

private:
    FontRef _font;
};

}  // namespace eng

#pragma once
// GPU (or software-renderer) textures. Without a renderer a texture still knows its size, so
// headless code can lay out sprites and tiles from PNG headers alone.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/util/math2d.hpp"

namespace eng {

class Texture {
public:
    Texture(int w, int h) : _w(w), _h(h) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture of the image's pixels; with no renderer, only the size.
    static std::shared_ptr<Texture> from_image(SDL_Renderer* r, const Image& img);
    // A texture that keeps its pixels on the CPU and uploads them the first time it is drawn
    // with a renderer (again after a renderer change), so headless code can make and read it.
    static std::shared_ptr<Texture> from_pixels(std::shared_ptr<const Image> img);
    // A texture to draw into (caches of static drawing); null when the renderer cannot.
    static std::shared_ptr<Texture> make_target(SDL_Renderer* r, int w, int h);

    int width() const { return _w; }
    int height() const { return _h; }
    Vec2 size() const { return {float(_w), float(_h)}; }
    SDL_Texture* sdl() const { return _tex; }
    // The handle for drawing with `r`: kept pixels are uploaded on first use.
    SDL_Texture* sdl_for(SDL_Renderer* r) const;
    // The kept CPU pixels (from_pixels); null otherwise.
    const Image* pixels() const { return _cpu.get(); }
    const std::string& path() const { return _path; }
    // Every pixel fully opaque: drawn as a plain copy, no blending.
    bool opaque() const { return _opaque; }

    // Keeps a premultiplied CPU copy (surface byte order) so additive draws into a software
    // canvas can skip SDL's per-pixel blending; lights use it.
    void keep_premultiplied(const Image& img);
    const uint8_t* premultiplied() const { return _premul.empty() ? nullptr : _premul.data(); }

    // Replaces the pixels (same renderer); false without one.
    bool upload(SDL_Renderer* r, const Image& img);

private:
    friend class TextureCache;
    friend void forget_renderer(SDL_Renderer*);
    void release();
    SDL_Texture* _tex = nullptr;
    SDL_Renderer* _owner = nullptr;
    int _w = 0, _h = 0;
    bool _opaque = false;
    std::vector<uint8_t> _premul;  // B, G, R, 0 per pixel
    std::string _path;
    std::shared_ptr<const Image> _cpu;
};

using TextureRef = std::shared_ptr<Texture>;

// A part of a texture (an atlas cell, a sheet frame).
struct TextureRegion {
    TextureRef texture;
    Recti rect;  // w or h 0: the whole texture
    Recti resolved() const {
        if (!texture) return {};
        if (rect.w <= 0 || rect.h <= 0) return {0, 0, texture->width(), texture->height()};
        return rect;
    }
};

// Must run before a renderer is destroyed: its textures become size-only (SDL frees them).
void forget_renderer(SDL_Renderer* r);

// Textures by path, loaded once. Headless (no renderer) entries carry the PNG's size only.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* r = nullptr) : _renderer(r) {}
    TextureRef get(const std::string& path);  // null when the file cannot be read
    bool has(const std::string& path) const { return _map.count(path) != 0; }
    // A new renderer: every cached texture is loaded again in place, so holders keep working.
    void set_renderer(SDL_Renderer* r);
    SDL_Renderer* renderer() const { return _renderer; }
    size_t size() const { return _map.size(); }
    void clear() { _map.clear(); }

private:
    bool load_into(Texture& t, const std::string& path);
    SDL_Renderer* _renderer;
    std::unordered_map<std::string, TextureRef> _map;
};

}  // namespace eng

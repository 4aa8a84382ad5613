/*
 * Creates and frees SDL textures, and keeps a list of the Texture objects that hold one. A handle
 * joins the list when created and leaves it through release or forget_renderer, so Texture objects
 * may outlive their renderer. Pixels arrive through upload, either directly, lazily from a kept
 * CPU image in sdl_for, or from a PNG read by TextureCache. The size is stored apart from the
 * handle and survives its loss.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <vector>

#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace eng {

namespace {
// Live textures that hold an SDL handle, so a renderer going away can disown them first.
std::vector<Texture*>& live() {
    // Plain pointers that own nothing: an entry must be gone before its Texture dies, which the
    // destructor ensures through release.
    static std::vector<Texture*> v;
    return v;
}
}  // namespace

Texture::~Texture() { release(); }

// Without a handle there is nothing to do, which also keeps a texture disowned by forget_renderer
// from being destroyed twice.
void Texture::release() {
    if (!_tex) return;
    SDL_DestroyTexture(_tex);
    _tex = nullptr;
    _owner = nullptr;
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Texture::upload(SDL_Renderer* r, const Image& img) {
    if (!r || img.empty()) return false;
    // An SDL texture is tied to its renderer and size, so a change in either needs a new one;
    // otherwise the handle is reused and stays valid for holders.
    if (_tex && (_owner != r || _w != img.width() || _h != img.height())) release();
    _w = img.width();
    _h = img.height();
    if (!_tex) {
        _tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _w, _h);
        if (!_tex) return false;
        _owner = r;
        live().push_back(this);
        SDL_SetTextureBlendMode(_tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_tex, SDL_ScaleModeNearest);
    }
    // Looks at the alpha bytes alone (offsets 3, 7, 11...) and stops at the first below 255.
    _opaque = true;
    const uint8_t* px = img.data();
    for (size_t i = 3, n = size_t(_w) * _h * 4; i < n && _opaque; i += 4) _opaque = px[i] == 255;
    return SDL_UpdateTexture(_tex, nullptr, img.data(), _w * 4) == 0;
}

void Texture::keep_premultiplied(const Image& img) {
    if (img.width() != _w || img.height() != _h) return;
    _premul.resize(size_t(_w) * _h * 4);
    const uint8_t* p = img.data();
    for (size_t i = 0; i < _premul.size(); i += 4) {
        const unsigned a = p[i + 3];
        // Swaps RGBA to B, G, R and scales by alpha, rounding down: red 200 at alpha 128 is stored
        // as 25600 / 255 = 100.
        _premul[i] = uint8_t(p[i + 2] * a / 255);
        _premul[i + 1] = uint8_t(p[i + 1] * a / 255);
        _premul[i + 2] = uint8_t(p[i] * a / 255);
        _premul[i + 3] = 0;
    }
}

std::shared_ptr<Texture> Texture::from_image(SDL_Renderer* r, const Image& img) {
    auto t = std::make_shared<Texture>(img.width(), img.height());
    if (r) t->upload(r, img);
    return t;
}

std::shared_ptr<Texture> Texture::from_pixels(std::shared_ptr<const Image> img) {
    auto t = std::make_shared<Texture>(img ? img->width() : 0, img ? img->height() : 0);
    t->_cpu = std::move(img);
    return t;
}

// Textures without kept pixels return whatever handle they have, possibly null. A handle from
// another renderer is replaced inside upload.
SDL_Texture* Texture::sdl_for(SDL_Renderer* r) const {
    if (!_cpu || !r || (_tex && _owner == r)) return _tex;
    // Uploading changes the GPU side only; to the holder it is the same picture.
    const_cast<Texture*>(this)->upload(r, *_cpu);
    return _tex;
}

std::shared_ptr<Texture> Texture::make_target(SDL_Renderer* r, int w, int h) {
    if (!r || w <= 0 || h <= 0 || !SDL_RenderTargetSupported(r)) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    t->_tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t->_tex) return nullptr;
    t->_owner = r;
    live().push_back(t.get());
    SDL_SetTextureBlendMode(t->_tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t->_tex, SDL_ScaleModeNearest);
    return t;
}

// Handles are cleared without SDL_DestroyTexture, and the list is pruned after the loop because
// erasing inside it would invalidate the iteration.
void forget_renderer(SDL_Renderer* r) {
    auto& v = live();
    for (Texture* t : v)
        if (t->_owner == r) {
            t->_tex = nullptr;  // the renderer frees it
            t->_owner = nullptr;
        }
    std::erase(v, nullptr);
    v.erase(std::remove_if(v.begin(), v.end(), [](Texture* t) { return t->_tex == nullptr; }), v.end());
}

bool TextureCache::load_into(Texture& t, const std::string& path) {
    if (!_renderer) {
        int w = 0, h = 0;
        if (!png_size(path, w, h)) return false;
        t._w = w;
        t._h = h;
        return true;
    }
    Image img;
    std::string err;
    if (!img.load(path, &err)) return false;
    return t.upload(_renderer, img);
}

// A failed path is stored as null, so later calls return null without touching the file, and has()
// is true for it.
TextureRef TextureCache::get(const std::string& path) {
    auto it = _map.find(path);
    if (it != _map.end()) return it->second;
    auto t = std::make_shared<Texture>(0, 0);
    t->_path = path;
    if (!load_into(*t, path)) {
        log_warn(strf("texture: cannot load %s", path.c_str()));
        _map.emplace(path, nullptr);  // one warning, not one a frame
        return nullptr;
    }
    _map.emplace(path, t);
    return t;
}

void TextureCache::set_renderer(SDL_Renderer* r) {
    if (r == _renderer) return;
    _renderer = r;
    for (auto& [path, t] : _map) {
        if (!t) continue;
        // Released first because load_into without a renderer sets just the size and would leave
        // the old handle in place.
        t->release();
        load_into(*t, path);
    }
}

}  // namespace eng

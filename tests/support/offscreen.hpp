#pragma once
// An in-process offscreen canvas on SDL's software renderer, with pixel read-back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/canvas.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"

namespace test {

class Offscreen {
public:
    Offscreen(int w, int h) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        canvas.set_target(_renderer, w, h, _surface);
    }
    ~Offscreen() {
        if (_renderer) {
            eng::forget_renderer(_renderer);
            SDL_DestroyRenderer(_renderer);
        }
        if (_surface) SDL_FreeSurface(_surface);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return _renderer != nullptr; }
    SDL_Renderer* renderer() const { return _renderer; }

    // The canvas as it is now, RGBA.
    eng::Image read() const {
        eng::Image img(canvas.width(), canvas.height());
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), canvas.width() * 4);
        return img;
    }
    eng::Rgba8 at(int x, int y) const { return read().get(x, y); }

    // A texture of one colour, or of an image.
    eng::TextureRef solid(int w, int h, eng::Rgba8 c) const { return eng::Texture::from_image(_renderer, eng::Image(w, h, c)); }
    eng::TextureRef texture(const eng::Image& img) const { return eng::Texture::from_image(_renderer, img); }

    eng::Canvas canvas;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

// A pixel within tol of (r, g, b) in every channel.
inline ::testing::AssertionResult near(eng::Rgba8 got, int r, int g, int b, int tol = 2) {
    if (std::abs(got.r - r) <= tol && std::abs(got.g - g) <= tol && std::abs(got.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want "
                                         << r << "," << g << "," << b;
}

}  // namespace test

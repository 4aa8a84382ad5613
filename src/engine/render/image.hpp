#pragma once
// CPU images with pixel access (recolouring sheets, generated glows), loaded and saved as PNG.
// None of this needs a display.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/color.hpp"

namespace eng {

inline constexpr Rgba8 TRANSPARENT8{0, 0, 0, 0};
// The widest and tallest picture the game decodes (256 MB of pixels at most).
inline constexpr int MAX_IMAGE_SIDE = 8192;

class Image {
public:
    Image() = default;
    Image(int w, int h, Rgba8 fill = TRANSPARENT8);

    // Decodes a PNG, the one format the game ships; anything else, and a PNG whose header gives
    // a side of 0 or over MAX_IMAGE_SIDE, is refused before decoding, with `error` set.
    bool load(const std::string& path, std::string* error = nullptr);
    bool decode_png(std::string_view bytes, std::string* error = nullptr);
    // Encodes as PNG and writes it through write_atomic.
    bool save_png(const std::string& path) const;

    int width() const { return _w; }
    int height() const { return _h; }
    bool empty() const { return _w == 0 || _h == 0; }
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < _w && y < _h; }
    Rgba8 get(int x, int y) const;            // transparent black outside
    void set(int x, int y, Rgba8 c);          // ignored outside
    void fill(Rgba8 c);
    Image sub_image(int x, int y, int w, int h) const;  // clipped to the image

    const uint8_t* data() const { return _px.data(); }  // RGBA rows, pitch = 4 * width
    uint8_t* data() { return _px.data(); }

private:
    int _w = 0, _h = 0;
    std::vector<uint8_t> _px;
};

// The first bytes of a file from `offset` as big-endian 32-bit numbers; false when the file is
// shorter than asked.
bool read_be_u32(const std::string& path, size_t offset, size_t count, std::vector<uint32_t>& out);
// A PNG's size from its header, without decoding; false for anything that is no PNG and for a
// side of 0 or over MAX_IMAGE_SIDE (`why` then says which).
bool png_header_size(std::string_view bytes, int& w, int& h, std::string* why = nullptr);
bool png_size(const std::string& path, int& w, int& h);

}  // namespace eng

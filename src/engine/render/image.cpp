/*
 * Turns PNG bytes into tightly packed RGBA rows and back, and reads sizes or big-endian words from
 * files without decoding. Loading goes through png_header_size first, so the side limit is applied
 * before SDL_image unpacks pixels, and the decoded picture must then agree with that header.
 * Saving encodes into a string in memory, which reaches write_atomic after the encoder has
 * succeeded.
 */
#include "engine/render/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"

namespace eng {

// Negative sides become 0, giving an empty image. The buffer is sized from _w and _h, which works
// because the class declares them before _px.
Image::Image(int w, int h, Rgba8 fill_with) : _w(std::max(0, w)), _h(std::max(0, h)), _px(size_t(_w) * _h * 4) {
    fill(fill_with);
}

namespace {

// The caller guarantees four bytes from `at`. Each goes through uint8_t because char may be
// signed: 00 00 01 90 gives 256 + 144 = 400, while a sign-extended 0x90 would set all the upper
// bits.
uint32_t be32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

}  // namespace

// w and h are written on success alone, so a caller's values survive a refusal.
bool png_header_size(std::string_view bytes, int& w, int& h, std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    // Signature (8 bytes), the IHDR chunk's length and type, then width and height.
    if (bytes.size() < 24 || be32(bytes, 0) != 0x89504E47u || be32(bytes, 4) != 0x0D0A1A0Au ||
        be32(bytes, 12) != 0x49484452u)
        return fail("not a PNG");
    const uint32_t pw = be32(bytes, 16), ph = be32(bytes, 20);
    if (pw == 0 || ph == 0) return fail("a PNG with no pixels");
    // Compared while still unsigned: a side of 0x80000000 would turn negative as an int and pass
    // the limit.
    if (pw > uint32_t(MAX_IMAGE_SIDE) || ph > uint32_t(MAX_IMAGE_SIDE))
        return fail(strf("a PNG of %u x %u is over %d x %d", pw, ph, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE));
    w = int(pw);
    h = int(ph);
    return true;
}

bool Image::load(const std::string& path, std::string* error) {
    std::string bytes;
    if (!read_file(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return decode_png(bytes, error);
}

// The members change after both decoding and conversion have worked, so bad data leaves the
// previous picture in place.
bool Image::decode_png(std::string_view bytes, std::string* error) {
    int hw = 0, hh = 0;
    if (!png_header_size(bytes, hw, hh, error)) return false;
    // The stream reads the caller's bytes without copying them; it is closed below, before they
    // can go away.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(std::min<size_t>(bytes.size(), INT32_MAX)));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        if (error) *error = IMG_GetError();
        return false;
    }
    // The limit was checked on the header's size, so a decoder that reports another size is
    // refused. RGBA32 means R, G, B, A in memory order on either endianness.
    SDL_Surface* rgba = s->w == hw && s->h == hh ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(s);
    if (!rgba) {
        if (error) *error = "undecodable PNG";
        return false;
    }
    _w = rgba->w;
    _h = rgba->h;
    _px.resize(size_t(_w) * _h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be wider than 4 * width, while _px has no
    // padding.
    for (int y = 0; y < _h; ++y)
        std::memcpy(&_px[size_t(y) * _w * 4], static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(_w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

namespace {

// An SDL stream that appends into a string, so the PNG can go through write_atomic.
struct StringSink {
    std::string bytes;
};

Sint64 sink_size(SDL_RWops* rw) { return Sint64(static_cast<StringSink*>(rw->hidden.unknown.data1)->bytes.size()); }
// The sink has no position: a seek moves nothing and answers with the current length, since writes
// always append.
Sint64 sink_seek(SDL_RWops* rw, Sint64, int) { return sink_size(rw); }
size_t sink_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
// SDL expects the number of items, not bytes: size 4 and n 3 append 12 bytes and return 3.
size_t sink_write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    static_cast<StringSink*>(rw->hidden.unknown.data1)->bytes.append(static_cast<const char*>(p), size * n);
    return n;
}
// Frees the stream object alone; the string belongs to save_png and is read after the close.
int sink_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool Image::save_png(const std::string& path) const {
    if (empty()) return false;
    // The surface borrows _px, so freeing it leaves the pixels alone. The const_cast is there for
    // SDL's signature; encoding just reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_px.data()), _w, _h, 32, _w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    StringSink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return false;
    }
    rw->size = sink_size;
    rw->seek = sink_seek;
    rw->read = sink_read;
    rw->write = sink_write;
    rw->close = sink_close;
    rw->hidden.unknown.data1 = &sink;
    // The 1 makes SDL_image close the stream, which runs sink_close, so rw must not be used after
    // this call.
    const bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    return ok && write_atomic(path, sink.bytes, false, false);
}

Rgba8 Image::get(int x, int y) const {
    if (!in_bounds(x, y)) return TRANSPARENT8;
    const uint8_t* p = &_px[(size_t(y) * _w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba8 c) {
    if (!in_bounds(x, y)) return;
    uint8_t* p = &_px[(size_t(y) * _w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::fill(Rgba8 c) {
    for (size_t i = 0; i + 3 < _px.size(); i += 4) {
        _px[i] = c.r;
        _px[i + 1] = c.g;
        _px[i + 2] = c.b;
        _px[i + 3] = c.a;
    }
}

// Both corners are clamped, so parts outside are cut off, not padded: on a 10 wide image, x = -2
// and w = 5 give columns 0 to 3, a result 3 wide.
Image Image::sub_image(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, _w), y0 = std::clamp(y, 0, _h);
    const int x1 = std::clamp(x + std::max(0, w), 0, _w), y1 = std::clamp(y + std::max(0, h), 0, _h);
    Image out(x1 - x0, y1 - y0);
    for (int yy = y0; yy < y1; ++yy)
        std::memcpy(out.data() + size_t(yy - y0) * out._w * 4, &_px[(size_t(yy) * _w + x0) * 4], size_t(out._w) * 4);
    return out;
}

// `out` is emptied first and filled after the whole read succeeded, so a failure never leaves
// partial numbers.
bool read_be_u32(const std::string& path, size_t offset, size_t count, std::vector<uint32_t>& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> buf(count * 4);
    bool ok = std::fseek(f, long(offset), SEEK_SET) == 0 && std::fread(buf.data(), 1, buf.size(), f) == buf.size();
    std::fclose(f);
    if (!ok) return false;
    for (size_t i = 0; i < count; ++i)
        out.push_back(uint32_t(buf[i * 4]) << 24 | uint32_t(buf[i * 4 + 1]) << 16 | uint32_t(buf[i * 4 + 2]) << 8 |
                      uint32_t(buf[i * 4 + 3]));
    return true;
}

// A file under 24 bytes gives a short view, which png_header_size refuses.
bool png_size(const std::string& path, int& w, int& h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[24];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return png_header_size(std::string_view(head, n), w, h);
}

}  // namespace eng

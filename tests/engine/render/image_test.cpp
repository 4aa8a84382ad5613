/*
 * Checks reading, writing and refusing PNG files. Images are saved to a temporary directory and
 * loaded again, or hand-made headers and junk bytes are fed to the readers. Size and signature are
 * judged from the first bytes, ahead of decoding; when decoding is refused, the image must stay
 * empty and the error text must give a reason.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Rgba8;

TEST(Image, PixelsSurviveAPngRoundTrip) {
    test::TempDir dir;
    eng::Image img(5, 3, {10, 20, 30, 255});
    img.set(4, 2, {200, 100, 50, 128});
    img.set(9, 9, {1, 1, 1, 1});  // outside: ignored
    EXPECT_EQ(img.get(-1, 0), eng::TRANSPARENT8);
    const auto path = dir.file("a.png");
    ASSERT_TRUE(img.save_png(path));

    int w = 0, h = 0;
    ASSERT_TRUE(eng::png_size(path, w, h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    eng::Image back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.get(0, 0), (Rgba8{10, 20, 30, 255}));
    // The colours of a half-transparent pixel come back unchanged, so they are not multiplied by
    // alpha on the way.
    EXPECT_EQ(back.get(4, 2), (Rgba8{200, 100, 50, 128}));
    // 5 - 3 columns and 3 - 1 rows remain; (1, 1) in the part is (4, 2) in the whole image.
    const eng::Image part = back.sub_image(3, 1, 10, 10);  // clipped to 2x2
    EXPECT_EQ(part.width(), 2);
    EXPECT_EQ(part.height(), 2);
    EXPECT_EQ(part.get(1, 1), (Rgba8{200, 100, 50, 128}));

    // The header read as big-endian numbers: signature, IHDR length and type, size.
    std::vector<uint32_t> be;
    // Six numbers: two of signature, then the IHDR length 13, its type, the width 5 and the height
    // 3.
    ASSERT_TRUE(eng::read_be_u32(path, 0, 6, be));
    EXPECT_EQ(be[0], 0x89504E47u);
    EXPECT_EQ(be[2], 13u);
    EXPECT_EQ(be[4], 5u);
    EXPECT_FALSE(eng::read_be_u32(path, 0, 100000, be));  // shorter than asked
}

TEST(Image, BadFilesFailWithoutCrashing) {
    test::TempDir dir;
    const auto junk = dir.file("junk.png");
    // Starts with the same four bytes as a real PNG, so a check of just those would let it
    // through.
    ASSERT_TRUE(eng::write_atomic(junk, "\x89PNG not really", false, false));
    int w = 0, h = 0;
    EXPECT_FALSE(eng::png_size(junk, w, h));
    EXPECT_FALSE(eng::png_size(dir.file("missing.png"), w, h));
    eng::Image img;
    std::string err;
    EXPECT_FALSE(img.load(junk, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(eng::Image().save_png(dir.file("empty.png")));

    // Headless textures know their size from the header alone; a bad file is null, warned once.
    ASSERT_TRUE(eng::Image(7, 4).save_png(dir.file("ok.png")));
    eng::TextureCache cache;
    auto t = cache.get(dir.file("ok.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 7);
    EXPECT_EQ(t->sdl(), nullptr);
    EXPECT_EQ(cache.get(dir.file("ok.png")), t);
    eng::LogCapture logs;
    EXPECT_EQ(cache.get(junk), nullptr);
    // The failure is remembered: the second request returns null again without a second warning.
    EXPECT_EQ(cache.get(junk), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
}

std::string be32(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}

// A PNG signature and IHDR of the given size, with nothing after it.
std::string png_head(uint32_t w, uint32_t h) {
    // The explicit length on the last piece keeps its zero bytes, where a plain C string would
    // stop.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
}

// Only PNGs of a sane size are decoded; everything else is refused before any pixel is allocated.
TEST(Image, RefusesWhatIsNoSmallPng) {
    eng::Image good(3, 2, {1, 2, 3, 255});
    test::TempDir dir;
    ASSERT_TRUE(good.save_png(dir.file("good.png")));
    std::string good_bytes;
    ASSERT_TRUE(eng::read_file(dir.file("good.png"), good_bytes));

    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // 8193 x 1 is tiny in area but still refused, so the limit holds for each side.
    const Case cases[] = {
        {"xcf", std::string("gimp xcf file\0\0\0\x7f\xff\0\0\x7f\xff", 21), "not a PNG"},
        {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>", "not a PNG"},
        {"bmp", "BM" + std::string(60, '\0'), "not a PNG"},
        {"huge", png_head(65535, 65535), "over 8192 x 8192"},
        {"wide", png_head(8193, 1), "over 8192 x 8192"},
        {"zero width", png_head(0, 16), "no pixels"},
        {"zero height", png_head(16, 0), "no pixels"},
        {"cut", good_bytes.substr(0, good_bytes.size() / 2), ""},
        {"empty", "", "not a PNG"},
    };
    for (const Case& c : cases) {
        eng::Image img;
        std::string err;
        EXPECT_FALSE(img.decode_png(c.bytes, &err)) << c.name;
        // An empty why is found in any text, so the cut file is only required to give some error.
        EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
        EXPECT_FALSE(err.empty()) << c.name;
        EXPECT_TRUE(img.empty()) << c.name;
        if (!*c.why) continue;  // a good header over cut data fails only when decoded
        ASSERT_TRUE(eng::write_atomic(dir.file("bad"), c.bytes.empty() ? " " : c.bytes, false, false));
        int w = 0, h = 0;
        EXPECT_FALSE(eng::png_size(dir.file("bad"), w, h)) << c.name;
    }
    eng::Image img;
    ASSERT_TRUE(img.decode_png(good_bytes));
    EXPECT_EQ(img.get(2, 1), (Rgba8{1, 2, 3, 255}));
    int w = 0, h = 0;
    // 8192 is the largest side allowed, and the header alone is enough to read the size.
    EXPECT_TRUE(eng::png_header_size(png_head(8192, 8192), w, h));
    EXPECT_EQ(w, 8192);
}

}  // namespace

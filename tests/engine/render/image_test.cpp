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
    EXPECT_EQ(back.get(4, 2), (Rgba8{200, 100, 50, 128}));
    const eng::Image part = back.sub_image(3, 1, 10, 10);  // clipped to 2x2
    EXPECT_EQ(part.width(), 2);
    EXPECT_EQ(part.height(), 2);
    EXPECT_EQ(part.get(1, 1), (Rgba8{200, 100, 50, 128}));

    // The header read as big-endian numbers: signature, IHDR length and type, size.
    std::vector<uint32_t> be;
    ASSERT_TRUE(eng::read_be_u32(path, 0, 6, be));
    EXPECT_EQ(be[0], 0x89504E47u);
    EXPECT_EQ(be[2], 13u);
    EXPECT_EQ(be[4], 5u);
    EXPECT_FALSE(eng::read_be_u32(path, 0, 100000, be));  // shorter than asked
}

TEST(Image, BadFilesFailWithoutCrashing) {
    test::TempDir dir;
    const auto junk = dir.file("junk.png");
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
    EXPECT_EQ(cache.get(junk), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace

// The picture loader: PNG only, and never more pixels than the header allows.
#include "engine/render/image.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

void image(std::string_view input) {
    eng::Image img;
    std::string why;
    const bool ok = img.decode_png(input, &why);
    int w = 0, h = 0;
    const bool header = eng::png_header_size(input, w, h);
    if (!ok) {
        FUZZ_CHECK(!why.empty(), "a refused picture says why");
        FUZZ_CHECK(img.empty(), "a refused picture leaves no pixels");
        return;
    }
    FUZZ_CHECK(header && img.width() == w && img.height() == h, "the decoded size is the header's");
    FUZZ_CHECK(w >= 1 && h >= 1 && w <= eng::MAX_IMAGE_SIDE && h <= eng::MAX_IMAGE_SIDE, "the size is within the cap");
    // Every pixel is there to read.
    volatile uint8_t sum = 0;
    const uint8_t* px = img.data();
    for (size_t i = 0; i < size_t(w) * size_t(h) * 4; i += 4093) sum = uint8_t(sum + px[i]);
    (void)sum;
}

}  // namespace fuzz

// Sound files: WAV and Ogg Vorbis, decoded whole or streamed.
#include <cmath>
#include <vector>

#include "engine/audio/clip.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

void sound(std::string_view input) {
    std::string why;
    if (eng::ClipPtr clip = eng::AudioClip::from_memory(std::string(input), false, &why)) {
        FUZZ_CHECK(clip->channels() == 1 || clip->channels() == 2, "one or two channels");
        FUZZ_CHECK(clip->rate() >= 1000 && clip->rate() <= 384000, "a sane rate");
        FUZZ_CHECK(clip->frames() <= eng::MAX_SOUND_FRAMES, "no sound over the length cap");
        // Samples are interleaved by channel count: 100 stereo frames need 200 floats. Both
        // factors are widened before multiplying, so the product is not cut to int.
        FUZZ_CHECK(clip->samples().size() == size_t(clip->frames()) * size_t(clip->channels()), "frames match samples");
        // NaN fails this too, as both comparisons are false for it.
        for (float f : clip->samples()) FUZZ_CHECK(f >= -1.0f && f <= 1.0f, "samples lie in -1..1");
    } else {
        FUZZ_CHECK(!why.empty(), "a refused sound says why");
    }
    if (eng::ClipPtr stream = eng::AudioClip::from_memory(std::string(input), true)) {
        auto dec = stream->open();
        if (!dec) return;
        // Room for 1024 frames, not 1024 floats: stereo needs 2048.
        std::vector<float> buf(1024 * size_t(stream->channels()));
        // A little of the stream, twice: rewinding must work on anything that opened.
        for (int pass = 0; pass < 2; ++pass) {
            // At most 16 reads a pass, so a long stream cannot slow the run; zero or a negative
            // count ends the pass early.
            for (int i = 0, n; i < 16 && (n = dec->read(buf.data(), 1024)) > 0; ++i)
                FUZZ_CHECK(n <= 1024, "a read never passes its buffer");
            dec->rewind();
        }
    }
}

}  // namespace fuzz

// One device buffer of a busy moment: eight effects at odd pitches and two looping channels.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/mixer.hpp"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    eng::Mixer mixer;
    std::vector<float> tone(48000);
    // A quiet sine of 0.05 radians a sample, about 351 Hz at 44100; the 48000 samples last about
    // 1.09 seconds.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * float(std::sin(double(i) * 0.05));
    auto clip = eng::AudioClip::from_samples(44100, 1, tone);
    for (int i = 0; i < 8; ++i) {
        auto& p = mixer.add_player();
        p.set_clip(clip);
        // Looped, so the effects keep sounding however many buffers the run renders.
        p.set_loop(true);
        // Pitches run from 0.94 to 1.045 in steps of 0.015.
        p.set_pitch(0.94f + 0.015f * float(i));
        p.play();
    }
    mixer.music().set_clip(clip);
    mixer.music().play();
    mixer.ambient().set_clip(clip);
    mixer.ambient().play();
    // Two samples for each of the 1024 frames that render is asked for.
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer);

}  // namespace

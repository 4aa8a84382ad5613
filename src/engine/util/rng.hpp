#pragma once
// The game's one random source type: xoshiro256** with our own uniform draws, so a seed gives
// the same numbers on every platform and standard library.
#include <cstdint>
#include <string_view>

namespace eng {

class Rng {
public:
    Rng() : Rng(0) {}
    explicit Rng(uint64_t seed) { set_seed(seed); }

    void set_seed(uint64_t seed);
    void seed_text(std::string_view text);   // same text, same draws
    void seed_from_clock();
    uint64_t seed() const { return _seed; }

    uint64_t next_u64();
    uint32_t next_u32() { return uint32_t(next_u64() >> 32); }
    // Uniform whole number in [a, b], both ends included; a backwards range is ordered.
    int64_t range(int64_t a, int64_t b);
    int randi_range(int a, int b) { return int(range(a, b)); }
    // Uniform index in [0, n); 0 when n <= 0.
    int64_t index(int64_t n);
    // Uniform real in [0, 1).
    double randf();
    // Uniform real between a and b (ordered when backwards).
    double randf_range(double a, double b);
    bool chance(double p) { return randf() < p; }

private:
    uint64_t _s[4]{};
    uint64_t _seed = 0;
};

uint64_t hash_text(std::string_view text);  // FNV-1a, stable across runs and platforms

}  // namespace eng

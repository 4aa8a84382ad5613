/*
 * Turns a 64-bit seed into a repeatable stream of random numbers. Numbers, text and clock readings
 * all seed through set_seed, and the draws advance one shared state through next_u64. A result
 * thus depends on the seed and on how many draws came before it, so an added draw shifts those
 * after it.
 */
#include "engine/util/rng.hpp"

#include <chrono>

namespace eng {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

uint64_t hash_text(std::string_view text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

void Rng::set_seed(uint64_t seed) {
    _seed = seed;
    uint64_t x = seed;
    // Four different outputs cannot all be zero, a state the generator would never leave.
    for (auto& s : _s) s = splitmix64(x);
}

void Rng::seed_text(std::string_view text) { set_seed(hash_text(text)); }

void Rng::seed_from_clock() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    set_seed(uint64_t(now) * 0x9E3779B97F4A7C15ull ^ uint64_t(wall));
}

uint64_t Rng::next_u64() {
    const uint64_t result = rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    return result;
}

int64_t Rng::range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = uint64_t(b) - uint64_t(a);  // wraps correctly for the full range
    // Here span + 1 would wrap to 0 and the modulo would divide by zero.
    if (span == UINT64_MAX) return int64_t(next_u64());
    const uint64_t n = span + 1;
    // Rejecting the lowest (2^64 mod n) values keeps every result equally likely.
    const uint64_t threshold = (0 - n) % n;
    uint64_t x;
    // For 1 to 6, n is 6 and the threshold 4, so draws 0 to 3 are repeated.
    do {
        x = next_u64();
    } while (x < threshold);
    return int64_t(uint64_t(a) + x % n);
}

// With n <= 0 no draw is used up.
int64_t Rng::index(int64_t n) { return n <= 0 ? 0 : range(0, n - 1); }

double Rng::randf() { return double(next_u64() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::randf_range(double a, double b) {
    if (a > b) std::swap(a, b);
    return a + (b - a) * randf();
}

}  // namespace eng

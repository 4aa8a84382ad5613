#pragma once
// Seeing what a rule did with the caller's random source.
#include <cstdint>

#include "engine/util/rng.hpp"

namespace test {

// How many 64-bit draws `used` has taken since it was seeded with `seed` (-1 past `limit`).
inline int draws_taken(eng::Rng used, uint64_t seed, int limit = 256) {
    const uint64_t next = used.next_u64();
    eng::Rng fresh(seed);
    for (int k = 0; k <= limit; ++k)
        if (fresh.next_u64() == next) return k;
    return -1;
}

// The first seed whose opening draws satisfy `pred` (given a fresh Rng of that seed).
template <typename Pred>
uint64_t seed_where(Pred pred) {
    for (uint64_t s = 1; s < 1000000; ++s) {
        eng::Rng r(s);
        if (pred(r)) return s;
    }
    return 0;
}

}  // namespace test

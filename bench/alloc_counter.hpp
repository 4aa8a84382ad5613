#pragma once
// Counts every allocation of the benchmark program, so a benchmark can report "allocs" per
// iteration. Include it in exactly one file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocs{0};
inline long allocs() { return g_allocs.load(std::memory_order_relaxed); }
}  // namespace bench

// The replacement pairs malloc with free itself; GCC still flags the builtin pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    bench::g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

/*
 * Keeps the one process-wide failure handler and the fixed table of fuzz targets.
 */
#include "fuzz_check.hpp"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

FailHandler& handler() {
    static FailHandler h;
    return h;
}

}  // namespace

void set_fail_handler(FailHandler h) { handler() = std::move(h); }

void fail(const std::string& what) {
    // A handler may throw to leave; if it returns, the abort below still ends the program, as
    // [[noreturn]] requires.
    if (handler()) handler()(what);
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what.c_str());
    std::abort();
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"json", json},   {"map_text", map_text}, {"doors", doors}, {"settings", settings},
        {"link_packet", link_packet}, {"image", image}, {"sound", sound}, {"url", url},
    };
    return all;
}

}  // namespace fuzz

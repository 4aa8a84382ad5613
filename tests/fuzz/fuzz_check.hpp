#pragma once
// What every fuzz target shares: its promises are checked with FUZZ_CHECK, which stops the
// fuzzer with the broken promise (or, in the corpus replay, fails the test).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Called with the broken promise; the default prints it and aborts, so the fuzzer keeps the input.
using FailHandler = std::function<void(const std::string&)>;
void set_fail_handler(FailHandler handler);
[[noreturn]] void fail(const std::string& what);

struct Target {
    const char* name;  // also the folder of its corpus
    void (*run)(std::string_view input);
};
const std::vector<Target>& targets();

void json(std::string_view input);
void map_text(std::string_view input);
void doors(std::string_view input);
void settings(std::string_view input);
void link_packet(std::string_view input);
void image(std::string_view input);
void sound(std::string_view input);
void url(std::string_view input);

}  // namespace fuzz

#define FUZZ_CHECK(cond, what)                   \
    do {                                         \
        if (!(cond)) ::fuzz::fail(what);         \
    } while (0)

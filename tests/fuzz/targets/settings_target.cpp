// settings.cfg: what is read is written back exactly, so the file never drifts on rewrites.
#include "core/settings.hpp"
#include "engine/util/log.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

void settings(std::string_view input) {
    eng::LogCapture quiet;  // a skipped line logs; thousands a second would drown the fuzzer
    // A folder that does not exist: nothing is read from or written to the disk.
    Settings first("/nonexistent/quarrow-fuzz");
    first.load_text(input);
    const std::string text = first.to_text();
    Settings second("/nonexistent/quarrow-fuzz");
    second.load_text(text);
    FUZZ_CHECK(second.to_text() == text, "a written file reads back to the same file");
}

}  // namespace fuzz

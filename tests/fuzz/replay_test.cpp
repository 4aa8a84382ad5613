// Replays each fuzz target's committed corpus through the same target code, without libFuzzer,
// so every normal and sanitized test run rechecks the inputs that once broke a promise.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/util/files.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {
// Test names and failures show the target's name, not its bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FuzzCorpus : public ::testing::TestWithParam<fuzz::Target> {
protected:
    void SetUp() override {
        fuzz::set_fail_handler([](const std::string& what) { throw Broken(what); });
    }
    void TearDown() override { fuzz::set_fail_handler(nullptr); }
};

TEST_P(FuzzCorpus, EveryInputKeepsTheTargetsPromises) {
    const fs::path dir = fs::path(QUARROW_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const std::string& name : eng::list_dir(dir.string())) {
        std::string bytes;
        ASSERT_TRUE(eng::read_file((dir / name).string(), bytes)) << name;
        try {
            GetParam().run(bytes);
        } catch (const Broken& e) {
            ADD_FAILURE() << GetParam().name << "/" << name << ": " << e.what();
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no seed inputs in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

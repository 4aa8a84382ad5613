#pragma once
// Runs the game binary with arguments and collects its exit code, stdout and stderr.
#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    int exit_code = -1;
    std::string out, err;
    double wall_s = 0, cpu_s = 0;  // the child's wall time and its CPU time (user and system)
};

// With term_after_s >= 0 the game gets SIGTERM after that many seconds.
ProcessResult run_game(const std::vector<std::string>& args, double timeout_s = 30.0, double term_after_s = -1.0);

}  // namespace test

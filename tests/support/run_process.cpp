/*
 * Forks a child that execs the binary with stdout and stderr on pipes, while the parent drains
 * both through one poll loop. Reading them together keeps the child from blocking on a full pipe.
 * The loop ends when both pipes reach end of file or the deadline passes; only then is the child
 * reaped and its status, times and CPU use turned into the result.
 */
#include "support/run_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace test {

ProcessResult run_game(const std::vector<std::string>& args, double timeout_s, double term_after_s) {
    ProcessResult r;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        std::vector<char*> argv;
        std::string bin = QUARROW_BIN;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::duration<double>(timeout_s);
    // A negative delay counts as already sent, so SIGTERM is skipped.
    bool termed = term_after_s < 0;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_fds = 2;
    char buf[4096];
    while (open_fds > 0) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (!termed) {
            auto at = start + std::chrono::duration<double>(term_after_s);
            if (std::chrono::steady_clock::now() >= at) {
                kill(pid, SIGTERM);
                termed = true;
            } else {
                // Wakes for the SIGTERM moment; the cast truncates, so with 0.4 ms to go the +1
                // waits 1 ms instead of spinning on 0.
                left = std::min(left, int(std::chrono::duration_cast<std::chrono::milliseconds>(at - std::chrono::steady_clock::now()).count()) + 1);
            }
        }
        if (poll(fds, 2, left) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
            } else {
                (i == 0 ? r.out : r.err).append(buf, size_t(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpu_s = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    // Death by signal maps as in a shell: SIGKILL (9) at the deadline gives 137.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

}  // namespace test

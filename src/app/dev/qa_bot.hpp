#pragma once
// The test bot of "--demo=human": runs its steps in order, each within a game-time budget, and
// prints a line per step, then "QABOT PASS" or "QABOT FAIL <step>" and ends the run with 0 or 1.
// A step plays through injected input only and reads state to decide.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node.hpp"

class QaBot : public eng::Node {
public:
    struct Result {
        enum Kind { running, ok, skip, fail } kind = running;
        std::string why;
        static Result go_on() { return {}; }
        static Result done() { return {ok, {}}; }
        static Result skipped(std::string w) { return {skip, std::move(w)}; }
        static Result failed(std::string w) { return {fail, std::move(w)}; }
    };
    struct Step {
        std::string name;
        double budget = 60;                    // game seconds
        std::function<Result(double dt)> tick;  // once a frame until it is no longer running
    };
    struct Env {
        std::function<void(const std::string&)> print;
        std::function<void(int code)> finish;
    };

    QaBot(std::vector<Step> steps, Env env);

    void process(double dt) override;
    // The run ends before the bot did (--quit-after): the failing line for the step it was on;
    // the exit code the run should end with.
    int timed_out();
    bool finished() const { return _finished; }
    const std::string& current() const;

private:
    void _end(bool pass);

    std::vector<Step> _steps;
    Env _env;
    size_t _at = 0;
    double _spent = 0;
    bool _finished = false;
    std::string _failed;
};

/*
 * Ticks the current step once a frame, turns its result into a printed line and moves on until the
 * steps run out or one fails; `_finished` then makes later process() calls do nothing.
 */
#include "app/dev/qa_bot.hpp"

QaBot::QaBot(std::vector<Step> steps, Env env) : eng::Node("QaBot"), _steps(std::move(steps)), _env(std::move(env)) {
    set_process_mode(eng::ProcessMode::always);
}

const std::string& QaBot::current() const {
    static const std::string none;
    return _at < _steps.size() ? _steps[_at].name : none;
}

void QaBot::process(double dt) {
    if (_finished) return;
    if (_at >= _steps.size()) return _end(true);
    Step& s = _steps[_at];
    _spent += dt;
    Result r = s.tick ? s.tick(dt) : Result::failed("no step");
    // The step is ticked before its budget is looked at, so one that ends on the very frame it
    // runs over still counts.
    if (r.kind == Result::running && _spent > s.budget) r = Result::failed("budget out");
    if (r.kind == Result::running) return;
    auto say = [this](const std::string& line) {
        if (_env.print) _env.print(line);
    };
    // A skipped step does not spoil the run: the bot goes on and can still end in a pass.
    if (r.kind == Result::ok) say("QABOT " + s.name + " ok");
    else if (r.kind == Result::skip) say("QABOT " + s.name + " skip " + r.why);
    else {
        say("QABOT " + s.name + " fail " + r.why);
        _failed = s.name;
        return _end(false);
    }
    ++_at;
    _spent = 0;
    if (_at >= _steps.size()) _end(true);
}

void QaBot::_end(bool pass) {
    _finished = true;
    if (_env.print) _env.print(pass ? "QABOT PASS" : "QABOT FAIL " + _failed);
    if (_env.finish) _env.finish(pass ? 0 : 1);
}

int QaBot::timed_out() {
    if (_finished) return _failed.empty() ? 0 : 1;
    _finished = true;
    if (_env.print) _env.print("QABOT FAIL " + current() + ": timeout");
    return 1;
}

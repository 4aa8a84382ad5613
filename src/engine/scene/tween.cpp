/*
 * Builds a list of steps and plays it back as time is fed in. The builder calls append through
 * push() or adjust the tweener added last, so their order matters: delay(), trans() or ease()
 * given before the first tweener does nothing, and a default curve reaches only tweeners added
 * after it. advance() then walks the steps in order, starting, applying and finishing the tweeners
 * of the current one, and carries unused time into the next. Once _dead is set, advance() returns
 * false and runs nothing more.
 */
#include "engine/scene/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace eng {

namespace {
constexpr double PI = 3.14159265358979323846;

double ease_in(double t, Trans tr) {
    switch (tr) {
        case Trans::linear: return t;
        case Trans::sine: return 1 - std::cos(t * PI / 2);
        case Trans::quad: return t * t;
        case Trans::cubic: return t * t * t;
        // The curve pulls back below 0 before it rises: at t = 0.5 it gives about -0.09, so
        // setters can get values outside the from-to range.
        case Trans::back: {
            const double c1 = 1.70158, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Trans::elastic: {
            // Without this the formula would give about -0.0005 at t = 0, and a tween would not
            // start exactly at its from value.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            const double c4 = 2 * PI / 3;
            return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
        }
    }
    return t;
}
}  // namespace

// Builds all four shapes from ease_in() by mirroring and halving it. For quad at t = 0.25, in
// gives 0.0625, out 0.4375, in_out 0.125 and out_in 0.375.
double ease(double t, Trans trans, Ease e) {
    t = std::clamp(t, 0.0, 1.0);
    if (trans == Trans::linear) return t;
    switch (e) {
        case Ease::in: return ease_in(t, trans);
        case Ease::out: return 1 - ease_in(1 - t, trans);
        case Ease::in_out: return t < 0.5 ? ease_in(2 * t, trans) / 2 : 1 - ease_in(2 - 2 * t, trans) / 2;
        case Ease::out_in: return t < 0.5 ? (1 - ease_in(1 - 2 * t, trans)) / 2 : 0.5 + ease_in(2 * t - 1, trans) / 2;
    }
    return t;
}

Tween::Tween(Node* owner, SceneTree* tree) : _owner(owner), _owner_life(owner ? owner->life() : Life{}), _tree(tree) {}

Tween::Tweener& Tween::push(double duration) {
    // A new step opens unless the tweener may join the last one; chain() overrides even
    // set_parallel(true), for one tweener. The returned reference lasts only until the next push,
    // which can move the vector's elements.
    if (_steps.empty() || _force_new || !(_join_next || _all_parallel)) _steps.emplace_back();
    _join_next = _force_new = false;
    Tweener tw;
    tw.duration = std::isfinite(duration) ? std::max(0.0, duration) : 0.0;
    tw.trans = _trans;
    tw.ease = _ease;
    _steps.back().push_back(std::move(tw));
    return _steps.back().back();
}

Tween& Tween::interval(double seconds) {
    push(seconds);
    return *this;
}

Tween& Tween::callback(std::function<void()> fn) {
    push(0).call = std::move(fn);
    return *this;
}

Tween& Tween::delay(double seconds) {
    if (!_steps.empty() && !_steps.back().empty())
        _steps.back().back().delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    return *this;
}
Tween& Tween::trans(Trans t) {
    if (!_steps.empty() && !_steps.back().empty()) _steps.back().back().trans = t;
    return *this;
}
Tween& Tween::ease(Ease e) {
    if (!_steps.empty() && !_steps.back().empty()) _steps.back().back().ease = e;
    return *this;
}
Tween& Tween::parallel() {
    _join_next = true;
    return *this;
}
Tween& Tween::set_parallel(bool on) {
    _all_parallel = on;
    return *this;
}
Tween& Tween::chain() {
    _join_next = false;
    _force_new = true;
    return *this;
}
Tween& Tween::set_loops(int loops) {
    // A negative count becomes 0 and so repeats forever.
    _loops = std::max(0, loops);
    return *this;
}
Tween& Tween::set_pause_mode(PauseMode m) {
    _pause_mode = m;
    return *this;
}
Tween& Tween::set_default_trans(Trans t) {
    _trans = t;
    return *this;
}
Tween& Tween::set_default_ease(Ease e) {
    _ease = e;
    return *this;
}
Tween& Tween::set_speed_scale(double s) {
    _speed = std::isfinite(s) ? std::max(0.0, s) : 1.0;
    return *this;
}

void Tween::kill() { _dead = true; }

// The life token is tested first because _owner may already dangle; a tween made without an owner
// never ends this way.
bool Tween::owner_gone() const {
    if (!_owner) return false;
    return _owner_life.expired() || _owner->is_queued_for_deletion();
}

bool Tween::may_run() const {
    switch (_pause_mode) {
        case PauseMode::process: return true;
        case PauseMode::stop: return !(_tree && _tree->paused());
        case PauseMode::bound: return _owner ? _owner->can_process() : !(_tree && _tree->paused());
    }
    return true;
}

double Tween::step_length(size_t i) const {
    double len = 0;
    for (const Tweener& tw : _steps[i]) len = std::max(len, tw.delay + tw.duration);
    return len;
}

bool Tween::advance(double dt) {
    if (_dead) return false;
    if (owner_gone()) {
        _dead = true;
        return false;
    }
    if (_paused || !may_run()) return true;
    double left = std::max(0.0, dt) * _speed;
    _elapsed += left;
    // A loop that takes no time would repeat forever within one frame; it waits for the next.
    bool loop_took_time = false;
    while (true) {
        if (_steps.empty()) {
            _dead = true;
            finished.emit();
            return false;
        }
        {
            const double len = step_length(_cur);
            // Time past the end of a step flows into the next: 0.25 s into a 0.3 s step, a 0.1 s
            // frame ends it and leaves 0.05 s.
            const double t = _step_time + left;
            for (Tweener& tw : _steps[_cur]) {
                if (tw.finished) continue;
                if (t < tw.delay) continue;
                if (!tw.started) {
                    tw.started = true;
                    if (tw.start) tw.start();
                }
                const double local = t - tw.delay;
                // A zero duration goes straight to 1, which avoids the division and lets callbacks
                // fire as soon as their delay is over.
                const double k = tw.duration <= 0 ? 1.0 : std::min(1.0, local / tw.duration);
                if (tw.apply) tw.apply(eng::ease(k, tw.trans, tw.ease));
                if (k >= 1.0) {
                    tw.finished = true;
                    if (tw.call) tw.call();
                }
                // A setter or callback may have killed the tween or freed its owner.
                if (_dead) return false;
                if (owner_gone()) {
                    _dead = true;
                    return false;
                }
            }
            if (t < len) {
                _step_time = t;
                return true;
            }
            if (len > 0) loop_took_time = true;
            left = t - len;
            _step_time = 0;
            ++_cur;
        }
        if (_cur >= _steps.size()) {
            ++_loops_done;
            loop_finished.emit(_loops_done);
            if (_dead || owner_gone()) {
                _dead = true;
                return false;
            }
            if (_loops != 0 && _loops_done >= _loops) {
                // Set before the signal, so handlers already see is_valid() as false.
                _dead = true;
                finished.emit();
                return false;
            }
            _cur = 0;
            // Clearing started makes each loop call start() again, so a tween_from_current()
            // tweener reads its from value afresh.
            for (auto& step : _steps)
                for (Tweener& tw : step) tw.started = tw.finished = false;
            if (!loop_took_time) return true;
            loop_took_time = false;
        }
    }
}

}  // namespace eng

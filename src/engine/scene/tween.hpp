#pragma once
// Tweens: a sequence of steps, each step a group of tweeners run side by side (property tweens
// through setters, waits, callbacks). A tween belongs to a node and ends silently when the node
// is freed.
#include <functional>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/util/math2d.hpp"
#include "engine/util/signal.hpp"

namespace eng {

class Node;
class SceneTree;

enum class Trans { linear, sine, quad, cubic, back, elastic };
enum class Ease { in, out, in_out, out_in };

template <class T>
T tween_lerp(const T& a, const T& b, double k) {
    if constexpr (std::is_integral_v<T>) return T(std::llround(double(a) + (double(b) - double(a)) * k));
    else if constexpr (std::is_floating_point_v<T>) return T(double(a) + (double(b) - double(a)) * k);
    else return lerp(a, b, float(k));
}

// Eased progress for t in [0, 1]; 0 -> 0 and 1 -> 1 for every curve.
double ease(double t, Trans trans, Ease ease);

class Tween {
public:
    enum class PauseMode {
        bound,    // as its owner node
        stop,     // stops while the tree is paused
        process,  // runs paused or not
    };

    Tween(Node* owner, SceneTree* tree);

    // A value from `from` to `to` over `duration` seconds, handed to `set` every frame.
    template <class T, class Set>
    Tween& tween(Set&& set, T from, T to, double duration) {
        Tweener& tw = push(duration);
        tw.apply = [set = std::forward<Set>(set), from, to](double k) { set(tween_lerp(from, to, k)); };
        return *this;
    }
    // The same, starting from what `get` gives when the tweener starts.
    template <class T, class Get, class Set>
    Tween& tween_from_current(Get&& get, Set&& set, T to, double duration) {
        Tweener& tw = push(duration);
        auto from = std::make_shared<T>();
        tw.start = [get = std::forward<Get>(get), from] { *from = get(); };
        tw.apply = [set = std::forward<Set>(set), from, to](double k) { set(tween_lerp(*from, to, k)); };
        return *this;
    }
    Tween& interval(double seconds);
    Tween& callback(std::function<void()> fn);

    // Modifiers of the tweener added last.
    Tween& delay(double seconds);
    Tween& trans(Trans t);
    Tween& ease(Ease e);

    Tween& parallel();               // the next tweener joins the step of the one before
    Tween& set_parallel(bool on);    // every following tweener joins the current step
    Tween& chain();                  // the next tweener starts a new step
    Tween& set_loops(int loops = 0); // 0 repeats forever
    Tween& set_pause_mode(PauseMode m);
    Tween& set_default_trans(Trans t);
    Tween& set_default_ease(Ease e);
    Tween& set_speed_scale(double s);

    void kill();    // stops at once; no further callbacks, no `finished`
    void pause() { _paused = true; }
    void play() { _paused = false; }
    bool is_running() const { return !_paused && is_valid(); }
    bool is_valid() const { return !_dead; }
    double elapsed() const { return _elapsed; }
    Node* owner() const { return _owner; }
    int loops_done() const { return _loops_done; }

    Signal<> finished;
    Signal<int> loop_finished;

    // Advances by dt when its pause mode lets it; false once the tween is over.
    bool advance(double dt);
    bool may_run() const;

private:
    struct Tweener {
        double delay = 0, duration = 0;
        Trans trans = Trans::linear;
        Ease ease = Ease::in_out;
        std::function<void()> start;
        std::function<void(double)> apply;
        std::function<void()> call;
        bool started = false, finished = false;
    };
    Tweener& push(double duration);
    bool owner_gone() const;
    double step_length(size_t i) const;

    Node* _owner;
    Life _owner_life;
    SceneTree* _tree;
    std::vector<std::vector<Tweener>> _steps;
    bool _join_next = false, _all_parallel = false, _force_new = false;
    Trans _trans = Trans::linear;
    Ease _ease = Ease::in_out;
    PauseMode _pause_mode = PauseMode::bound;
    int _loops = 1, _loops_done = 0;
    size_t _cur = 0;
    double _step_time = 0, _elapsed = 0, _speed = 1;
    bool _paused = false, _dead = false;
};

using TweenRef = std::shared_ptr<Tween>;

}  // namespace eng

#pragma once
// The world root's parts and lazy screens: the table of what is made, in which order, by whose
// factory, and the warm-up that builds some screens ahead of use. A factory is plugged in by
// the work that builds its part; a key without one reads as none.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/node.hpp"

// Makes one part or screen for the given world root.
using PartFactory = std::function<std::unique_ptr<eng::Node>(eng::Node& world)>;

// A screen whose world is set before it enters the tree.
struct WorldLink {
    virtual ~WorldLink() = default;
    eng::Node* world = nullptr;
};

// A screen with something to prepare ahead of use; it calls `finished` when done.
struct WarmScreen {
    virtual ~WarmScreen() = default;
    virtual void warm(std::function<void()> finished) = 0;
};

struct PartRow {
    std::string_view key;
    bool member = true;      // false: made and added, but no member names it
    bool pets_only = false;  // only while pets are enabled
};

struct ScreenRow {
    std::string_view key;
    bool world_first = false;
    int warm = 0;  // place in the warm-up, 0 for none
};

class WorldFactories {
public:
    // The parts made at set-up, in order (the tint and the book bar come by their own steps).
    static const std::vector<PartRow>& part_rows();
    // The 21 lazy screens.
    static const std::vector<ScreenRow>& screen_rows();
    // The warm-up keys in their order.
    static const std::vector<std::string_view>& warm_order();
    // The book bar: made by its own set-up step after the tint, not in the part rows.
    static constexpr std::string_view BOOK = "book";
    static bool is_part(std::string_view key);
    static bool is_screen(std::string_view key);

    // False (and nothing kept) for a key of neither table.
    bool plug(std::string_view key, PartFactory f);
    const PartFactory* find(std::string_view key) const;

private:
    std::unordered_map<std::string, PartFactory> _f;
};

// A node the root owns that may be freed before the root.
struct HeldNode {
    eng::Node* node = nullptr;
    eng::Life life;
    eng::Node* get() const { return node && !life.expired() && !node->is_queued_for_deletion() ? node : nullptr; }
};

// The parts of one world root.
class WorldParts {
public:
    using After = std::function<void(std::string_view key, eng::Node* part)>;
    // Makes every row in order, each added to the root as soon as it is made; `after` runs after
    // each row, made or not, for the connections that follow it.
    void make_all(eng::Node& root, const WorldFactories& f, bool pets_enabled, const After& after = {});
    eng::Node* get(std::string_view key) const;
    // A part made outside the rows (the book bar, a battle) under its member name.
    void adopt(std::string_view key, eng::Node* part);
    template <class T>
    T* as(std::string_view key) const {
        return dynamic_cast<T*>(get(key));
    }
    const std::vector<std::string>& made() const { return _made; }

private:
    std::unordered_map<std::string, HeldNode> _parts;
    std::vector<std::string> _made;
};

// The lazy screens of one world root: made on first read, again after being freed.
class LazyScreens {
public:
    LazyScreens(eng::Node& root, const WorldFactories& f) : _root(root), _f(f) {}
    // Makes the screen when it is not alive; none for an unknown key or one without a factory.
    eng::Node* get(std::string_view key);
    // The screen when it is made and alive; never makes one.
    eng::Node* peek(std::string_view key) const;
    int made_count() const { return _made_count; }

private:
    eng::Node& _root;
    const WorldFactories& _f;
    std::unordered_map<std::string, HeldNode> _screens;
    int _made_count = 0;
};

// The warm-up: 2.5 s after the start, one screen after another in warm-up order, at least 0.9 s
// apart, never while the game is paused, fighting or gathering; it ends for good when the root
// leaves the scene or the editor opens. Driven by advance(dt), so it follows any clock.
class WarmUp {
public:
    static constexpr double FIRST_WAIT = 2.5, BUSY_WAIT = 0.5, AFTER_MAKE = 0.9, AFTER_STATION = 0.3;
    static constexpr const char* STATIONS[3] = {"fire", "furnace", "anvil"};

    struct Env {
        std::function<bool()> gone;     // the root has left the scene
        std::function<bool()> editing;  // the editor is open
        std::function<bool()> busy;     // paused, fighting or gathering
        std::function<eng::Node*(std::string_view)> make;  // reads the lazy member
        std::function<void(std::string_view)> fetch_station;  // caches a station's item pictures
    };

    explicit WarmUp(Env env) : _env(std::move(env)) {}
    void advance(double dt);
    bool done() const { return _state == State::done; }
    bool stopped() const { return _stopped; }  // ended early by the scene or the editor

private:
    enum class State { wait, check, warming, stations, done };
    void _stop();

    Env _env;
    State _state = State::wait;
    double _wait = FIRST_WAIT;
    State _after_wait = State::check;
    size_t _next = 0;       // index into warm_order
    int _station = 0;
    HeldNode _made;             // the screen just made
    bool _warm_started = false;
    bool _stopped = false;
    std::shared_ptr<bool> _warm_done;  // set while waiting for a screen's warm to finish
};

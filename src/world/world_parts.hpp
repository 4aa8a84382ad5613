#pragma once
// The world root's parts and lazy screens: the table of what is made, in which order, by whose
// factory, the typed ports the world reaches its parts through, and the warm-up that builds some
// screens ahead of use. A factory is plugged in by the work that builds its part; a key without
// one reads as none. Adding a part: implement its port (world/ports/), add its factory row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/node.hpp"
#include "world/ports/book_port.hpp"
#include "world/ports/bots_port.hpp"
#include "world/ports/context_items_port.hpp"
#include "world/ports/controls_port.hpp"
#include "world/ports/decor_port.hpp"
#include "world/ports/events_port.hpp"
#include "world/ports/fight_port.hpp"
#include "world/ports/focus_port.hpp"
#include "world/ports/fx_port.hpp"
#include "world/ports/hud_port.hpp"
#include "world/ports/interact_port.hpp"
#include "world/ports/inventory_port.hpp"
#include "world/ports/island_port.hpp"
#include "world/ports/magic_port.hpp"
#include "world/ports/options_port.hpp"
#include "world/ports/pet_port.hpp"
#include "world/ports/plots_port.hpp"
#include "world/ports/quests_port.hpp"
#include "world/ports/secrets_port.hpp"
#include "world/ports/talk_port.hpp"
#include "world/ports/traps_port.hpp"
#include "world/ports/walker_port.hpp"
#include "world/ports/wild_port.hpp"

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
    // The event hooks and secrets: made by their own set-up step right after the parts.
    static constexpr std::string_view EVENTS = "events";
    // The turn-based battle: made by `start_battle`, never at set-up; it implements BattlePort.
    static constexpr std::string_view BATTLE = "battle";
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

// The parts of one world root, and the ports the world reaches them through. Each port is the
// first live part (in the order made, rows then adopted parts) that implements it, else its
// null object: call sites never test for presence.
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

    // --- the ports ---
    HudPort& hud() const { return port<HudPort>(); }
    WalkerPort& walker() const { return port<WalkerPort>(); }
    FocusPort& focus() const { return port<FocusPort>(); }
    InteractPort& interact() const { return port<InteractPort>(); }
    InventoryPort& inventory() const { return port<InventoryPort>(); }
    FightPort& fight() const { return port<FightPort>(); }
    TrapsPort& traps() const { return port<TrapsPort>(); }
    WildPort& wild() const { return port<WildPort>(); }
    PetPort& pet() const { return port<PetPort>(); }
    BotsPort& bots() const { return port<BotsPort>(); }
    TalkPort& talk() const { return port<TalkPort>(); }
    PlotsPort& plots() const { return port<PlotsPort>(); }
    DecorPort& decor() const { return port<DecorPort>(); }
    SecretsPort& secrets() const { return port<SecretsPort>(); }
    IslandPort& island() const { return port<IslandPort>(); }
    QuestsPort& quests() const { return port<QuestsPort>(); }
    BookPort& book() const { return port<BookPort>(); }
    MagicPort& magic() const { return port<MagicPort>(); }
    ControlsPort& controls() const { return port<ControlsPort>(); }
    ContextItemsPort& context_items() const { return port<ContextItemsPort>(); }
    OptionsPort& options() const { return port<OptionsPort>(); }
    FxPort& fx() const { return port<FxPort>(); }
    EventsPort& events() const { return port<EventsPort>(); }

    // The part that implements port P, else P's null object (which does nothing).
    template <class P>
    P& port() const {
        if (P* p = find<P>()) return *p;
        static P none;
        return none;
    }
    // The part that implements port P; none without one.
    template <class P>
    P* find() const {
        const size_t id = _port_id<P>();
        if (id >= _cache.size()) _cache.resize(id + 1);
        Cached& c = _cache[id];
        if (c.gen != _gen || (c.port && !c.node.get())) {
            c = {};
            c.gen = _gen;
            for (const HeldNode& h : _order)
                if (eng::Node* n = h.get())
                    if (P* p = dynamic_cast<P*>(n)) {
                        c.node = {n, n->life()};
                        c.port = p;
                        break;
                    }
        }
        return static_cast<P*>(c.port);
    }

private:
    struct Cached {
        HeldNode node;
        void* port = nullptr;
        uint64_t gen = 0;
    };
    template <class P>
    static size_t _port_id() {
        static const size_t id = _next_port_id++;
        return id;
    }
    static inline size_t _next_port_id = 0;
    void _added(eng::Node* part);

    std::unordered_map<std::string, HeldNode> _parts;
    std::vector<std::string> _made;
    std::vector<HeldNode> _order;  // every part made or adopted, in order
    uint64_t _gen = 1;             // grows with every part added; the cache follows it
    mutable std::vector<Cached> _cache;  // by port id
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

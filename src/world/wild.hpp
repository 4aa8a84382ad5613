#pragma once
// The wild monsters of one map as plain state: who stands where, the zones' cells, the respawn
// queue and the wander step. No nodes: the part that draws them hears what changes through
// `WildEvents`, and reads the world through `WildWorld`.
#include <string>
#include <utility>
#include <vector>

#include "core/map_loader.hpp"
#include "core/monster.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "engine/util/rng.hpp"

struct GameState;
class SheetSprite;

// A few cells' values in insertion order, looked up by a scan: a step re-keys an entry in place,
// so wandering never allocates.
template <typename V>
class CellList {
public:
    using Entry = std::pair<Cell, V>;
    V* find(Cell c) {
        for (Entry& e : _v)
            if (e.first == c) return &e.second;
        return nullptr;
    }
    const V* find(Cell c) const { return const_cast<CellList*>(this)->find(c); }
    bool contains(Cell c) const { return find(c) != nullptr; }
    V& set(Cell c, V v) {
        if (V* have = find(c)) return *have = std::move(v);
        return _v.emplace_back(c, std::move(v)).second;
    }
    bool erase(Cell c) {
        for (auto it = _v.begin(); it != _v.end(); ++it)
            if (it->first == c) {
                _v.erase(it);
                return true;
            }
        return false;
    }
    // The entry keeps its place in the order.
    void rekey(Cell from, Cell to) {
        for (Entry& e : _v)
            if (e.first == from) e.first = to;
    }
    size_t size() const { return _v.size(); }
    bool empty() const { return _v.empty(); }
    typename std::vector<Entry>::const_iterator begin() const { return _v.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _v.end(); }
    typename std::vector<Entry>::iterator begin() { return _v.begin(); }
    typename std::vector<Entry>::iterator end() { return _v.end(); }

private:
    std::vector<Entry> _v;
};

struct WildRecord {
    MonsterPtr mon;
    std::string zone;
    bool frozen = false;
};

struct WildQueueEntry {
    std::string zone;
    double left = 0;
    bool boss = false;
};

// The content tables the wild rules read.
struct WildTables {
    const eng::Json& encounters;
    const eng::Json& champions;
    const eng::Json& combat;
    MonTables mon;
};

// What the wild rules read of the world.
struct WildWorld {
    virtual ~WildWorld() = default;
    virtual const MapRecord& map() const = 0;
    virtual Cell player_cell() const = 0;
    virtual int you() const = 0;                  // the player's strength for ranks
    virtual double variant_mult() const = 0;      // the lead monster's "variant_mult"
};

// What the drawing side hears.
struct WildEvents {
    virtual ~WildEvents() = default;
    virtual void placed(Cell /*c*/, const WildRecord& /*r*/) {}
    virtual void moved(Cell /*from*/, Cell /*to*/, eng::Vec2i /*step*/) {}
    // The record is already gone from the model; `dead` asks for a death animation.
    virtual void removed(Cell /*c*/, const WildRecord& /*r*/, bool /*dead*/) {}
    virtual void hurt(Cell /*c*/, const WildRecord& /*r*/, int /*dmg*/) {}
    virtual void frozen(Cell /*c*/, const WildRecord& /*r*/) {}
    virtual void banner(const std::string& /*text*/) {}
    // A sparkling variant appeared at a cell.
    virtual void announce(Cell /*c*/, const std::string& /*text*/, const std::string& /*variant*/) {}
};

class WildModel {
public:
    static constexpr double WANDER_EVERY = 1.2, WANDER_CHANCE = 0.5;
    static constexpr double RETRY_S = 5, EARLY_BOSS_S = 30;
    static constexpr int FREE_TRIES = 30;
    static constexpr Cell NONE{-1, -1};
    static constexpr Cell TOO_WEAK{-2, -2};

    WildModel(WildTables t, WildWorld& world, eng::Rng& rng, WildEvents* events = nullptr);

    // Zone cells, then every zone's `max` monsters and its boss.
    void start();
    void rebuild_zones();

    Cell free_cell(const std::string& zone);
    // rank "": may roll a champion; "champion": one; any other text: never one.
    Cell spawn(const std::string& zone, const std::string& rank = "");
    Cell spawn_boss(const std::string& zone, bool force = false);
    Cell boss_cell(const std::string& zone) const;
    // Puts a made monster on a cell.
    void place(Cell c, const std::string& zone, MonsterPtr mon);

    const WildRecord* at(Cell c) const { return _recs.find(c); }
    std::vector<Cell> cells() const;
    size_t count() const { return _recs.size(); }
    const CellList<WildRecord>& records() const { return _recs; }

    void freeze(Cell c, bool on);
    bool hurt(Cell c, int dmg);
    void remove(Cell c, bool dead = false);
    void evict(Cell c);
    void refresh();

    // The queue and the wander timer; the caller skips it while paused.
    void advance(double dt);
    void tick_queue(double dt);
    void wander();

    const std::vector<WildQueueEntry>& queue() const { return _queue; }
    const std::vector<Cell>& zone_cells(const std::string& zone) const;
    // The zone's valid monster list (known species only) and its ordered, clamped level range;
    // false when the zone can spawn nothing.
    bool zone_ok(const std::string& zone, std::vector<std::string>* species = nullptr, int* lo = nullptr,
                 int* hi = nullptr) const;

    // --- rules that need no instance ---
    // The lead monster's level, 1 without a conscious party monster.
    static int lead_level(const GameState& gs);
    static eng::Color tag_color(int level, int lead);
    static int you(const GameState& gs);
    static std::string tag_text(const MonsterRecord& m);
    // Shifts of a tall monster's head and feet line from a flat one's; 0 for flat sprites.
    static float tall_lift(bool tall, const std::string& species, const eng::Json& monsters_tall, float offset_y);
    static float tall_drop(bool tall, const std::string& species, const eng::Json& monsters_tall, float offset_y);

private:
    bool _usable(Cell c) const;  // no monster, not solid, not the player's, no door
    bool _stranded(Cell c, const WildRecord& r) const;
    void _replace_stranded(Cell c);
    void _queue_after_remove(const WildRecord& r);

    WildTables _t;
    WildWorld& _w;
    eng::Rng& _rng;
    WildEvents* _ev;
    WildEvents _none;
    CellList<WildRecord> _recs;
    std::vector<std::pair<std::string, std::vector<Cell>>> _zones;  // in the map's order
    std::vector<WildQueueEntry> _queue;
    std::vector<Cell> _walk;  // the wander snapshot, reused
    std::vector<std::string> _warned;
    double _wander_left = WANDER_EVERY;
};

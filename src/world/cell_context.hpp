#pragma once
// What stands on a map cell and what a tap or the act key does with it, as plain answers over
// the map record, the content tables and a few queries of the world's moving parts. The world
// root owns one and carries out what the answers say.
#include <functional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

struct WildSpot {
    std::string name;
    int level = 0;
    std::string species;
};

// Everything a hook leaves empty reads as "nothing there".
struct CellWorld {
    const MapRecord* map = nullptr;
    std::string map_id;
    const eng::Json* legend = nullptr;
    const eng::Json* npcs = nullptr;
    const eng::Json* nodes = nullptr;
    const eng::Json* bag = nullptr;          // item id -> count
    const eng::Json* node_timers = nullptr;  // cell key -> seconds until regrowth

    Cell player_cell;
    eng::Vec2 player_pos;
    eng::Vec2i facing{0, 1};

    std::function<const WildSpot*(Cell)> wild_at;
    std::function<std::vector<Cell>()> wild_cells;
    std::function<std::string(Cell)> bot_at;  // the villager bot's name, "" for none
    std::function<bool(const MapNode&)> node_hidden;
    std::function<int(Cell, const eng::Json& node_def)> node_level;  // empty: the node's `level`
    std::function<std::string(Cell)> plot_text;   // a plot's description; empty: "Soil"
    std::function<std::string(Cell)> plot_state;  // empty, thirsty, watered, weeds, ready
    // The items a context offers, at most 4 (the context-items rules).
    std::function<std::vector<std::string>(const std::string& kind, const eng::Json& info)> for_cell;
};

struct ContextRecord {
    std::string kind;  // "" none
    eng::Json info = eng::Json::object();
};

struct ContextPick {
    Cell cell;
    std::string kind;
    std::vector<std::string> ids;
};

// What a tap on a cell does; none means the tap did not act.
enum class TapAct { none, chat_bot, fight_wild, swing, interact };

struct TapCase {
    bool battle = false;       // a turn-based battle is on
    bool bots_part = false;    // the villager bots exist
    bool combat_player = true; // combat mode "player": wild monsters are fought in the world
    bool fight_active = false;
    Cell fight_target;
    int reach = 1;
};

struct TapDecision {
    TapAct act = TapAct::none;
    bool face = false;  // the player turns to the cell first
    bool acted() const { return act != TapAct::none; }
};

// The act key's choice of target (interact on the avatar, Enter on the world root).
struct InteractChoice {
    Cell target;
    bool face = false;        // the avatar turns to the target first
    bool tap_marker = false;  // the press went to the focus marker's wild monster (tap_cell)
};

class CellContext {
public:
    static constexpr int TILE = 16;
    static constexpr float SNAP_SLOP = 12.0f;

    explicit CellContext(const CellWorld& w) : _w(w) {}

    static eng::Vec2 cell_center(Cell c) { return {float(c.x * TILE + 8), float(c.y * TILE + 8)}; }
    static Cell cell_under(eng::Vec2 pos);
    static int chebyshev(Cell a, Cell b);
    static std::string title_case(std::string_view s);

    bool inside(Cell c) const;
    bool standable(Cell c) const;
    std::string letter(Cell c) const;
    std::string door_at(Cell c) const;
    std::string npc_at(Cell c) const;
    bool plot_at(Cell c) const;
    std::string station_at(Cell c) const;
    bool chest_at(Cell c) const;
    const MapNode* node_at(Cell c) const;  // visible nodes only
    const WildSpot* wild(Cell c) const;
    std::string bot(Cell c) const;
    bool person_at(Cell c) const { return !bot(c).empty() || !npc_at(c).empty(); }
    bool regrowing(Cell c) const;
    bool has_bucket() const;
    bool water_with_bucket(Cell c) const;

    std::string describe(Cell c) const;
    bool usable(Cell c) const;
    Cell snap_tap(eng::Vec2 pos, float slop = SNAP_SLOP) const;
    Cell best_adjacent(Cell pc, eng::Vec2i facing) const;
    Cell nearest_wild(int radius) const;

    ContextRecord context_at(Cell c) const;
    ContextPick context_pick(Cell pc, eng::Vec2i facing) const;

    TapDecision tap_cell(Cell c, const TapCase& tc) const;
    // The act key: faced cell, else the best neighbour, else the focus marker's wild monster.
    InteractChoice interact_target(const TapCase& tc, Cell marker_cell, const std::string& marker_kind) const;
    // Enter: like a tap on the faced cell or the best neighbour (no marker, no swing rule).
    Cell enter_target(const TapCase& tc) const;

    bool can_act_on(Cell c, const TapCase& tc) const;
    // [kind, key] of the look a long press would open; [] for nothing.
    eng::Json resolve_retile(Cell c) const;

    const CellWorld& world() const { return _w; }

private:
    const CellWorld& _w;
};

// What choosing a context item on the hot bar does.
struct ContextUse {
    bool ok = false;     // false: refused, nothing happens
    bool face = false;   // the player turns to the context cell first
    bool plant = false;  // a seed is planted; otherwise the interaction driver acts on the cell
};
struct ContextUseCase {
    Cell cell;
    std::string kind;
    bool battle = false;
    bool read_only = false;  // a visited island
};
// crops: the crops table (a seed is an item some crop grows from); items: the items table.
ContextUse use_context_item(const std::string& id, const ContextUseCase& uc, Cell player_cell, const eng::Json& crops,
                            const eng::Json& items);

class GameState;
class SoundSink;
// Fills the bucket at water: its uses become the bucket item's `uses`.
void fill_bucket(GameState& gs, const eng::Json& items, SoundSink* sound);

// The context search runs at most every 0.25 s unless the player's cell or facing changed.
struct ContextThrottle {
    static constexpr float EVERY = 0.25f;
    std::string key;
    float t = 0;
    bool due(Cell pc, eng::Vec2i facing, float delta);
    void force() { t = 0; }
};

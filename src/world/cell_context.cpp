/*
 * Answers what lies in a map cell and what a tap, a key or an item may do there. The lookups read
 * the world through _w, where a missing map, table or callback counts as nothing there. describe()
 * joins them into one label, and usable() builds on it to steer snap_tap(), best_adjacent() and
 * the target choices. context_at() and context_pick() form a second path, which finds the items to
 * offer for a cell; use_context_item() then checks one of them.
 */
#include "world/cell_context.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/game_state.hpp"
#include "core/sound_sink.hpp"
#include "engine/util/strings.hpp"
#include "world/context_items.hpp"

namespace {

const eng::Json& table(const eng::Json* t) { return t ? *t : eng::empty_object(); }

// Stands for no cell; test a result with valid() before using it.
const Cell NONE{-1, -1};

}  // namespace

Cell CellContext::cell_under(eng::Vec2 pos) {
    // Floor, not a plain cast: a position just left of the map must give column -1, while a cast
    // would round it into column 0.
    return {int(std::floor(pos.x / float(TILE))), int(std::floor(pos.y / float(TILE)))};
}

// A diagonal step counts as one, so every neighbour of a cell is at distance 1, and (0, 0) to (2,
// 1) is 2.
int CellContext::chebyshev(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Raises only the letters a to z, at the start and after a space or underscore. Underscores stay:
// iron_ore becomes Iron_Ore.
std::string CellContext::title_case(std::string_view s) {
    std::string out(s);
    bool start = true;
    for (char& ch : out) {
        if (start && ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
        start = ch == ' ' || ch == '_';
    }
    return out;
}

// False without a map too, so callers may use _w.map once this holds.
bool CellContext::inside(Cell c) const {
    return _w.map && c.x >= 0 && c.y >= 0 && c.x < _w.map->w && c.y < _w.map->h;
}

bool CellContext::standable(Cell c) const { return inside(c) && !_w.map->solid.contains(c); }

std::string CellContext::letter(Cell c) const { return inside(c) ? _w.map->letter_at(c) : std::string(); }

std::string CellContext::door_at(Cell c) const { return _w.map ? _w.map->doors.get(c, "") : std::string(); }

std::string CellContext::npc_at(Cell c) const {
    if (!_w.map) return {};
    for (const MapNpc& n : _w.map->npcs)
        if (n.pos == c) return n.id;
    return {};
}

bool CellContext::plot_at(Cell c) const {
    if (!_w.map) return false;
    for (const Cell& p : _w.map->plots)
        if (p == c) return true;
    return false;
}

std::string CellContext::station_at(Cell c) const {
    if (!_w.map) return {};
    for (const MapStation& s : _w.map->stations)
        if (s.pos == c) return s.kind;
    return {};
}

bool CellContext::chest_at(Cell c) const {
    if (!_w.map) return false;
    for (const Cell& p : _w.map->chests)
        if (p == c) return true;
    return false;
}

const MapNode* CellContext::node_at(Cell c) const {
    if (!_w.map) return nullptr;
    for (const MapNode& n : _w.map->nodes) {
        if (!(n.pos == c)) continue;
        // A hidden node ends the search, so the cell reads as having no node at all.
        if (_w.node_hidden && _w.node_hidden(n)) return nullptr;
        return &n;
    }
    return nullptr;
}

const WildSpot* CellContext::wild(Cell c) const { return _w.wild_at ? _w.wild_at(c) : nullptr; }

std::string CellContext::bot(Cell c) const { return _w.bot_at ? _w.bot_at(c) : std::string(); }

// A node regrows while the timer stored for this map and cell is above zero; no timer means it is
// ready.
bool CellContext::regrowing(Cell c) const {
    if (!_w.node_timers) return false;
    const eng::Json* t = eng::jget(*_w.node_timers, GameState::timer_key(_w.map_id, c));
    return t && eng::as_num(*t, 0) > 0;
}

bool CellContext::has_bucket() const { return _w.bag && eng::jint64(*_w.bag, "bucket", 0) > 0; }

bool CellContext::water_with_bucket(Cell c) const { return letter(c) == "~" && has_bucket(); }

// The order decides which thing names a cell that holds several: people first, nodes last. An
// empty result means there is nothing to act on, and usable(), tap_cell() and can_act_on() rely on
// that.
std::string CellContext::describe(Cell c) const {
    if (const std::string npc = npc_at(c); !npc.empty())
        return eng::jstr(eng::jobj(table(_w.npcs), npc), "name", npc);
    if (const std::string b = bot(c); !b.empty()) return b;
    if (const WildSpot* w = wild(c)) return eng::strf("%s  Lv %d", w->name.c_str(), w->level);
    if (plot_at(c)) return _w.plot_text ? _w.plot_text(c) : std::string("Soil");
    if (const std::string s = station_at(c); !s.empty()) return title_case(s);
    if (chest_at(c)) return "Chest";
    if (const MapNode* n = node_at(c)) {
        const eng::Json& def = eng::jobj(table(_w.nodes), n->id);
        // The callback's level goes before the one in the node table.
        const int level = _w.node_level ? _w.node_level(c, def) : eng::jint(def, "level", 1);
        // A node named Oak with skill woodcutting and level 5 reads "Oak  (Woodcutting 5)".
        return eng::strf("%s  (%s %d)", eng::jstr(def, "name", n->id).c_str(),
                         title_case(eng::jstr(def, "skill")).c_str(), level);
    }
    return {};
}

bool CellContext::usable(Cell c) const { return wild(c) || !describe(c).empty() || water_with_bucket(c); }

// Gives the tapped cell if it is usable, then a person or monster one cell below, then the closest
// usable neighbour within slop. If none fits, the tapped cell comes back, so the caller must still
// check it.
Cell CellContext::snap_tap(eng::Vec2 pos, float slop) const {
    const Cell c = cell_under(pos);
    if (usable(c)) return c;
    const Cell below{c.x, c.y + 1};
    if (person_at(below) || wild(below)) return below;
    Cell best = c;
    float best_d = slop;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Cell n{c.x + dx, c.y + dy};
            if (!usable(n)) continue;
            // Distance to the neighbour's centre less half a tile. It can't be negative for a tap
            // in the middle cell, so a slop of 0 never snaps to a neighbour here.
            const float d = (cell_center(n) - pos).length() - float(TILE) / 2;
            if (d < best_d) {
                best = n;
                best_d = d;
            }
        }
    }
    return best;
}

Cell CellContext::best_adjacent(Cell pc, eng::Vec2i f) const {
    const Cell faced{pc.x + f.x, pc.y + f.y};
    if (usable(faced)) return faced;
    static const eng::Vec2i ORDER[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    Cell best = NONE;
    int best_score = std::numeric_limits<int>::max();
    for (const eng::Vec2i& d : ORDER) {
        const Cell n{pc.x + d.x, pc.y + d.y};
        if (!usable(n)) continue;
        // Lower is better: a straight node scores 0, a diagonal node 1, other things 2 straight
        // and 3 diagonal. On a tie the earlier entry in ORDER wins, because only a smaller score
        // replaces the best.
        const int score = (node_at(n) ? 0 : 2) + (d.x != 0 && d.y != 0 ? 1 : 0);
        if (score < best_score) {
            best = n;
            best_score = score;
        }
    }
    return best;
}

Cell CellContext::nearest_wild(int radius) const {
    if (!_w.wild_cells) return NONE;
    Cell best = NONE;
    float best_d = std::numeric_limits<float>::infinity();
    for (const Cell& c : _w.wild_cells()) {
        // The radius is a square counted in cells; among the monsters within it, the true distance
        // from the player's position decides.
        if (chebyshev(c, _w.player_cell) > radius) continue;
        const float d = (cell_center(c) - _w.player_pos).length();
        if (d < best_d) {
            best = c;
            best_d = d;
        }
    }
    return best;
}

// An empty kind means there is nothing to offer. A plot goes before a node, and a node before
// water.
ContextRecord CellContext::context_at(Cell c) const {
    ContextRecord r;
    if (!inside(c)) return r;
    if (plot_at(c)) {
        r.kind = "plot_" + (_w.plot_state ? _w.plot_state(c) : std::string("empty"));
        return r;
    }
    if (const MapNode* n = node_at(c)) {
        const eng::Json& def = eng::jobj(table(_w.nodes), n->id);
        std::string kind = ContextItems::node_kind(def);
        if (!kind.empty() && !regrowing(c)) {
            r.kind = std::move(kind);
            r.info["tool"] = eng::jstr(def, "tool");
        }
        // Returns even when the node is regrowing or has no kind, so the letter beneath it is not
        // offered as water instead.
        return r;
    }
    if (letter(c) == "~") r.kind = "water";
    return r;
}

ContextPick CellContext::context_pick(Cell pc, eng::Vec2i f) const {
    // The faced cell comes first, then the player's own, then south, north, east and west. The
    // first with anything to offer wins, and its list is cut to four.
    const Cell order[6] = {{pc.x + f.x, pc.y + f.y}, pc, {pc.x, pc.y + 1}, {pc.x, pc.y - 1}, {pc.x + 1, pc.y}, {pc.x - 1, pc.y}};
    if (_w.for_cell) {
        for (const Cell& c : order) {
            const ContextRecord r = context_at(c);
            if (r.kind.empty()) continue;
            std::vector<std::string> ids = _w.for_cell(r.kind, r.info);
            if (ids.size() > 4) ids.resize(4);
            if (!ids.empty()) return {c, r.kind, std::move(ids)};
        }
    }
    return {NONE, "", {}};
}

// The checks run from special to general. Outside a battle a bot takes the tap even when it is too
// far away to chat, so such a tap never turns into a swing.
TapDecision CellContext::tap_cell(Cell c, const TapCase& tc) const {
    const Cell pc = _w.player_cell;
    const int dist = chebyshev(c, pc);
    if (tc.bots_part && !tc.battle && !bot(c).empty()) return {dist <= 2 ? TapAct::chat_bot : TapAct::none, false};
    const bool plain = describe(c).empty() && !water_with_bucket(c);
    if (!tc.battle && tc.combat_player) {
        if (wild(c) && dist <= tc.reach && !(c == pc)) return {TapAct::fight_wild, true};
        // In a running fight a tap on the target or on a cell with nothing in it swings, however
        // far away it is.
        if (tc.fight_active && (c == tc.fight_target || plain)) return {TapAct::swing, false};
    }
    // All other things need a neighbouring cell; the player's own does nothing.
    if (dist > 1 || c == pc) return {};
    if (plain) return {};
    return {TapAct::interact, true};
}

InteractChoice CellContext::interact_target(const TapCase& tc, Cell marker_cell, const std::string& marker_kind) const {
    const Cell pc = _w.player_cell;
    const Cell faced{pc.x + _w.facing.x, pc.y + _w.facing.y};
    // The fight target counts even if its cell no longer holds anything usable.
    if (usable(faced) || (tc.fight_active && faced == tc.fight_target)) return {faced};
    const Cell best = best_adjacent(pc, _w.facing);
    if (best.valid()) {
        // During a fight another monster nearby must not become the target by accident, so the
        // faced cell is kept.
        if (tc.fight_active && wild(best) && !(best == tc.fight_target)) return {faced};
        return {best, true};
    }
    // Nothing is in reach here. A marked monster is taken up only while no fight is running.
    if (!tc.fight_active && marker_kind == "wild") return {marker_cell, false, true};
    return {faced};
}

Cell CellContext::enter_target(const TapCase& tc) const {
    const Cell pc = _w.player_cell;
    const Cell faced{pc.x + _w.facing.x, pc.y + _w.facing.y};
    if (tc.fight_active || usable(faced)) return faced;
    const Cell best = best_adjacent(pc, _w.facing);
    return best.valid() ? best : faced;
}

// Same reach rules as a tap: monsters as far as tc.reach, other things only next to the player,
// and never the player's own cell.
bool CellContext::can_act_on(Cell c, const TapCase& tc) const {
    const Cell pc = _w.player_cell;
    if (c == pc) return false;
    const int dist = chebyshev(c, pc);
    if (tc.combat_player && wild(c) && dist <= tc.reach) return true;
    if (dist > 1) return false;
    return !describe(c).empty() || water_with_bucket(c);
}

// Gives a table name and a key, or an empty array if there is nothing to retile. The player hides
// a monster, and a monster hides the map letter below it.
eng::Json CellContext::resolve_retile(Cell c) const {
    if (c == _w.player_cell) return eng::Json::array({"player", ""});
    if (const WildSpot* w = wild(c)) return eng::Json::array({"monsters", w->species});
    if (!inside(c)) return eng::Json::array();
    const std::string l = letter(c);
    if (!l.empty() && _w.legend && eng::jhas(*_w.legend, l)) return eng::Json::array({"legend", l});
    return eng::Json::array();
}

bool ContextThrottle::due(Cell pc, eng::Vec2i f, float delta) {
    t -= delta;
    std::string k = eng::strf("%d,%d,%d,%d", pc.x, pc.y, f.x, f.y);
    // A new cell or facing is due at once; otherwise it waits until EVERY has run down. Both cases
    // restart the wait.
    if (k == key && t > 0) return false;
    key = std::move(k);
    t = EVERY;
    return true;
}

ContextUse use_context_item(const std::string& id, const ContextUseCase& uc, Cell pc, const eng::Json& crops,
                            const eng::Json& items) {
    if (uc.kind.empty() || !uc.cell.valid() || uc.battle) return {};
    bool seed = false;
    if (uc.kind == "plot_empty" && crops.is_object()) {
        // A seed counts only on an empty plot, and only if some crop names this id as its seed.
        for (auto it = crops.begin(); it != crops.end() && !seed; ++it) seed = eng::jstr(it.value(), "seed") == id;
    }
    const bool tool = id == "bucket" || eng::jstr(eng::jobj(items, id), "tool") == "hoe";
    if (!seed && !tool) return {};
    // Distance 0 passes, so an item can also be used on the cell the player stands in.
    if (CellContext::chebyshev(uc.cell, pc) > 1) return {};
    // The second value is false on the player's own cell; the third is true only for a seed while
    // read_only is off.
    return {true, !(uc.cell == pc), seed && !uc.read_only};
}

void fill_bucket(GameState& gs, const eng::Json& items, SoundSink* sound) {
    if (eng::jint64(gs.inventory, "bucket", 0) <= 0) {
        gs.say("You need a bucket.");
        return;
    }
    // Sets the uses rather than adding to them, so filling a half-used bucket never exceeds the
    // full count. The signal follows the change, so listeners read the new value.
    gs.tools["bucket"] = eng::jint(eng::jobj(items, "bucket"), "uses", 1);
    gs.inventory_changed.emit();
    if (sound) sound->play("fill");
    gs.say("You fill the bucket.");
}

/*
 * Gives the test bot its queries on the world, the state and the widget tree, its injected clicks
 * and keys, and the tasks built from both. A task is a closure ticked once a frame; what it must
 * remember between ticks lives behind a shared_ptr, so copies of a task share one progress. Tasks
 * that need the world ask world() anew each tick and wait while it gives null. Walk makes the
 * moving decisions for walk_to(), through_door(), gather() and craft(), and chain() joins tasks
 * into longer ones.
 */
#include "app/dev/qa_play.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/scenes.hpp"
#include "core/game_state.hpp"
#include "core/services.hpp"
#include "engine/input/event.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/craft_screen.hpp"
#include "world/walker.hpp"
#include "world/world.hpp"

namespace {

using Result = QaBot::Result;

// Clicks come no faster than a quick person's, so each one is seen before the next.
constexpr double CLICK_GAP = 0.35;
// Clicks one walk may take before it counts as stuck.
constexpr int MAX_CLICKS = 200;
// Presses of "Make all" one station visit may take.
constexpr int MAKE_TRIES = 8;
// Long enough for one cell's step by the move keys.
constexpr double STEP_KEY_S = 0.2;
// A target this close to the canvas edge counts as off the screen.
constexpr float EDGE = 12;

template <class F>
void each_node(eng::Node* n, const F& f) {
    if (!n) return;
    f(n);
    for (size_t i = 0; i < n->child_count(); ++i) each_node(n->child(i), f);
}

// What a walk step found: there, a click made, or waiting for one to play out.
enum class Toward { there, moving, no_way };

}  // namespace

// Null while another scene is current, or while the world is not set up, has `_changing` set or
// has no player. A caller that gets a pointer may use the map and the player at once, but should
// ask again on the next tick.
World* QaPlay::world() const {
    auto* w = dynamic_cast<World*>(_r.scenes.current());
    return w && w->set_up() && !w->_changing && w->player.get() ? w : nullptr;
}

GameState& QaPlay::state() const { return *_r.s.game_state; }

int64_t QaPlay::count(std::string_view item) const { return eng::jint64(state().inventory, std::string(item), 0); }

int QaPlay::caught() const { return int(state().party.size() + state().box.size()); }

CraftScreen* QaPlay::craft_screen() const {
    World* w = world();
    auto* c = w ? dynamic_cast<CraftScreen*>(w->peek("craft_screen")) : nullptr;
    return c && c->shown() ? c : nullptr;
}

eng::Button* QaPlay::button(std::string_view text) const {
    eng::Button* found = nullptr;
    // each_node() visits a node before its children and cannot stop early, so `!found` keeps the
    // first match in that order. The text is matched as a prefix: "Make" would also find "Make
    // all".
    each_node(_r.tree.root(), [&](eng::Node* n) {
        auto* b = dynamic_cast<eng::Button*>(n);
        if (!found && b && !b->disabled() && b->is_visible_in_tree() && b->text().starts_with(text)) found = b;
    });
    return found;
}

std::vector<Cell> QaPlay::cells_of(std::string_view letter) const {
    std::vector<Cell> out;
    World* w = world();
    if (!w) return out;
    for (int y = 0; y < int(w->map.cells.size()); ++y)
        for (int x = 0; x < int(w->map.cells[y].size()); ++x)
            if (w->map.cells[y][x] == letter) out.push_back({x, y});
    return out;
}

std::optional<size_t> QaPlay::path_len(Cell target, bool usable) const {
    World* w = world();
    if (!w) return std::nullopt;
    const Walker::Plan p = Walker::plan(w->map, w->player_cell(), target, usable);
    if (!p.ok) return std::nullopt;
    return p.path.size();
}

// Motion, press and release are injected in this order at one point, so the press arrives with the
// pointer already there.
void QaPlay::click(float x, float y) {
    eng::InputEvent move;
    move.kind = eng::InputKind::mouse_motion;
    move.x = x;
    move.y = y;
    _r.input.inject(move);
    eng::InputEvent e;
    e.kind = eng::InputKind::mouse_button;
    e.button = 1;
    e.x = x;
    e.y = y;
    e.clicks = 1;
    e.pressed = true;
    _r.input.inject(e);
    e.pressed = false;
    _r.input.inject(e);
}

bool QaPlay::on_screen(Cell c) const {
    const eng::Vec2 p = _r.tree.world_to_screen(World::cell_centre(c));
    const eng::Vec2 size = _r.tree.canvas_size();
    // On a canvas 640 wide, x from 12 to 628 passes.
    if (p.x < EDGE || p.y < EDGE || p.x > size.x - EDGE || p.y > size.y - EDGE) return false;
    // A button or panel there (the hot bar, say) would take the click instead of the map.
    eng::UiRoot* ui = eng::UiRoot::of(&_r.tree);
    return !ui || !ui->control_at(p);
}

void QaPlay::click_cell(Cell c) {
    const eng::Vec2 p = _r.tree.world_to_screen(World::cell_centre(c));
    click(p.x, p.y);
}

bool QaPlay::click_button(std::string_view text) {
    eng::Button* b = button(text);
    if (!b) return false;
    const eng::Rect2 r = b->global_rect();
    click(r.x + r.w / 2, r.y + r.h / 2);
    return true;
}

void QaPlay::tap_key(int key) { _r.input.inject_key_tap(key); }

void QaPlay::hold(std::string_view action, bool on) { _r.input.inject_action(action, on); }

// --- tasks --------------------------------------------------------------------------------

QaPlay::Task QaPlay::chain(std::vector<Task> tasks) {
    // The index is shared because copying a std::function copies its closure: a copy goes on where
    // the first one stood.
    auto at = std::make_shared<size_t>(0);
    return [tasks = std::move(tasks), at](double dt) mutable {
        while (*at < tasks.size()) {
            Result r = tasks[*at](dt);
            if (r.kind == Result::ok) {
                ++*at;
                // The next task starts in the same tick but with no time to spend, as the finished
                // one already had this frame's dt.
                dt = 0;
                continue;
            }
            // Running, skipped and failed go up unchanged and the index stays, so the next tick
            // calls the same task again.
            return r;
        }
        return Result::done();
    };
}

QaPlay::Task QaPlay::on_map(std::string map) {
    return [this, map](double) {
        World* w = world();
        return w && w->map_id == map ? Result::done() : Result::go_on();
    };
}

namespace {

// One walk decision: at a goal of the target, or a click toward it (the target when it shows,
// else the furthest cell of the planned way that does), or waiting for the walk to play out.
struct Walk {
    QaPlay* play;
    double wait = 0;
    int clicks = 0;
    const char* key = nullptr;  // a move key held for one cell's step
    double key_left = 0;

    Toward step(Cell target, bool usable, double dt) {
        // A held key is timed and let go before the world is looked at; until then no new plan or
        // click is made.
        if (key) {
            key_left -= dt;
            if (key_left > 0) return Toward::moving;
            play->hold(key, false);
            key = nullptr;
        }
        World* w = play->world();
        if (!w) return Toward::moving;
        // Passing over the target in mid-walk does not count; the walker must have stopped.
        if (w->player_cell() == target && !w->walker_active()) return Toward::there;
        const Walker::Plan p = Walker::plan(w->map, w->player_cell(), target, usable);
        // A missing plan is final only when the player stands still; during a walk the next tick
        // plans again.
        if (!p.ok || p.path.empty()) return w->walker_active() ? Toward::moving : Toward::no_way;
        // For a `usable` target the plan ends on a cell beside it, so arrival is read from the end
        // of the path and not from the target.
        if (p.path.back() == w->player_cell() && !w->walker_active()) return Toward::there;
        wait -= dt;
        // A new click needs both the gap to be over and the last walk to have stopped, so a walk
        // is not cut short by the click after it.
        if (wait > 0 || w->walker_active()) return Toward::moving;
        // The count runs for the life of this Walk, not per target: gather() spends one allowance
        // on all its nodes. Steps by key use it up too. The 200th click is still made; the next
        // attempt gives up.
        if (++clicks > MAX_CLICKS) return Toward::no_way;
        wait = CLICK_GAP;
        if (play->on_screen(target)) {
            play->click_cell(target);
            return Toward::moving;
        }
        // Goes from the end of the path back to index 1: with five cells that is 4, 3, 2, 1. Index
        // 0 is left out, being taken as the cell the player stands on.
        for (size_t i = p.path.size(); i-- > 1;) {
            if (!play->on_screen(p.path[i])) continue;
            play->click_cell(p.path[i]);
            return Toward::moving;
        }
        // Nothing of the way shows (under the hot bar, say): a step by the move keys.
        const Cell pc = w->player_cell(), next = p.path[1];
        key = next.x > pc.x ? "move_right" : next.x < pc.x ? "move_left" : next.y > pc.y ? "move_down" : "move_up";
        key_left = STEP_KEY_S;
        play->hold(key, true);
        return Toward::moving;
    }
};

std::string cell_text(Cell c) { return eng::strf("(%d, %d)", c.x, c.y); }

}  // namespace

QaPlay::Task QaPlay::walk_to(Cell target, bool usable) {
    auto walk = std::make_shared<Walk>(Walk{this});
    // The target is fixed when the task is made; for a target that changes, the caller has to
    // build a new task.
    return [walk, target, usable](double dt) {
        switch (walk->step(target, usable, dt)) {
            case Toward::there: return Result::done();
            case Toward::moving: return Result::go_on();
            case Toward::no_way: break;
        }
        return Result::failed("no way to " + cell_text(target));
    };
}

QaPlay::Task QaPlay::through_door(std::string digit) {
    struct Door {
        std::string from;
        Walk walk;
    };
    auto d = std::make_shared<Door>(Door{{}, Walk{this}});
    return [this, d, digit](double dt) {
        World* w = world();
        if (!w) return Result::go_on();
        // The map is noted at the first tick and not when the task is made, because a chain is
        // built long before this part of it runs.
        if (d->from.empty()) d->from = w->map_id;
        if (w->map_id != d->from) return Result::done();
        // Several doors may carry the digit: the nearest reachable one wins, chosen anew each
        // tick. A door under the player counts as length 0 without planning.
        Cell best;
        size_t best_len = std::numeric_limits<size_t>::max();
        for (const auto& [cell, dg] : w->map.doors) {
            if (dg != digit) continue;
            const std::optional<size_t> len = cell == w->player_cell() ? 0 : path_len(cell, false);
            if (len && *len < best_len) best_len = *len, best = cell;
        }
        if (!best.valid()) return Result::failed("no door " + digit + " on " + w->map_id);
        const Cell pc = w->player_cell();
        // Standing on the door after arriving by it: a step off arms it again.
        Cell target = best;
        // With the walker idle on the door, the target becomes the first free neighbour, looked
        // for below, above, right, then left. Once the player is off, the door is the target
        // again. It is so during the step off too, but Walk::step() makes no click while the
        // walker is active.
        if (pc == best && !w->walker_active()) {
            for (const Cell n : {Cell{pc.x, pc.y + 1}, Cell{pc.x, pc.y - 1}, Cell{pc.x + 1, pc.y}, Cell{pc.x - 1, pc.y}})
                if (!w->is_solid(n) && !w->map.doors.contains(n)) {
                    target = n;
                    break;
                }
        }
        // Arriving is not success here: `there` goes on as well, and only a changed map id ends
        // the task.
        if (d->walk.step(target, false, dt) == Toward::no_way) return Result::failed("no way to door " + digit);
        return Result::go_on();
    };
}

QaPlay::Task QaPlay::gather(std::string node_id, std::string item, int64_t want) {
    auto walk = std::make_shared<Walk>(Walk{this});
    return [this, walk, node_id, item, want](double dt) {
        // The bag is looked at first, so a task whose items are already there ends at once without
        // a walk.
        if (count(item) >= want) return Result::done();
        World* w = world();
        if (!w) return Result::go_on();
        if (w->parts.interact().gather_busy()) return Result::go_on();
        Cell best;
        size_t best_len = std::numeric_limits<size_t>::max();
        // Notes a reachable node even if its timer runs. This tells a map with nothing to gather,
        // which fails, from one where all nodes are growing back, which waits.
        bool any = false;
        for (const MapNode& n : w->map.nodes) {
            if (n.id != node_id || !w->node_at(n.pos)) continue;
            const std::optional<size_t> len = path_len(n.pos, true);
            if (!len) continue;
            any = true;
            // A node with a timer entry is passed over, so after one is used up the next nearest
            // takes its place.
            if (eng::jhas(state().node_timers, GameState::timer_key(w->map_id, n.pos))) continue;
            if (*len < best_len) best_len = *len, best = n.pos;
        }
        if (!any) return Result::failed("no " + node_id + " to gather on " + w->map_id);
        if (!best.valid()) return Result::go_on();  // all of them grow back first
        switch (walk->step(best, true, dt)) {
            case Toward::moving: return Result::go_on();
            case Toward::no_way: return Result::failed("no way to the " + node_id);
            case Toward::there: break;
        }
        // Beside it: one click on the node starts the work.
        walk->wait -= dt;
        // Walk::step() returns `there` before it touches `wait`, so the gap is counted down here
        // and not taken off twice.
        if (walk->wait <= 0) {
            walk->wait = CLICK_GAP;
            click_cell(best);
        }
        return Result::go_on();
    };
}

QaPlay::Task QaPlay::craft(std::string station, std::function<bool(const std::string&)> pick) {
    struct Craft {
        Walk walk;
        double wait = 0;
        bool made_any = false;
        bool closing = false;
        int makes = 0;
    };
    auto c = std::make_shared<Craft>(Craft{Walk{this}});
    // Two phases share this closure: without a screen it walks to the station and clicks it; with
    // one it picks a recipe, selects its row and makes it. A tick makes at most one click.
    return [this, c, station, pick](double dt) {
        World* w = world();
        if (!w) return Result::go_on();
        c->wait -= dt;
        CraftScreen* screen = craft_screen();
        if (!screen) {
            // `closing` tells a screen that is gone after "Back" from one that has not opened yet.
            if (c->closing) return c->made_any ? Result::done() : Result::failed("nothing made at the " + station);
            Cell at;
            // Takes the first reachable station of the kind in map order, not the nearest.
            for (const MapStation& st : w->map.stations)
                if (st.kind == station && path_len(st.pos, true)) {
                    at = st.pos;
                    break;
                }
            if (!at.valid()) return Result::failed("no " + station + " on " + w->map_id);
            switch (c->walk.step(at, true, dt)) {
                case Toward::moving: return Result::go_on();
                case Toward::no_way: return Result::failed("no way to the " + station);
                case Toward::there: break;
            }
            if (c->wait <= 0) {
                c->wait = CLICK_GAP;
                click_cell(at);
            }
            return Result::go_on();
        }
        if (screen->station() != station) return Result::failed("the " + screen->station() + " opened, not the " + station);
        if (screen->is_busy() || c->wait > 0) return Result::go_on();
        c->wait = CLICK_GAP;
        // The search runs again after each press: when can_make_count() has dropped to 0 for one
        // recipe, the next accepted one has its turn, and with none left the screen is closed.
        int want = -1;
        for (size_t i = 0; i < screen->recipes().size(); ++i) {
            const eng::Json& r = screen->recipes()[i];
            if (pick(eng::jstr(r, "output")) && screen->can_make_count(r) > 0) {
                want = int(i);
                break;
            }
        }
        if (want < 0 || c->closing) {
            // Once set, this stays, so "Back" is pressed again after each CLICK_GAP until the
            // screen is gone, and nothing more is made.
            c->closing = true;
            if (!click_button("Back")) return Result::failed("the craft screen has no Back button");
            return Result::go_on();
        }
        // Selecting and making take separate ticks: "Make all" is pressed only when the screen
        // itself reports this row as selected.
        if (screen->selected() != want) {
            eng::ItemList* list = screen->list();
            if (!list) return Result::failed("the craft screen has no list");
            const eng::Rect2 box = list->global_rect();
            const eng::Rect2 row = list->row_rect(size_t(want));
            // The row's rectangle is taken relative to the list, so the list's corner is added: a
            // list at x 100 with a row at 0, 200 wide, is clicked at x 200.
            click(box.x + row.x + row.w / 2, box.y + row.y + row.h / 2);
            return Result::go_on();
        }
        // Each press makes all it can; a recipe still makeable after a few was refused.
        if (++c->makes > MAKE_TRIES) return Result::failed("the " + station + " makes nothing");
        if (!click_button("Make all")) return Result::failed("no Make all button");
        // Set on the press, whatever comes of it. Whether items were made is for the caller to
        // check, as step_craft() does by counting the bag.
        c->made_any = true;
        return Result::go_on();
    };
}

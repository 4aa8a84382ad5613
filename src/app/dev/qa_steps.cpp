// The bot's seven steps: a new adventurer, walking, gathering, crafting, a fight, a catch and the
// save. Targets are searched on the loaded map and in the world's state, never fixed cells.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <tuple>

#include "app/dev/qa_play.hpp"
#include "app/scenes.hpp"
#include "core/catch.hpp"
#include "core/characters.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/services.hpp"
#include "engine/input/keys.hpp"
#include "engine/util/strings.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"

namespace {

using Result = QaBot::Result;
using Task = QaPlay::Task;

constexpr const char* START_MAP = "starter";
// The same digit serves both ways: the chains below go through door 1 of the start map, then
// through door 1 of the map behind it to come back.
constexpr const char* TOWN_DOOR = "1";
// Enough for a bar, a few traps and the refill of the catch.
constexpr int64_t LOGS = 4, ORE = 4;
// The move keys are held this long: a few cells' walk.
constexpr double KEYS_HELD_S = 0.6;

// The kind comes from the item data, whatever the id looks like; is_bar() goes by the end of the
// id alone, so "copper_bar" passes.
bool is_trap(const Services& s, const std::string& id) {
    return eng::jstr(eng::jobj(s.data->items, id), "kind") == "trap";
}
bool is_bar(const std::string& id) { return id.ends_with("_bar"); }

// The weakest wild monster of a zone ("" any), the nearest by the way there on a tie.
Cell weakest_wild(QaPlay& p, const std::string& zone) {
    World* w = p.world();
    if (!w) return {};
    const auto* part = w->parts.as<WildPart>("wild");
    Cell best;
    std::tuple<int, int, size_t> best_key{std::numeric_limits<int>::max(), 0, 0};
    // Cells in another zone or without a way to them are left out. If none remain, the returned
    // cell is invalid and the callers wait.
    for (const Cell c : w->parts.wild().wild_cells()) {
        const WildSpot* spot = w->parts.wild().wild_at(c);
        if (!spot || (!zone.empty() && w->zone_at(c) != zone)) continue;
        const std::optional<size_t> len = p.path_len(c, true);
        if (!len) continue;
        // The lowest level, then the most wounded, then the nearest.
        const WildRecord* r = part ? part->model().at(c) : nullptr;
        // Tuples compare from the left: {2, 5, 9} beats {2, 8, 3} on hit points although it is
        // further off, and {1, 20, 30} beats both on level. Without a record the hit points count
        // as 0, so between two such monsters of one level the distance decides.
        const std::tuple<int, int, size_t> key{spot->level, r && r->mon ? r->mon->hp : 0, *len};
        if (!best.valid() || key < best_key) {
            best = c;
            best_key = key;
        }
    }
    return best;
}

// Distance with diagonal steps allowed: (2, 3) to (5, 1) is max(3, 2) = 3.
int cheb(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Low on hit points a person steps back out of the fight and heals before going on: walking
// off ends the fight, and the wild monster keeps its wounds.
struct Rest {
    bool on = false;
    std::shared_ptr<Task> walk;

    // True while resting; `near` is what the player fights or goes for.
    bool step(QaPlay& p, Cell near, double dt) {
        World* w = p.world();
        GameState& gs = p.state();
        // A third of the maximum, rounded down, but at least 2: a maximum of 20 gives 6, and 5
        // gives 2 instead of 1.
        const int low = std::max(2, gs.max_hp() / 3);
        // Resting starts only in a fight but ends only at full hit points, so the player does not
        // turn back as soon as it is one point over the limit.
        if (!on && gs.hp <= low && w && w->parts.fight().fight_active()) {
            on = true;
            // The attack is let go here, so a caller that tracks its own hold must clear that flag
            // when step() returns true.
            p.hold("attack", false);
            walk.reset();
            Cell away;
            int best = 0;
            for (int y = 0; y < w->map.h; ++y)
                for (int x = 0; x < w->map.w; ++x) {
                    const Cell c{x, y};
                    // Only a cell further from `near` than the best so far is looked at more
                    // closely, and path_len(), which plans a whole way, comes last. Doors are left
                    // out because walking onto one can change the map.
                    if (cheb(c, near) <= best || w->is_solid(c) || w->map.doors.contains(c) || !p.on_screen(c)) continue;
                    if (w->parts.wild().wild_at(c) || !w->zone_at(c).empty() || !p.path_len(c, false)) continue;
                    best = cheb(c, near);
                    away = c;
                }
            // With no such cell there is no walk, and the player rests where it stands.
            if (away.valid()) walk = std::make_shared<Task>(p.walk_to(away, false));
        }
        if (!on) return false;
        // A finished and a failed walk are dropped alike; from then on the rest only waits for the
        // hit points to fill.
        if (walk && (*walk)(dt).kind != Result::running) walk.reset();
        if (gs.hp >= gs.max_hp()) on = false;
        return on;
    }
};

Task step_new(QaPlay& p) {
    auto clicked = std::make_shared<bool>(false);
    auto wait = std::make_shared<double>(0);
    return [&p, clicked, wait](double dt) {
        // A world counts only after the button was clicked, so one that was already open cannot
        // pass the step.
        if (World* w = p.world(); w && *clicked) {
            if (w->map_id != START_MAP) return Result::failed("the world opened on " + w->map_id);
            if (!p.state().autosave) return Result::failed("autosave is off");
            return Result::done();
        }
        if (p.scenes().current_name() != Scenes::MAIN_MENU) return Result::go_on();
        *wait -= dt;
        if (*wait > 0) return Result::go_on();
        *wait = 0.5;
        // While the menu is still the current scene this is tried every half second; a button that
        // is not there yet is just a missed try.
        if (p.click_button("New Adventurer")) *clicked = true;
        return Result::go_on();
    };
}

Task step_walk(QaPlay& p) {
    struct Walk {
        Cell from;
        double held = 0;
        Cell far;
    };
    auto s = std::make_shared<Walk>();
    Task keys = [&p, s](double dt) {
        World* w = p.world();
        if (!w) return Result::go_on();
        if (!s->from.valid()) s->from = w->player_cell();
        // The move keys: whichever way is open.
        static constexpr std::pair<const char*, Cell> WAYS[] = {
            {"move_right", {1, 0}}, {"move_left", {-1, 0}}, {"move_down", {0, 1}}, {"move_up", {0, -1}}};
        const char* way = nullptr;
        // Two cells must be open, not one, as the key stays down for KEYS_HELD_S and may carry the
        // player past the first. The test starts from `from` and not from where the player is now,
        // so as long as the walls stay, each tick finds the same way and the key let go is the one
        // pressed.
        for (const auto& [action, d] : WAYS)
            if (!w->is_solid({s->from.x + d.x, s->from.y + d.y}) &&
                !w->is_solid({s->from.x + 2 * d.x, s->from.y + 2 * d.y})) {
                way = action;
                break;
            }
        if (!way) return Result::failed("walled in at the start");
        if (s->held == 0) p.hold(way, true);
        s->held += dt;
        if (s->held < KEYS_HELD_S) return Result::go_on();
        p.hold(way, false);
        if (w->player_cell() == s->from) return Result::failed("the move keys did not move the player");
        return Result::done();
    };
    // A far click: the free cell furthest away that is still on the screen and can be reached.
    auto far = std::make_shared<Task>();
    Task click_far = [&p, s, far](double dt) {
        // The target is chosen once and kept. Distances from the player change with each step, so
        // a choice made every tick would keep moving.
        if (!*far) {
            World* w = p.world();
            if (!w) return Result::go_on();
            const Cell pc = w->player_cell();
            int best = 0;
            for (int y = 0; y < w->map.h; ++y)
                for (int x = 0; x < w->map.w; ++x) {
                    const Cell c{x, y};
                    if (w->is_solid(c) || w->map.doors.contains(c) || !p.on_screen(c) || cheb(c, pc) <= best) continue;
                    if (w->parts.wild().wild_at(c) || w->node_at(c) || !p.path_len(c, false)) continue;
                    best = cheb(c, pc);
                    s->far = c;
                }
            // `best` stays 0 when no cell qualifies, so this also catches an empty search before
            // `s->far` is used.
            if (best < 3) return Result::failed("no far cell to click");
            *far = p.walk_to(s->far, false);
        }
        return (*far)(dt);
    };
    // Each through_door() remembers the map it began on, so the first ends in town and the second,
    // started there, ends when the town is left. on_map() then waits until the start map is the
    // one showing.
    return QaPlay::chain({keys, click_far, p.through_door(TOWN_DOOR), p.through_door(TOWN_DOOR), p.on_map(START_MAP)});
}

// Gathers on this map, or in town when this map has none of that node.
Task gather_near(QaPlay& p, const std::string& node, const std::string& item, int64_t want) {
    // Where to gather is decided at the first tick with a world, since none is loaded when the
    // steps are built. `want` is a total for the bag, not an amount to add.
    auto task = std::make_shared<Task>();
    return [&p, task, node, item, want](double dt) {
        if (!*task) {
            World* w = p.world();
            if (!w) return Result::go_on();
            // Only the node's id on the map counts here, not whether it can be reached or has
            // grown back; gather() deals with both.
            const bool here = std::any_of(w->map.nodes.begin(), w->map.nodes.end(),
                                          [&](const MapNode& n) { return n.id == node; });
            // Noted before leaving, so that the trip ends only when the world shows this map
            // again.
            const std::string home = w->map_id;
            *task = here ? p.gather(node, item, want)
                         : QaPlay::chain({p.through_door(TOWN_DOOR), p.gather(node, item, want),
                                          p.through_door(TOWN_DOOR), p.on_map(home)});
        }
        return (*task)(dt);
    };
}

Task step_gather(QaPlay& p) {
    return QaPlay::chain({gather_near(p, "tree", "logs", LOGS), gather_near(p, "copper_rock", "copper_ore", ORE)});
}

// To town, a bar at the furnace, traps at the anvil, and home again.
Task craft_trip(QaPlay& p) {
    // The anvil's closure keeps a reference to the Services, which must therefore outlive the
    // steps.
    Services& s = p.services();
    return QaPlay::chain({p.through_door(TOWN_DOOR), p.craft("furnace", is_bar),
                          p.craft("anvil", [&s](const std::string& id) { return is_trap(s, id); }),
                          p.through_door(TOWN_DOOR), p.on_map(START_MAP)});
}

Task step_craft(QaPlay& p) {
    // Filled by a task of its own when the chain starts; reading the bag right here would happen
    // while the steps are being built.
    auto start = std::make_shared<int64_t>(-1);
    Task check = [&p, start](double) {
        const int64_t traps = p.count("copper_snare");
        // craft() only knows that "Make all" was pressed, so the bag is the proof: 0 before and 2
        // after passes, 2 and 2 fails.
        return traps > *start ? Result::done() : Result::failed("no trap was made");
    };
    Task first = [&p, start](double) {
        *start = p.count("copper_snare");
        return Result::done();
    };
    return QaPlay::chain({first, craft_trip(p), check});
}

// Hold F beside the weakest meadow monster until it falls.
Task step_fight(QaPlay& p) {
    struct Fight {
        Cell target;
        Cell fought;
        std::shared_ptr<Task> walk;
        Cell walking;
        bool holding = false;
        double wait = 0;
        int64_t deaths = -1;
        Rest rest;
    };
    auto f = std::make_shared<Fight>();
    // Each tick goes down a fixed ladder: death, rest, a running fight, a fight just ended, then
    // finding and reaching a target. A fight that has ended must be judged before the next target
    // is chosen, or the win would go unseen.
    return [&p, f](double dt) {
        World* w = p.world();
        if (!w) return Result::go_on();
        const int64_t deaths = eng::jint64(p.state().stats, "deaths", 0);
        // Deaths are compared with the count at the step's first tick, so earlier ones do not fail
        // it.
        if (f->deaths < 0) f->deaths = deaths;
        if (deaths > f->deaths) return Result::failed("the player fell");
        FightPort& fight = w->parts.fight();
        // In a fight the retreat is measured from the monster being fought, otherwise from the
        // last target chosen.
        if (f->rest.step(p, fight.fight_active() ? fight.fight_target() : f->target, dt)) {
            // Rest has already let go of the key. Clearing both fields keeps a fight the player
            // walked away from out of the test for a fallen monster below.
            f->holding = false;
            f->fought = {};
            return Result::go_on();
        }
        if (fight.fight_active()) {
            f->fought = fight.fight_target();
            if (!f->holding) p.hold("attack", true), f->holding = true;
            return Result::go_on();
        }
        if (f->holding) {
            p.hold("attack", false);
            f->holding = false;
            // An empty cell where the monster stood means that it fell. If it is still there, the
            // step goes on and chooses a target again.
            if (f->fought.valid() && !w->parts.wild().wild_at(f->fought)) return Result::done();
        }
        f->target = weakest_wild(p, "meadow");
        if (!f->target.valid()) return Result::go_on();  // the meadow fills again
        if (cheb(w->player_cell(), f->target) <= w->parts.fight().fight_reach() && !w->walker_active()) {
            f->wait -= dt;
            if (f->wait <= 0) {
                f->wait = 0.35;
                // Press and release in one tick make a tap to open the fight; the steady hold
                // starts above once fight_active() is true. A tap that did not take is repeated
                // after 0.35 seconds.
                p.hold("attack", true);
                p.hold("attack", false);
            }
            return Result::go_on();
        }
        // walk_to() keeps the target it was made with, so another target needs a new task, which
        // also starts with a fresh click count.
        if (!f->walk || !(f->walking == f->target)) {
            f->walking = f->target;
            f->walk = std::make_shared<Task>(p.walk_to(f->target, true));
        }
        const Result r = (*f->walk)(dt);
        // A failed walk does not fail the step: the task is dropped and a new one is made on a
        // later tick, until the step's budget runs out.
        if (r.kind == Result::fail) f->walk.reset();
        return Result::go_on();
    };
}

// Throw traps (T) at the weakest monster near until the party or box grows; fetch more traps
// from the anvil when the bag runs out.
Task step_catch(QaPlay& p) {
    struct Catching {
        int start = -1;
        std::shared_ptr<Task> walk, refill;
        Cell walking;
        double wait = 0;
        int64_t deaths = -1;
        Rest rest;
    };
    auto c = std::make_shared<Catching>();
    return [&p, c](double dt) {
        // A refill in progress takes the whole tick. When it is done, the step falls through and
        // goes on with the hunt in the same tick.
        if (c->refill) {
            const Result r = (*c->refill)(dt);
            if (r.kind == Result::running) return r;
            c->refill.reset();
            if (r.kind == Result::fail) return Result::failed("more traps: " + r.why);
        }
        World* w = p.world();
        if (!w) return Result::go_on();
        // Taken once, at the first tick with a world. A catch shows as party and box together
        // having grown, whichever of them the monster went to.
        if (c->start < 0) c->start = p.caught();
        if (p.caught() > c->start) return Result::done();
        const int64_t deaths = eng::jint64(p.state().stats, "deaths", 0);
        if (c->deaths < 0) c->deaths = deaths;
        if (deaths > c->deaths) return Result::failed("the player fell");
        if (c->rest.step(p, w->parts.fight().fight_active() ? w->parts.fight().fight_target() : c->walking, dt))
            return Result::go_on();
        c->wait -= dt;
        if (c->wait > 0) return Result::go_on();
        if (Catch::best_trap(p.state().inventory, p.services().data->items).empty()) {
            // Out of traps during a fight, the step waits for the fight to end before it sets off.
            if (w->parts.fight().fight_active()) return Result::go_on();
            // gather() wants totals, so two are added to what the bag holds: with 1 log left the
            // goal is 3. The counts are read now, when the refill is built.
            c->refill = std::make_shared<Task>(QaPlay::chain(
                {gather_near(p, "tree", "logs", p.count("logs") + 2),
                 gather_near(p, "copper_rock", "copper_ore", p.count("copper_ore") + 2), craft_trip(p)}));
            return Result::go_on();
        }
        FightPort& fight = w->parts.fight();
        // Without `trap_reach` in the combat data, 3 cells count as within reach, diagonals
        // included.
        const int reach = eng::jint(p.services().data->combat, "trap_reach", 3);
        // A monster already in the fight stays the target; otherwise one from any zone will do.
        const Cell target = fight.fight_active() ? fight.fight_target() : weakest_wild(p, "");
        if (!target.valid()) return Result::go_on();
        if (cheb(w->player_cell(), target) <= reach && !w->walker_active()) {
            c->wait = 0.6;  // the throw flies and settles first
            p.tap_key(eng::keys::t);
            return Result::go_on();
        }
        if (!c->walk || !(c->walking == target)) {
            c->walking = target;
            c->walk = std::make_shared<Task>(p.walk_to(target, true));
        }
        if ((*c->walk)(dt).kind == Result::fail) c->walk.reset();
        return Result::go_on();
    };
}

// The character's save exists and reads back with what the run caught.
Task step_save(QaPlay& p) {
    return [&p](double) {
        Services& s = p.services();
        const std::string path = s.characters->path_for(p.state().run_id);
        if (!std::filesystem::exists(path)) return Result::go_on();  // the next autosave writes it
        const eng::JsonParse parsed = eng::read_json_file(path, "save");
        // Unlike a missing file, one that exists but does not parse fails the step at once.
        if (!parsed.ok || !parsed.value.is_object()) return Result::failed("the save does not read: " + parsed.error);
        const eng::Json& d = parsed.value;
        // A missing version reads as 0 and fails, as does one above SAVE_VERSION.
        if (eng::jint(d, "version", 0) <= 0 || eng::jint(d, "version", 0) > GameState::SAVE_VERSION)
            return Result::failed("the save has no version of this game");
        const size_t mons = eng::jarr(d, "party").size() + eng::jarr(d, "box").size();
        // A save written before the last catch holds fewer monsters, for example 1 where party and
        // box now have 2; the step waits for a newer one.
        if (mons < size_t(p.caught())) return Result::go_on();
        return Result::done();
    };
}

// A step the running game cannot play: the part it needs is not built.
std::string missing(QaPlay& p, const std::string& step) {
    // Gives the reason to skip, or an empty string when what the step needs is there. The steps
    // "new", "walk" and "save" are not named below, so this check does not skip them.
    World* w = p.world();
    if (!w) return "";
    if ((step == "fight" || step == "catch") && !w->parts.find<WildPort>()) return "no wild monsters";
    if (step == "catch" && !w->parts.find<TrapsPort>()) return "no traps";
    if (step == "gather" && !w->parts.find<InteractPort>()) return "no gathering";
    if ((step == "gather" || step == "craft" || step == "fight" || step == "catch") && !w->parts.find<WalkerPort>())
        return "no tap-to-walk";
    return "";
}

}  // namespace

std::vector<QaBot::Step> qa_steps(QaReach reach) {
    // The tasks hold plain references to this object, so each step's closure also captures the
    // shared_ptr, which keeps it alive as long as a step exists.
    auto play = std::make_shared<QaPlay>(reach);
    QaPlay& p = *play;
    struct Row {
        const char* name;
        double budget;
        Task task;
    };
    // The order matters: crafting uses what gathering brought, and catching starts with the traps
    // that were made. The tasks are built here, before the first tick, so the step functions may
    // read the world only inside their closures.
    std::vector<Row> rows = {
        {"new", 30, step_new(p)},       {"walk", 120, step_walk(p)},   {"gather", 240, step_gather(p)},
        {"craft", 240, step_craft(p)},  {"fight", 300, step_fight(p)}, {"catch", 300, step_catch(p)},
        {"save", 90, step_save(p)},
    };
    std::vector<QaBot::Step> steps;
    for (Row& r : rows) {
        // One flag per step: the check runs at the step's first tick with a world and is not
        // repeated.
        auto checked = std::make_shared<bool>(false);
        steps.push_back({r.name, r.budget, [play, name = std::string(r.name), task = std::move(r.task), checked](double dt) {
                             // The layout comes before the task because click_button() uses the
                             // button's rectangle as it stands at that moment.
                             play->look();
                             if (!*checked && play->world()) {
                                 *checked = true;
                                 if (std::string why = missing(*play, name); !why.empty()) return Result::skipped(why);
                             }
                             return task(dt);
                         }});
    }
    return steps;
}

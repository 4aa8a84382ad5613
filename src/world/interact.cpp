/*
 * Decides what a tap on a cell does and runs the gather that a tap on a node begins. try_interact
 * hands the cell to the first thing that claims it; for a node, _gather checks the conditions,
 * _start fixes the hits and the chance, and _tap counts one hit. update drives the cooldown, the
 * timing windows and the automatic hits, while held_tick repeats a held press; both feed back into
 * try_interact. Signal slots may cancel or replace the gather while it runs, so `_gen` numbers
 * each start and cancel and is compared after emitting.
 */
#include "world/interact.hpp"

#include <algorithm>
#include <cmath>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "core/pets.hpp"
#include "core/rounding.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "core/sound_sink.hpp"
#include "core/unlocks.hpp"
#include "engine/util/clock.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "world/cell_context.hpp"
#include "world/context_items.hpp"
#include "world/gather.hpp"

using eng::Json;

namespace {

// Seconds shown in a countdown: taken up to the next whole second.
int whole_up(double s) {
    // 2.1 s shows as 3; the clamp keeps huge values within the range of an int.
    const double up = std::ceil(s);
    return round_int(std::clamp(up, -1e9, 1e9));
}

// Fractions are dropped, not rounded: a perk value of 1.9 counts as 1.
int whole(double d) { return round_int(std::trunc(d)); }

// The station kinds a visitor may still open on a friend's island.
bool visitor_station(const std::string& kind) { return kind == "island" || kind == "trophy" || kind == "capes"; }

// Sets a flag for the length of one call.
struct Flag {
    bool& f;
    bool old;
    explicit Flag(bool& flag) : f(flag), old(flag) { f = true; }
    // Restores the earlier value instead of false, so a nested use does not end the outer one.
    ~Flag() { f = old; }
};

}  // namespace

// --- statics -----------------------------------------------------------------------------------

bool Interact::auto_on(const Settings* settings) {
    return settings ? settings->get(SettingKeys::AUTO_GATHER) : SettingKeys::AUTO_GATHER.def;
}

double Interact::tap_s(const Json& def) {
    const double s = eng::jnum(def, "tap_s", TAP_COOLDOWN);
    // An infinite pause would leave the cooldown running for good, so a value that is not finite
    // takes the default.
    return std::isfinite(s) ? std::max(MIN_TAP_S, s) : TAP_COOLDOWN;
}

// Lets _say_no see "Back in 12s" and "Back in 11s" as the same refusal.
std::string Interact::no_key(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c < '0' || c > '9') out.push_back(c);
    return out;
}

// --- making ------------------------------------------------------------------------------------

Interact::Interact(GameState& state, const Data& data, InteractView& w, InteractOptions options)
    : eng::Node("Interact"), world(w), _gs(state), _data(data), _opt(options) {
    rng.seed_from_clock();
    // Without a display each counted tap hits and no chance is drawn for it.
    sure_hits = !_opt.has_display;
    unlock_rolls = !sure_hits;
}

Interact::Interact(Services& s, InteractView& w)
    : Interact(*s.game_state, *s.data, w,
               InteractOptions{s.settings.get(), s.clock, s.has_display ? s.has_display() : true}) {}

// --- small helpers -----------------------------------------------------------------------------

const Json& Interact::_tuning() const { return eng::jobj(_data.feel, "gather"); }

std::string Interact::_key(Cell cell) const {
    // The id of the map in view goes first, and the state's own id stands in when there are no
    // cells or their id is empty. Timers are stored under this key, so reading and writing must
    // both build it here.
    const std::string& id = world.cells() && !world.cells()->world().map_id.empty() ? world.cells()->world().map_id
                                                                                : _gs.map_id;
    return GameState::timer_key(id, cell);
}

bool Interact::_regrowing(const std::string& key) const { return eng::jnum(_gs.node_timers, key, 0) > 0; }

std::string Interact::_item_name(const std::string& id) const {
    return eng::jstr(eng::jobj(_data.items, id), "name", id);
}

int Interact::_need(Cell cell, const Json& def) const {
    if (world.cells() && world.cells()->world().node_level) return world.cells()->world().node_level(cell, def);
    return eng::jint(def, "level", 1);
}

double Interact::_fraction() const {
    // With 6 of 8 hits left this is 0.25; without a total it reads as complete.
    return _hits_total > 0 ? 1.0 - double(_hits_left) / double(_hits_total) : 1.0;
}

void Interact::_play(const std::string& event, bool buzz) {
    if (SoundSink* snd = world.sound()) snd->play(event, buzz);
}

bool Interact::_give(const std::string& item_id, int64_t n) {
    if (item_id.empty() || !eng::jget(_data.items, item_id)) {
        eng::log_warn("interact: unknown item \"" + item_id + "\" not given");
        return false;
    }
    _gs.add_item(item_id, n);
    return true;
}

void Interact::_later(std::function<void()> fn) {
    // Outside a tree there is no deferral, so `fn` runs before this returns.
    if (tree()) call_deferred(std::move(fn));
    else fn();
}

void Interact::_set_held(const std::string& item_id) {
    world.set_held_tool(item_id);
}

// --- refusals, cancelling, the tool in the hand -------------------------------------------------

void Interact::_say_no(const std::string& text) {
    const std::string key = no_key(text);
    const eng::Clock& clock = _opt.clock ? *_opt.clock : eng::system_clock();
    const int64_t now = clock.ticks_ms();
    const double window_ms = eng::jnum(_data.feel, "refuse_repeat_s", 3.0) * 1000.0;
    // A repeat that is held back does not renew the time, so a refusal that keeps coming is said
    // again once the window has passed.
    if (key == _last_no && double(now - _last_no_t) < window_ms) return;
    _gs.say(text);
    _last_no = key;
    _last_no_t = now;
}

void Interact::cancel() {
    busy = false;
    _again = {};
    _target = {};
    // Tells a _tap or _gather still on the stack that its gather is gone. The hit counts and the
    // window clock stay as they are, because _start sets them anew.
    ++_gen;
    _set_held("");
}

// Drops the queued repeat alone; a gather that is under way goes on.
void Interact::stop_auto() { _again = {}; }

void Interact::_end_if_busy() {
    if (!busy) return;
    cancel();
    world.cancel_progress();
}

void Interact::show_tool(const std::string& item_id, double secs) {
    // During a gather the hand belongs to the gathering tool.
    if (busy) return;
    const Json* item = eng::jget(_data.items, item_id);
    if (!item) return;
    _set_held(item_id);
    // A duration that update counts down, not a point in time.
    _held_until = secs;
    world.update_weapon();
    if (eng::jstr(*item, "tool") == "hoe") world.swing_anim();
}

// --- dispatch ----------------------------------------------------------------------------------

void Interact::try_interact(Cell cell) {
    // A tap on another cell ends the running gather even when nothing there answers.
    if (busy && !(_target.cell == cell)) {
        cancel();
        world.cancel_progress();
    }
    const CellContext* c = world.cells();
    if (!c) return;

    // The first match takes the tap, so the order of these checks matters. People come before the
    // read-only test and can be talked to on a friend's island; the later branches are for one's
    // own.
    if (const std::string npc = c->npc_at(cell); !npc.empty()) {
        world.talk_to(npc);
        return;
    }
    const std::string station = c->station_at(cell);
    if (world.read_only()) {
        if (visitor_station(station)) {
            // A visitor gets a refusal on things that could be used at home, and silence on bare
            // ground.
            open_station.emit(station);
        } else if (!station.empty() || c->node_at(cell) || c->plot_at(cell) || c->chest_at(cell)) {
            std::string owner = eng::jstr(_gs.visit, "owner");
            if (owner.empty()) owner = "a friend";
            _say_no(eng::strf("Look, do not touch: this is %s's island.", owner.c_str()));
        }
        return;
    }
    if (c->wild(cell)) {
        world.fight_wild(cell);
        return;
    }
    if (c->plot_at(cell)) {
        if (const std::string reply = world.plot_interact(cell); !reply.empty()) _say_no(reply);
        return;
    }
    if (c->inside(cell) && c->letter(cell) == "~" && _gs.inventory.contains("bucket")) {
        world.fill_bucket();
        return;
    }
    if (!station.empty()) {
        open_station.emit(station);
        return;
    }
    if (c->chest_at(cell)) {
        world.open_chest(cell);
        return;
    }
    if (const MapNode* node = c->node_at(cell)) {
        const MapNode copy = *node;  // the map may change under the slots of what follows
        _gather(cell, copy);
    }
}

// --- the gather step ---------------------------------------------------------------------------

void Interact::_gather(Cell cell, const MapNode& node) {
    // These checks run at each tap, not just the first, so a gather ends when its node starts to
    // regrow or its tool leaves the bag.
    const Json* found = eng::jget(_data.nodes, node.id);
    if (!found || !found->is_object()) {
        if (_warned_nodes.insert(node.id).second)
            eng::log_warn("interact: unknown node \"" + node.id + "\" is not gathered");
        _end_if_busy();
        return;
    }
    const Json& def = *found;
    const std::string key = _key(cell);
    const std::string skill = eng::jstr(def, "skill");

    // Regrowing.
    const double left = eng::jnum(_gs.node_timers, key, 0);
    if (left > 0) {
        if (skill == "mining" && Unlocks::open(_gs.effects(), "prospect"))
            _gs.say(Unlocks::prospect_text(eng::jstr(def, "name"), _item_name(eng::jstr(def, "item")), left));
        else
            _say_no(eng::strf("Nothing left here yet. Back in %ds.", whole_up(left)));
        _end_if_busy();
        return;
    }
    // Level.
    const int level = _gs.skill_level(skill);
    const int need = _need(cell, def);
    if (!Gather::can_gather(level, need)) {
        _say_no(eng::strf("You need %s level %d.", skill_title(skill).c_str(), need));
        _end_if_busy();
        return;
    }
    // Tool.
    const std::string tool = eng::jstr(def, "tool");
    std::string tool_id;
    // A node that names no tool is worked as if with the first tier.
    int tier = 1;
    if (!tool.empty()) {
        tool_id = Gather::best_tool_id(_gs.inventory, _data.items, tool);
        if (tool_id.empty()) {
            _say_no(eng::strf("You need %s for that. Smith one at the anvil.", Gather::tool_name(tool).c_str()));
            _end_if_busy();
            return;
        }
        // A tool whose tier is missing or broken still works as the first tier.
        tier = std::max(1, Gather::best_tool_tier(_gs.inventory, _data.items, tool));
    }
    if (!busy) {
        // _start raises `_gen` by exactly one, so any other difference means that a slot cancelled
        // or restarted the gather. If it still stands, the same tap goes on to count as the first
        // hit.
        const uint64_t gen = _gen;
        _start(cell, node, def, level, need, tier, tool_id);
        if (gen + 1 != _gen || !busy) return;  // a slot of `started` ended or replaced it
    }
    _tap();
}

void Interact::_start(Cell cell, const MapNode& node, const Json& def, int level, int need, int tier,
                      const std::string& tool_id) {
    const std::string skill = eng::jstr(def, "skill");
    const EffectSources src = _gs.effects();
    const Json& tuning = _tuning();

    _target = {};
    _target.cell = cell;
    _target.def = def;
    _target.key = _key(cell);
    _target.node_id = node.id;
    // Automatic hits stop once the player has left this cell.
    _target.from = world.player_cell();

    _held_until = 0;
    _set_held(tool_id);
    world.select_id(tool_id);

    // Seven hits with a perk cut of 1.9 become 7 - 1 = 6. The floor of 1 is applied before the
    // pet's share, so the helper works on a valid count.
    int hits = Gather::hits_for(eng::jint(def, "hits", 1), level, need, tier) - whole(Perks::v(src, "hits_cut", skill));
    hits = std::max(1, hits);
    if (Pets::enabled(_data.combat)) {
        const std::optional<double> share = world.pet_help_for(skill);
        if (share && *share > 0) {
            _target.pet = true;
            hits = PetHelp::hits_with(hits, *share);
        }
    }
    _hits_total = _hits_left = hits;

    const double stars = tool_id.empty() ? 0.0 : _gs.tool_star_bonus(tool_id);
    // The stars are added after the tuning's clamp and can lift the chance past hit_max: 0.95 +
    // 0.1 ends at 1.0.
    _target.chance = std::min(1.0, Gather::hit_chance(level, need, tier, tuning) + stars);
    if (Perks::on(src, "steady", skill) && level > need) _target.chance = 1.0;

    _moment_t = Gather::next_moment(tuning, rng);
    // The state must be complete before `started` is emitted, because a slot may cancel at once
    // and _gather detects that by `_gen`.
    busy = true;
    ++_gen;
    started.emit(hits);

    Settings* settings = _opt.settings;
    if (!auto_on(settings) && settings && !settings->get(SettingKeys::HINT_TAP_SEEN)) {
        settings->set_value(SettingKeys::HINT_TAP_SEEN.name, true);
        _gs.say(eng::strf("Tap again to %s.", Gather::verb(skill, false).c_str()));
    } else if (_target.pet) {
        const std::string mon = world.pet_name();
        _gs.say(eng::strf("You start %s... %s helps.", Gather::verb(skill, true).c_str(), mon.c_str()));
    } else {
        _gs.say(eng::strf("You start %s...", Gather::verb(skill, true).c_str()));
    }
}

int Interact::moment_hits(std::string_view skill) const {
    // The two parts are cut to whole numbers separately: 3.9 and 0.6 make 3, not 4.
    return whole(Gather::moment_hits_base(_tuning())) + whole(Perks::v(_gs.effects(), "moment_hits", skill));
}

// --- the counted tap ---------------------------------------------------------------------------

void Interact::_tap() {
    if (_cd > 0) return;
    const double ts = tap_s(_target.def);
    _cd = ts;
    // The held repeat waits as long as the cooldown, so a tap and a hold do not both strike.
    _hold_t = ts;
    // A negative clock means an open window. Automatic hits never claim it, so the bonus is left
    // for the player's own tap.
    const bool window = _moment_t < 0 && !_auto_hit;
    const Cell cell = _target.cell;
    const eng::Vec2 centre = CellContext::cell_center(cell);
    const std::string skill = eng::jstr(_target.def, "skill");
    const uint64_t gen = _gen;
    auto gone = [&] { return gen != _gen || !busy; };

    // The cooldown is already spent here, so tapping early costs time and brings no progress.
    if (Unlocks::needs_bite(_target.def) && !window) {
        world.fx().text(centre + eng::Vec2{4, -8}, "Wait for the Bite", {0.6f, 0.8f, 1.0f}, 9);
        _play("swing", false);
        return;
    }
    if (window) {
        const int n = moment_hits(skill);
        _hits_left -= n;
        // Stays set for the rest of this gather, whatever the later taps do.
        _target.moment_xp = true;
        // Closes the window at once, so one window pays for one tap.
        _moment_t = Gather::next_moment(_tuning(), rng);
        _cue_hit(n);
    } else {
        if (!sure_hits && rng.randf() >= _target.chance) {
            world.fx().text(centre + eng::Vec2{4, -8}, "Miss", {0.6f, 0.7f, 1.0f}, 9);
            _play("swing", false);
            progress.emit(_fraction());
            // A slot may have ended the gather, and then the rest of this tap must not touch its
            // successor. The test follows each emit that has more work behind it.
            if (gone()) return;
            missed.emit(cell);
            return;
        }
        _hits_left -= 1;
    }
    // A window can take more than is left: 2 hits left minus 3 gives -1, which would push the
    // fraction above 1 and miss the test for 0 below.
    _hits_left = std::max(0, _hits_left);
    if (_target.pet) world.pet_helped_hit(centre);
    hit.emit(cell);
    if (gone()) return;
    _auto_n = _auto_hit ? _auto_n + 1 : 0;
    // The player's own hits ask for a buzz each time, automatic ones at every third in a row.
    _play("gather_hit_" + skill, !_auto_hit || _auto_n % 3 == 0);
    progress.emit(_fraction());
    if (gone()) return;
    if (_hits_left == 0) _finish();
}

// --- timing windows and their cues -------------------------------------------------------------

void Interact::_windows(double dt) {
    if (_moment_t > 0) {
        // `_moment_t` holds both phases: above 0 it counts down to the next window, below 0 it
        // counts up to the closing of the open one. A window of 0.65 s with an extra of 0.2 starts
        // at -0.78.
        _moment_t -= dt;
        if (_moment_t <= 0) {
            const std::string skill = eng::jstr(_target.def, "skill");
            const double extra = Perks::v(_gs.effects(), "moment_window", skill);
            _moment_t = -Gather::window_s(_tuning()) * (1.0 + extra);
            _cue_open();
        }
    } else {
        // A window is open (a clock of exactly 0 is one that closes at once).
        _moment_t += dt;
        if (_moment_t >= 0) _moment_t = Gather::next_moment(_tuning(), rng);
    }
}

void Interact::_cue_open() {
    if (!world.fx().on()) return;
    const std::string skill = eng::jstr(_target.def, "skill");
    const eng::Color color = Gather::cue_color(_tuning(), skill);
    const eng::Vec2 centre = CellContext::cell_center(_target.cell);
    world.fx().text(centre + eng::Vec2{0, -12}, Gather::cue_word(_tuning(), skill), color, 11);
    world.fx().particles(centre, color, 6);
    world.vibrate(Json(15));
}

void Interact::_cue_hit(int hits) {
    if (!world.fx().on()) return;
    const eng::Color color = Gather::cue_color(_tuning(), eng::jstr(_target.def, "skill"));
    const eng::Vec2 centre = CellContext::cell_center(_target.cell);
    world.fx().particles(centre, color, 14);
    world.fx().text(centre + eng::Vec2{0, -16}, eng::strf("x%d!", hits), color, 13);
    world.vibrate(Json::array({30, 30, 60}));
}

// --- per frame and the held repeat -------------------------------------------------------------

void Interact::update(double dt) {
    if (_cd > 0) _cd -= dt;
    if (_held_until > 0) {
        _held_until -= dt;
        if (_held_until <= 0 && !busy) _set_held("");
    }
    if (busy) _windows(dt);
    if (!auto_on(_opt.settings)) return;

    // Automatic hits give way to a held press. Nodes that need a bite are left out, because an
    // automatic hit never counts as inside a window and could make no progress there.
    if (busy && _cd <= 0 && !held && !touch_cell.valid() && !Unlocks::needs_bite(_target.def)) {
        const Cell here = world.player_cell();
        if (!(here == _target.from)) {
            cancel();
            world.cancel_progress();
            return;
        }
        // Reaches _tap through try_interact, which has no parameter for it.
        Flag automatic(_auto_hit);
        try_interact(_target.cell);
    } else if (!busy && _again.valid() && _cd <= 0) {
        // Taken out before the attempt, so it is tried once, and a cell queued during the call is
        // not overwritten.
        const Cell c = std::exchange(_again, Cell{});
        if (world.cells() && world.cells()->node_at(c) && !_regrowing(_key(c))) try_interact(c);
    }
}

void Interact::held_tick(double delta) {
    if (!held && !touch_cell.valid()) {
        _hold_t = 0;
        _fresh = true;
        return;
    }
    _hold_t -= delta;
    // The small margin absorbs rounding left by the repeated subtraction. The returns below leave
    // the timer run out, so the next tick looks again.
    if (_hold_t > 0.0001) return;
    const Cell cell = touch_cell.valid() ? touch_cell
                      : busy             ? _target.cell
                                         : world.facing_cell();
    const Cell here = world.player_cell();
    if (!world.cells() || CellContext::chebyshev(cell, here) > 1) return;
    const MapNode* node = world.cells()->node_at(cell);
    if (!node || _regrowing(_key(cell))) return;
    // A new press waits for the cooldown of an earlier tap; from its second strike on, a hold
    // follows its own timer.
    if (_fresh && _cd > 0) return;
    _fresh = false;
    // Set before the call because a refusal never reaches _tap, and without it the refused cell
    // would be tried at every tick.
    _hold_t = tap_s(eng::jobj(_data.nodes, node->id));
    // Both timers run separately, and a remainder here would make _tap drop the strike.
    _cd = 0;
    try_interact(cell);
}

std::vector<std::string> Interact::context_items(const std::string& kind, const eng::Json& info) const {
    return ContextItems::for_cell(kind, info, _gs.inventory, _data.items, _data.crops, _gs.skill_level("farming"));
}

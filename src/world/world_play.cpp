// The world root's play rules: the cell context, taps, the map's input and the hold step.
#include "core/secrets.hpp"
#include "core/services.hpp"
#include "core/view.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "core/home_island.hpp"
#include "core/settings_keys.hpp"
#include "world/markers.hpp"
#include "world/player_move.hpp"
#include "world/world_play.hpp"
#include "world/world.hpp"

namespace {

// Stands for "no cell". player_cell() and the context hand it out while there is no player node,
// so callers test valid() before doing arithmetic on a cell.
const Cell NONE{-1, -1};

}  // namespace

// Null in two cases: no live part implements WalkerPort, or the one that does is not a WalkerPart.
// Code that only needs to stop, go or ask goes through the port instead and needs no null test.
Walker* World::walker() const {
    auto* w = dynamic_cast<WalkerPart*>(parts.find<WalkerPort>());
    return w ? &w->walker : nullptr;
}

void World::walker_stop() { parts.walker().walker_stop(); }

bool World::walker_go(Cell c) { return parts.walker().walker_go(c); }

bool World::walker_active() const { return parts.walker().walker_active(); }

// Worked out from the node's position on every call, so it follows a walk in progress and never
// lags behind the sprite.
Cell World::player_cell() const {
    eng::Node2D* p = player.get();
    return p ? cell_at(p->position) : NONE;
}

// Brings the shared _cw up to date and returns the one _cell_ctx, so every caller gets the same
// object. Call it at the moment of asking: the player's cell, position and facing in it are those
// of the latest call.
const CellContext& World::context() {
    // Each hook asks its port and is there exactly while a part implements the port, so a part
    // adopted later is seen and an absent one keeps the context's short paths (no context items:
    // no context records are built); nothing is copied.
    if (!_cw.node_hidden) _cw.node_hidden = [this](const MapNode& n) { return _node_hidden(n.id); };
    // Installed once and never renewed: the lambda reads map_id and the secrets when it runs, so a
    // change of map needs no new hook.
    if (!_cw.node_level)
        _cw.node_level = [this](Cell c, const eng::Json& def) { return Secrets::node_level(_s.data->secrets, map_id, c, def); };
    // The hooks are touched only when presence flips. With a part newly adopted, false != true
    // installs them; on the next call true == true and nothing is assigned. The lambdas ask the
    // port at call time, so a replaced part is followed without a flip.
    if (const bool wild = parts.find<WildPort>(); bool(_cw.wild_at) != wild) {
        _cw.wild_at = wild ? decltype(_cw.wild_at)([this](Cell c) { return parts.wild().wild_at(c); }) : nullptr;
        _cw.wild_cells = wild ? decltype(_cw.wild_cells)([this] { return parts.wild().wild_cells(); }) : nullptr;
    }
    // plot_state alone is tested for both hooks, so the two must always be set and cleared
    // together.
    if (const bool plots = parts.find<PlotsPort>(); bool(_cw.plot_state) != plots) {
        _cw.plot_state = plots ? decltype(_cw.plot_state)([this](Cell c) { return parts.plots().plot_state(c); }) : nullptr;
        _cw.plot_text = plots ? decltype(_cw.plot_text)([this](Cell c) { return parts.plots().plot_text(c); }) : nullptr;
    }
    if (const bool bots = parts.find<BotsPort>(); bool(_cw.bot_at) != bots)
        _cw.bot_at = bots ? decltype(_cw.bot_at)([this](Cell c) { return parts.bots().bot_at(c); }) : nullptr;
    if (const bool items = parts.find<ContextItemsPort>(); bool(_cw.for_cell) != items) {
        if (items)
            _cw.for_cell = [this](const std::string& kind, const eng::Json& info) {
                return parts.context_items().context_items(kind, info);
            };
        else
            _cw.for_cell = nullptr;
    }
    const Data& d = *_s.data;
    _cw.map = &map;
    if (_cw.map_id != map_id) _cw.map_id = map_id;
    _cw.legend = &d.legend;
    _cw.npcs = &d.npcs;
    _cw.nodes = &d.nodes;
    // The bag and the node timers are null together while there is no game state, and are read
    // anew on each call so that they follow a state that is set or replaced later.
    _cw.bag = _s.game_state ? &_s.game_state->inventory : nullptr;
    _cw.node_timers = _s.game_state ? &_s.game_state->node_timers : nullptr;
    eng::Node2D* p = player.get();
    _cw.player_cell = p ? cell_at(p->position) : NONE;
    // Without a player this is the zero vector, which is also a real point on the map; only the
    // cell beside it tells the two apart.
    _cw.player_pos = p ? p->position : eng::Vec2{};
    _cw.facing = facing();
    return _cell_ctx;
}

// A snapshot of the fight and battle state for the context's decisions. The fight values come
// through the port, so without a fight part they are the null object's answers.
TapCase World::tap_case() const {
    TapCase tc;
    tc.battle = parts.get("battle") != nullptr;
    tc.bots_part = parts.get("bots") != nullptr;
    tc.combat_player = eng::jstr(_s.data->combat, "mode", "player") == "player";
    const FightPort& fight = parts.fight();
    tc.fight_active = fight.fight_active();
    tc.fight_target = fight.fight_target();
    tc.reach = fight.fight_reach();
    return tc;
}

// Turns the player by the offset from their own cell: from (4,7) towards (6,7) the offset is
// {2,0}. The player's own cell would give {0,0}, which has no direction, so it is left out along
// with a missing player.
void World::face_cell(Cell c) {
    const Cell pc = player_cell();
    if (!pc.valid() || c == pc) return;
    avatar().set_player_facing(PlayerMove::face({c.x - pc.x, c.y - pc.y}));
}

// The context decides and this method carries it out. True means an act was handed to a part, not
// that the part achieved something.
bool World::tap_cell(Cell c) {
    const CellContext& ctx = context();
    const TapCase tc = tap_case();
    const TapDecision d = ctx.tap_cell(c, tc);
    // Comes before the switch, so a tap can turn the player and still return false when there is
    // no act.
    if (d.face) face_cell(c);
    switch (d.act) {
        case TapAct::none: return false;
        case TapAct::chat_bot: parts.bots().chat_with_bot(ctx.bot(c)); break;
        case TapAct::fight_wild: fight_wild(c); break;
        case TapAct::swing: parts.fight().swing(); break;
        case TapAct::interact: parts.interact().try_interact(c); break;
    }
    return true;
}

// Acts on context_cell and context_kind as the last _update_context() left them, which is what the
// HUD's list was built from, and not on a fresh pick.
bool World::use_context_item(const std::string& id) {
    ContextUseCase uc;
    uc.cell = context_cell;
    uc.kind = context_kind;
    uc.battle = parts.get("battle") != nullptr;
    uc.read_only = map_id == HomeIsland::VISIT_ID;
    // The leading :: is needed: inside this method the plain name would find the member itself,
    // which hides the free function.
    const ContextUse use = ::use_context_item(id, uc, player_cell(), _s.data->crops, _s.data->items);
    if (!use.ok) return false;
    if (use.face) face_cell(context_cell);
    if (use.plant) {
        // plant() reports through its returned text; an empty one means there is nothing to tell
        // the player.
        const std::string line = parts.plots().plant(context_cell, id);
        if (!line.empty() && _s.game_state) _s.game_state->say(line);
    } else {
        parts.interact().try_interact(context_cell);
    }
    // Using an item can change what the cell offers while the player neither moves nor turns, so
    // the context step is forced rather than left to notice a change.
    _ctx.force();
    return true;
}

// The walk is stopped only after the tap has acted, so pressing enter with nothing in reach leaves
// a walk running. False lets unhandled_input() go on to its later steps.
bool World::enter_act() {
    if (!player.get() || parts.get("battle") || editing) return false;
    const TapCase tc = tap_case();
    const Cell target = context().enter_target(tc);
    if (!target.valid() || !tap_cell(target)) return false;
    walker_stop();
    // Registers the key as the current hold; the enter release at the top of unhandled_input()
    // ends it.
    _input->enter_hold(target);
    return true;
}

// Follows the same order as attack_pressed(): a running fight counts at any distance, otherwise a
// wild one must be within reach. Change the two together, or the answer here will not match what
// the press does.
bool World::attack_available() {
    if (parts.get("battle") || !parts.get("wild")) return false;
    if (parts.fight().fight_active()) return true;
    return context().nearest_wild(parts.fight().fight_reach()).valid();
}

void World::attack_pressed() {
    if (parts.get("battle")) return;
    FightPort& fight = parts.fight();
    if (fight.fight_active()) {
        fight.swing();
        return;
    }
    // With no fight running, the press starts one with the nearest wild one in reach, turning the
    // player first. Only when there is none does the message appear.
    const Cell c = context().nearest_wild(fight.fight_reach());
    if (c.valid()) {
        face_cell(c);
        fight_wild(c);
        return;
    }
    if (_s.game_state) _s.game_state->say(NOTHING_TO_ATTACK);
}

bool World::long_press(Cell c, bool force) {
    LongPressCase lp;
    lp.battle = parts.get("battle") != nullptr;
    lp.paused = tree() && tree()->paused();
    // Passing false only looks at the editor. It is made further down, once there is a target to
    // open, so a long press on nothing does not build it.
    lp.editor_open = editor(false).editor_open();
    if (lp.battle || lp.paused || lp.editor_open) return false;
    // Stops the walk before the target is known, so a long press that opens nothing still ends the
    // walk.
    walker_stop();
    const CellContext& ctx = context();
    lp.inside = ctx.inside(c);
    // The inside test comes first and short-circuits, so can_act_on() is not asked about a cell
    // off the map.
    lp.can_act = lp.inside && ctx.can_act_on(c, tap_case());
    lp.force = force;
    // An empty result means nothing to open. Otherwise its first two entries must be strings, as
    // they are passed on to open_retile() in that order.
    const eng::Json target = long_press_target(lp, ctx.resolve_retile(c));
    if (target.empty()) return false;
    // The editor is made on first use; without one nothing opens.
    if (!editor(true).open_retile(target[0].get<std::string>(), target[1].get<std::string>(), c)) return false;
    if (_s.sfx) _s.sfx->play("ui_select");
    return true;
}

// Collects the screen areas that belong to controls, hotbar and spell bar; the last two add one
// only when they report a rectangle. The point is in screen coordinates, so test it before
// converting to the world.
bool World::touch_blocked(eng::Vec2 screen) const {
    std::vector<eng::Rect2> rects = parts.controls().touch_rects();
    if (auto r = parts.hud().hotbar_rect()) rects.push_back(*r);
    if (const SpellBarPort* bar = parts.find<SpellBarPort>())
        if (auto r = bar->spell_bar_rect()) rects.push_back(*r);
    return WorldInput::touch_blocked(screen, rects);
}

// Hands the input its hooks, which hold this World and look up the parts when they run. Parts made
// or adopted after this call are therefore reached too.
void World::_make_input() {
    WorldInputHooks h;
    h.battle = [this] { return parts.get("battle") != nullptr; };
    h.tap_cell = [this](Cell c) { return tap_cell(c); };
    h.can_retile = [this](Cell c) { return !context().resolve_retile(c).empty(); };
    h.walker_stop = [this] { walker_stop(); };
    h.walker_go = [this](Cell c) { return walker_go(c); };
    h.long_press = [this](Cell c) { return long_press(c); };
    h.hint = [this](const std::string& t) { parts.hud().hint(t); };
    h.restore_hint = [this] { restore_hint(); };
    // The mark is made at the first hold that shows it, which is why the hiding hook has to allow
    // for there being none yet.
    h.show_hold_mark = [this](eng::Vec2 centre, float progress) {
        if (!_hold_mark) _hold_mark = add<HoldMark>();
        _hold_mark->show_at(centre, progress);
    };
    h.hide_hold_mark = [this] {
        if (_hold_mark) _hold_mark->set_visible(false);
    };
    h.touch_cell = [this](Cell c) { parts.interact().set_touch_cell(c); };
    _input = std::make_unique<WorldInput>(std::move(h));
}

// --- the frame's input and context steps ------------------------------------------------------

void World::_hold_actions(double delta) {
    // ms_clock wins when it is set, then the clock service; without either the time stays at 0.
    const int64_t now = ms_clock ? ms_clock() : (_s.clock ? _s.clock->ticks_ms() : 0);
    // Stepped before the battle test, so the hold keeps being updated during a battle while the
    // attacks below are skipped.
    _input->hold_step(float(delta), now);
    if (parts.get("battle")) return;
    eng::Input* in = _s.input;
    if (in && in->just_pressed("attack")) attack_pressed();
    // Asks again on every frame while the hold or a key lasts. In a fight, the frame of the attack
    // press can call swing() twice: once through attack_pressed() and once here.
    if (FightPort& fight = parts.fight(); fight.fight_active() &&
        (_input->held() || (in && (in->is_action_pressed("attack") || in->is_action_pressed("interact")))))
        fight.swing();
}

void World::_update_context(double delta) {
    // The HUD's context list is the step's only reader: without a HUD the step is skipped.
    HudPort* hud = parts.find<HudPort>();
    if (!hud || !player.get()) return;
    const Cell pc = player_cell();
    if (!_ctx.due(pc, facing(), float(delta))) return;
    const TapCase tc = tap_case();
    // In a battle or fight the list is emptied and so is the kind, so no item from before stays on
    // offer. context_cell keeps its old value.
    if (tc.battle || tc.fight_active) {
        context_kind.clear();
        hud->set_context({});
        return;
    }
    const ContextPick pick = context().context_pick(pc, facing());
    // Cell and kind are stored along with the list the HUD gets, because use_context_item() later
    // receives only the id and takes the rest from here.
    context_cell = pick.cell;
    context_kind = pick.kind;
    hud->set_context(pick.ids);
}

bool World::unhandled_input(const eng::InputEvent& e) {
    if (!_input) return false;
    WorldInput& in = *_input;
    const bool battle = parts.get("battle") != nullptr;
    // 1. Releases first.
    if (e.kind == eng::InputKind::key && !e.pressed && (e.key == eng::keys::enter || e.key == eng::keys::kp_enter)) {
        // Enter may be released while a finger or the mouse owns the hold; the test keeps that
        // release from ending someone else's hold.
        if (in._hold_index == WorldInput::ENTER_ID) in.enter_release();
    }
    if (e.kind == eng::InputKind::touch && !e.pressed) in.release(int(e.finger));
    if (e.kind == eng::InputKind::touch_drag) in.drag(int(e.finger), {e.x, e.y});
    // Mouse events that stem from a touch are ignored here and below, since the touch event itself
    // is already handled and would otherwise count twice.
    if (e.kind == eng::InputKind::mouse_button && !e.pressed && e.button == 1 && !e.from_touch)
        in.release(WorldInput::MOUSE_ID);
    if (e.kind == eng::InputKind::mouse_motion && !e.from_touch) in.drag(WorldInput::MOUSE_ID, {e.x, e.y});
    // 2. The world sees nothing else while paused (it is not called at all then).
    if (tree() && tree()->paused()) return false;
    // 3. The wheel.
    if (e.kind == eng::InputKind::mouse_wheel && !e.from_touch) {
        const bool ctrl = e.ctrl();
        switch (WorldInput::wheel(e.wheel_y, ctrl)) {
            case WorldInput::Wheel::zoom_in:
            case WorldInput::Wheel::zoom_out:
                // Steps from the saved zoom, not from the one on screen.
                set_zoom(View::step(View::saved_zoom(_s),
                                    WorldInput::wheel(e.wheel_y, ctrl) == WorldInput::Wheel::zoom_in ? 1 : -1,
                                    View::is_pc(_s)));
                break;
            case WorldInput::Wheel::slot_back: parts.hud().select_step(-1); break;
            case WorldInput::Wheel::slot_forward: parts.hud().select_step(1); break;
            case WorldInput::Wheel::none: return false;
        }
        return true;
    }
    // 4. Keys.
    if (e.kind == eng::InputKind::key && e.pressed && !e.echo && !battle) {
        const bool editor_open = editor(false).editor_open();
        const int spell = parts.magic().spell_index(e.key);
        const WorldInput::KeyMatch m = WorldInput::key_action(e.key, e.mods, editor_open, spell);
        HudPort& hud = parts.hud();
        switch (m.act) {
            case WorldInput::KeyAct::none: break;
            case WorldInput::KeyAct::select_slot: {
                hud.select_slot(m.index);
                const std::string id = hud.selected_id();
                // During a fight, choosing a slot that holds a trap also uses it at once; outside
                // a fight the slot is only selected.
                if (!id.empty() && parts.fight().fight_active() &&
                    eng::jstr(eng::jobj(_s.data->items, id), "kind") == "trap")
                    hud.use_selected();
                return true;
            }
            case WorldInput::KeyAct::enter:
                // When nothing is in reach the event is not consumed and can still match a named
                // action below.
                if (enter_act()) return true;
                break;
            case WorldInput::KeyAct::use_selected:
                hud.use_selected();
                return true;
            case WorldInput::KeyAct::cast: parts.magic().cast(m.index); return true;
            case WorldInput::KeyAct::throw_trap: parts.traps().throw_best_trap(); return true;
            case WorldInput::KeyAct::open_map: parts.book().open_book("map"); return true;
            case WorldInput::KeyAct::zoom_in:
            case WorldInput::KeyAct::zoom_out:
                set_zoom(View::step(View::saved_zoom(_s), m.act == WorldInput::KeyAct::zoom_in ? 1 : -1, View::is_pc(_s)));
                return false;
        }
    }
    // 5-7. Clicks and touches on the map.
    auto world_point = [this](float x, float y) { return tree() ? tree()->screen_to_world({x, y}) : eng::Vec2{x, y}; };
    if (e.kind == eng::InputKind::mouse_button && e.pressed && !e.from_touch && !battle) {
        const eng::Vec2 at = world_point(e.x, e.y);
        // The press gets both the snapped cell, which is what the tap acts on, and the raw screen
        // point, the same coordinates that drags report.
        if (e.button == 1 && !e.ctrl() && !e.shift())
            return in.press(WorldInput::MOUSE_ID, context().snap_tap(at), {e.x, e.y});
        // Middle click, or left click with ctrl or shift, stands in for a long press with force
        // set. The click counts as handled even if nothing opens.
        if (e.button == 3 || (e.button == 1 && (e.ctrl() || e.shift()))) {
            long_press(cell_at(at), true);
            return true;
        }
    }
    if (e.kind == eng::InputKind::touch && e.pressed && !battle) {
        if (touch_blocked({e.x, e.y})) return false;
        return in.press(int(e.finger), context().snap_tap(world_point(e.x, e.y)), {e.x, e.y});
    }
    // 8. Named actions.
    static constexpr std::pair<const char*, const char*> TABS[] = {
        {"inventory", "bag"}, {"skills", "skills"}, {"party", "party"}, {"quests", "quests"}};
    // Not guarded by the battle test, unlike the edit action after it, so the book's tabs open
    // during a battle as well.
    for (const auto& [action, tab] : TABS)
        if (e.is_action_pressed(action)) {
            parts.book().open_book(tab);
            return true;
        }
    if (e.is_action_pressed("edit") && !battle) {
        editor(true).open_editor("map");
        return true;
    }
    return false;
}

// --- the walker and the markers ---------------------------------------------------------------

WalkerPart::WalkerPart(World& w) : eng::Node2D("Walker"), walker(w.map, {}), _w(w) {
    marker = add<WalkMarker>();
    WalkerHooks h;
    h.player_cell = [this] { return _w.player_cell(); };
    h.usable = [this](Cell c) { return _w.context().usable(c); };
    // The port returns a pointer to the creature; the walker only needs to know whether there is
    // one.
    h.wild_at = [this](Cell c) { return _w.parts.wild().wild_at(c) != nullptr; };
    h.bot_at = [this](Cell c) { return _w.parts.bots().bot_at(c); };
    h.bot_cell = [this](const std::string& n) { return _w.parts.bots().bot_cell(n); };
    // Gathering and its progress display belong to different parts, so both have to be cancelled
    // or the bar would outlast the work.
    h.cancel_gather = [this] {
        _w.parts.interact().gather_cancel();
        _w.parts.hud().cancel_progress();
    };
    h.disengage = [this] { _w.parts.fight().disengage(); };
    h.tap_cell = [this](Cell c) { _w.tap_cell(c); };
    h.chat_with_bot = [this](const std::string& n) { _w.parts.bots().chat_with_bot(n); };
    h.show_marker = [this](eng::Vec2 at) { marker->show_at(at); };
    h.hide_marker = [this] { marker->set_visible(false); };
    // The member is first built with empty hooks and replaced here once they are filled. The hooks
    // hold this part's address, so the part must stay where it is in memory.
    walker = Walker(w.map, std::move(h));
}

void FocusPart::process(double dt) {
    const FightPort& fight = _w.parts.fight();
    // Without a settings service the marker is shown; only a setting that is present and off hides
    // it.
    const bool hidden = fight.fight_active() || _w.parts.get("battle") || _w.editing || _w.walker_active() ||
                        (_w.services().settings && !_w.services().settings->get(SettingKeys::FOCUS_MARKER));
    Marks::FocusPick pick;
    std::string tool;
    if (!hidden) {
        pick = Marks::focus_pick(_w.context(), fight.fight_reach());
        // The tool is looked up for nodes alone; for other picks it stays empty.
        if (pick.kind == "node")
            if (const MapNode* n = _w.context().node_at(pick.cell))
                tool = eng::jstr(eng::jobj(_w.services().data->nodes, n->id), "tool");
    }
    const GameState* gs = _w.services().game_state.get();
    // Runs while hidden too, with an empty pick, so the state hears about the hiding. A returned
    // id is then selected in the HUD.
    const std::string ready = state.update(hidden, pick, tool, gs ? gs->inventory : eng::empty_object(),
                                           _w.services().data->items, float(dt));
    if (!ready.empty()) _w.parts.hud().select_id(ready);
    set_visible(state.shown());
    // Moved only while shown, so a hidden marker keeps its last place.
    if (state.shown()) position = World::cell_centre(state.cell);
}

void TargetPart::process(double dt) {
    const FightPort& fight = _w.parts.fight();
    // No fight gives an invalid cell, and the sprite lookup is then skipped. A target without a
    // sprite ends the same way: the marker is hidden.
    const Cell target = fight.fight_active() ? fight.fight_target() : Cell{-1, -1};
    eng::Node2D* sprite = target.valid() ? _w.parts.wild().wild_sprite(target) : nullptr;
    if (!sprite) {
        set_visible(false);
        return;
    }
    follow(sprite->position, float(dt));
}

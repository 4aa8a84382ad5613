/*
 * Wires the world to its parts through closures, so parts reach each other by way of the World
 * instead of holding direct links. A factory table builds the HUD, the interaction driver and
 * three smaller parts, and the scene registration creates a World around that table. Calls run
 * from a part into the World through callbacks given at construction, and from the World into
 * parts through its seams, which are tested when called. The closures hold raw pointers and
 * references, so the services, the scene switcher and the World must outlive their use.
 */
#include "app/world_scene.hpp"

#include "app/scenes.hpp"
#include "core/services.hpp"
#include "core/settings_keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "ui/hud/hud.hpp"
#include "core/home_island.hpp"
#include "core/save_load.hpp"
#include "world/interact.hpp"
#include "world/world.hpp"
#include "world/world_play.hpp"

namespace {

// The cast is unchecked, so the factories below may only be called with a node that really is a
// World.
World& world_of(eng::Node& n) { return static_cast<World&>(n); }

// Services keeps ownership of the state, settings and sound passed here as raw pointers; the World
// is captured by pointer and read afresh on each call.
std::unique_ptr<eng::Node> make_hud(Services& s, World& w) {
    HudEnv e;
    e.state = s.game_state.get();
    e.settings = s.settings.get();
    e.sound = s.sfx.get();
    e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
    HudWorld& hw = e.world;
    World* wp = &w;
    // Empty without a player. Otherwise the cell one step ahead: a player in cell (4,7) facing
    // (0,1) yields the centre of cell (4,8). The same (0,1) is the fallback when no facing
    // callback is set.
    hw.faced_centre = [wp]() -> std::optional<eng::Vec2> {
        eng::Node2D* p = wp->player.get();
        if (!p) return std::nullopt;
        const Cell c = World::cell_at(p->position);
        const eng::Vec2i f = wp->player_facing ? wp->player_facing() : eng::Vec2i{0, 1};
        return World::cell_centre({c.x + f.x, c.y + f.y});
    };
    hw.cell_centre = [](Cell c) { return World::cell_centre(c); };
    // A world that is not in a tree has no view to convert with, so the point comes back
    // unchanged.
    hw.to_screen = [wp](eng::Vec2 p) { return wp->tree() ? wp->tree()->world_to_screen(p) : p; };
    hw.fight_active = [wp] { return wp->seams.fight_active && wp->seams.fight_active(); };
    hw.battle_open = [wp] { return wp->parts.get("battle") != nullptr; };
    hw.editing = [wp] { return wp->editing; };
    hw.use_context_item = [wp](const std::string& id) { wp->use_context_item(id); };
    return std::make_unique<Hud>(std::move(e));
}

std::unique_ptr<eng::Node> make_interact(Services& s, World& w) {
    World* wp = &w;
    InteractWorld iw;
    iw.cells = &w.context();
    iw.player_cell = [wp] { return wp->player_cell(); };
    iw.facing_cell = [wp] {
        const Cell c = wp->player_cell();
        const eng::Vec2i f = wp->facing();
        return Cell{c.x + f.x, c.y + f.y};
    };
    // Tested on each call because the world's map can differ from the one at construction.
    iw.read_only = [wp] { return wp->map_id == HomeIsland::VISIT_ID; };
    iw.talk_to = [wp](const std::string& npc) {
        if (wp->seams.talk_to) wp->seams.talk_to(npc);
    };
    iw.fight_wild = [wp](Cell c) {
        if (wp->seams.fight_wild) wp->seams.fight_wild(c);
    };
    // With no handler plugged into the seam the answer is an empty string.
    iw.plot_interact = [wp](Cell c) { return wp->seams.plot_interact ? wp->seams.plot_interact(c) : std::string(); };
    iw.fill_bucket = [&s] { fill_bucket(*s.game_state, s.data->items, s.sfx.get()); };
    iw.open_chest = [wp](Cell c) {
        if (wp->seams.open_chest) wp->seams.open_chest(c);
    };
    iw.open_wall = [wp](Cell c) {
        if (wp->seams.open_wall) wp->seams.open_wall(c);
    };
    // The HUD is looked up by name on each call and may be absent, so the driver works without one
    // and keeps no pointer to it.
    iw.cancel_progress = [wp] {
        if (Hud* h = wp->parts.as<Hud>("hud")) h->cancel_progress();
    };
    iw.select_id = [wp](const std::string& id) {
        if (Hud* h = wp->parts.as<Hud>("hud")) h->select_id(id);
    };
    iw.walker_go = [wp](Cell c) { return wp->walker_go(c); };
    iw.set_node_depleted = [wp](Cell c, bool d) { wp->set_node_depleted(c, d); };
    iw.set_vein = [wp](Cell c, bool on) { wp->set_vein(c, on); };
    // Without a sound service the callback stays unset.
    if (s.sfx) iw.vibrate = [&s](const eng::Json& p) { s.sfx->vibrate(p); };
    iw.sound = s.sfx.get();

    auto part = std::make_unique<Interact>(s, std::move(iw));
    // Ownership leaves with the return, while the seams below keep this raw pointer; they may be
    // called only while the part lives.
    Interact* in = part.get();
    // The driver's signals: the HUD's bar and the world's gather handlers.
    in->started.connect([wp](int hits) {
        if (Hud* h = wp->parts.as<Hud>("hud")) h->show_progress(hits);
    }).release();
    in->progress.connect([wp](double f) {
        if (Hud* h = wp->parts.as<Hud>("hud")) h->set_progress(f);
    }).release();
    in->hit.connect([wp](Cell c) {
        if (wp->seams.gather_hit) wp->seams.gather_hit(c);
    }).release();
    in->missed.connect([wp](Cell c) {
        if (wp->seams.gather_missed) wp->seams.gather_missed(c);
    }).release();
    in->finished.connect([wp](Cell c, const std::string& item) {
        if (wp->seams.gather_finished) wp->seams.gather_finished(c, item);
    }).release();
    in->open_station.connect([wp](const std::string& kind) {
        if (wp->seams.open_station) wp->seams.open_station(kind);
    }).release();
    // This signal belongs to the game state and not to the part, so it is subscribed through the
    // World.
    w.listen(s.game_state->skill_changed, [wp](const std::string& skill, int level, bool up) {
        if (wp->seams.level_up) wp->seams.level_up(skill, level, up);
    });
    // What the avatar, the input and the walker hand the driver.
    w.seams.try_interact = [in](Cell c) { in->try_interact(c); };
    w.seams.set_touch_cell = [in](Cell c) { in->touch_cell = c; };
    w.seams.gather_busy = [in] { return in->busy; };
    w.seams.gather_cancel = [in] { in->cancel(); };
    w.seams.stop_auto = [in] { in->stop_auto(); };
    // The held flag is stored first so that the tick works with this call's value and not the
    // previous one.
    w.seams.held_tick = [in](bool held, float delta) {
        in->held = held;
        in->held_tick(delta);
    };
    return part;
}

}  // namespace

// The name "hud" must match the one the interaction closures look up, or progress and selection
// calls silently do nothing.
WorldFactories game_world_factories(Services& s) {
    WorldFactories f;
    f.plug("hud", [&s](eng::Node& w) { return make_hud(s, world_of(w)); });
    f.plug("interact", [&s](eng::Node& w) { return make_interact(s, world_of(w)); });
    f.plug("walker", [](eng::Node& w) { return std::make_unique<WalkerPart>(world_of(w)); });
    f.plug("focus", [](eng::Node& w) { return std::make_unique<FocusPart>(world_of(w)); });
    f.plug("target_marker", [](eng::Node& w) { return std::make_unique<TargetPart>(world_of(w)); });
    return f;
}

void register_world_scene(Scenes& scenes, Services& services, const WorldFactories& factories) {
    Scenes* sc = &scenes;
    // Each run of this function builds a new World. Services and the factory table are captured by
    // reference, so neither may be a temporary at the call.
    scenes.register_scene("world", [sc, &services, &factories]() -> std::unique_ptr<eng::Node> {
        auto w = std::make_unique<World>(services, factories);
        w->go = [sc](std::string_view name) { sc->go(name); };
        // The GameState argument is ignored; the save is made from the services as a whole.
        w->save_writer = [&services](GameState&) { return SaveLoad::save_game(services); };
        return w;
    });
}

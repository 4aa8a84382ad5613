// The world root as a scene, from start to end: its set-up with the parts, the frame loop,
// leaving, and doors with the map change. (Live edits are in world_edits.cpp.)
#include <cmath>
#include <cstdio>

#include "core/day_night.hpp"
#include "core/home_island.hpp"
#include "core/pets.hpp"
#include "core/services.hpp"
#include "core/view.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "skills/crafting.hpp"
#include "world/map_change.hpp"
#include "world/map_edits.hpp"
#include "world/world.hpp"
#include "world/ports/nest_port.hpp"
#include "world/ports/shop_port.hpp"
#include "world/player.hpp"
#include "world/node_look.hpp"
#include "world/world_craft.hpp"
#include "world/world_fade.hpp"
#include "world/world_options.hpp"
#include "world/world_play.hpp"
#include "world/world_setup.hpp"
#include "world/world_views.hpp"
#include "world/fx.hpp"
#include "world/interact.hpp"

namespace {

void print_line(const std::string& line) {
    if (line.empty()) return;
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The boot-time label that follows each part row, when one does.
std::string_view boot_label_after(std::string_view key) {
    if (key == "hud") return "hud";
    if (key == "interact") return "walker/focus/remote/interact";
    if (key == "talk_box") return "bag/talk";
    if (key == "wild") return "wild";
    if (key == "ambient") return "fight/readout/level_tags/ambient";
    if (key == "pet") return "plots/touch/pet";
    if (key == "bots") return "ai/bots";
    if (key == "spell_bar") return "magic/spell_bar";
    if (key == "village_sync") return "home_decor/village_sync";
    return {};
}

// Hears the application going to the background and the window changing size, even while the
// world is paused. A window can change size and keep its canvas (a new whole scale factor).
class WindowWatch : public eng::Node {
public:
    WindowWatch(std::function<void()> on_background, std::function<void()> on_resize)
        : eng::Node("WindowWatch"), _background(std::move(on_background)), _resize(std::move(on_resize)) {
        set_process_mode(eng::ProcessMode::always);
    }
    bool input(const eng::InputEvent& e) override {
        if (e.kind == eng::InputKind::app_background && e.pressed && _background) _background();
        if (e.kind == eng::InputKind::window_resized && _resize) _resize();
        return false;
    }

private:
    std::function<void()> _background, _resize;
};

PixelPos to_pixel(eng::Vec2 v) { return {double(v.x), double(v.y)}; }
eng::Vec2 to_vec(PixelPos p) { return {float(p.x), float(p.y)}; }

}  // namespace

World::World(Services& services, const WorldFactories& factories)
    : eng::Node2D("World"),
      _reads(std::make_unique<WorldViews>(*this)),
      _own_art(std::make_unique<ArtPictures>(*services.art)),
      _s(services),
      _art(*_own_art),
      _factories(&factories) {
    services.seed_rng(rng, "world");
}

World::~World() = default;

eng::Camera2D* World::camera() const {
    eng::Node2D* p = player.get();
    return p ? dynamic_cast<eng::Camera2D*>(p->find_child(CAMERA)) : nullptr;
}

eng::Node* World::screen(std::string_view key) { return _screens ? _screens->get(key) : nullptr; }
eng::Node* World::peek(std::string_view key) const { return _screens ? _screens->peek(key) : nullptr; }

// --- set-up ---------------------------------------------------------------------------------

void World::ready() {
    if (_factories && !_set_up) _set_up_scene();
}

void World::_set_up_scene() {
    _set_up = true;
    GameState& gs = *_s.game_state;
    const Data& d = *_s.data;
    const eng::Clock& clock = _s.clock ? *_s.clock : eng::system_clock();
    WorldSetup::BootTimes boot(clock, _s.args.has("--boot-times"));
    auto mark = [&](std::string_view label) { print_line(boot.mark(label)); };
    mark("start");

    // 1-2. A scratch game when started directly; the last --map= picks the map of the run's
    // first world only, so a door out of it is not undone by the next build.
    WorldSetup::ensure_character(gs);
    if (!std::exchange(_s.map_arg_read, true))
        if (std::string m = WorldSetup::map_arg(_s.args); !m.empty()) gs.map_id = m;

    // 3-4. Broken and unknown maps fall back; without even a starter map there is no world.
    WorldSetup::MapChoice choice = WorldSetup::choose_map(d.maps, d.legend, gs.map_id);
    if (!choice.ok) {
        eng::log_error("world: no map can be loaded, not even starter:");
        for (const std::string& e : choice.errors) eng::log_error("  " + e);
        if (go) go("main_menu");
        return;
    }
    WorldSetup::apply_choice(gs, choice);
    map_id = choice.map_id;
    map = std::move(choice.map);

    // 5. The arrival door stays disarmed until the player steps off it.
    door_armed = WorldSetup::armed_at_start(map, gs.player_pos, gs.arrived_by_door);
    gs.arrived_by_door = false;

    // 6-8. Packs, the colour behind everything, the tiles and objects.
    load_pack_state();
    if (tree()) {
        if (auto c = eng::parse_html_color(WorldSetup::clear_color(d.day, d.tilesets, map_id)))
            tree()->clear_color = eng::Color(c->r, c->g, c->b, c->a);
    }
    build_map();
    mark("tiles");

    // 9-10. The player on its stored cell, else the spawn.
    const WorldSetup::Placement place = WorldSetup::place_player(map, gs.player_pos, door_armed);
    gs.player_pos = place.pos;
    door_armed = place.door_armed;
    _make_player();
    _make_fx();
    mark("player+fx");

    // 11. The camera follows the player within the map.
    if (eng::Node2D* p = player.get()) {
        auto* cam = p->add<eng::Camera2D>(std::string(CAMERA));
        cam->smoothing = true;
        cam->make_current();
        apply_zoom();
        cam->reset_smoothing();
        if (tree()) _links.push_back(tree()->canvas_resized.connect([this](int, int) { apply_zoom(); }));
    }

    add<WindowWatch>([this] { background_requested(); }, [this] { apply_zoom(); });

    // 12. The fade-in, which also serves the fade-out of a map change.
    fade = add<WorldFade>(_s.has_display());

    // 13. The parts in their order, each with its connections.
    _make_input();
    _screens = std::make_unique<LazyScreens>(*this, *_factories);
    parts.make_all(*this, *_factories, Pets::enabled(d.combat), [&](std::string_view key, eng::Node* part) {
        if (key == "interact")
            if (auto* in = dynamic_cast<Interact*>(part)) _connect_interact(*in);
        if (std::string_view label = boot_label_after(key); !label.empty()) mark(label);
        if (key == "pet") mark("(screens are lazy)");
    });

    // The event hooks and the secrets on the map, before anything asks them.
    if (const PartFactory* make = _factories->find(WorldFactories::EVENTS))
        if (std::unique_ptr<eng::Node> h = (*make)(*this)) add_child(std::move(h));

    // 14. The home island goes up to the save server.
    if (map_id == "home") parts.island().publish_island();

    // 15. The day tint for the current time and map.
    tint = add<WorldTint>();
    tint->set(DayNight::color_at(gs.day_time, d.day, map_id));

    // 16. Quest markers and door signs once the frame ends; markers follow the bag from now on.
    call_deferred([this] {
        parts.quests().refresh_markers();
        parts.quests().door_signs();
    });
    listen(gs.inventory_changed, [this] { parts.quests().refresh_markers(); });

    // 17. The task board's list; monster drops roll on their own generator.
    gs.refresh_tasks();
    _s.seed_rng(drops_rng, "drops");

    // 18. The book bar.
    if (const PartFactory* make = _factories->find(WorldFactories::BOOK))
        if (std::unique_ptr<eng::Node> b = (*make)(*this)) parts.adopt(WorldFactories::BOOK, add_child(std::move(b)));
    mark("book");

    // 19-20. What this character changed on this map before: depleted nodes and gem veins.
    for (const auto& [cell, depleted] : WorldSetup::timers_on_map(gs.node_timers, map_id))
        set_node_depleted(cell, depleted);
    // Only the tint: the reveal's burst and words are for the moment it happens.
    for (Cell c : WorldSetup::veins_on_map(gs.veins, map_id))
        NodeLook::set_vein(_node_sprites.get(c, nullptr), eng::jobj(d.legend, map.letter_at(c)), true);

    // 21-22. The one-time hoe; opened walls and chests.
    WorldSetup::give_hoe(gs);
    parts.secrets().apply_secrets();
    mark("timers/veins/secrets");

    // 23. The warm-up of the lazy screens, only with a display.
    if (_s.has_display()) {
        call_deferred([this] {
            WarmUp::Env env;
            env.gone = [this] { return !inside_tree(); };
            env.editing = [this] { return editing; };
            env.busy = [this] {
                return (tree() && tree()->paused()) || parts.fight().fight_active() ||
                       parts.interact().gather_busy();
            };
            env.make = [this](std::string_view key) { return screen(key); };
            env.fetch_station = [this](std::string_view station) {
                if (!_s.art) return;
                for (const eng::Json& r : Crafting::recipes_for(_s.data->recipes, station)) {
                    _s.art->texture("items", eng::jstr(r, "output"));
                    const eng::Json& inputs = eng::jobj(r, "inputs");
                    const eng::Json& from = inputs.empty() ? eng::jobj(r, "needs") : inputs;
                    for (auto it = from.begin(); it != from.end(); ++it) _s.art->texture("items", it.key());
                }
            };
            _warm = std::make_unique<WarmUp>(std::move(env));
        });
    }

    // 24. Secret news from now on; news already waiting shows after a moment.
    listen(gs.secret_found, [this](const std::string&, const std::string&) { parts.secrets().show_secret_news(); });
    if (parts.secrets().secret_news_pending()) after(0.5, [this] { parts.secrets().show_secret_news(); });

    // 25. The world's command-line options.
    // Only in the run's first world: a door out of the map does not replay them.
    if (!std::exchange(_s.world_options_read, true)) WorldOptions::apply(*this);

    // 26. The editor reopens on the tab it left for the reload.
    if (!gs.reopen_editor.empty()) {
        const std::string tab = std::exchange(gs.reopen_editor, {});
        editing = true;
        after(0.35, [this, tab] { editor(true).open_editor(tab); });
    }

    // 27. The map's music, and the line automated runs wait for.
    if (play_music) play_music(map_id);
    print_line(READY_LINE);
}

void World::_make_player() {
    auto p = std::make_unique<Player>(views());
    p->position = to_vec(_s.game_state->player_pos);
    Player* made = static_cast<Player*>(add_child(std::move(p)));
    player = NodeHandle<eng::Node2D>(made);
    made->set_look({_s.art.get(), _s.data.get(), _s.game_state.get(), _s.settings.get(), _s.has_display(), &views()});
}

// Right after the avatar, before the parts that ask for effects.
void World::_make_fx() {
    if (_s.art) _fx_art = std::make_unique<ArtFx>(*_s.art);
    Fx::Env env{_s.settings.get(), _s.has_display(), &_s.data->feel, &_s.data->items, _fx_art.get()};
    auto fx = std::make_unique<Fx>(env);
    _s.seed_rng(fx->rng, "fx");
    parts.adopt(FX, add_child(std::move(fx)));
}

void World::store_player_position(eng::Vec2 p) {
    if (!_changing) _s.game_state->player_pos = to_pixel(p);
}

void World::restore_hint() { parts.hud().hint(avatar().player_hint()); }

// The driver's signals: the HUD's bar and the world's gather handlers; a level gained.
void World::_connect_interact(Interact& in) {
    in.started.connect([this](int hits) { parts.hud().show_progress(hits); }).release();
    in.progress.connect([this](double f) { parts.hud().set_progress(f); }).release();
    in.hit.connect([this](Cell c) { parts.events().gather_hit(c); }).release();
    in.missed.connect([this](Cell c) { parts.events().gather_missed(c); }).release();
    in.finished.connect([this](Cell c, const std::string& item) { parts.events().gather_finished(c, item); }).release();
    in.open_station.connect([this](const std::string& kind) {
        _open_station(kind);
        parts.events().open_station(kind);
    }).release();
    listen(_s.game_state->skill_changed,
           [this](const std::string& skill, int level, bool up) { parts.events().level_up(skill, level, up); });
}

EditorPort& World::editor(bool make) {
    static EditorPort none;
    auto* e = dynamic_cast<EditorPort*>(make ? screen("edit_mode") : peek("edit_mode"));
    return e ? *e : none;
}

void World::apply_zoom() {
    eng::Camera2D* cam = camera();
    if (!cam) return;
    const double total = View::saved_zoom(_s);
    double z = total;
    if (View::is_pc(_s)) z = View::cam_zoom(total, _s.window_px ? _s.window_px() : View::BASE);
    if (!(z > 0) || !std::isfinite(z)) z = 1;
    cam->zoom = {float(z), float(z)};
    center_small_map();
}

void World::center_small_map() {
    eng::Camera2D* cam = camera();
    if (!cam) return;
    const eng::Vec2 view = tree() ? tree()->canvas_size() : eng::Vec2{float(View::BASE.x), float(View::BASE.y)};
    const float vw = view.x / cam->zoom.x, vh = view.y / cam->zoom.y;
    const float mw = float(map.w * TILE), mh = float(map.h * TILE);
    const float mx = std::max(0.f, (vw - mw) / 2), my = std::max(0.f, (vh - mh) / 2);
    cam->limit_left = -int(std::ceil(mx));
    cam->limit_right = int(std::ceil(mw + mx));
    cam->limit_top = -int(std::ceil(my));
    cam->limit_bottom = int(std::ceil(mh + my));
}

// --- leaving ----------------------------------------------------------------------------------

void World::_save_if_allowed(SaveMoment moment) {
    if (_set_up && _s.game_state) SaveGate::save_if_allowed(*_s.game_state, editing, moment, save_writer);
}

void World::exit_tree() {
    _save_if_allowed(SaveMoment::leave_tree);
    _warm.reset();
    _links.clear();
}

void World::close_requested() { _save_if_allowed(SaveMoment::close_request); }

void World::background_requested() { _save_if_allowed(SaveMoment::background); }

// --- the frame --------------------------------------------------------------------------------

// Made once: the frame's steps ask the ports when they run, so nothing is copied per frame.
void World::_bind_frame_hooks() {
    FrameHooks& h = _frame_hooks;
    h.unstick = [this] {
        // A door cell may be solid (a hidden door); the player is never moved off one.
        if (eng::Node2D* p = player.get(); p && !map.doors.contains(cell_at(p->position))) unstick();
    };
    h.people_and_props = [this](double d) {
        animate_people(d);
        update_props();
    };
    h.hold_actions = [this](double d) { _hold_actions(d); };
    h.update_context = [this](double d) { _update_context(d); };
    h.fight_tick = [this](double d) { parts.fight().fight_tick(d); };
    h.fight_active = [this] { return parts.fight().fight_active(); };
    h.set_tint = [this](const eng::Rgba& c) {
        if (tint) tint->set(c);
    };
    h.save_if_allowed = [this] { _save_if_allowed(SaveMoment::countdown); };
    h.set_node_depleted = [this](Cell c, bool d) { set_node_depleted(c, d); };
}

void World::process(double dt) {
    if (!_set_up || !_s.game_state) return;
    context();  // the parts that hold the context read this frame's player
    if (!_frame_hooks.unstick) _bind_frame_hooks();
    const FrameFlags flags{tree() && tree()->paused(), editing};
    FrameLoop::step(*_s.game_state, timers, dt, flags, _frame_hooks);
    if (_warm && !_warm->done()) _warm->advance(dt);
}

// --- doors and map change ------------------------------------------------------------------

void World::player_moved(Cell cell) {
    parts.events().cell_entered(cell);
    const std::string portal = HomeIsland::portal_digit();
    MapChange::DoorContext ctx;
    ctx.map_id = map_id;
    ctx.door_table = &_s.data->doors;
    ctx.portal_digit = portal;
    ctx.is_guest = is_guest();
    ctx.battle_running = parts.get("battle") != nullptr;
    const MapChange::DoorAction a = MapChange::door_step(map, cell, door_armed, ctx);
    if (a.kind == MapChange::DoorAction::change_map) change_map(a.map, a.digit);
}

void World::change_map(std::string_view target, std::string_view digit) {
    MapChange::ChangeEnv env;
    env.maps = &_s.data->maps;
    env.legend = &_s.data->legend;
    env.changing = &_changing;
    env.door_armed = &door_armed;
    env.last_zone = &last_zone;
    env.has_display = _s.has_display();
    env.save_if_allowed = [this] { _save_if_allowed(SaveMoment::map_change); };
    env.play_sound = [this](std::string_view id) {
        if (_s.sfx) _s.sfx->play(id);
    };
    env.fade_out = [this](double s, std::function<void()> then) {
        if (fade) fade->fade_out(s, std::move(then));
        else if (then) then();
    };
    env.reload = [this] {
        if (go) go("world");
    };
    MapChange::change_map(*_s.game_state, env, target, digit);
}

void World::unstick() {
    eng::Node2D* p = player.get();
    if (!p) return;
    const Cell at = cell_at(p->position);
    if (!is_solid(at)) return;
    if (auto free = MapChange::nearest_free(at, [this](Cell c) { return is_solid(c); })) {
        p->position = cell_centre(*free);
        if (_s.game_state) _s.game_state->player_pos = to_pixel(p->position);
    }
}

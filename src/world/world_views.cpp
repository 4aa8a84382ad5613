/*
 * Serves as the one window through which the HUD, the player, the interaction code and the ambient
 * effects see the world. Nearly every method forwards to the world, one of its parts or a service,
 * looked up at the moment of the call, so little can go stale here. Where sound, art, the player
 * or the scene tree may be absent, the method tests for it and gives an empty result or does
 * nothing. A few methods add a decision of their own, such as swinging instead of interacting
 * during a fight.
 */
#include "world/world_views.hpp"

#include "core/day_night.hpp"
#include "core/home_island.hpp"
#include "core/services.hpp"
#include "engine/scene/scene_tree.hpp"
#include "world/fx.hpp"
#include "world/world.hpp"

// --- HudView ---------------------------------------------------------------------------------

std::optional<eng::Vec2> WorldViews::faced_centre() const {
    eng::Node2D* p = _w.player.get();
    if (!p) return std::nullopt;
    const Cell c = World::cell_at(p->position);
    const eng::Vec2i f = _w.facing();
    return World::cell_centre({c.x + f.x, c.y + f.y});
}

eng::Vec2 WorldViews::cell_centre(Cell c) const { return World::cell_centre(c); }

// The conversion needs the scene tree; outside one the point comes back unchanged.
eng::Vec2 WorldViews::to_screen(eng::Vec2 p) const { return _w.tree() ? _w.tree()->world_to_screen(p) : p; }

bool WorldViews::fight_active() const { return _w.parts.fight().fight_active(); }

// The battle counts as open for as long as a part is registered under "battle".
bool WorldViews::battle_open() const { return _w.parts.get("battle") != nullptr; }

bool WorldViews::editing() const { return _w.editing; }

std::optional<int> WorldViews::magic_max_mp() const { return _w.parts.magic().magic_max_mp(); }

Cell WorldViews::tutorial_target_cell(const eng::Json& target) const {
    return _w.parts.quests().tutorial_target_cell(target);
}

bool WorldViews::use_context_item(const std::string& id) { return _w.use_context_item(id); }

void WorldViews::use_trap(const std::string& id) { _w.parts.traps().use_trap(id); }

// Uses find, which can answer null, so it can be asked before use_item.
bool WorldViews::has_inventory_screen() const { return _w.parts.find<InventoryPort>() != nullptr; }

void WorldViews::use_item(const std::string& id) { _w.parts.inventory().use_item(id); }

// The bag tab of the book comes first. Without that tab, the inventory part is opened directly if
// it is a book screen; otherwise nothing happens.
void WorldViews::open_bag() {
    BookPort& book = _w.parts.book();
    if (book.has_tab("bag")) {
        book.open_book("bag");
        return;
    }
    if (auto* bag = dynamic_cast<BookScreen*>(_w.parts.find<InventoryPort>())) bag->open();
}

// --- PlayerView ------------------------------------------------------------------------------

const eng::Input* WorldViews::input() const { return _w.services().input; }

bool WorldViews::is_solid(Cell c) const { return _w.is_solid(c); }

std::string WorldViews::letter_at(Cell c) const { return _w.map.letter_at(c); }

const eng::Json& WorldViews::legend() const { return _w.services().data->legend; }

const eng::Json& WorldViews::feel() const { return _w.services().data->feel; }

bool WorldViews::walker_active() const { return _w.walker_active(); }

eng::Vec2 WorldViews::walker_dir(eng::Vec2 pos, float step) { return _w.parts.walker().walker_dir(pos, step); }

void WorldViews::walker_stop() { _w.walker_stop(); }

void WorldViews::stop_auto() { _w.parts.interact().stop_auto(); }

bool WorldViews::gather_busy() const { return _w.parts.interact().gather_busy(); }

// Stops the work and clears its progress bar; the two belong to different parts and both need
// telling.
void WorldViews::cancel_gather() {
    _w.parts.interact().gather_cancel();
    _w.parts.hud().cancel_progress();
}

void WorldViews::held_tick(bool held, float delta) { _w.parts.interact().held_tick(held, delta); }

// The cell and direction passed in are not used. The choice is made from the current focus, so
// what the player acts on matches what the focus part reports.
InteractChoice WorldViews::interact_target(Cell, eng::Vec2i) {
    const FocusPort& f = _w.parts.focus();
    return _w.context().interact_target(_w.tap_case(), f.focus_cell(), f.focus_kind());
}

bool WorldViews::tap_cell(Cell c) { return _w.tap_cell(c); }

// During a fight the action is a swing and the cell is ignored; otherwise the cell is tried for an
// interaction.
void WorldViews::act_on(Cell c) {
    if (FightPort& fight = _w.parts.fight(); fight.fight_active()) fight.swing();
    else _w.parts.interact().try_interact(c);
}

std::string WorldViews::describe(Cell c) { return _w.context().describe(c); }

void WorldViews::hint(const std::string& text) { _w.parts.hud().hint(text); }

void WorldViews::say(const std::string& text) { _w.services().game_state->say(text); }

// Sound is optional, so without the service the call is silently dropped.
void WorldViews::play_sound(const std::string& id) {
    if (_w.services().sfx) _w.services().sfx->play(id);
}

void WorldViews::store_position(eng::Vec2 p) { _w.store_player_position(p); }

void WorldViews::egg_step() { _w.services().game_state->egg_step(); }

void WorldViews::scuff(eng::Vec2 pos, eng::Color color) { _w.parts.fx().scuff(pos, color); }

void WorldViews::player_moved(Cell c) { _w.player_moved(c); }

// No value means there is no art at all, which the caller can tell apart from a tile that was
// found.
std::optional<Art::PlayerTile> WorldViews::player_tile(eng::Vec2i facing) {
    if (!_w.services().art) return std::nullopt;
    return _w.services().art->player_texture(facing);
}

// --- InteractView ----------------------------------------------------------------------------

// Refreshed on each read, so the driver sees the current map from set-up on.
const CellContext* WorldViews::cells() const { return &_w.context(); }

Cell WorldViews::player_cell() const { return _w.player_cell(); }

// The result is not clipped to the map: at the edge, facing outwards, it lies outside.
Cell WorldViews::facing_cell() const {
    const Cell c = _w.player_cell();
    const eng::Vec2i f = _w.facing();
    return {c.x + f.x, c.y + f.y};
}

// True only on the map of a visit, recognised by its id.
bool WorldViews::read_only() const { return _w.map_id == HomeIsland::VISIT_ID; }

void WorldViews::talk_to(const std::string& npc_id) { _w.parts.talk().talk_to(npc_id); }

void WorldViews::fight_wild(Cell c) { _w.fight_wild(c); }

std::string WorldViews::plot_interact(Cell c) { return _w.parts.plots().plot_interact(c); }

// The leading :: picks the free function. Without it the name would find this member, which takes
// no arguments, and the call would not compile.
void WorldViews::fill_bucket() {
    Services& s = _w.services();
    ::fill_bucket(*s.game_state, s.data->items, s.sfx.get());
}

void WorldViews::open_chest(Cell c) { _w.parts.secrets().open_chest(c); }

void WorldViews::open_wall(Cell c) { _w.parts.secrets().open_wall(c); }

void WorldViews::set_held_tool(const std::string& item_id) { _w.avatar().set_held_tool(item_id); }

void WorldViews::update_weapon() { _w.avatar().update_weapon(); }

void WorldViews::swing_anim() { _w.avatar().swing_anim(); }

void WorldViews::cancel_progress() { _w.parts.hud().cancel_progress(); }

void WorldViews::select_id(const std::string& item_id) { _w.parts.hud().select_id(item_id); }

bool WorldViews::walker_go(Cell c) { return _w.walker_go(c); }

void WorldViews::set_node_depleted(Cell c, bool depleted) { _w.set_node_depleted(c, depleted); }

void WorldViews::set_vein(Cell c, bool on) { _w.set_vein(c, on); }

// An empty optional and a number are different answers, and both are passed on as the pet part
// gives them.
std::optional<double> WorldViews::pet_help_for(const std::string& skill) { return _w.parts.pet().pet_help_for(skill); }

std::string WorldViews::pet_name() { return _w.parts.pet().pet_name(); }

void WorldViews::pet_helped_hit(eng::Vec2 centre) { _w.parts.pet().pet_helped_hit(centre); }

void WorldViews::pet_helped_gather(const std::string& skill) { _w.parts.pet().pet_helped_gather(skill); }

void WorldViews::egg_gather() { _w.services().game_state->egg_gather(); }

const FxHooks& WorldViews::fx() const { return _w.parts.fx().fx(); }

void WorldViews::vibrate(const eng::Json& pattern) {
    if (_w.services().sfx) _w.services().sfx->vibrate(pattern);
}

// Null when there is no sound service, so the caller must test it.
SoundSink* WorldViews::sound() const { return _w.services().sfx.get(); }

// --- LookWorld -------------------------------------------------------------------------------

std::string WorldViews::selected_id() const { return _w.parts.hud().selected_id(); }

// Only whether a wild stands there is passed on, not the wild itself.
bool WorldViews::wild_at(Cell c) const { return _w.parts.wild().wild_at(c) != nullptr; }

// --- AmbientWorld ----------------------------------------------------------------------------

bool WorldViews::has_map() const { return _w.map.w > 0 && _w.map.h > 0; }

// Map sizes are in cells, so the width is multiplied by the tile size to give pixels.
int WorldViews::map_width_px() const { return _w.map.w * World::TILE; }

// Points at the world's own table, not a copy: later changes show through it, and it must not be
// used after the world is gone.
const CellMap<ObjectSprite*>* WorldViews::props() const { return &_w._node_sprites; }

// Takes the sky colour for the time of day on this map and reduces it to one number. The map id
// goes in because the colour can depend on the map.
double WorldViews::darkness() const {
    const Services& s = _w.services();
    return DayNight::darkness(DayNight::color_at(s.game_state->day_time, s.data->day, _w.map_id));
}

// Null while there is no player.
eng::Node2D* WorldViews::avatar() const { return _w.player.get(); }

// Null when there is no effects part or when it is some other implementation of the port. Unlike
// fx, this can be asked without one.
Fx* WorldViews::fx_part() const { return dynamic_cast<Fx*>(_w.parts.find<FxPort>()); }

// Without art the texture is null.
eng::TextureRef WorldViews::picture(const std::string& path) const {
    return _w.services().art ? _w.services().art->picture(path) : nullptr;
}

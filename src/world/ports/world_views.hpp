#pragma once
// What the world's parts read of the world root: one narrow view per reader. `World` implements
// all three (`World::views()`, src/world/world_views.cpp); tests hand in fakes. Each method keeps
// the name of the hook it replaced (`HudWorld`, `PlayerWorld`, `InteractWorld`).
#include <optional>
#include <string>

#include "core/art.hpp"
#include "core/map_loader.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "world/cell_context.hpp"
#include "world/node_look.hpp"

class SoundSink;
namespace eng {
class Input;
}

// What the HUD reads of the world.
struct HudView {
    virtual ~HudView() = default;
    // The centre of the cell the player faces, in world pixels; nothing without a player.
    virtual std::optional<eng::Vec2> faced_centre() const = 0;
    virtual eng::Vec2 cell_centre(Cell c) const = 0;      // in world pixels
    virtual eng::Vec2 to_screen(eng::Vec2 p) const = 0;   // through the world camera
    virtual bool fight_active() const = 0;                // the real-time fight runs
    virtual bool battle_open() const = 0;                 // a turn-based battle is set
    virtual bool editing() const = 0;                     // edit mode is open
    // The magic part's maximum mana; nothing while the world has no magic part.
    virtual std::optional<int> magic_max_mp() const = 0;
    // The cell the tutorial points at for a step's target; (-1, -1) for none.
    virtual Cell tutorial_target_cell(const eng::Json& target) const = 0;
    // What the hot bar hands on to the world: true when the world acted with the context item.
    virtual bool use_context_item(const std::string& id) = 0;
    virtual void use_trap(const std::string& id) = 0;
    // The world's inventory screen: whether there is one, and wield, eat or drink through it.
    virtual bool has_inventory_screen() const = 0;
    virtual void use_item(const std::string& id) = 0;
    // The Bag button: the book's "bag" tab, else the inventory screen.
    virtual void open_bag() = 0;
    // The item in the hero's hand drawn again.
    virtual void update_weapon() = 0;
};

// What the player's avatar reads of the world and hands on to it.
struct PlayerView {
    virtual ~PlayerView() = default;
    // The named actions ("move_left" .. "move_down", "interact"); none: no keys, pad or stick.
    virtual const eng::Input* input() const = 0;
    // The map. Cells off the map read as solid.
    virtual bool is_solid(Cell c) const = 0;
    virtual std::string letter_at(Cell c) const = 0;  // "" off the map
    virtual const eng::Json& legend() const = 0;       // letter -> entry with its `surface`
    virtual const eng::Json& feel() const = 0;         // walking rates, read afresh every step
    // The walker: while it walks, its direction drives the avatar when no key does.
    virtual bool walker_active() const = 0;
    virtual eng::Vec2 walker_dir(eng::Vec2 pos, float step) = 0;
    virtual void walker_stop() = 0;
    // The interaction driver.
    virtual void stop_auto() = 0;                       // forget a queued restart
    virtual bool gather_busy() const = 0;               // a gather runs
    virtual void cancel_gather() = 0;                   // the gather and the HUD's progress bar
    virtual void held_tick(bool held, float delta) = 0;  // the act key held down, each step
    // The act key: the cell it picks; a press that went to the focus marker's wild monster;
    // a swing during a fight, else the driver acts on the cell.
    virtual InteractChoice interact_target(Cell player_cell, eng::Vec2i facing) = 0;
    virtual bool tap_cell(Cell c) = 0;
    virtual void act_on(Cell c) = 0;
    // The hint line.
    virtual std::string describe(Cell c) = 0;
    virtual void hint(const std::string& text) = 0;
    virtual void say(const std::string& text) = 0;
    virtual void play_sound(const std::string& id) = 0;
    virtual void store_position(eng::Vec2 p) = 0;  // the state's player position
    virtual void egg_step() = 0;
    virtual void scuff(eng::Vec2 pos, eng::Color color) = 0;  // dust at the feet
    // The avatar entered a new cell. The world's door step may switch the scene, but only at
    // the end of the frame: the avatar is still inside its step when this runs.
    virtual void player_moved(Cell c) = 0;
    // The pack's player tile for a facing, with its mirroring; none without pictures.
    virtual std::optional<Art::PlayerTile> player_tile(eng::Vec2i facing) = 0;
};

// What the interaction driver reads of the world and hands on to it.
struct InteractView {
    virtual ~InteractView() = default;
    // What stands on a cell, the map record, its id and the node levels; none: nothing anywhere.
    virtual const CellContext* cells() const = 0;
    virtual Cell player_cell() const = 0;   // the avatar's cell; (-1, -1) without one
    virtual Cell facing_cell() const = 0;   // the cell the avatar faces
    virtual bool read_only() const = 0;     // a friend's island is being visited
    // What acting on a cell hands on.
    virtual void talk_to(const std::string& npc_id) = 0;
    virtual void fight_wild(Cell c) = 0;
    virtual std::string plot_interact(Cell c) = 0;  // the plots' reply, "" for none
    virtual void fill_bucket() = 0;
    virtual void open_chest(Cell c) = 0;
    virtual void open_wall(Cell c) = 0;  // a hollow wall was mined through
    // The avatar's hand.
    virtual void set_held_tool(const std::string& item_id) = 0;  // "" empties the hand
    virtual void update_weapon() = 0;
    virtual void swing_anim() = 0;
    // The HUD (its `started` and `progress` go to the bar through the world).
    virtual void cancel_progress() = 0;
    virtual void select_id(const std::string& item_id) = 0;
    // The walker: true when the walk started (or arrived at once).
    virtual bool walker_go(Cell c) = 0;
    // Node looks (NodeLook over the world's object sprites).
    virtual void set_node_depleted(Cell c, bool depleted) = 0;
    virtual void set_vein(Cell c, bool on) = 0;
    // The pet: its help share for a skill, none without a pet.
    virtual std::optional<double> pet_help_for(const std::string& skill) = 0;
    virtual std::string pet_name() = 0;  // the lead party monster's name
    virtual void pet_helped_hit(eng::Vec2 centre) = 0;
    virtual void pet_helped_gather(const std::string& skill) = 0;
    virtual void egg_gather() = 0;  // the eggs advance by one gather
    // The effects (empty hooks: effects off).
    virtual const FxHooks& fx() const = 0;
    virtual void vibrate(const eng::Json& pattern) = 0;
    virtual SoundSink* sound() const = 0;
};

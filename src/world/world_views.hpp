/*
 * Gives the world's parts one object to ask and to act through, so that they depend on narrow
 * interfaces and not on the whole root. A part holds the interface it needs, calls it, and the
 * call lands here and goes on through the single `World` reference. Nothing is cached in this
 * object, so it has no state to refresh or reset between calls. Queries are declared const; calls
 * that act on the world, or may move something along while answering, are not.
 */
#pragma once
// The world root's side of the views its parts read (world/ports/world_views.hpp): each method a
// short read of the root or a hand-on to the port of the part that does it. `World::views()`.
#include "world/ambient.hpp"
#include "world/avatar_look.hpp"
#include "world/ports/world_views.hpp"

class World;

// Where two bases declare the same signature, as with `fight_active()` or `legend()`, one override
// here answers for both. Change such a signature in both interfaces together: if just one changes,
// `override` still compiles against the other and the changed base is left without its
// implementation.
class WorldViews final : public HudView, public PlayerView, public InteractView, public LookWorld, public AmbientWorld {
public:
    // Binds the reference and reads nothing through it, so a `World` still under construction can
    // be passed. That world must outlive this object.
    explicit WorldViews(World& world) : _w(world) {}

    // --- HudView ---
    std::optional<eng::Vec2> faced_centre() const override;
    eng::Vec2 cell_centre(Cell c) const override;
    eng::Vec2 to_screen(eng::Vec2 p) const override;
    bool fight_active() const override;  // also the avatar look's
    bool battle_open() const override;
    bool editing() const override;
    // An empty result is distinct from a maximum of 0, so test it before reading the number.
    std::optional<int> magic_max_mp() const override;
    Cell tutorial_target_cell(const eng::Json& target) const override;
    bool use_context_item(const std::string& id) override;
    void use_trap(const std::string& id) override;
    bool has_inventory_screen() const override;
    void use_item(const std::string& id) override;
    void open_bag() override;

    // --- PlayerView ---
    const eng::Input* input() const override;
    bool is_solid(Cell c) const override;
    std::string letter_at(Cell c) const override;
    // Returned by reference, so the implementation must name a value that outlives the call, never
    // a temporary.
    const eng::Json& legend() const override;  // also ambient life's
    const eng::Json& feel() const override;    // also ambient life's
    bool walker_active() const override;
    // Not const, unlike `walker_active()`: treat it as a step of the walk, not as a query that can
    // be repeated freely.
    eng::Vec2 walker_dir(eng::Vec2 pos, float step) override;
    void walker_stop() override;
    void stop_auto() override;
    bool gather_busy() const override;  // also the avatar look's
    void cancel_gather() override;
    void held_tick(bool held, float delta) override;
    InteractChoice interact_target(Cell player_cell, eng::Vec2i facing) override;
    bool tap_cell(Cell c) override;
    void act_on(Cell c) override;
    std::string describe(Cell c) override;
    void hint(const std::string& text) override;
    void say(const std::string& text) override;
    void play_sound(const std::string& id) override;
    void store_position(eng::Vec2 p) override;
    void egg_step() override;
    void scuff(eng::Vec2 pos, eng::Color color) override;
    void player_moved(Cell c) override;
    std::optional<Art::PlayerTile> player_tile(eng::Vec2i facing) override;

    // --- InteractView ---
    const CellContext* cells() const override;
    Cell player_cell() const override;
    Cell facing_cell() const override;
    bool read_only() const override;
    void talk_to(const std::string& npc_id) override;
    void fight_wild(Cell c) override;
    std::string plot_interact(Cell c) override;
    void fill_bucket() override;
    void open_chest(Cell c) override;
    void open_wall(Cell c) override;
    void set_held_tool(const std::string& item_id) override;
    void update_weapon() override;
    void swing_anim() override;
    void cancel_progress() override;
    void select_id(const std::string& item_id) override;
    bool walker_go(Cell c) override;
    void set_node_depleted(Cell c, bool depleted) override;
    void set_vein(Cell c, bool on) override;
    // Empty and 0.0 are different answers here too.
    std::optional<double> pet_help_for(const std::string& skill) override;
    std::string pet_name() override;
    void pet_helped_hit(eng::Vec2 centre) override;
    void pet_helped_gather(const std::string& skill) override;
    void egg_gather() override;
    const FxHooks& fx() const override;
    void vibrate(const eng::Json& pattern) override;
    SoundSink* sound() const override;

    // --- LookWorld ---
    std::string selected_id() const override;
    bool wild_at(Cell c) const override;

    // --- AmbientWorld --- (the wild monsters' sprites and tag colours are left at "no wild
    // part" until the wild monsters report their level tags)
    bool has_map() const override;
    int map_width_px() const override;
    const CellMap<ObjectSprite*>* props() const override;
    double darkness() const override;
    eng::Node2D* avatar() const override;
    Fx* fx_part() const override;
    eng::TextureRef picture(const std::string& path) const override;

private:
    // A reference member does not pass on constness: the const methods above could still change
    // the world through it without a compile error. Keeping them free of side effects is up to
    // their bodies.
    World& _w;
};

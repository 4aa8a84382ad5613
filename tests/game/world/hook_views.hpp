/*
 * Lets a test stand in for the world by filling only the hooks it cares about. A call comes in
 * through the view's interface, goes to the matching member of its public struct h, and the hook's
 * answer goes back to the caller. Hooks are tested before use, because calling an empty
 * std::function throws. The fallbacks are quiet values such as false, an empty text or a zero
 * vector, so a test that forgets a hook sees a passive world and no error.
 */
#pragma once
// Test fakes of the views the avatar and the interaction driver read of the world: each method
// runs the test's function of the same name, or does nothing (answers "none") when it is empty.
#include <functional>
#include <optional>
#include <string>

#include "engine/util/json.hpp"
#include "world/ports/world_views.hpp"

namespace test {

struct PlayerHooks {
    // Borrowed, like legend and feel below: the test has to keep them alive as long as the view is
    // used.
    const eng::Input* input = nullptr;
    std::function<bool(Cell)> is_solid;  // empty: nothing blocks
    std::function<std::string(Cell)> letter_at;
    const eng::Json* legend = nullptr;
    const eng::Json* feel = nullptr;
    std::function<bool()> walker_active;
    std::function<eng::Vec2(eng::Vec2 pos, float step)> walker_dir;
    std::function<void()> walker_stop;
    std::function<void()> stop_auto;
    std::function<bool()> gather_busy;
    std::function<void()> cancel_gather;
    std::function<void(bool held, float delta)> held_tick;
    std::function<InteractChoice(Cell player_cell, eng::Vec2i facing)> interact_target;  // empty: the faced cell
    std::function<bool(Cell)> tap_cell;
    std::function<void(Cell)> act_on;
    std::function<std::string(Cell)> describe;
    std::function<void(const std::string&)> hint;
    std::function<void(const std::string&)> say;
    std::function<void(const std::string&)> play_sound;
    std::function<void(eng::Vec2)> store_position;
    std::function<void()> egg_step;
    std::function<void(eng::Vec2 pos, eng::Color)> scuff;
    std::function<void(Cell)> player_moved;
    // Returns a tile outright, so a filled hook cannot answer "no tile"; only leaving it empty
    // does.
    std::function<Art::PlayerTile(eng::Vec2i facing)> player_tile;
};

class HookPlayerView final : public PlayerView {
public:
    // Public, so a test can fill or swap hooks between calls; each call reads them anew.
    PlayerHooks h;

    // Passed on as it is, so the caller gets null when the test sets no input.
    const eng::Input* input() const override { return h.input; }
    bool is_solid(Cell c) const override { return h.is_solid && h.is_solid(c); }
    std::string letter_at(Cell c) const override { return h.letter_at ? h.letter_at(c) : std::string(); }
    // A reference is returned, so the fallback has to outlive the call; a Json made on the spot
    // would not.
    const eng::Json& legend() const override { return h.legend ? *h.legend : eng::empty_object(); }
    const eng::Json& feel() const override { return h.feel ? *h.feel : eng::empty_object(); }
    bool walker_active() const override { return h.walker_active && h.walker_active(); }
    // Unset, the direction is zero even if walker_active() says true, so a test of walking has to
    // fill both hooks.
    eng::Vec2 walker_dir(eng::Vec2 pos, float step) override { return h.walker_dir ? h.walker_dir(pos, step) : eng::Vec2{}; }
    void walker_stop() override {
        // An unset hook leaves no trace, so a test that wants to know of the call has to fill it,
        // for instance with a counter.
        if (h.walker_stop) h.walker_stop();
    }
    void stop_auto() override {
        if (h.stop_auto) h.stop_auto();
    }
    bool gather_busy() const override { return h.gather_busy && h.gather_busy(); }
    void cancel_gather() override {
        if (h.cancel_gather) h.cancel_gather();
    }
    void held_tick(bool held, float delta) override {
        if (h.held_tick) h.held_tick(held, delta);
    }
    InteractChoice interact_target(Cell pc, eng::Vec2i f) override {
        // Unset, this is the cell next to the player: from (3, 4) facing (0, -1) it is (3, 3).
        return h.interact_target ? h.interact_target(pc, f) : InteractChoice{Cell{pc.x + f.x, pc.y + f.y}};
    }
    bool tap_cell(Cell c) override { return h.tap_cell && h.tap_cell(c); }
    void act_on(Cell c) override {
        if (h.act_on) h.act_on(c);
    }
    std::string describe(Cell c) override { return h.describe ? h.describe(c) : std::string(); }
    void hint(const std::string& t) override {
        if (h.hint) h.hint(t);
    }
    void say(const std::string& t) override {
        if (h.say) h.say(t);
    }
    void play_sound(const std::string& id) override {
        if (h.play_sound) h.play_sound(id);
    }
    void store_position(eng::Vec2 p) override {
        if (h.store_position) h.store_position(p);
    }
    void egg_step() override {
        if (h.egg_step) h.egg_step();
    }
    void scuff(eng::Vec2 pos, eng::Color c) override {
        if (h.scuff) h.scuff(pos, c);
    }
    void player_moved(Cell c) override {
        if (h.player_moved) h.player_moved(c);
    }
    std::optional<Art::PlayerTile> player_tile(eng::Vec2i f) override {
        if (!h.player_tile) return std::nullopt;
        return h.player_tile(f);
    }
};

// The cells and sound pointers are borrowed and may stay null, while fx is a set of hooks of its
// own, held by value.
struct InteractHooks {
    const CellContext* cells = nullptr;
    std::function<Cell()> player_cell;
    std::function<Cell()> facing_cell;
    std::function<bool()> read_only;
    std::function<void(const std::string& npc_id)> talk_to;
    std::function<void(Cell)> fight_wild;
    std::function<std::string(Cell)> plot_interact;
    std::function<void()> fill_bucket;
    std::function<void(Cell)> open_chest;
    std::function<void(Cell)> open_wall;
    std::function<void(const std::string& item_id)> set_held_tool;
    std::function<void()> update_weapon;
    std::function<void()> swing_anim;
    std::function<void()> cancel_progress;
    std::function<void(const std::string& item_id)> select_id;
    std::function<bool(Cell)> walker_go;
    std::function<void(Cell, bool depleted)> set_node_depleted;
    std::function<void(Cell, bool on)> set_vein;
    // Already an optional, so unlike player_tile a filled hook can also answer none.
    std::function<std::optional<double>(const std::string& skill)> pet_help_for;
    std::function<std::string()> pet_name;
    std::function<void(eng::Vec2 centre)> pet_helped_hit;
    std::function<void(const std::string& skill)> pet_helped_gather;
    std::function<void()> egg_gather;
    FxHooks fx;
    std::function<void(const eng::Json& pattern)> vibrate;
    SoundSink* sound = nullptr;
};

class HookInteractView final : public InteractView {
public:
    InteractHooks h;

    const CellContext* cells() const override { return h.cells; }
    // Unset, this and facing_cell() both give the default Cell, so the player seems to face its
    // own cell; a test where the two must differ has to fill at least one.
    Cell player_cell() const override { return h.player_cell ? h.player_cell() : Cell{}; }
    Cell facing_cell() const override { return h.facing_cell ? h.facing_cell() : Cell{}; }
    bool read_only() const override { return h.read_only && h.read_only(); }
    void talk_to(const std::string& id) override {
        if (h.talk_to) h.talk_to(id);
    }
    void fight_wild(Cell c) override {
        if (h.fight_wild) h.fight_wild(c);
    }
    // An empty text is the fallback, so a hook that returns one looks the same to the caller as no
    // hook.
    std::string plot_interact(Cell c) override { return h.plot_interact ? h.plot_interact(c) : std::string(); }
    void fill_bucket() override {
        if (h.fill_bucket) h.fill_bucket();
    }
    void open_chest(Cell c) override {
        if (h.open_chest) h.open_chest(c);
    }
    void open_wall(Cell c) override {
        if (h.open_wall) h.open_wall(c);
    }
    void set_held_tool(const std::string& id) override {
        if (h.set_held_tool) h.set_held_tool(id);
    }
    void update_weapon() override {
        if (h.update_weapon) h.update_weapon();
    }
    void swing_anim() override {
        if (h.swing_anim) h.swing_anim();
    }
    void cancel_progress() override {
        if (h.cancel_progress) h.cancel_progress();
    }
    void select_id(const std::string& id) override {
        if (h.select_id) h.select_id(id);
    }
    // An unset hook answers false, the same as a hook that refuses; a test that needs the walk to
    // start has to return true.
    bool walker_go(Cell c) override { return h.walker_go && h.walker_go(c); }
    void set_node_depleted(Cell c, bool d) override {
        if (h.set_node_depleted) h.set_node_depleted(c, d);
    }
    void set_vein(Cell c, bool on) override {
        if (h.set_vein) h.set_vein(c, on);
    }
    std::optional<double> pet_help_for(const std::string& skill) override {
        // The hook's answer goes through unchanged, so 0.0 stays a value and is not the same as
        // none.
        return h.pet_help_for ? h.pet_help_for(skill) : std::nullopt;
    }
    std::string pet_name() override { return h.pet_name ? h.pet_name() : std::string(); }
    void pet_helped_hit(eng::Vec2 c) override {
        if (h.pet_helped_hit) h.pet_helped_hit(c);
    }
    void pet_helped_gather(const std::string& skill) override {
        if (h.pet_helped_gather) h.pet_helped_gather(skill);
    }
    void egg_gather() override {
        if (h.egg_gather) h.egg_gather();
    }
    // No emptiness test here: the caller gets the set of hooks itself and meets any empty one
    // inside. The reference is good as long as this view lives.
    const FxHooks& fx() const override { return h.fx; }
    void vibrate(const eng::Json& p) override {
        if (h.vibrate) h.vibrate(p);
    }
    // Null when unset, with no silent sink put in its place.
    SoundSink* sound() const override { return h.sound; }
};

}  // namespace test

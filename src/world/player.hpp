#pragma once
// The player avatar: a node on the fixed-rate step that turns the movement actions or the
// walker's path into motion, sends the act key to the world, sounds its footsteps, hops, and
// tells the world each new cell it enters. Everything it needs of the world comes through
// `PlayerWorld`; an empty hook means that part is not there and is skipped.
#include <functional>
#include <memory>
#include <string>

#include "core/art.hpp"
#include "core/map_loader.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "world/avatar_look.hpp"
#include "world/cell_context.hpp"
#include "world/fx.hpp"
#include "world/player_move.hpp"

namespace eng {
class Input;
class Camera2D;
}  // namespace eng

struct PlayerWorld {
    // The named actions ("move_left" .. "move_down", "interact"); none: no keys, pad or stick.
    const eng::Input* input = nullptr;

    // The map. Cells off the map must read as solid; no query: nothing blocks.
    std::function<bool(Cell)> is_solid;
    std::function<std::string(Cell)> letter_at;  // "" off the map
    const eng::Json* legend = nullptr;           // letter -> entry with its `surface`
    const eng::Json* feel = nullptr;             // walking rates, read afresh every step

    // The walker: while it walks, its direction drives the avatar when no key does.
    std::function<bool()> walker_active;
    std::function<eng::Vec2(eng::Vec2 pos, float step)> walker_dir;
    std::function<void()> walker_stop;

    // The interaction driver.
    std::function<void()> stop_auto;                       // forget a queued restart
    std::function<bool()> gather_busy;                     // a gather runs
    std::function<void()> cancel_gather;                   // the gather and the HUD's progress bar
    std::function<void(bool held, float delta)> held_tick;  // the act key held down, each step

    // The act key. interact_target picks the cell (none: the faced cell); tap_cell takes a press
    // that went to the focus marker's wild monster; act_on swings during a fight and otherwise
    // lets the driver act on the cell.
    std::function<InteractChoice(Cell player_cell, eng::Vec2i facing)> interact_target;
    std::function<bool(Cell)> tap_cell;
    std::function<void(Cell)> act_on;

    // The hint line: `hint` empty means no HUD, and then nothing is described.
    std::function<std::string(Cell)> describe;
    std::function<void(const std::string&)> hint;

    std::function<void(const std::string&)> say;
    std::function<void(const std::string&)> play_sound;
    std::function<void(eng::Vec2)> store_position;  // the state's player position
    std::function<void()> egg_step;
    std::function<void(eng::Vec2 pos, eng::Color)> scuff;  // dust at the feet
    // The avatar entered a new cell. The world's door step may switch the scene, but only at
    // the end of the frame: the avatar is still inside its step when this runs.
    std::function<void(Cell)> player_moved;

    // The pack's player tile for a facing, with its mirroring.
    std::function<Art::PlayerTile(eng::Vec2i facing)> player_tile;
};

class Player : public eng::Node2D, public Blocking {
public:
    static constexpr const char* NAME = "Player";
    static constexpr const char* CAMERA = "Camera";
    static constexpr const char* BODY = "Body";
    static constexpr const char* PLAIN = "Plain";
    static constexpr const char* INTERACT = "interact";
    static constexpr const char* STOP_TEXT = "You stop.";
    static constexpr int DRAW_ORDER = 1;
    static constexpr float HOP_PX = 1.0f;
    static constexpr eng::Color SCUFF_COLOR{0.6f, 0.5f, 0.3f};
    // Matches no description, so the first step always sends one.
    static constexpr const char* NO_HINT = "\x01";

    explicit Player(PlayerWorld world = {});

    PlayerWorld world;

    // The fixed-rate movement step.
    void physics_process(double delta) override;
    void ready() override;

    void try_move(eng::Vec2 motion);
    bool _blocked(eng::Vec2 p) const override;
    // Turns toward an offset: the larger axis, a tie horizontal, zero faces down.
    void face(eng::Vec2i d);
    Cell cell() const { return PlayerMove::cell_of(position); }
    Cell facing_cell() const;
    eng::Vec2i facing() const { return _body.facing; }
    eng::Vec2 vel() const { return _body.vel; }
    float _step() const { return _body.step_t; }
    int _hop_step() const { return _body.hop_step; }
    void update_hint();
    const std::string& _hint_text() const { return _hint; }

    // The look for the current facing: the character's drawing once a look is set, else the
    // pack's player tile.
    void _set_facing();
    eng::Vec2i _shown_facing() const { return _shown; }
    // The character's drawing (hero frames, layers, held item, marks); redrawn on look changes.
    void set_look(LookEnv env);
    AvatarLook* look() const { return _look.get(); }

    void _update_weapon();
    void _animate(float delta, bool moving);
    void _follow_hand();
    void _see_through(float delta);
    bool hero_sheet_shown() const { return _look && _look->hero_sheet_shown(); }
    void swing_anim();
    void set_held_tool(const std::string& item_id);
    void flinch();

    eng::Node2D* body() const { return _sprite; }
    eng::Sprite* plain() const { return _plain; }
    // The camera child, when one was added.
    eng::Camera2D* camera() const;
    eng::Camera2D* ensure_camera();

private:
    void _interact();
    PlayerMove::SolidFn _solid() const;

    PlayerMove::Body _body;
    std::string _hint = NO_HINT;
    eng::Vec2i _shown{0, 1};
    Cell _last_cell;  // the cell last told to the world; none before the first move
    eng::Node2D* _sprite = nullptr;
    eng::Sprite* _plain = nullptr;
    std::unique_ptr<AvatarLook> _look;
};

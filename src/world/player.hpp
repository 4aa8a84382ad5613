#pragma once
// The player avatar: a node on the fixed-rate step that turns the movement actions or the
// walker's path into motion, sends the act key to the world, sounds its footsteps, hops, and
// tells the world each new cell it enters. Everything it needs of the world comes through its
// `PlayerView` (the world root's, or a test's fake).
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
#include "world/ports/avatar_port.hpp"
#include "world/ports/world_views.hpp"

namespace eng {
class Input;
class Camera2D;
}  // namespace eng

class Player : public eng::Node2D, public AvatarPort, public Blocking {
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

    explicit Player(PlayerView& world);

    PlayerView& world;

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
    // AvatarPort: the world's reads of the avatar.
    eng::Vec2i player_facing() const override { return facing(); }
    void set_player_facing(eng::Vec2i f) override { face(f); }
    void redraw_player() override { _set_facing(); }
    std::string player_hint() const override { return _hint; }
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
    // AvatarPort: the hand.
    void swing_anim() override;
    void set_held_tool(const std::string& item_id) override;
    void update_weapon() override { _update_weapon(); }
    void flinch() override;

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

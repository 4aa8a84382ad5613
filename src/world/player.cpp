/*
 * Runs the avatar's fixed step: the node's position is copied into the movement body, a direction
 * is taken from the keys or the walker, the body is stepped against solid cells, and the result
 * goes back to the node and the world. Drawing is handed to the look object once one is set; until
 * then the plain sprite shows the world's player tile. The facing lives in the body, so a change
 * to it must be followed by `_set_facing` or the picture keeps the old direction.
 */
#include "world/player.hpp"

#include <string_view>

#include "core/game_state.hpp"
#include "core/sfx.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/canvas_item.hpp"

Player::Player(PlayerView& w) : eng::Node2D(NAME), world(w) {
    z_index = DRAW_ORDER;
    _sprite = add<eng::Node2D>(BODY);
    // The plain sprite hangs under the body node, so the hop can shift the picture without
    // touching `position`, which collision uses.
    _plain = _sprite->add<eng::Sprite>(PLAIN);
}

void Player::ready() { _set_facing(); }

PlayerMove::SolidFn Player::_solid() const {
    // The returned function holds a bare pointer to the world, so it must not outlive it.
    const PlayerView* w = &world;
    return [w](Cell c) { return w->is_solid(c); };
}

bool Player::_blocked(eng::Vec2 p) const { return PlayerMove::blocked(p, _solid()); }

void Player::try_move(eng::Vec2 motion) {
    position = PlayerMove::try_move(position, motion, _solid());
    _body.pos = position;
}

void Player::face(eng::Vec2i d) {
    const eng::Vec2i f = PlayerMove::face(d);
    // Compared after the offset is reduced to one axis: an offset of (3, 1) while already facing
    // right causes no redraw.
    if (f == _body.facing) return;
    _body.facing = f;
    _set_facing();
}

Cell Player::facing_cell() const {
    const Cell c = cell();
    return {c.x + _body.facing.x, c.y + _body.facing.y};
}

void Player::update_hint() {
    std::string text = world.describe(facing_cell());
    if (text == _hint) return;
    _hint = std::move(text);
    world.hint(_hint);
}

void Player::set_look(LookEnv env) {
    _look = std::make_unique<AvatarLook>(*this, *_sprite, *_plain, env);
    if (env.state) listen(env.state->look_changed, [this] { _set_facing(); });
    _set_facing();
}

void Player::_update_weapon() {
    if (_look) _look->update_weapon();
}
void Player::_animate(float delta, bool moving) {
    if (_look) _look->animate(delta, moving, _body.vel.length());
}
void Player::_follow_hand() {
    if (_look) _look->follow_hand();
}
void Player::_see_through(float delta) {
    if (_look) _look->see_through(delta, cell());
}
void Player::swing_anim() {
    if (_look) _look->swing_anim();
}
void Player::set_held_tool(const std::string& item_id) {
    if (_look) _look->set_held_tool(item_id);
}
void Player::flinch() {
    if (_look) _look->flinch();
}

void Player::_set_facing() {
    if (_look) {
        _shown = _body.facing;
        _look->set_facing(_body.facing);
        _update_weapon();
        return;
    }
    // Without a tile the sprite keeps its previous texture, but the facing still counts as shown.
    if (const std::optional<Art::PlayerTile> tile = world.player_tile(_body.facing)) {
        const Art::PlayerTile& t = *tile;
        _plain->texture = t.texture.texture;
        // An empty rect turns region cutting off, so the whole texture is drawn.
        _plain->region_enabled = t.texture.rect.w > 0 && t.texture.rect.h > 0;
        _plain->region = t.texture.rect;
        _plain->flip_h = t.flip_h;
    }
    _shown = _body.facing;
    _update_weapon();
}

eng::Camera2D* Player::camera() const { return find<eng::Camera2D>(CAMERA, false); }

eng::Camera2D* Player::ensure_camera() {
    if (eng::Camera2D* c = camera()) return c;
    return add<eng::Camera2D>(CAMERA);
}

void Player::_interact() {
    const Cell pc = cell();
    const InteractChoice choice = world.interact_target(pc, _body.facing);
    // The turn comes before the tap or act, so the world already sees the new facing when it
    // handles the target.
    if (choice.face) face({choice.target.x - pc.x, choice.target.y - pc.y});
    if (choice.tap_marker) {
        world.tap_cell(choice.target);
        return;
    }
    world.act_on(choice.target);
}

void Player::physics_process(double delta_d) {
    const float delta = float(delta_d);
    const eng::Input* in = world.input();
    // Picks up a move made from outside between steps; otherwise the body's old position would
    // overwrite it below.
    _body.pos = position;

    _update_weapon();

    // Keys beat the walker; a key also ends the walk and the driver's queued restart.
    const eng::Vec2 keys = in ? PlayerMove::direction(in->strength("move_left"), in->strength("move_right"),
                                                      in->strength("move_up"), in->strength("move_down"))
                              : eng::Vec2{};
    const bool walking = world.walker_active();
    // The walker is passed as a callback, so its path is not consulted while a key gives the
    // direction.
    const PlayerMove::DirChoice d = PlayerMove::choose_direction(keys, walking, [&] {
        return world.walker_dir(position, delta);
    });
    if (d.from_keys) {
        world.walker_stop();
        world.stop_auto();
    }

    // The input service gives each press to exactly one fixed step, however many run a frame.
    if (in && in->just_pressed(INTERACT)) _interact();

    // Runs with false too, which is how the world learns that the key is up.
    world.held_tick(in && in->is_action_pressed(INTERACT), delta);
    update_hint();

    switch (PlayerMove::during_gather(world.gather_busy(), d)) {
        case PlayerMove::GatherStep::go_on: break;
        case PlayerMove::GatherStep::cancel_and_go_on:
            world.cancel_gather();
            world.say(STOP_TEXT);
            break;
        case PlayerMove::GatherStep::stand:
            // Standing returns before the movement step, so position, velocity and footstep timer
            // stay as they are while the gather runs.
            _animate(delta, false);
            _follow_hand();
            return;
    }

    const PlayerMove::Feel feel = PlayerMove::Feel::from(world.feel());
    // A turn by the act key above already redrew the look; the step's own turn redraws it here.
    const PlayerMove::StepResult r = PlayerMove::step(_body, d.dir, delta, feel, _solid(), hero_sheet_shown());
    position = _body.pos;
    if (r.facing_changed) _set_facing();

    world.store_position(position);

    _animate(delta, r.moving());
    _follow_hand();
    _see_through(delta);

    if (!r.moving()) {
        _sprite->position.y = 0;
        return;
    }
    if (r.footstep) {
        {
            const std::string letter = world.letter_at(cell());
            const std::string_view under = letter.empty() ? std::string_view(".") : std::string_view(letter);
            world.play_sound("footstep_" + Sfx::surface_of(world.legend(), under));
        }
        // Set only on a footstep, so the offset holds until the next one: the first step stays at
        // 0, the second lifts by `HOP_PX` when no hero sheet is shown.
        _sprite->position.y = r.raised ? -HOP_PX : 0;
        if (r.scuff) world.scuff(position, SCUFF_COLOR);
        world.egg_step();
    }
    // Last in the step: the door step behind it may end this scene (at the end of the frame).
    const Cell c = cell();
    if (c == _last_cell) return;
    _last_cell = c;
    world.player_moved(c);
}

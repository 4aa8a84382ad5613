/*
 * Draws the player's body as one of four kinds, chosen in set_facing() in this order: the HD hero,
 * the hero sheet, the layered look, the plain tile. The choice decides which sprites are visible,
 * and the later methods read that visibility back. animate() then moves the chosen body on through
 * the clocks in _c, which swing_anim() and flinch() start. The held item is a sprite of its own:
 * update_weapon() loads it, _place_weapon() puts it in the hand and a tween turns it.
 * follow_hand() belongs after animate(), since it reacts to the frame set there.
 */
#include "world/avatar_look.hpp"

#include <algorithm>
#include <cmath>

#include "core/art.hpp"
#include "core/char_look.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/hero_sheet.hpp"
#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "world/hc_mark.hpp"

using eng::Json;
namespace PL = PlayerLook;

namespace {

// Poses and swings are reckoned in degrees, while a node's rotation is in radians.
constexpr float DEG = 3.14159265f / 180.f;

eng::Color color_of(eng::Rgba c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Every sprite starts hidden, so nothing but the plain tile can show before the first
// set_facing(). _layers and _layer_ids grow together, and an index into one must fit the other.
AvatarLook::AvatarLook(eng::Node2D& avatar, eng::Node2D& body, eng::Sprite& plain, LookEnv env)
    : _avatar(avatar), _body(body), _plain(plain), _env(env) {
    _hero = _body.add<eng::Sprite>(HERO);
    _hero->set_visible(false);
    _hero_hd = _body.add<eng::AnimatedSprite>(HERO_HD);
    _hero_hd->scale = {0.5f, 0.5f};
    _hero_hd->set_visible(false);
    if (_env.data)
        for (const Json& l : CharLook::layers(_env.data->character)) {
            const std::string id = eng::jstr(l, "id");
            auto* s = _body.add<eng::Sprite>(id);
            s->set_visible(false);
            _layers.push_back(s);
            _layer_ids.push_back(id);
        }
    _weapon = _avatar.add<eng::Sprite>(WEAPON);
    _weapon->z_index = 2;
    _weapon->set_visible(false);
    _marks = HcMark::attach(_avatar, true, {_env.state, _env.data ? &_env.data->hardcore : nullptr});
}

const Json& AvatarLook::_items() const { return _env.data ? _env.data->items : eng::empty_object(); }

const Json& AvatarLook::_entry() const {
    if (!_env.data || !_env.state) return eng::empty_object();
    return eng::jobj(eng::jobj(_env.data->heroes_tall, "heroes"), _env.state->hero);
}

// On only when its frames hold an animation: without strips the hero sheet serves.
bool AvatarLook::_hd_wanted() {
    // The pointers are tested before the calls that need them. Without a settings object the
    // option's built-in default decides.
    if (!_env.art || !_env.state || _env.state->hero.empty() || !_env.art->hd_on()) return false;
    if (!(_env.settings ? _env.settings->get(SettingKeys::HD_HERO) : SettingKeys::HD_HERO.def)) return false;
    return !_env.art->hero_hd_frames().empty();
}

// Call this again whenever hero, armour, look or the HD option changes, not only on a turn,
// because the kind of body is chosen nowhere else.
void AvatarLook::set_facing(eng::Vec2i facing) {
    _facing = facing;
    Art::PlayerTile tile;
    if (_env.art) tile = _env.art->player_texture(facing);

    _hd_on = _hd_wanted();
    _hero_hd->set_visible(_hd_on);
    // No item is shown under "-", so the next update_weapon() can't take its early return and
    // loads texture and pose afresh.
    if (!_hd_on) _shown_weapon = "-";

    bool sheet = false;
    if (!_hd_on && _env.art && _env.state && _env.art->hero_sheet(_env.state->hero, _env.state->armor)) {
        sheet = _env.art->hero_setup(*_hero, _env.state->hero, _env.state->armor);
        if (sheet) {
            _hero_kind = _env.art->hero_kind(_env.state->hero);
            // A turn puts the sheet back to the first idle frame; animate() picks the walking or
            // working frame on its next step.
            _hero->frame = HeroSheet::frame(_hero_kind, facing, "idle", 0);
            const float top = HeroSheet::head_top(_hero_kind, _entry(), _env.data->heroes_tall);
            if (_marks[1]) _marks[1]->position.y = top - 5.f;
        }
    }
    _hero->set_visible(sheet);
    // The second mark follows the head of a hero sheet. For the other bodies it has to go back to
    // its fixed height, or it would stay where the last hero's head was.
    if (!sheet && _marks[1]) _marks[1]->position.y = HcMark::SKULL_Y;

    const Json& cfg = _env.data ? _env.data->character : eng::empty_object();
    // Layers need a chosen look and lose to both the sheet and the HD hero. This flag also turns
    // the plain tile off below.
    _layered = !_layers.empty() && _env.state && !_env.state->look.empty() && !_env.state->single_sprite && !sheet &&
               !_hd_on;
    _plain.set_visible(!_hd_on && !sheet && !_layered);
    _plain.texture = tile.texture.texture;
    // A rect without area means the whole texture, so the region is switched off rather than set
    // to nothing.
    _plain.region_enabled = tile.texture.rect.w > 0 && tile.texture.rect.h > 0;
    _plain.region = tile.texture.rect;
    _plain.flip_h = tile.flip_h;

    const Json over = _layered ? CharLook::armor_overrides(_env.state->armor, _items(), cfg) : Json::object();
    for (size_t i = 0; i < _layers.size(); ++i) {
        eng::Sprite* s = _layers[i];
        if (!_layered) {
            s->set_visible(false);
            continue;
        }
        const std::string& id = _layer_ids[i];
        Json ref = CharLook::ref_for(_env.state->look, cfg, id);
        eng::Color tint = color_of(CharLook::tint_for(_env.state->look, id));
        // Armour that overrides a layer replaces both its picture and its tint, so the tint from
        // the look never colours the armour.
        if (const Json* o = eng::jget(over, id)) {
            ref = eng::jarr(*o, "ref");
            tint = color_of(HeroSheet::tint_of(eng::jarr(*o, "tint")));
        }
        const Art::Picture pic = ref.is_array() && !ref.empty() ? _env.art->people_tile(ref) : Art::Picture{};
        s->texture = pic.texture;
        s->region_enabled = pic.texture != nullptr;
        s->region = pic.resolved();
        s->self_modulate = tint;
        s->flip_h = tile.flip_h;
        // A layer whose reference is empty or finds no picture is hidden, and the others still
        // draw.
        s->set_visible(pic.texture != nullptr);
    }
    _place_weapon();
}

// Only gathers the candidates: held tool, equipped weapon, hot bar selection and whether a fight
// is on. PL::held_item() decides between them. A missing state or world counts as no weapon, no
// selection and no fight.
std::string AvatarLook::held_item() const {
    const GameState* gs = _env.state;
    PL::Hand h;
    h.held_tool = held_tool;
    h.weapon = gs ? std::string_view(gs->weapon) : std::string_view();
    const std::string sel = _env.world ? _env.world->selected_id() : std::string();
    h.selected = sel;
    h.fight = _env.world && _env.world->fight_active();
    return PL::held_item(h, _items());
}

// Cheap to call often: it does work only when the held id differs from _shown_weapon.
void AvatarLook::update_weapon() {
    // A pose or death frame keeps the hand empty until it is cleared.
    if (_dead) return;
    std::string id = held_item();
    if (id == _shown_weapon) return;
    _shown_weapon = std::move(id);
    // An id the item table doesn't know empties the hand too. It stays in _shown_weapon, so the
    // lookup isn't repeated until the id changes.
    if (_shown_weapon.empty() || !_items().contains(_shown_weapon)) {
        _weapon->set_visible(false);
        _weapon_wanted = false;
        return;
    }
    if (_env.art) {
        const Art::Picture pic = _env.art->texture("items", _shown_weapon);
        _weapon->texture = pic.texture;
        _weapon->region_enabled = pic.texture != nullptr;
        _weapon->region = pic.resolved();
    }
    // Remembers that there is an item to show even while a pack tool frame hides the sprite;
    // animate() brings it back from this flag.
    _weapon_wanted = true;
    if (!_pack_tool) _weapon->set_visible(true);
    _place_weapon();
}

void AvatarLook::set_held_tool(const std::string& id) {
    held_tool = id;
    update_weapon();
}

void AvatarLook::_place_weapon() {
    const std::string& id = _shown_weapon;
    const float icon = PL::icon_deg(_items(), id);
    const PL::Pose pose = PL::weapon_pose(_facing, icon, PL::is_tool_item(_items(), id));
    _weapon->flip_h = pose.flip;
    _weapon->z_index = pose.z;
    _weapon->position = pose.pos;
    _weapon->offset = {};
    // During a swing the tween owns the rotation. Writing it here would make the item jump
    // whenever the hand moves to another frame.
    if (!swinging()) _weapon->rotation = pose.rot * DEG;
    if (_hero->visible() && _hero_kind == "tall" && _env.data) {
        const Json& tall = _env.data->heroes_tall;
        // Noted so that follow_hand() can tell when the body has moved on to a frame with another
        // hand position.
        _weapon_frame = _hero->frame;
        // With a known hand the sprite sits exactly on it, and the offset shifts the picture so
        // that its grip lies there. Without one the usual pose is moved vertically by hand_y.
        if (auto hand = HeroSheet::hand(_entry(), _facing, tall, _hero->frame)) {
            _weapon->position = *hand;
            _weapon->offset = PL::grip_offset(icon, PL::grip_of(_items(), id, tall), pose.flip);
        } else {
            _weapon->position = pose.pos + eng::Vec2{0, float(eng::jnum(tall, "hand_y", PL::DEFAULT_HAND_Y))};
        }
    }
}

void AvatarLook::follow_hand() {
    if (_hero->visible() && _hero->frame != _weapon_frame && _weapon->visible()) _place_weapon();
}

void AvatarLook::swing_anim() {
    // Set before the early return below, so the body still plays its attack with an empty hand or
    // without a display.
    _c.attack_t = PL::ATTACK_T;
    // A held tool goes before the shown item, and the "-" marker must not reach the item lookups
    // as if it were an id.
    const std::string in_use = !held_tool.empty() ? held_tool : _shown_weapon == "-" ? std::string() : _shown_weapon;
    _swing_kind = std::string(PL::swing_kind(_items(), in_use));
    if (!_weapon->visible() || !_env.display) return;
    const float icon = PL::icon_deg(_items(), in_use);
    const PL::Pose pose = PL::weapon_pose(_facing, icon);
    const float base = pose.rot;
    const int dir = PL::swing_dir(_facing, PL::is_tool_item(_items(), in_use), pose.flip);
    // Two running swings would both write the rotation, so the old one ends first.
    if (_swing_tw) _swing_tw->kill();
    eng::Sprite* w = _weapon;
    auto set = [w](float deg) { w->rotation = deg * DEG; };
    auto get = [w] { return w->rotation / DEG; };
    _swing_tw = w->create_tween();
    // A swing begun before a pause completes.
    _swing_tw->set_pause_mode(eng::Tween::PauseMode::process);
    // With base 45 and dir 1 the item rises to -50, cuts to 125, hangs there and returns to 45;
    // dir -1 mirrors this to 140 and -35. The rise starts from the current angle, so a swing that
    // interrupts another doesn't jump.
    _swing_tw->tween_from_current<float>(get, set, base - 95.f * dir, PL::SWING_UP)
        .trans(eng::Trans::quad)
        .ease(eng::Ease::out);
    _swing_tw->tween(set, base - 95.f * dir, base + 80.f * dir, PL::SWING_CUT).trans(eng::Trans::cubic).ease(eng::Ease::in);
    _swing_tw->interval(PL::SWING_HANG);
    _swing_tw->tween(set, base + 80.f * dir, base, PL::SWING_BACK).trans(eng::Trans::back).ease(eng::Ease::out);
}

// Collects the state into StepIn, lets PL::frame_step() advance the clocks and choose, then
// applies the result to whichever body is shown.
void AvatarLook::animate(double dt, bool moved, float vel) {
    _pack_tool = false;
    const Json& items = _items();
    PL::StepIn in;
    in.hd = _hd_on;
    in.hero_shown = _hero->visible();
    in.frozen = _dead;
    in.kind = _hero_kind;
    in.facing = _facing;
    in.entry = &_entry();
    in.dt = dt;
    in.moved = moved;
    in.busy = _env.world && _env.world->gather_busy();
    in.held_tool = held_tool;
    in.tool_anim = PL::swing_kind(items, held_tool);
    const Json* tool = eng::jget(eng::jobj(items, held_tool), "tool");
    // The view looks into the string stored in the item table. Taken from a copy, it would dangle
    // as soon as this statement ended.
    in.tool_type = tool && tool->is_string() ? std::string_view(tool->get_ref<const std::string&>()) : std::string_view();
    in.swing = _swing_kind;
    in.vel = vel;
    in.speed = float(eng::jnum(_env.data ? _env.data->feel : eng::empty_object(), "speed", 80));
    const PL::StepOut out = PL::frame_step(_c, in);
    _pack_tool = out.pack_tool;
    if (_hd_on) {
        // The HD hero never shows the separate item sprite. _weapon_wanted is left alone, so the
        // item returns once another body is in use.
        _weapon->set_visible(false);
        std::string name = std::string(out.hd_action) + "_" + std::string(out.hd_dir);
        _hero_hd->flip_h = out.hd_flip;
        const auto& frames = _env.art->hero_hd_frames();
        auto it = frames.find(name);
        // Play is called only for a new name, since restarting the same animation each step would
        // hold it at its start. A name without frames leaves the previous animation running.
        if (it != frames.end() && _hero_hd->animation() != name) {
            _hero_hd->texture = it->second.strip;
            _hero_hd->hframes = it->second.hframes;
            _hero_hd->vframes = 1;
            _hero_hd->add_animation(name, it->second.anim.frames, it->second.anim.fps, it->second.anim.loop);
            _hero_hd->play(name);
        } else if (!_hero_hd->is_playing() && !_hero_hd->animation().empty()) {
            // An animation that has run out starts again as long as no other one replaces it.
            _hero_hd->play(_hero_hd->animation());
        }
        return;
    }
    // A negative frame means the sheet keeps the one it has.
    if (out.frame >= 0) _hero->frame = out.frame;
    if (_weapon_wanted) _weapon->set_visible(!_pack_tool);
}

// Fades through modulate because self_modulate holds the layers' tints. Hidden sprites are set as
// well, so a change of body in mid-fade keeps the same alpha.
void AvatarLook::_set_alpha(float a) {
    _plain.modulate.a = a;
    _hero->modulate.a = a;
    _hero_hd->modulate.a = a;
    for (eng::Sprite* s : _layers) s->modulate.a = a;
    _weapon->modulate.a = a;
}

void AvatarLook::see_through(double dt, Cell cell) {
    // Only a tall hero fades, and only for a monster in the cell directly above, which the drawing
    // would cover.
    const bool behind = _hero->visible() && _hero_kind == "tall" && _env.world && _env.world->wild_at({cell.x, cell.y - 1});
    const float want = behind ? float(eng::jnum(_env.data ? _env.data->feel : eng::empty_object(), "see_through_alpha", 0.5))
                              : 1.f;
    const float now = _hero->modulate.a;
    // Alpha moves by 4 a second, so going from 1 to 0.5 takes an eighth of a second. The min and
    // max below stop it exactly at the target.
    const float step = 4.f * float(dt);
    const float a = now < want ? std::min(want, now + step) : std::max(want, now - step);
    if (a != now || _plain.modulate.a != a) _set_alpha(a);
}

void AvatarLook::flinch() {
    // Without a hit animation the clock stays untouched, so the current frames simply go on.
    if (!_env.display || HeroSheet::anim_of(_entry(), "hit").empty()) return;
    _c.hit_t = PL::HIT_T;
}

// Empty unless a hero sheet is on screen, which tells the caller that there are no death frames to
// step through.
Json AvatarLook::death_anim() const {
    if (!_hero->visible() || _hd_on) return Json::object();
    return HeroSheet::anim_of(_entry(), "death");
}

void AvatarLook::show_death_frame(int i) {
    const Json d = death_anim();
    if (d.empty()) return;
    _hero->frame = HeroSheet::extra_frame(eng::jint(d, "row", 0), _facing, i, PL::anim_frames(d));
    // From here animate() passes frozen and update_weapon() does nothing, until clear_death()
    // lifts both.
    _dead = true;
}

// Holds one frame of a named animation with an empty hand. Resetting _shown_weapon lets
// clear_death() load the item again.
void AvatarLook::dev_pose(const std::string& anim, int step) {
    _dead = true;
    _weapon->set_visible(false);
    _weapon_wanted = false;
    _shown_weapon = "-";
    const Json a = anim == "attack" ? Json::object() : HeroSheet::anim_of(_entry(), anim);
    // An attack comes from the sheet's regular frames, other names from their own row; a name the
    // hero lacks falls back to the attack frame.
    _hero->frame = a.empty() ? HeroSheet::frame(_hero_kind, _facing, "attack", step)
                             : HeroSheet::extra_frame(eng::jint(a, "row", 0), _facing, step, PL::anim_frames(a));
}

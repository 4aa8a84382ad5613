/*
 * Shows the party's lead monster as a sprite with a health bar that trails the player and stands
 * beside them in a fight. `ready` builds the nodes and subscribes to `party_changed`; `refresh`
 * then matches looks and bar to the current lead, while `process` moves and animates the sprite
 * each frame and heals the party outside fights. Healing emits `party_changed`, which leads back
 * to `refresh` and so updates the bar. The pet also adds a skill bonus and gains experience from
 * gathering. The world is reached through `PetHost`, implemented at the end.
 */
#include "world/pet.hpp"

#include <algorithm>
#include <cmath>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/hero_sheet.hpp"
#include "core/mon_variants.hpp"
#include "core/pets.hpp"
#include "core/rounding.hpp"
#include "core/rule_table.hpp"
#include "core/services.hpp"
#include "core/traits.hpp"
#include "engine/util/strings.hpp"
#include "world/fx.hpp"
#include "world/wild.hpp"
#include "world/world.hpp"
#include "world/world_views.hpp"

namespace {

constexpr eng::Color BAR_BACK{0, 0, 0, 0.6f}, BAR_FILL{0.3f, 0.9f, 0.4f, 1};
constexpr eng::Color EVOLVE_BURST{1, 0.95f, 0.6f, 1};
constexpr double REGEN_DEFAULT = 6.0;

double regen_every(const eng::Json& combat) {
    const double v = eng::jnum(combat, "pet_regen_every_s", REGEN_DEFAULT);
    // Zero or a negative period would heal on every frame and an infinite one never, so both give
    // way to the default, as does NaN.
    return v > 0 && std::isfinite(v) ? v : REGEN_DEFAULT;
}

// Movement of half a pixel or less keeps the old direction, so a pet that has nearly settled does
// not twitch. An exact diagonal counts as vertical: (3, 3) faces down.
eng::Vec2i facing_of(eng::Vec2 v, eng::Vec2i keep) {
    if (v.length() <= 0.5f) return keep;
    if (std::fabs(v.x) > std::fabs(v.y)) return {v.x > 0 ? 1 : -1, 0};
    return {0, v.y > 0 ? 1 : -1};
}

}  // namespace

// The first living member leads; -1 when the party is empty or all have fainted.
int Pet::lead_index(const MonsterList& party) {
    for (size_t i = 0; i < party.size(); ++i)
        if (party[i] && party[i]->hp > 0) return int(i);
    return -1;
}

// The pet goes to the lower layer only when it is more than 2 px above the player; level with them
// it stays on the upper one.
int Pet::layer_for(eng::Vec2 pet, eng::Vec2 player) { return pet.y < player.y - 2 ? 0 : 2; }

eng::Vec2 Pet::spot(eng::Vec2 player, eng::Vec2i facing, std::optional<eng::Vec2> target) {
    if (target) {
        eng::Vec2 d = *target - player;
        const float len = d.length();
        // A target exactly on the player has no direction; taking "right" avoids dividing by zero.
        d = len > 0 ? d / len : eng::Vec2{1, 0};
        // A quarter turn: a target to the right puts the pet above, one below puts it to the right.
        return player + eng::Vec2{-d.y, d.x} * (TILE * BESIDE) * -1.f;
    }
    return player - eng::Vec2{float(facing.x), float(facing.y)} * (TILE * BEHIND);
}

// One point for each member below its maximum, fainted ones at 0 included. The result tells the
// caller whether there is a change to announce.
bool Pet::regen_party(MonsterList& party) {
    bool any = false;
    for (const MonsterPtr& m : party)
        if (m && m->hp < m->max_hp) {
            ++m->hp;
            any = true;
        }
    return any;
}

double Pet::help_for(const MonsterRecord& lead, const std::string& skill, const eng::Json& combat, const eng::Json& traits) {
    const eng::Json& c = PetHelp::cfg(combat);
    // The trait's bonus counts only for the lead's own skill as well, since any other skill leaves
    // here with 0.
    if (PetHelp::skill_for(lead.type, c) != skill) return 0;
    return PetHelp::bonus(lead.level, c) + Traits::add(traits, lead, "pet_help_add");
}

Pet::Pet(Services& s, std::unique_ptr<PetHost> host) : eng::Node("pet"), _s(s), _host(std::move(host)) {}

Pet::~Pet() = default;

MonsterPtr Pet::mon() const { return _s.game_state ? _s.game_state->lead_monster() : nullptr; }

void Pet::ready() {
    auto sp = std::make_unique<SheetSprite>("Pet");
    sp->set_visible(false);
    _sprite = _host->add_sprite(std::move(sp));
    auto back = std::make_unique<eng::ColorRect>(eng::Vec2{BAR_W, BAR_H}, BAR_BACK, "PetBarBack");
    back->z_index = BAR_Z;
    // An absolute z keeps the bar on its own layer while `process` moves the sprite between
    // layers. The fill sits one above the back.
    back->z_as_relative = false;
    _back = static_cast<eng::ColorRect*>(_sprite->add_child(std::move(back)));
    auto fill = std::make_unique<eng::ColorRect>(eng::Vec2{BAR_W, BAR_H}, BAR_FILL, "PetBarFill");
    fill->z_index = BAR_Z + 1;
    fill->z_as_relative = false;
    _fill = static_cast<eng::ColorRect*>(_back->add_child(std::move(fill)));
    if (_s.game_state) listen(_s.game_state->party_changed, [this] { refresh(); });
    // The signal reports later changes only; a party that already exists is picked up here.
    refresh();
}

void Pet::refresh() {
    if (!_sprite) return;
    const MonsterPtr lead = mon();
    if (!lead) {
        _sprite->set_visible(false);
        _hidden = true;
        _species.clear();
        _variant.clear();
        // Below 0 means no earlier value, so the next lead's health is not taken for a loss.
        _last_hp = -1;
        return;
    }
    _sprite->set_visible(true);
    const std::string variant = lead->variant_id();
    // `party_changed` also fires for mere health changes, so the sprite is dressed again only when
    // the species or variant differs.
    if (lead->id != _species || variant != _variant || _species.empty()) {
        _species = lead->id;
        _variant = variant;
        // Back to neutral first, because the variant's scale is multiplied in below and would
        // otherwise build up over several changes.
        _sprite->scale = {1, 1};
        _sprite->modulate = eng::Color::white();
        _host->dress(*_sprite, lead->id);
        // A plain still picture is shrunk or enlarged until its longer side is one tile: a frame
        // of twice `TILE` gets a scale of 0.5. Animated and tall sheets keep their size.
        if (!_sprite->anim && !_sprite->tall && _sprite->texture) {
            const eng::Recti r = _sprite->frame_rect();
            const float k = TILE / float(std::max(1, std::max(r.w, r.h)));
            _sprite->scale = {k, k};
        }
        const eng::Json& monsters_tall = _s.data ? _s.data->monsters_tall : eng::empty_object();
        const float lift = WildModel::tall_lift(_sprite->tall, lead->id, monsters_tall, _sprite->offset.y);
        _back->position = {-BAR_W / 2, -BAR_UP + lift - BAR_H / 2};
        if (_s.monster_rules) {
            const eng::Json& variants = _s.monster_rules->variants();
            const float k = float(MonVariants::scale_of(variant, variants, true));
            _sprite->scale = _sprite->scale * k;
            if (!variant.empty()) _sprite->modulate = eng::to_color(MonVariants::color(variant, variants));
        }
    }
    // A pet that comes back starts one tile behind the player instead of gliding in from where it
    // was last seen.
    if (_hidden) {
        _hidden = false;
        if (auto p = _host->player_pos()) {
            const eng::Vec2i f = _host->facing();
            _sprite->position = *p - eng::Vec2{float(f.x), float(f.y)} * TILE;
        }
    }
    // Clamped, and guarded against a maximum of 0. With 15 of 20 health the fill is three quarters
    // of `BAR_W`.
    const float share = std::clamp(float(lead->hp) / float(std::max(1, lead->max_hp)), 0.f, 1.f);
    _fill->size = {BAR_W * share, BAR_H};
    // The hit animation needs a real loss since the last refresh, a survivor, and a tall sheet
    // that has "hit" frames.
    if (_last_hp >= 0 && lead->hp < _last_hp && lead->hp > 0 && _sprite->tall && _host->has_display() &&
        !eng::jobj(eng::jobj(_tall_entry(), "anims"), "hit").empty())
        _hit_t = HIT_S;
    _last_hp = lead->hp;
}

// Looks up the species `refresh` stored last; without data it gives an empty object, so callers
// fall back to their defaults.
const eng::Json& Pet::_tall_entry() const {
    if (!_s.data) return eng::empty_object();
    return eng::jobj(eng::jobj(_s.data->monsters_tall, "monsters"), _species);
}

void Pet::process(double dt) {
    if (!_sprite || !_sprite->visible()) return;
    const std::optional<eng::Vec2> player = _host->player_pos();
    if (!player) return;
    FightPort& fight = _host->fight();
    std::optional<eng::Vec2> target;
    if (fight.fight_active() && fight.fight_target().valid()) target = World::cell_centre(fight.fight_target());
    const eng::Vec2i facing = _host->facing();
    const eng::Vec2 goal = spot(*player, facing, target);
    // Covers a share of the remaining way, so the pet slows as it gets near: at 60 frames a second
    // it is a tenth per frame. The cap stops a frame longer than 1/6 s from overshooting.
    _sprite->position = _sprite->position + (goal - _sprite->position) * float(std::min(1.0, dt * 6));
    _sprite->z_index = _host->prop_z(layer_for(_sprite->position, *player), _sprite->position + eng::Vec2{0, 8});
    _animate(dt, goal, target, facing);
    // A fight pauses the healing timer without resetting it.
    if (fight.fight_active() || !_s.game_state) return;
    _regen_t += dt;
    if (_regen_t >= regen_every(_s.data ? _s.data->combat : eng::empty_object())) {
        // Set to 0, not reduced by the period, so a long frame heals once and the excess is
        // dropped.
        _regen_t = 0;
        if (regen_party(_s.game_state->party)) _s.game_state->party_changed.emit();
    }
}

void Pet::_animate(double dt, eng::Vec2 goal, std::optional<eng::Vec2> target, eng::Vec2i player_facing) {
    _clock += dt;
    SheetSprite& s = *_sprite;
    const eng::Vec2 way = goal - s.position;
    const bool moving = way.length() > 1.f;
    if (!s.anim) {
        // A still picture can only be mirrored: it faces left when the pet moves left or the
        // player looks left. Tall ones are left alone.
        if (!s.tall) s.flip_h = way.x < -0.5f || player_facing.x < 0;
        return;
    }
    // In a fight the pet looks at its target, otherwise where it is going.
    _dir = facing_of(target ? *target - s.position : way, _dir);
    if (s.tall) {
        // A hit takes precedence over walking and idling. `_hit_t` counts down from `HIT_S`, so
        // the difference is the time since the blow; after 0.13 s at 0.06 s a frame the step is 2.
        if (_hit_t > 0) {
            const eng::Json& a = eng::jobj(eng::jobj(_tall_entry(), "anims"), "hit");
            const int n = std::max(1, eng::jint(a, "n", 1));
            s.frame = HeroSheet::extra_frame(eng::jint(a, "row", 0), _dir, int(std::floor((HIT_S - _hit_t) / 0.06)), n);
            _hit_t -= dt;
        } else if (moving) {
            s.frame = HeroSheet::frame("tall", _dir, "walk", int(std::floor(_clock / 0.1)));
        } else {
            s.frame = HeroSheet::frame("tall", _dir, "idle", int(std::floor(_clock / 0.25)),
                                       std::max(0, eng::jint(_tall_entry(), "idle", 0)));
        }
        return;
    }
    // Walking steps every 0.1 s; standing alternates between the first two steps every 0.45 s.
    s.frame = moving ? Art::anim_frame(_dir, int(std::floor(_clock / 0.1)))
                     : Art::anim_frame(_dir, int(std::floor(_clock / 0.45)) % 2);
}

std::optional<double> Pet::pet_help_for(const std::string& skill) const {
    const MonsterPtr lead = mon();
    // No lead, no data or pets switched off count as a bonus of 0, not as an empty result.
    if (!lead || !_s.data || !Pets::enabled(_s.data->combat)) return 0.0;
    return help_for(*lead, skill, _s.data->combat, _s.monster_rules ? _s.monster_rules->traits() : eng::empty_object());
}

std::string Pet::pet_name() const {
    const MonsterPtr lead = mon();
    return lead ? lead->name : std::string();
}

void Pet::pet_helped_hit(eng::Vec2 centre) {
    if (Fx* fx = _host->fx(); fx && shown()) fx->lunge(_sprite, centre, 3);
}

// What was gathered does not matter: the experience is the configured amount times the lead's
// trait factor, rounded. 2 points at a factor of 1.5 give 3.
void Pet::pet_helped_gather(const std::string&) {
    const MonsterPtr lead = mon();
    GameState* gs = _s.game_state.get();
    if (!lead || !gs || !_s.data || !_s.monster_rules) return;
    const eng::Json& traits = _s.monster_rules->traits();
    const double per = PetHelp::xp_per_gather(PetHelp::cfg(_s.data->combat));
    const int gain = round_int(per * Traits::mult(traits, *lead, "pet_xp_mult"));
    const MonTables t{_s.data->monsters, traits, _s.monster_rules->variants()};
    const bool rose = Monster::add_xp(*lead, gain, t);
    if (lead->just_revealed.value_or(false)) {
        // Cleared once noticed, so the reveal is announced a single time.
        lead->just_revealed.reset();
        gs->reveal_message(*lead);
        gs->check_achievements();
    }
    if (rose) {
        gs->say(eng::strf("%s grew to level %d!", lead->name.c_str(), lead->level));
        if (SoundSink* snd = gs->sound()) snd->play("level_up");
        _announce_evolution(*lead);
    }
    // Sent even without a new level, because the experience has changed.
    gs->party_changed.emit();
}

void Pet::_announce_evolution(MonsterRecord& m) {
    if (!m.just_evolved) return;
    // `just_evolved` holds the former name and `m.name` already the new one. The copy is needed
    // because the next line empties the field.
    const std::string before = *m.just_evolved;
    m.just_evolved.reset();
    const std::string text = eng::strf("%s evolved into %s!", before.c_str(), m.name.c_str());
    _host->banner(text);
    if (_s.game_state) {
        _s.game_state->say(text);
        if (SoundSink* snd = _s.game_state->sound()) snd->play("rare_drop");
    }
    if (Fx* fx = _host->fx(); fx && _sprite) {
        fx->burst(_sprite->position, EVOLVE_BURST, 18);
        fx->pop(_sprite, 1.4f);
    }
    // Redresses the sprite, as the species may now differ from the stored one.
    refresh();
}

// --- the world's side ---

namespace {

// Forwards the pet's requests to the world. It keeps only a reference, so the world must outlive
// it.
struct RootPetHost final : PetHost {
    explicit RootPetHost(World& w) : w(w) {}
    std::optional<eng::Vec2> player_pos() const override {
        if (eng::Node2D* p = w.player.get()) return p->position;
        return std::nullopt;
    }
    eng::Vec2i facing() const override { return w.facing(); }
    FightPort& fight() override { return w.parts.fight(); }
    int prop_z(int base, eng::Vec2 feet) const override { return w.prop_z(base, feet); }
    SheetSprite* add_sprite(std::unique_ptr<SheetSprite> s) override {
        // The world's node tree takes ownership; the returned pointer and the `w.pet` handle only
        // refer to the sprite.
        auto* sp = static_cast<SheetSprite*>(w.add_child(std::move(s)));
        w.pet = NodeHandle<eng::Node2D>(sp);
        return sp;
    }
    void dress(SheetSprite& s, const std::string& species) override {
        if (w.services().art) w.services().art->dress_monster(s, species);
    }
    Fx* fx() const override {
        Fx* f = w.views().fx_part();
        // Effects that are switched off look like missing ones, so callers need just one null
        // check.
        return f && f->on() ? f : nullptr;
    }
    void banner(const std::string& text) override { w.parts.hud().banner(text); }
    bool has_display() const override { return w.services().has_display(); }
    World& w;
};

}  // namespace

std::unique_ptr<PetHost> world_pet_host(World& w) { return std::make_unique<RootPetHost>(w); }

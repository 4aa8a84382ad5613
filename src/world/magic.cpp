/*
 * Casts the player's spells and runs what outlasts a cast: cooldowns, the shield, mana
 * regeneration and effects that follow the player. A cast checks, picks a target if the kind needs
 * one, pays, then applies itself; healing and shielding act at once, while a strike may wait for
 * its projectile to arrive. The per-frame process counts the timers down. The world is reached
 * through MagicHost, which the adapter at the end implements.
 */
#include "world/magic.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "core/sound_sink.hpp"
#include "core/spells.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/strings.hpp"
#include "world/fx.hpp"
#include "world/world.hpp"
#include "world/world_views.hpp"

namespace {

eng::Vec2 centre_of(Cell c) { return World::cell_centre(c); }

}  // namespace

// The life token is tested before the node is touched, since the raw pointer dangles once the node
// is freed. A node queued for deletion already counts as gone.
eng::Node2D* Magic::Held::get() const { return node && !life.expired() && !node->is_queued_for_deletion() ? node : nullptr; }

Magic::Magic(Env env) : eng::Node("magic"), _env(std::move(env)) {
    // Static, so the pointers set to it stay valid, and later code can dereference both tables
    // without a null check.
    static const eng::Json none = eng::Json::object();
    if (!_env.spells) _env.spells = &none;
    if (!_env.combat) _env.combat = &none;
    _rng.seed_from_clock();
}

// A key whose index lies past the end of the spell list gives -1, which cast(int) ignores.
int Magic::spell_index(int key) const {
    const int i = Spells::index_for_key(data(), key);
    return i >= 0 && size_t(i) < Spells::list(data()).size() ? i : -1;
}

void Magic::cast(int index) {
    const eng::Json& list = Spells::list(data());
    if (index < 0 || size_t(index) >= list.size()) return;
    cast(eng::jstr(list[size_t(index)], "id"));
}

int Magic::max_mp() const {
    if (!_env.state) return Spells::max_mp(1, data());
    return Spells::max_mp(_env.state->skill_level("magic"), data(), Perks::v(_env.state->effects(), "mp_max", "magic"));
}

// A cut of 0.25 gives 0.75 while the shield lasts and 1.0 otherwise.
double Magic::damage_mult() const { return _shield_left > 0 ? 1.0 - Spells::shield_cut(data()) : 1.0; }

double Magic::cooldown(const std::string& id) const {
    auto it = _cooldown.find(id);
    return it == _cooldown.end() ? 0.0 : it->second;
}

void Magic::ready() {
    if (!_env.state) return;
    // Mana above the current maximum is trimmed, but mana below it is not topped up.
    _env.state->mp = std::min(_env.state->mp, double(max_mp()));
}

void Magic::process(double dt) {
    // The HUD, made before magic, learns the maximum on the first frame.
    if (!_announced && _env.state) {
        _announced = true;
        _env.state->hp_changed.emit();
    }
    for (auto& [id, left] : _cooldown) left = std::max(0.0, left - dt);
    if (_shield_left > 0) {
        _shield_left -= dt;
        if (_shield_left <= 0) {
            _shield_left = 0;
            _drop_shield_fx();
            if (_env.state) _env.state->say(SHIELD_FADES);
        }
    }
    if (_env.host) {
        const eng::Vec2 at = _env.host->player_pos();
        // Vanished effects go first, so the loop below can use get() without checking for null.
        std::erase_if(_following, [](const Held& h) { return !h.get(); });
        for (const Held& h : _following) h.get()->position = at;
    }
    if (!_env.state) return;
    _regen_t += dt;
    const double every = Perks::mp_every(_env.state->effects(), Spells::regen_s(data()));
    // The timer also runs at full mana, so the first point after a cast can come early: with a 5 s
    // interval and the timer at 4, it arrives 1 s later.
    if (_regen_t >= every) {
        _regen_t = 0;
        const double top = max_mp();
        if (_env.state->mp < top) {
            // The cap matters for fractional mana: 9.5 of 10 becomes 10, not 10.5.
            _env.state->mp = std::min(top, _env.state->mp + 1);
            _env.state->hp_changed.emit();
        }
    }
}

void Magic::_refuse(const std::string& why) {
    if (_env.state) _env.state->say(why);
    if (_env.sound) _env.sound->play("error");
}

// Returns an empty string on success and otherwise the reason. Mana and the cooldown are touched
// only after the checks and the target search have passed, so a refused cast costs nothing.
std::string Magic::cast(const std::string& id) {
    GameState* gs = _env.state;
    if (!gs) return "No such spell.";
    eng::Json spell = Spells::find(data(), id);
    const EffectSources fx = gs->effects();
    // The perk-adjusted cost replaces the one in this local copy, so the check and the payment use
    // the same price. An empty spell is left empty, because writing a cost would make it look like
    // a real one.
    if (!spell.empty()) spell["mp"] = Perks::spell_cost(fx, eng::jnum(spell, "mp", 0.0));
    const int level = gs->skill_level("magic");
    std::string why = Spells::why_not(spell, level, gs->mp, cooldown(id));
    if (!why.empty()) {
        _refuse(why);
        return why;
    }
    const std::string kind = eng::jstr(spell, "kind");
    const std::string name = eng::jstr(spell, "name");
    Cell target{-1, -1};
    if (kind == "damage" || kind == "freeze") {
        target = _target();
        if (!target.valid()) {
            _refuse(eng::strf("No monster in reach for %s.", name.c_str()));
            return "no target";
        }
    }
    gs->mp -= eng::jnum(spell, "mp", 0.0);
    _cooldown[id] = Perks::spell_cooldown(fx, Spells::cooldown_s(spell));
    gs->add_xp("magic", eng::jint(spell, "xp", 10));
    if (_env.host) _env.host->swing_anim();
    if (_env.sound) _env.sound->play(eng::jstr(spell, "sound", "spell_cast"));
    const int power = Spells::power(spell, level);
    if (kind == "heal") {
        // Clamped before the conversion, as casting a double outside the range of int is
        // undefined. Truncation drops fractions, so a perk of 2.9 adds 2.
        const int healed = gs->heal(power + int(std::trunc(std::clamp(Perks::v(fx, "heal_plus"), -1e9, 1e9))));
        gs->hp_changed.emit();
        if (_env.host) _effect(spell, _env.host->player_pos(), true, false);
        gs->say(eng::strf("%s: +%d HP", name.c_str(), healed));
    } else if (kind == "shield") {
        // A recast restarts the time instead of adding to it. A base of 20 s with a perk of 0.5
        // lasts 30 s.
        _shield_left = Spells::duration_s(spell) * (1.0 + Perks::v(fx, "shield_time"));
        // The old looping effect must go before _shield_fx is overwritten, or nothing would be
        // left to stop it by.
        _drop_shield_fx();
        if (_env.host)
            if (eng::Node2D* n = _effect(spell, _env.host->player_pos(), true, true)) _shield_fx = {n, n->life()};
        gs->say(SHIELD_UP);
    } else {
        _strike(spell, target, power);
    }
    gs->hp_changed.emit();
    return "";
}

// Prefers the running fight's target while a monster still stands there. Otherwise it tries the
// nearest one within disengage_tiles + 1 cells, 3 by default, and engages it, so finding a target
// can start a fight. A refused engagement counts as no target.
Cell Magic::_target() {
    if (!_env.host) return {-1, -1};
    FightPort& fight = _env.host->fight();
    if (fight.fight_active()) {
        const Cell t = fight.fight_target();
        if (t.valid() && _env.host->wild_at(t)) return t;
    }
    const Cell c = _env.host->nearest_wild(eng::jint(*_env.combat, "disengage_tiles", 2) + 1);
    if (c.valid() && fight.engage(c, false)) return c;
    return {-1, -1};
}

void Magic::_strike(const eng::Json& spell, Cell c, int power) {
    const auto [lo, hi] = Spells::strike_range(power);
    // Damage is rolled at launch and carried to the hit, so perks changing in flight do not alter
    // it.
    const int dmg = Perks::spell_damage(_env.state->effects(), _rng.randi_range(lo, hi));
    const eng::Json* proj = eng::jget(spell, "projectile");
    eng::Node2D* flying = nullptr;
    const eng::Vec2 from = _env.host->player_pos(), to = centre_of(c);
    if (proj && proj->is_object())
        flying = _env.host->sheet(Spells::SPRITE_DIR + eng::jstr(*proj, "sheet"), eng::jint(*proj, "frames", 1), from,
                                  PROJECTILE_CYCLE_S, true);
    // With no sprite to fly, the hit lands at once, so damage does not depend on effects being
    // shown.
    if (!flying) {
        _hit(spell, c, dmg);
        return;
    }
    const eng::Vec2 d = to - from;
    // A target straight to the right gives no rotation, and one straight below gives a quarter
    // turn.
    flying->rotation = std::atan2(d.y, d.x);
    // The hit rides on the projectile: it goes when the projectile goes, and never outlives magic.
    eng::TweenRef tw = flying->create_tween();
    tw->set_pause_mode(eng::Tween::PauseMode::stop);
    tw->tween([flying](eng::Vec2 p) { flying->position = p; }, from, to, FLIGHT_S);
    // The spell is captured by copy, because the caller's object is gone by the time the
    // projectile arrives.
    tw->callback([this, life = life(), flying, spell, c, dmg] {
        if (!flying->is_queued_for_deletion()) flying->queue_free();
        if (!life.expired()) _hit(spell, c, dmg);
    });
}

void Magic::_hit(const eng::Json& spell, Cell c, int dmg) {
    // Checked again on arrival: if the cell no longer holds a monster, the projectile is spent
    // without effect.
    if (!_env.host || !_env.host->wild_at(c)) return;
    _effect(spell, centre_of(c), false, false);
    FightPort& fight = _env.host->fight();
    if (eng::jstr(spell, "kind") == "freeze") fight.delay_monster(Spells::freeze_s(spell));
    fight.spell_damage(c, dmg);
}

// Returns null when the spell has no fx entry or the host makes no sprite, so callers must check.
// The pointer is not owning; followers are kept with their life token.
eng::Node2D* Magic::_effect(const eng::Json& spell, eng::Vec2 pos, bool follow, bool loop) {
    const eng::Json* fx = eng::jget(spell, "fx");
    if (!fx || !fx->is_object() || !_env.host) return nullptr;
    eng::Node2D* n = _env.host->sheet(Spells::SPRITE_DIR + eng::jstr(*fx, "sheet"), eng::jint(*fx, "frames", 1), pos, FX_S, loop);
    if (n && follow) _following.push_back({n, n->life()});
    return n;
}

// Harmless when no effect is left, so both the shield's expiry and a recast can call it.
void Magic::_drop_shield_fx() {
    if (eng::Node2D* n = _shield_fx.get()) n->queue_free();
    _shield_fx = {};
}

// --- the world's side ---

namespace {

// Looks up the world's parts on each call instead of caching them. It holds a plain reference, so
// the World must outlive it.
struct RootMagicHost final : MagicHost {
    explicit RootMagicHost(World& w) : w(w) {}
    FightPort& fight() override { return w.parts.fight(); }
    Cell nearest_wild(int radius) override { return w.context().nearest_wild(radius); }
    bool wild_at(Cell c) const override { return w.parts.wild().wild_at(c) != nullptr; }
    eng::Vec2 player_pos() const override {
        eng::Node2D* p = w.player.get();
        return p ? p->position : eng::Vec2{};
    }
    void swing_anim() override { w.avatar().swing_anim(); }
    eng::Node2D* sheet(const std::string& path, int frames, eng::Vec2 pos, double seconds, bool loop) override;
    World& w;
};

eng::Node2D* RootMagicHost::sheet(const std::string& path, int frames, eng::Vec2 pos, double seconds, bool loop) {
    Fx* fx = w.views().fx_part();
    // Null here is what makes _strike skip the flight and hit directly.
    if (!fx || !fx->on()) return nullptr;
    return fx->sheet(path, frames, pos, seconds, loop);
}

}  // namespace

std::unique_ptr<MagicHost> world_magic_host(World& w) { return std::make_unique<RootMagicHost>(w); }

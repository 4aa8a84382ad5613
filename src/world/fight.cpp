/*
 * Runs the real-time fight between the player and one wild monster, from the first blow to a kill,
 * a catch, a retreat or a death. engage picks the target and sets the timers, tick counts them
 * down and lets the monster strike, and swing_once strikes for the player when his timer has run
 * out. While active is true, target_cell names the opponent, which is looked up again in the world
 * at each step because it may have gone. Results go to the game state, while sounds, effects and
 * screens go through the world interface, whose effects object may be null.
 */
#include "world/fight.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/catch.hpp"
#include "core/champions.hpp"
#include "core/combat.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/hardcore.hpp"
#include "core/perks.hpp"
#include "core/progress_rules.hpp"
#include "core/rounding.hpp"
#include "core/rule_table.hpp"
#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/util/strings.hpp"
#include "world/world.hpp"

using eng::Json;

namespace {

double number_or(const Json& t, const char* key, double def) {
    const Json* v = eng::jget(t, key);
    return v && eng::is_number(*v) ? eng::as_num(*v) : def;
}

// Intervals of zero would fire every frame: missing, no number or not above 0 reads the default.
double positive(const Json& t, const char* key) {
    const double v = number_or(t, key, 0);
    return v > 0 && std::isfinite(v) ? v : eng::jnum(Combat::defaults(), key);
}

eng::Vec2 centre(Cell c) { return World::cell_centre(c); }

}  // namespace

Fight::Fight(GameState& gs, const Data& data, std::unique_ptr<FightWorld> world, FightOptions opt)
    : eng::Node("Fight"), _gs(gs), _d(data), _w(std::move(world)), _opt(opt) {
    rng.seed_from_clock();
}

// Without monster rules the trait and variant tables are empty objects.
MonTables Fight::_tables() const {
    MonsterRules* r = _opt.rules;
    return MonTables{_d.monsters, r ? r->traits() : eng::empty_object(), r ? r->variants() : eng::empty_object()};
}

void Fight::_say(const std::string& text) { _gs.say(text); }

// --- the table's numbers ---

double Fight::player_speed() const { return positive(_d.combat, "player_speed"); }

double Fight::monster_speed(const std::string& zone) const {
    // The zone's own number comes first, then the combat table's default, then the built-in one.
    const double z = number_or(eng::jobj(_d.encounters, zone), "monster_speed", 0);
    return z > 0 && std::isfinite(z) ? z : positive(_d.combat, "monster_speed_default");
}

double Fight::disengage_tiles() const { return positive(_d.combat, "disengage_tiles"); }

double Fight::eat_delay() const {
    // Zero is a valid delay here, unlike the intervals above, so a negative number becomes 0 and
    // only a missing or non-finite one reads the default.
    const Json* v = eng::jget(_d.combat, "eat_delay");
    if (!v || !eng::is_number(*v)) return eng::jnum(Combat::defaults(), "eat_delay");
    const double d = eng::as_num(*v);
    return std::isfinite(d) ? std::max(0.0, d) : eng::jnum(Combat::defaults(), "eat_delay");
}

int Fight::reach() const { return std::max(1, eng::jint(_d.combat, "reach_tiles", 1)); }

int Fight::_distance() const {
    const Cell pc = World::cell_at(_w->player_pos());
    // The larger axis counts, so a diagonal step is 1: from (3, 3) to (4, 5) is 2.
    return std::max(std::abs(pc.x - target_cell.x), std::abs(pc.y - target_cell.y));
}

// --- engaging ---

bool Fight::engage(Cell c, bool force) {
    const WildRecord* r = _w->wild(c);
    if (!r || !r->mon || active) return false;
    // A warning refuses this attempt before anything has changed; force skips the question.
    if (!force && _w->danger_warn(*r->mon)) return false;
    if (_w->gather_busy()) _w->cancel_gather();
    _w->stop_auto();
    active = true;
    opened = counter_ready = stand_used = false;
    target_cell = c;
    // The player may swing at once, while the monster waits a full interval before its first blow.
    player_t = 0;
    mon_t = monster_speed(r->zone);
    _w->wild_freeze(c, true);
    _w->set_held_tool("");
    if (!_gs.weapon.empty()) _w->select_id(_gs.weapon);
    _say(eng::strf("You attack the %s.", r->mon->name.c_str()));
    return true;
}

bool Fight::switch_to(Cell c) {
    if (!_w->wild(c) || (active && c == target_cell)) return false;
    // The swing timer and the once-per-fight flags are carried over, because engage resets them.
    // Otherwise hopping between monsters would give a free swing and a fresh first strike each
    // time. The old fight has ended before engage is asked, so a refusal leaves no fight running.
    const double pt = player_t;
    const bool o = opened, cr = counter_ready, su = stand_used;
    disengage("");
    if (!engage(c, false)) return false;
    player_t = pt;
    opened = o;
    counter_ready = cr;
    stand_used = su;
    return true;
}

void Fight::disengage(const std::string& reason) {
    if (!active) return;
    active = false;
    // The monster may already be gone, so it is looked up before it is released. target_cell is
    // cleared last because the release needs it.
    if (_w->wild(target_cell)) _w->wild_freeze(target_cell, false);
    if (!reason.empty()) _say(reason);
    target_cell = NONE;
}

void Fight::fight_wild(Cell c) {
    // Each case ends in an attempt to swing. After a switch the carried timer may still block it,
    // and the tap then only changes the target.
    if (active && c == target_cell) {
        swing_once();
    } else if (active) {
        if (switch_to(c)) swing_once();
    } else if (engage(c, false)) {
        swing_once();
    }
}

// --- the frame ---

void Fight::tick(double delta) {
    if (!active) return;
    // The target and the distance are checked before the timers move, so a monster that is gone or
    // left behind does not strike in this frame.
    const WildRecord* r = _w->wild(target_cell);
    if (!r || !r->mon) {
        disengage("");
        return;
    }
    if (_distance() > disengage_tiles()) {
        disengage("You back off.");
        return;
    }
    if (World::cell_at(_w->player_pos()) != target_cell) _w->face(target_cell);
    player_t -= delta;
    mon_t -= delta;
    if (mon_t <= 0) {
        // The timer is set anew and the overshoot dropped, so a long frame gives one attack at
        // most. It is set before the attack because that may end the fight.
        mon_t = monster_speed(r->zone);
        _monster_attack(*r);
    }
}

bool Fight::swing_once() {
    if (!active || player_t > 0) return false;
    const WildRecord* r = _w->wild(target_cell);
    if (!r || !r->mon) return false;
    // A swing out of reach leaves the timer alone, so the player can strike as soon as he has
    // stepped closer.
    if (_distance() > reach()) {
        _say("Step closer.");
        return false;
    }
    player_t = Perks::swing_gap(_gs.effects(), player_speed());
    _player_attack(*r);
    return true;
}

// --- the player's attack ---

void Fight::_player_attack(const WildRecord& r) {
    const Json& c = _d.combat;
    const EffectSources fx_src = _gs.effects();
    // The record and its cell are held locally because the kill branch below clears target_cell
    // and still needs the monster for its rewards.
    MonsterPtr mon = r.mon;
    const Cell at = target_cell;
    const int lvl = _gs.skill_level("attack");
    const int tier = _gs.weapon.empty() ? 0 : _gs.weapon_tier();
    const int mh = Combat::max_hit(lvl, tier, c) + _gs.boost_hit();
    // Both flags are read before the next lines spend them. The first strike is used up by the
    // first swing of a fight, hit or miss, and a counter by the next swing.
    const bool sure = (!opened && Perks::on(fx_src, "first_strike")) || (counter_ready && Perks::on(fx_src, "counter"));
    opened = true;
    counter_ready = false;
    // The cap covers the sum, boosts included: 0.80 with 0.10 from a boost and 0.10 from stars
    // gives 1.00, cut to 0.95 by default.
    const double chance = std::min(number_or(c, "acc_max", 0.95),
                                   Combat::accuracy(lvl, tier, mon->def, c) + _gs.boost_acc() + _gs.weapon_star_bonus());
    int dmg = Combat::roll(mh, chance, rng);
    // A sure hit rolls again at full chance and does at least 1, replacing the first roll.
    if (sure) dmg = std::max(1, Combat::roll(mh, 1.0, rng));
    dmg = Perks::outgoing(fx_src, dmg, double(mon->hp) / std::max(1, mon->max_hp), rng);

    _w->play("swing");
    _w->swing_anim();
    const bool big = dmg >= eng::jint(_d.feel, "big_hit", 6);
    const eng::Vec2 me = _w->player_pos(), there = centre(at);
    if (FightFx* fx = _w->fx()) {
        fx->lunge_player(there, LUNGE_PX, SWING_SLOW);
        fx->hit_number(there, dmg, big);
        fx->slash(there, me, big);
        if (dmg > 0) {
            fx->hit_monster(at, me, dmg, big);
            if (big) fx->camera_kick(float(number_or(_d.feel, "camera_kick_px", 2.0)));
        }
    }
    if (dmg > 0) {
        _w->play("hit");
        const Combat::Xp xp = Combat::xp_for(dmg, c);
        _gs.add_xp("attack", xp.attack);
        _gs.add_xp("hitpoints", xp.hitpoints);
    }
    // A true result means the blow killed. The fight is cleared directly, without disengage, since
    // there is no monster left to release.
    if (_w->wild_hurt(at, dmg)) {
        active = false;
        target_cell = NONE;
        _killed(mon, "attack");
    }
}

// Rewards and words of a kill; the fight has already let go of the monster.
void Fight::_killed(const MonsterPtr& mon, const std::string& skill) {
    const int base_xp = eng::jint(eng::jobj(_d.monsters, mon->id), "base_xp", 0);
    // The bonus goes to the skill that made the kill, attack for a swing and magic for a spell.
    _gs.add_xp(skill, Combat::kill_bonus(base_xp, _d.combat));
    _say(eng::strf("You beat the %s.", mon->name.c_str()));
    // The perk's value is cut to whole points, so 2.9 heals 2 and 0.9 heals nothing.
    const int heal = int(std::trunc(Perks::v(_gs.effects(), "kill_heal")));
    if (heal > 0) _gs.heal(heal);
    _w->on_monster_killed(*mon);
    _w->play("kill");
    _w->on_quest_event(Json{{"kind", "beat"}, {"monster", mon->id}});
}

// --- the monster's attack ---

void Fight::_monster_attack(const WildRecord& r) {
    const Json& c = _d.combat;
    MonsterPtr mon = r.mon;
    const Cell at = target_cell;
    const int hp_lvl = _gs.skill_level("hitpoints");
    const int mh = Combat::mon_max_hit(mon->atk, c, mon->level, hp_lvl);
    int dmg = Combat::roll(mh, Combat::mon_accuracy(mon->level, hp_lvl, c), rng);
    if (dmg > 0) dmg = Combat::armor_hit(dmg, _gs.armor_tier(), c);
    // A hit that got through the armour keeps at least 1 point, however small the multiplier: 1
    // times 0.3 rounds to 0 and becomes 1.
    if (dmg > 0) dmg = std::max(1, round_int(dmg * _w->damage_mult()));
    // Tested before the perks reduce the damage, so a miss or a blow stopped by armour readies the
    // counter, but one that only a perk brings to 0 does not.
    if (dmg == 0) counter_ready = true;
    const EffectSources src = _gs.effects();
    dmg = Perks::incoming(src, dmg);
    // Works once per fight and leaves 1 HP: with 5 HP a blow of 8 becomes 4. At 1 HP the damage
    // becomes 0 and the method returns before any HP is taken.
    if (dmg > 0 && dmg >= _gs.hp && Perks::on(src, "last_stand") && !stand_used) {
        stand_used = true;
        dmg = std::max(0, _gs.hp - 1);
        _say("Last stand! You hang on.");
    }
    const bool big = dmg >= eng::jint(_d.feel, "big_hit", 6);
    const eng::Vec2 me = _w->player_pos(), there = centre(at);
    if (FightFx* fx = _w->fx()) {
        fx->lunge_monster(at, me, LUNGE_PX);
        fx->hit_number(me, dmg, big);
        if (dmg > 0) {
            fx->hit_player(there, dmg, big);
            if (big) {
                fx->flash(RED);
                fx->camera_kick(float(number_or(_d.feel, "camera_kick_px", 2.0)));
            }
        }
    }
    if (dmg <= 0) return;
    _w->flinch();
    _w->play("player_hurt");
    _gs.hp = std::max(0, _gs.hp - dmg);
    _gs.hp_changed.emit();
    // Eating is tried only after a blow the player survived, so food never undoes a death.
    if (_gs.hp <= 0) die(mon->to_json());
    else auto_eat();
}

// --- eating ---

std::string Fight::auto_eat() {
    // Without a settings object auto eating is on.
    if (_opt.settings && !_opt.settings->get(SettingKeys::AUTO_EAT)) return "";
    const int max_hp = std::max(1, _gs.max_hp());
    // With the default of 0.35 and 20 max HP, 8 HP (0.40) does not eat and 6 HP (0.30) does.
    if (double(_gs.hp) / max_hp > number_or(_d.feel, "auto_eat_at", 0.35)) return "";
    const int64_t missing = int64_t(max_hp) - _gs.hp;
    std::string best;
    int64_t best_gap = 0;
    for (auto it = _gs.inventory.begin(); it != _gs.inventory.end(); ++it) {
        if (!eng::is_number(it.value()) || eng::as_num(it.value()) <= 0) continue;
        const Json& item = eng::jobj(_d.items, it.key());
        if (eng::jstr(item, "kind") != "food") continue;
        // The food whose heal is nearest to the missing HP wins, above or below it. With 14
        // missing, a heal of 10 (gap 4) beats one of 20 (gap 6); on a tie the earlier item stays.
        const int64_t gap = std::llabs(int64_t(eng::jint(item, "heal", 0)) - missing);
        if (best.empty() || gap < best_gap) {
            best = it.key();
            best_gap = gap;
        }
    }
    if (best.empty()) {
        _say("Low HP and no food! Back off or eat.");
        return "";
    }
    const Json& item = eng::jobj(_d.items, best);
    const int healed = _gs.heal(_gs.food_heal(item));
    _gs.add_item(best, -1);
    _w->play("eat");
    _say(eng::strf("You eat the %s. +%d HP", eng::jstr(item, "name", best).c_str(), healed));
    ate();
    return best;
}

void Fight::ate() {
    // Eating delays the next swing but never shortens a longer wait: 1.5 s left against a delay of
    // 1.0 s stays 1.5 s. Outside a fight it costs nothing.
    if (active) player_t = std::max(player_t, Perks::eat_delay(_gs.effects(), eat_delay()));
}

// --- death ---

void Fight::die(const Json& killer) {
    _w->play("die");
    disengage("");
    // The death is counted and witnessed in both modes before the hardcore branch leaves.
    _gs.stat_add("deaths");
    _w->bots_witness("died", eng::empty_object());
    if (_gs.mode == "hardcore") {
        _hardcore_death(killer);
        return;
    }
    _say("You died. " + Hardcore::killer_line(killer));
    _w->show_death(killer);
}

void Fight::_hardcore_death(const Json& killer) {
    const bool real = _gs.autosave;
    // Without paths the state writes the real files exactly while autosave is on.
    const Json entry = _gs.hardcore_death(killer);
    // An empty entry ends it here, with no message, log or screen.
    if (entry.empty()) return;
    _say(std::string("You died. ") + Hardcore::DEAD_LINE);
    _gs.progress_rules().play_log(
        "hardcore_over", Json{{"map", _w->map_id()}, {"killer", eng::jstr(killer, "name")}, {"level", eng::jint(entry, "level", 0)}});
    if (real) _gs.progress_rules().push_tombstone(entry);
    _w->show_hardcore_over(entry);
}

// --- spells ---

bool Fight::spell_damage(Cell c, int dmg) {
    // Needs no running fight and no reach. The result is true only when the spell killed, not when
    // it merely hit.
    const WildRecord* r = _w->wild(c);
    if (!r || !r->mon) return false;
    MonsterPtr mon = r->mon;
    if (FightFx* fx = _w->fx()) {
        fx->hit_number(centre(c), dmg, dmg >= eng::jint(_d.feel, "big_hit", 6));
        fx->hit_monster(c, _w->player_pos(), dmg, false);
    }
    _gs.add_xp("hitpoints", std::max(1, dmg));
    if (!_w->wild_hurt(c, dmg)) return false;
    // The spell may have killed a monster other than the target; the fight then goes on.
    if (active && c == target_cell) {
        active = false;
        target_cell = NONE;
    }
    _killed(mon, "magic");
    return true;
}

// --- traps ---

double Fight::catch_odds(const MonsterRecord& mon, const std::string& trap, double ring) const {
    double rate = eng::jnum(eng::jobj(_d.monsters, mon.id), "catch_rate", 0.0);
    if (mon.rank_id() == "champion")
        rate *= Champions::knob(_opt.rules ? _opt.rules->champions() : eng::empty_object(), "champion", "catch_mult");
    // The better of the two skills stands for the player's level when it is compared with the
    // monster's.
    const int you = std::max(_gs.skill_level("attack"), _gs.skill_level("hitpoints"));
    const Json& ring_cfg = eng::jobj(_d.combat, "catch_ring");
    return Catch::odds(rate, eng::jint(eng::jobj(_d.items, trap), "tier", 1), ring, ring_cfg, mon.catch_fails.value_or(0),
                       number_or(_d.combat, "catch_pity", 0.1), Catch::level_mult(mon.level, you, ring_cfg));
}

bool Fight::throw_trap(const std::string& trap, double ring) {
    if (!active) return false;
    const WildRecord* r = _w->wild(target_cell);
    if (!r || !r->mon) return false;
    MonsterPtr mon = r->mon;
    // Bosses are refused before the trap is taken, so the try costs nothing.
    if (mon->rank_id() == "boss") {
        _say("Bosses can't be caught. Beat it instead!");
        return false;
    }
    // Only a trap the bag holds is thrown.
    if (eng::jstr(eng::jobj(_d.items, trap), "kind") != "trap" || eng::jint64(_gs.inventory, trap, 0) <= 0) return false;
    // The trap is spent before the roll, so a failed throw uses it up too.
    _gs.add_item(trap, -1);
    _w->play("trap_throw");
    if (!(rng.randf() < catch_odds(*mon, trap, ring))) {
        _w->play("catch_fail");
        // The failure is counted before the message is built, so the percentage shown already
        // includes it; ring 1.0 stands for the perfect throw.
        mon->catch_fails = mon->catch_fails.value_or(0) + 1;
        _say(eng::strf("The %s broke free! Next perfect throw: %d%%.", mon->name.c_str(),
                       round_int(100.0 * catch_odds(*mon, trap, 1.0))));
        return false;
    }
    _w->play("catch_ok");
    // The changes below go to a copy, which joins the player's monsters, while the wild record
    // stays as it was. The champion count must come before the rank is removed.
    auto copy = std::make_shared<MonsterRecord>(*mon);
    if (copy->rank_id() == "champion") _gs.stat_add("champions_caught");
    copy->hp = std::max(1, copy->hp);
    // What only the wild monster carried stays behind.
    copy->catch_fails.reset();
    copy->warned.reset();
    copy->warned_ms.reset();
    Monster::recalc(*copy, _tables());
    if (copy->rank) {
        copy->rank.reset();
        copy->name = eng::jstr(eng::jobj(_d.monsters, copy->id), "name", copy->id);
    }
    // Runs after the rank is gone, so the witnesses are given the name without it.
    if (copy->variant) {
        _w->bots_witness("shiny", Json{{"monster", copy->name}});
        if (*copy->variant == "shiny") _gs.stat_add("shinies_caught");
        if (*copy->variant == "giant") _gs.stat_add("giants_caught");
    }
    const Cell at = target_cell;
    // The fight lets go before the monster leaves the map, and the cell is saved first because
    // target_cell is cleared.
    active = false;
    target_cell = NONE;
    _w->wild_remove(at);
    _gs.add_monster(copy);
    _gs.stat_add("caught");
    _w->on_quest_event(Json{{"kind", "catch"}, {"monster", copy->id}});
    return true;
}

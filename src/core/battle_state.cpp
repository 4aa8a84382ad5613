/*
 * Resolves one player action at a time into a JSON list of events, changing both monster records
 * in place. player_turn reads the action, moves from either side go through _move, and a knock-out
 * by the player goes on to _win for the experience. `over` is the shared stop flag: once it is
 * set, later turns return an empty list and the second mover of the turn does not act. The number
 * and order of random draws depend on the path taken, so moving a draw changes how a seeded battle
 * plays out.
 */
#include "core/battle_state.hpp"

#include <algorithm>
#include <cmath>

#include "core/catch.hpp"
#include "engine/util/clamp_to.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

bool knows(const MonsterRecord& m, const std::string& move) {
    return std::find(m.moves.begin(), m.moves.end(), move) != m.moves.end();
}

}  // namespace

BattleState::BattleState(MonsterPtr p, MonsterPtr e, int tier, eng::Rng& r, BattleTables tables)
    : player(std::move(p)), enemy(std::move(e)), weapon_tier(tier), rng(r), _t(tables) {}

// With a table of {"fire": "grass"}, fire on grass gives 1.5, grass on fire 0.67 and fire on fire
// 1.0. If two types beat each other, the attacker's advantage is tested first and gives 1.5.
double BattleState::type_mult(const std::string& attacker, const std::string& defender, const Json& types) {
    // A type the table does not list beats nothing (and so never matches an empty type).
    const std::string beats = eng::jstr(types, attacker), beaten_by = eng::jstr(types, defender);
    if (!beats.empty() && beats == defender) return 1.5;
    if (!beaten_by.empty() && beaten_by == attacker) return 0.67;
    return 1.0;
}

int BattleState::damage(int level, int power, int atk, int def, double mult, double roll) {
    // Level 10, power 40, attack 20 and defence 10 give 6 * 40 * 20 / 10 / 50 + 2 = 11.6, floored
    // to 11; with mult 1.5 and roll 0.9 that is 14.85, cut to 14. Starting from 2.0 keeps the
    // whole product in doubles, so large stats cannot overflow an int, and a defence of 0 divides
    // by 1.
    const double base =
        std::floor((2.0 * level / 5.0 + 2.0) * power * atk / std::max(1, def) / 50.0 + 2.0);
    return eng::clamp_to<int>(std::trunc(base * mult * roll));
}

int BattleState::player_atk() const {
    // The weapon counts only inside the battle: each tier adds 5 here and the record's own attack
    // stays as it is.
    return eng::clamp_to<int>(double(player->atk) + 5.0 * weapon_tier);
}

// Null for a missing or malformed entry. Callers test for that before _move, which dereferences
// the result unchecked.
const Json* BattleState::_move_entry(const std::string& id) const {
    const Json* m = eng::jget(_t.moves, id);
    return m && m->is_object() ? m : nullptr;
}

const Json& BattleState::_species(const std::string& id) const {
    const Json* sp = eng::jget(_t.mon.monsters, id);
    return sp && sp->is_object() ? *sp : eng::empty_object();
}

Json BattleState::player_turn(const Json& action) {
    Json events = Json::array();
    if (over || !player || !enemy) return events;
    const std::string kind = eng::jstr(action, "kind");
    if (kind == "run") {
        over = true;
        result = "ran";
        events.push_back({{"kind", "ran"}});
    } else if (kind == "trap") {
        const double rate = eng::jnum(_species(enemy->id), "catch_rate", 0.0);
        const double p = Catch::odds(rate, eng::jint(action, "tier", 1), 0.5, eng::jobj(_t.combat, "catch_ring"));
        if (rng.randf() < p) {
            over = true;
            result = "caught";
            events.push_back({{"kind", "catch"}, {"target", enemy->name}});
        } else {
            events.push_back({{"kind", "catch_fail"}, {"target", enemy->name}});
            // A failed catch uses up the turn, so the wild monster answers; a catch that works
            // ends the battle without an answer.
            _enemy_move(events);
        }
    } else if (kind == "food") {
        const std::string id = eng::jstr(action, "item");
        const Json& food = eng::jobj(_t.items, id);
        // Summed in 64 bits so a huge heal cannot overflow, then capped: 18 of 20 hp plus 5 gives
        // 20. A negative heal counts as 0.
        const int64_t healed = int64_t(player->hp) + std::max(0, eng::jint(food, "heal", 0));
        player->hp = int(std::min<int64_t>(player->max_hp, healed));
        const std::string food_name = eng::jstr(food, "name", id);
        events.push_back({{"kind", "item"},
                          {"who", "player"},
                          {"text", eng::strf("%s eats the %s.", player->name.c_str(), food_name.c_str())}});
        _enemy_move(events);
    } else if (kind == "move") {
        const std::string id = eng::jstr(action, "move");
        // A refused move returns before any draw, so the wild monster does not act and the turn is
        // not spent.
        if (!knows(*player, id) || !_move_entry(id)) return events;
        // The coin toss is drawn only on equal speed, as the short circuit skips it otherwise.
        const bool player_first =
            player->spd > enemy->spd || (player->spd == enemy->spd && rng.randf() < 0.5);
        if (player_first) {
            _move(true, id, events);
            if (!over) _enemy_move(events);
        } else {
            _enemy_move(events);
            if (!over) _move(true, id, events);
        }
    }
    return events;
}

void BattleState::_enemy_move(Json& events) {
    if (enemy->moves.empty()) return;  // nothing to pick from: the turn passes without a draw
    const std::string id = enemy->moves[size_t(rng.index(int64_t(enemy->moves.size())))];
    if (!_move_entry(id)) return;  // a move the table lacks: picked, then passed
    _move(false, id, events);
}

void BattleState::_move(bool by_player, const std::string& move_id, Json& events) {
    MonsterRecord& att = by_player ? *player : *enemy;
    MonsterRecord& def = by_player ? *enemy : *player;
    const Json& mv = *_move_entry(move_id);
    const char* who = by_player ? "player" : "enemy";
    const std::string name = eng::jstr(mv, "name", move_id);
    // One draw decides the hit: accuracy 90 misses from a draw of 0.90 upwards. A miss returns
    // before the damage roll, so it uses one draw less than a hit.
    if (rng.randf() * 100.0 >= eng::jnum(mv, "accuracy", 100.0)) {
        events.push_back({{"kind", "miss"}, {"who", who}, {"move", name}});
        return;
    }
    const double mult = type_mult(eng::jstr(mv, "type"), def.type, _t.types);
    const double roll = rng.randf_range(0.85, 1.0);
    const int atk = by_player ? player_atk() : att.atk;
    // The lower bound of 1 also keeps a negative power or attack from healing the target.
    const int dmg = std::max(1, damage(att.level, eng::jint(mv, "power", 0), atk, def.def, mult, roll));
    def.hp = std::max(0, def.hp - dmg);
    events.push_back({{"kind", "move"}, {"who", who}, {"move", name}, {"dmg", dmg}, {"mult", mult},
                      {"target_hp", def.hp}});
    if (def.hp > 0) return;
    events.push_back({{"kind", "faint"}, {"who", by_player ? "enemy" : "player"}, {"name", def.name}});
    over = true;
    if (by_player) _win(events);
    else result = "lose";
}

void BattleState::_win(Json& events) {
    result = "win";
    const double base_xp = eng::jnum(_species(enemy->id), "base_xp", 0.0);
    const double raw = std::floor(base_xp * enemy->level / 7.0);
    // Bounded before the cast, because converting a double outside the int64_t range is undefined.
    // Base 64 at level 10 gives 640 / 7, floored to 91.
    const int64_t amount = raw <= 0 ? 0 : raw >= 9.0e18 ? int64_t(9.0e18) : int64_t(raw);
    events.push_back({{"kind", "xp"}, {"amount", amount}});
    // The level is read after add_xp has changed the record, so the event carries the new one.
    if (Monster::add_xp(*player, amount, _t.mon))
        events.push_back({{"kind", "levelup"}, {"name", player->name}, {"level", player->level}});
    if (player->just_evolved) {
        events.push_back({{"kind", "evolve"},
                          {"was", *player->just_evolved},
                          {"now", eng::jstr(_species(player->id), "name")}});
        // Cleared once reported, or the next win would announce the same evolution again.
        player->just_evolved.reset();
    }
}

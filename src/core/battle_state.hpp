#pragma once
// One turn-based battle: the active party monster against a wild one. Each player action is
// resolved at once together with the wild monster's answer and comes back as a list of events
// for the battle screen to play. Both records are the shared ones and change in place.
#include <string>

#include "core/monster.hpp"
#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

// The content a battle reads. The tables must outlive the battle.
struct BattleTables {
    const eng::Json& types;   // type -> the type it beats
    const eng::Json& moves;
    const eng::Json& items;
    const eng::Json& combat;  // its catch_ring section
    MonTables mon;            // species, traits and variants for experience and evolution
};

class BattleState {
public:
    // `rng` is the battle screen's, one per encounter; every draw of the battle comes from it.
    BattleState(MonsterPtr player, MonsterPtr enemy, int weapon_tier, eng::Rng& rng, BattleTables tables);

    MonsterPtr player;
    MonsterPtr enemy;
    int weapon_tier = 0;
    eng::Rng& rng;
    bool over = false;
    std::string result;  // "" while running; "win", "lose", "caught" or "ran"

    // Actions: {"kind": "move", "move": id}, {"kind": "trap", "tier": n}, {"kind": "food",
    // "item": id}, {"kind": "run"}. Returns the events (a JSON array of maps, "kind" first); an
    // empty list once the battle is over or for an action the battle cannot take.
    eng::Json player_turn(const eng::Json& action);

    static double type_mult(const std::string& attacker, const std::string& defender, const eng::Json& types);
    // Can be 0; the caller raises it.
    static int damage(int level, int power, int atk, int def, double mult, double roll);
    int player_atk() const;

private:
    void _move(bool by_player, const std::string& move_id, eng::Json& events);
    void _enemy_move(eng::Json& events);
    void _win(eng::Json& events);
    const eng::Json* _move_entry(const std::string& id) const;
    const eng::Json& _species(const std::string& id) const;

    BattleTables _t;
};

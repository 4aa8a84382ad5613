#pragma once
// The turn-based battle scene as the world root opens it (the factory under
// `WorldFactories::BATTLE`; none: no battle).
#include <functional>
#include <string>

#include "core/monster_record.hpp"

struct BattlePort {
    virtual ~BattlePort() = default;
    // False when no party monster can fight: the scene is then discarded.
    virtual bool battle_setup(const MonsterPtr& enemy) = 0;
    // The result once the battle ends: "win", "caught", "lose" or "ran".
    virtual void on_battle_closed(std::function<void(const std::string& result)> done) = 0;
};

#pragma once
// The real-time fight (the "fight" row). The null object never fights; its reach is 1.
#include <string>

#include "core/map_loader.hpp"

struct MonsterRecord;

struct FightPort {
    virtual ~FightPort() = default;
    virtual void fight_tick(double /*delta*/) {}
    virtual bool fight_active() const { return false; }
    virtual Cell fight_target() const { return {-1, -1}; }
    virtual int fight_reach() const { return 1; }
    // The real-time way: a swing at the target, a switch to another monster, or a new fight.
    virtual void fight_wild(Cell /*c*/) {}
    virtual void swing() {}
    virtual void disengage() {}
    virtual void ate() {}  // the player ate: the next swing waits
    virtual bool engage(Cell /*c*/, bool /*force*/) { return false; }
    virtual bool throw_trap(const std::string& /*trap*/, double /*ring*/) { return false; }
    virtual bool spell_damage(Cell /*c*/, int /*dmg*/) { return false; }  // true: it died
    virtual double catch_odds(const MonsterRecord& /*mon*/, const std::string& /*trap*/, double /*ring*/) const {
        return 0;
    }
    virtual void delay_monster(double /*secs*/) {}  // the freeze spell
    virtual void ready_swing() {}                    // the next swing may come at once
};

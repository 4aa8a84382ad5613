#pragma once
// The real-time fight (the "fight" row). The null object never fights; its reach is 1.
#include "core/map_loader.hpp"

struct FightPort {
    virtual ~FightPort() = default;
    virtual void fight_tick(double /*delta*/) {}
    virtual bool fight_active() const { return false; }
    virtual Cell fight_target() const { return {-1, -1}; }
    virtual int fight_reach() const { return 1; }
    virtual void fight_wild(Cell /*c*/) {}  // a fight with the wild monster there begins
    virtual void swing() {}
    virtual void disengage() {}
    virtual void ate() {}  // the player ate: the next swing waits
    // Magic's calls. Engages without force: false when there is no monster, a fight runs or the
    // danger warning holds the player back.
    virtual bool fight_engage(Cell /*c*/) { return false; }
    virtual void fight_freeze(double /*seconds*/) {}  // added to the engaged monster's attack timer
    virtual bool spell_damage(Cell /*c*/, int /*dmg*/) { return false; }  // true when it died
};

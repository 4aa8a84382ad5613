#pragma once
// The world's event hooks: what happened, for whoever keeps score. The null object hears
// nothing.
#include <string>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"

struct MonsterRecord;

struct EventsPort {
    virtual ~EventsPort() = default;
    // The player entered a cell: the steps that come before the door step.
    virtual void cell_entered(Cell /*c*/) {}
    // A gather's taps and its end (the interaction driver's signals).
    virtual void gather_hit(Cell /*c*/) {}
    virtual void gather_missed(Cell /*c*/) {}
    virtual void gather_finished(Cell /*c*/, const std::string& /*item*/) {}
    virtual void level_up(const std::string& /*skill*/, int /*level*/, bool /*up*/) {}
    virtual void open_station(const std::string& /*kind*/) {}
    // A quest event record ({"kind": "beat", "monster": id} and the like).
    virtual void on_quest_event(const eng::Json& /*event*/) {}
    // A kill's rewards; the drops as item stacks (an array).
    virtual eng::Json on_monster_killed(const MonsterRecord& /*mon*/) { return eng::Json::array(); }
    // A friend's island: the visit begins, then the portal leads to the visit map.
    virtual void visit_island(const eng::Json& /*snapshot*/, const std::string& /*code*/) {}
    // A bot event of that kind for every villager bot near the player.
    virtual void bots_witness(const std::string& /*kind*/, const eng::Json& /*extra*/) {}
};

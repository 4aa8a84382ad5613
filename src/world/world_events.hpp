#pragma once
// The world's event hooks: talking to characters, quest events, a kill's loot, the player's
// steps (zone banners, the hollow-wall hint), gathering and level-up reactions. It reaches the
// world, the HUD and the effects only through `EventsHost`.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/drops.hpp"
#include "core/map_loader.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "world/ports/events_port.hpp"
#include "world/ports/talk_port.hpp"

struct Services;
class QuestRules;

// What the hooks reach of the world.
class EventsHost {
public:
    virtual ~EventsHost() = default;
    virtual Services& services() = 0;
    virtual eng::Rng& drops_rng() = 0;
    virtual QuestRules& quests() = 0;
    virtual TalkBoxPort& talk_box() = 0;
    // The HUD.
    virtual void banner(const std::string& text) = 0;
    virtual void toast(const std::string& item, int64_t n) = 0;
    virtual void toast_coins(int64_t n) = 0;
    virtual void play(const std::string& sound) = 0;
    // The encounter zone of the last cell stepped on; a map change clears it.
    virtual std::string& last_zone() = 0;
    // The map: the cell's encounter zone, a turn-based battle open, the hint, the markers.
    virtual std::string zone_at(Cell c) = 0;
    virtual bool battle_open() = 0;
    virtual void secret_hint(Cell c) = 0;
    virtual void refresh_markers(bool end_of_frame) = 0;
    // After a level gained: the level tags and the nodes the level reveals.
    virtual void level_gained() = 0;
    // Screens.
    virtual void open_shop() = 0;
    virtual void open_station(const std::string& kind) = 0;
    virtual void open_perk_picker(const std::string& skill) = 0;
    // The visible reactions (nothing without effects).
    virtual void gather_hit_fx(Cell c, bool hit) = 0;
    virtual void gather_done_fx(Cell c, const std::string& item) = 0;
    virtual void level_up_fx(const std::string& skill, int level) = 0;
    // A visit to a friend's island; false while there is none to begin.
    virtual bool begin_visit(const eng::Json& snapshot, const std::string& code) = 0;
    virtual void change_map(const std::string& map, const std::string& digit) = 0;
    // Villager bots near the player (none without a bots part).
    virtual void bots_witness(const std::string& kind, const eng::Json& extra) = 0;
};

class WorldEvents : public eng::Node, public EventsPort, public TalkPort {
public:
    static constexpr const char* NAME = "Events";
    explicit WorldEvents(EventsHost& host);

    // --- talking ---
    void talk_to(const std::string& npc_id) override;
    // Nothing unless the quest is ready; true when it was handed in.
    bool turn_in(const std::string& quest_id);

    // --- the event hooks ---
    void cell_entered(Cell c) override;
    void gather_hit(Cell c) override { _host.gather_hit_fx(c, true); }
    void gather_missed(Cell c) override { _host.gather_hit_fx(c, false); }
    void gather_finished(Cell c, const std::string& item) override { _host.gather_done_fx(c, item); }
    void level_up(const std::string& skill, int level, bool up) override;
    void open_station(const std::string& kind) override { _host.open_station(kind); }
    void on_quest_event(const eng::Json& event) override;
    eng::Json on_monster_killed(const MonsterRecord& mon) override;
    void bots_witness(const std::string& kind, const eng::Json& extra) override { _host.bots_witness(kind, extra); }
    void visit_island(const eng::Json& snapshot, const std::string& code) override;
    void perk_pending(const std::string& skill);

    // The loot of one kill, before it is granted.
    std::vector<ItemStack> kill_loot(const MonsterRecord& mon);

private:
    std::string _gift_line(const eng::Json& npc, const std::string& name);
    void _grant(const ItemStack& s);
    void _say(const std::string& text);

    EventsHost& _host;
    std::map<std::string, int, std::less<>> _seen;  // skill -> the level last seen
};

#pragma once
// The real-time fight (the "fight" row): one engaged wild monster at a time, the player's swings
// on the swing timer, the monster's attacks on its own, automatic eating, trap throws and the
// player's death. It reads the world through `FightWorld`; `world_fight_host` gives the root's.
#include <memory>
#include <optional>
#include <string>

#include "core/map_loader.hpp"
#include "core/monster.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"
#include "engine/util/rng.hpp"
#include "world/ports/fight_port.hpp"
#include "world/wild.hpp"

class Data;
class GameState;
class MonsterRules;
class Settings;
class World;

// The fight's effects; the null object shows nothing.
struct FightFx {
    virtual ~FightFx() = default;
    virtual void lunge_player(eng::Vec2 /*toward*/, float /*px*/, float /*slow*/) {}
    virtual void lunge_monster(Cell /*c*/, eng::Vec2 /*toward*/, float /*px*/) {}
    virtual void hit_number(eng::Vec2 /*pos*/, int /*dmg*/, bool /*big*/) {}
    virtual void slash(eng::Vec2 /*pos*/, eng::Vec2 /*from*/, bool /*big*/) {}
    // A flash and a knock-back away from `from`.
    virtual void hit_monster(Cell /*c*/, eng::Vec2 /*from*/, int /*dmg*/, bool /*big*/) {}
    virtual void hit_player(eng::Vec2 /*from*/, int /*dmg*/, bool /*big*/) {}
    virtual void camera_kick(float /*px*/) {}
    virtual void flash(eng::Color /*c*/) {}
};

// What the fight reads of the world and hands on to it.
struct FightWorld {
    virtual ~FightWorld() = default;
    // The wild monsters; a record is changed in place (fail counts, warnings).
    virtual const WildRecord* wild(Cell c) const = 0;
    virtual void wild_freeze(Cell c, bool on) = 0;
    virtual bool wild_hurt(Cell c, int dmg) = 0;  // true when it died and is gone
    virtual void wild_remove(Cell c) = 0;         // gone, not dead
    // The avatar.
    virtual eng::Vec2 player_pos() const = 0;
    virtual void face(Cell c) = 0;
    virtual void set_held_tool(const std::string& item_id) = 0;
    virtual void swing_anim() = 0;
    virtual void flinch() = 0;
    // The interaction driver and the HUD.
    virtual bool gather_busy() const = 0;
    virtual void cancel_gather() = 0;  // with the HUD's progress bar
    virtual void stop_auto() = 0;
    virtual void select_id(const std::string& item_id) = 0;
    // The root's rules.
    virtual bool danger_warn(MonsterRecord& mon) = 0;  // true: hold back
    virtual void show_death(const eng::Json& killer) = 0;
    virtual void show_hardcore_over(const eng::Json& entry) = 0;
    virtual double damage_mult() const = 0;  // the shield spell
    virtual std::string map_id() const = 0;
    virtual void on_monster_killed(const MonsterRecord& mon) = 0;
    virtual void on_quest_event(const eng::Json& ev) = 0;
    virtual void bots_witness(const std::string& kind, const eng::Json& extra) = 0;
    virtual void play(const std::string& sound) = 0;
    virtual FightFx* fx() = 0;  // none: effects off
};

std::unique_ptr<FightWorld> world_fight_host(World& w);

struct FightOptions {
    const Settings* settings = nullptr;  // none: the defaults
    MonsterRules* rules = nullptr;       // traits, variants and champions; none: empty tables
};

class Fight : public eng::Node, public FightPort {
public:
    static constexpr Cell NONE{-1, -1};
    static constexpr float LUNGE_PX = 4, SWING_SLOW = 1.7f;
    static constexpr eng::Color RED{1, 0.2f, 0.2f, 1};

    Fight(GameState& gs, const Data& data, std::unique_ptr<FightWorld> world, FightOptions opt = {});

    bool active = false;
    Cell target_cell = NONE;
    double player_t = 0, mon_t = 0;
    bool opened = false, counter_ready = false, stand_used = false;
    eng::Rng rng;

    bool engage(Cell c, bool force = false) override;
    bool switch_to(Cell c);
    void disengage(const std::string& reason);
    int reach() const;
    void tick(double delta);
    bool swing_once();
    std::string auto_eat();
    bool throw_trap(const std::string& trap, double ring = 0.5) override;
    bool spell_damage(Cell c, int dmg) override;
    double catch_odds(const MonsterRecord& mon, const std::string& trap, double ring = 0.5) const override;
    // The player dies; an empty killer: out of health.
    void die(const eng::Json& killer = eng::empty_object());

    // The table's timings with their fallbacks.
    double player_speed() const;
    double monster_speed(const std::string& zone) const;
    double disengage_tiles() const;
    double eat_delay() const;

    // --- FightPort ---
    void fight_tick(double delta) override { tick(delta); }
    bool fight_active() const override { return active; }
    Cell fight_target() const override { return target_cell; }
    int fight_reach() const override { return reach(); }
    void fight_wild(Cell c) override;
    void swing() override { swing_once(); }
    void disengage() override { disengage(""); }
    void ate() override;
    void delay_monster(double secs) override { mon_t += secs; }
    void ready_swing() override { player_t = 0; }

    FightWorld& world() { return *_w; }

private:
    int _distance() const;
    void _player_attack(const WildRecord& r);
    void _monster_attack(const WildRecord& r);
    void _killed(const MonsterPtr& mon, const std::string& skill);
    void _hardcore_death(const eng::Json& killer);
    void _say(const std::string& text);
    MonTables _tables() const;

    GameState& _gs;
    const Data& _d;
    std::unique_ptr<FightWorld> _w;
    FightOptions _opt;
};

#pragma once
// The magic part of the world (the "magic" row): cooldowns, the shield, mana regeneration and
// casting. Strikes reach the fight through its port; effects come through `MagicHost`.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/node.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "world/ports/fight_port.hpp"
#include "world/ports/magic_port.hpp"

class GameState;
class SoundSink;
namespace eng {
class Node2D;
}

// What magic reads of the world and asks of it.
struct MagicHost {
    virtual ~MagicHost() = default;
    virtual FightPort& fight() = 0;
    virtual Cell nearest_wild(int radius) = 0;
    virtual bool wild_at(Cell c) const = 0;
    virtual eng::Vec2 player_pos() const = 0;
    virtual void swing_anim() = 0;
    // An effect sheet playing at pos; none when effects are off or it cannot be shown.
    virtual eng::Node2D* sheet(const std::string& path, int frames, eng::Vec2 pos, double seconds, bool loop) = 0;
};

class World;
std::unique_ptr<MagicHost> world_magic_host(World& w);

class Magic : public eng::Node, public MagicPort {
public:
    static constexpr double FX_S = 0.5, PROJECTILE_CYCLE_S = 0.3, FLIGHT_S = 0.25;
    static constexpr const char* SHIELD_FADES = "Your shield fades.";
    static constexpr const char* SHIELD_UP = "A shield wraps around you.";

    struct Env {
        GameState* state = nullptr;
        const eng::Json* spells = nullptr;  // the spell table (`spells` of `Data`)
        const eng::Json* combat = nullptr;
        SoundSink* sound = nullptr;
        std::unique_ptr<MagicHost> host;
    };
    explicit Magic(Env env);

    // --- the port ---
    int spell_index(int key) const override;
    void cast(int index) override;
    std::optional<int> magic_max_mp() const override { return max_mp(); }
    double damage_mult() const override;

    // "" on success, else the reason shown.
    std::string cast(const std::string& id);
    int max_mp() const;
    const eng::Json& data() const { return *_env.spells; }
    double cooldown(const std::string& id) const;
    double shield_left() const { return _shield_left; }
    eng::Rng& rng() { return _rng; }

    void ready() override;
    void process(double dt) override;

private:
    Cell _target();
    void _strike(const eng::Json& spell, Cell c, int power);
    void _hit(const eng::Json& spell, Cell c, int dmg);
    eng::Node2D* _effect(const eng::Json& spell, eng::Vec2 pos, bool follow, bool loop);
    void _refuse(const std::string& why);
    void _drop_shield_fx();

    Env _env;
    eng::Rng _rng;
    std::map<std::string, double, std::less<>> _cooldown;
    double _shield_left = 0, _regen_t = 0;
    bool _announced = false;
    struct Held {
        eng::Node2D* node = nullptr;
        eng::Life life;
        eng::Node2D* get() const;
    };
    Held _shield_fx;
    std::vector<Held> _following;  // effects that stay on the player
};

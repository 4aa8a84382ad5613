#pragma once
// The pet companion (the "pet" row, made only while pets are on): the lead party monster walks
// behind the player, stands beside them in a fight, heals the party slowly outside fights and
// helps with gathering when its type suits the skill. It never fights.
#include <memory>
#include <optional>
#include <string>

#include "core/art.hpp"
#include "core/monster.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/widgets.hpp"
#include "world/ports/fight_port.hpp"
#include "world/ports/pet_port.hpp"

struct Services;
class World;
class Fx;

// What the pet reads of the world and asks of it.
struct PetHost {
    virtual ~PetHost() = default;
    virtual std::optional<eng::Vec2> player_pos() const = 0;  // none without a player
    virtual eng::Vec2i facing() const = 0;
    virtual FightPort& fight() = 0;
    virtual int prop_z(int base, eng::Vec2 feet) const = 0;
    // Into the world as its pet sprite.
    virtual SheetSprite* add_sprite(std::unique_ptr<SheetSprite> s) = 0;
    virtual void dress(SheetSprite& s, const std::string& species) = 0;
    virtual Fx* fx() const = 0;  // none while effects are off
    virtual void banner(const std::string& text) = 0;
    virtual bool has_display() const = 0;
};

std::unique_ptr<PetHost> world_pet_host(World& w);

class Pet : public eng::Node, public PetPort {
public:
    static constexpr float TILE = 16, BEHIND = 0.9f, BESIDE = 0.8f, BAR_W = 16, BAR_H = 3, BAR_UP = 12;
    static constexpr int BAR_Z = 44;
    static constexpr double HIT_S = 0.24;

    // --- rules ---
    static int lead_index(const MonsterList& party);
    static int layer_for(eng::Vec2 pet, eng::Vec2 player);
    // Where the pet heads: just behind the player, or a quarter turn from the fight's target.
    static eng::Vec2 spot(eng::Vec2 player, eng::Vec2i facing, std::optional<eng::Vec2> target);
    // One hp to every monster below its maximum, fainted ones too; true when any changed.
    static bool regen_party(MonsterList& party);
    static double help_for(const MonsterRecord& lead, const std::string& skill, const eng::Json& combat,
                           const eng::Json& traits);

    Pet(Services& s, std::unique_ptr<PetHost> host);
    ~Pet() override;

    MonsterPtr mon() const;
    void refresh();
    SheetSprite* sprite() const { return _sprite; }
    bool shown() const { return _sprite && _sprite->visible(); }
    eng::ColorRect* bar() const { return _fill; }

    // --- the port ---
    std::optional<double> pet_help_for(const std::string& skill) const override;
    std::string pet_name() const override;
    void pet_helped_hit(eng::Vec2 centre) override;
    void pet_helped_gather(const std::string& skill) override;

    void ready() override;
    void process(double dt) override;

private:
    void _announce_evolution(MonsterRecord& m);
    void _animate(double dt, eng::Vec2 goal, std::optional<eng::Vec2> target, eng::Vec2i player_facing);
    const eng::Json& _tall_entry() const;

    Services& _s;
    std::unique_ptr<PetHost> _host;
    SheetSprite* _sprite = nullptr;
    eng::ColorRect* _back = nullptr;
    eng::ColorRect* _fill = nullptr;
    std::string _species, _variant;
    bool _hidden = true;
    int _last_hp = -1;
    double _hit_t = 0, _regen_t = 0, _clock = 0;
    eng::Vec2i _dir{0, 1};
};

#pragma once
// The fight read-out (the "readout" row): the player's hit points under the player and the
// engaged monster's name, level, hit points and catch chance above it, drawn in the world during
// a real-time fight; while a throw can catch, the hot bar's trap slots pulse.
#include <cstdint>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"

struct FightPort;
struct MonsterRecord;
class World;
namespace eng {
class ColorRect;
class Label;
}

class Readout : public eng::Node2D {
public:
    static constexpr float BAR_W = 26, BAR_H = 3, LABEL_W = 80, LABEL_PX = 10;
    static constexpr int LAYER = 60;
    static constexpr const char* TRAP_GROUP = "trap_slot";
    static constexpr eng::Color BACK{0.08f, 0.08f, 0.08f, 0.9f};

    explicit Readout(World& world);

    static std::string catch_line(const MonsterRecord& mon, const eng::Json& bag, const eng::Json& items,
                                  const FightPort& fight);
    static eng::Color bar_color(double share);
    // The trap slots' tint for k in 0..1.
    static eng::Color pulse(double k);

    eng::Label* player_label() const { return _player_label; }
    eng::Label* monster_label() const { return _mon_label; }
    eng::ColorRect* fill() const { return _fill; }

    void ready() override;
    void process(double dt) override;

private:
    void _tint_traps(bool on, eng::Color c);
    void _show(bool on);

    World& _w;
    eng::Node2D* _root = nullptr;
    eng::ColorRect* _back = nullptr;
    eng::ColorRect* _fill = nullptr;
    eng::Label* _player_label = nullptr;
    eng::Label* _mon_label = nullptr;
    // What the texts were made from.
    struct Shown {
        int hp = -1, max_hp = 0;
        const MonsterRecord* mon = nullptr;
        int mon_hp = 0, mon_max = 0, level = 0, fails = 0;
        uint64_t changes = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown _shown;
    std::string _line;
    uint64_t _changes = 0;
    bool _tinted = false;
    double _ms = 0;
};

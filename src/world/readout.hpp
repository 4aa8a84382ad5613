#pragma once
// The fight read-out (the "readout" row): the player's hit points under the player and the
// engaged monster's name, level, hit points and catch chance above it, drawn in the world during
// a real-time fight; while a throw can catch, the hot bar's trap slots pulse.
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
    static constexpr int Z = 60;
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

    void process(double dt) override;

private:
    void _tint_traps(bool on, eng::Color c);

    World& _w;
    eng::ColorRect* _back = nullptr;
    eng::ColorRect* _fill = nullptr;
    eng::Label* _player_label = nullptr;
    eng::Label* _mon_label = nullptr;
    bool _tinted = false;
    double _ms = 0;
};

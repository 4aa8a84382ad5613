#pragma once
// How a resource node's object sprite looks while it regrows or holds an open gem vein, and the
// effects hooks the gathering parts share. The world root calls these for its own sprites.
#include <functional>
#include <string>

#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class ObjectSprite;

// The world's effects part as the gathering sees it; an empty hook shows nothing.
struct FxHooks {
    std::function<void(eng::Vec2 pos, const std::string& text, eng::Color color, int size)> float_text;
    std::function<void(eng::Vec2 pos, eng::Color color, int amount)> burst;
    bool on() const { return float_text || burst; }
    void text(eng::Vec2 pos, const std::string& t, eng::Color c, int size) const {
        if (float_text) float_text(pos, t, c, size);
    }
    void particles(eng::Vec2 pos, eng::Color c, int amount) const {
        if (burst) burst(pos, c, amount);
    }
};

namespace NodeLook {

inline constexpr eng::Color DEPLETED{0.45f, 0.45f, 0.45f, 0.7f};
inline constexpr eng::Color VEIN{0.6f, 1.0f, 1.4f, 1.0f};  // a cyan glow beyond white
inline constexpr eng::Color VEIN_FX{0.6f, 1.0f, 1.0f, 1.0f};

// The prop tint, else the legend tint unless the sprite shows a picture variant, else white.
eng::Color base_color(const ObjectSprite& s, const eng::Json& legend_entry);
// Dimmed and slightly see-through while depleted; the base colour again when restored. Nothing
// without a sprite.
void set_depleted(ObjectSprite* s, const eng::Json& legend_entry, bool depleted);
// On: the glow, a burst and "Gem vein!" above the cell. Off: restored as after regrowth.
void set_vein(ObjectSprite* s, const eng::Json& legend_entry, bool on, const FxHooks& fx = {});

}  // namespace NodeLook

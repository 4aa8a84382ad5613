#pragma once
// An object standing on a map cell (node, station, person, decoration) with the marks its
// dressing leaves for depth, fading, animation and people.
#include <optional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/sprite.hpp"
#include "world/dressing.hpp"

class ObjectSprite : public eng::Sprite {
public:
    using eng::Sprite::Sprite;

    Cell cell;
    std::string letter;
    // The plain tile it was placed with.
    eng::TextureRef plain_texture;
    eng::Recti plain_region;

    // Marks.
    bool variant = false;  // not the plain tile: the legend tint does not apply
    bool big = false;      // taller than a tile
    bool prop_tall = false;
    // A tall prop's alpha is its look's (a depleted node's dimming) times its see-through fade.
    float look_alpha = 1.f;
    float see_alpha = 1.f;
    bool sway = false;     // ambient life moved the pivot down to the foot
    // Ambient life's marks: what the letter makes of the prop, and its lean in the wind.
    int8_t ambient_kind = -1;  // -1: not classified yet
    float lean = -1.f;         // below 0: no lean yet
    std::optional<eng::Color> prop_tint;
    std::optional<double> light_y;
    std::optional<float> prop_foot;
    PropAnim prop_anim;
    struct Overlay {
        eng::Sprite* sprite = nullptr;
        PropAnim anim;
    };
    std::vector<Overlay> prop_overlays;
    std::vector<eng::Sprite*> prop_children;  // shadow, overlays and flecks a prop added

    // People.
    std::string look;  // hero of the tall hero table; "" for none
    double look_t = 0;
    int idle_loop = 0;
    bool breathing = false;

    bool is_person() const { return !look.empty(); }
};

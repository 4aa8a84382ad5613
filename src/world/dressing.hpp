#pragma once
// How one object sprite is dressed: a prop of the prop table, the legend's big picture, a picture
// variant, or its plain tile. Pure: the result is a plain record that scene code applies.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

// A sheet animation of a prop or overlay: frames of w by h from (x0, y0), `cols` to a row.
struct PropAnim {
    bool on = false;
    int frames = 1, cols = 1;
    double fps = 4;
    int x0 = 0, y0 = 0, w = 0, h = 0;
    int64_t seed = 0;

    // The picture rectangle at `now` seconds.
    eng::Recti rect_at(double now) const;
    // From an `anim` record and the picture's rect; frames and cols at least 1, fps finite.
    static PropAnim from(const eng::Json& anim, eng::Recti rect, int64_t seed);
};

struct DressChild {
    enum class Kind { shadow, overlay, fleck };
    Kind kind = Kind::overlay;
    std::string name;  // "PropShadow", "PropOverlay" for the first overlay, else ""
    std::string file;
    eng::Recti rect;
    eng::Vec2 pos;
    PropAnim anim;
};

struct Dressing {
    enum class Kind { plain, prop, big, variant };
    Kind kind = Kind::plain;
    std::string file;  // "" keeps the plain tile
    eng::Recti rect;   // empty: the whole picture
    eng::Vec2 offset;  // in the picture's own pixels (before scale)
    float scale = 1;
    int z = 0;
    std::optional<eng::Color> color;  // none: leave the sprite's colour as it is
    // Marks.
    bool variant = false, big = false, tall = false;
    std::optional<eng::Color> prop_tint;
    std::optional<double> light_y;
    std::optional<float> prop_foot;
    PropAnim anim;
    std::vector<DressChild> children;
};

struct DressInput {
    Cell cell;
    std::string letter;
    const eng::Json* legend_entry = nullptr;
    const eng::Json* props = nullptr;  // the prop table
    std::string pack;                  // the active pack
    bool declines = false;             // a per-cell pick for the letter, or the letter retiled
    bool sway = false;
    bool hd = false;
    float sprite_y = 0;
    // Size of a picture below the game root; {0, 0} when it does not exist.
    std::function<eng::Vec2i(const std::string& path)> picture_size;
};

namespace Dress {

Dressing dress(const DressInput& in);
// The three dressings, each nullopt when it declines.
std::optional<Dressing> prop(const DressInput& in);
std::optional<Dressing> big(const DressInput& in);
std::optional<Dressing> variant(const DressInput& in);
// The "_32.png" twin of a picture path.
std::string hd_twin(const std::string& path);
// A rect of four numbers with a positive size.
std::optional<eng::Recti> rect_of(const eng::Json& v);

}  // namespace Dress

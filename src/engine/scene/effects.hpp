#pragma once
// Lights (added on top of the world after its tint) and a CPU particle emitter.
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/rng.hpp"

namespace eng {

class PointLight : public Node2D {
public:
    explicit PointLight(std::string name = {}) : Node2D(std::move(name)) { _kind |= kind_light; }

    TextureRef texture;  // null: the canvas's soft round glow
    Color color = Color::white();
    float energy = 1;
    float texture_scale = 1;

    // Additive, centred on the light; called by the tree after the world and its tint.
    void draw_light(Canvas& canvas);
    // On a layer above the world a light simply adds where it is drawn.
    void draw(Canvas& canvas) override { draw_light(canvas); }
};

// Particles live in the emitter's own coordinates (they move with it).
class Particles : public Node2D {
public:
    explicit Particles(std::string name = {}) : Node2D(std::move(name)) {}

    int amount = 16;
    double lifetime = 1;
    bool one_shot = false;
    bool emitting = true;
    Vec2 direction{1, 0};
    float spread = 45;  // degrees either side of direction
    float speed_min = 20, speed_max = 40;
    Vec2 gravity;
    std::vector<float> scale_ramp{1.f};          // over a particle's life, evenly spaced
    std::vector<Color> color_ramp{Color::white()};
    float size = 2;                              // square side without a texture
    float size_max = 0;                          // above size: each particle's own side, up to it
    TextureRef texture;

    // Draws go through the caller's generator; without one, the emitter's own seeded one.
    void set_rng(Rng* rng) { _rng = rng; }
    void restart();
    int alive_count() const;

    Signal<> finished;  // a one-shot burst has died out

    void process(double dt) override;
    void draw(Canvas& canvas) override;

private:
    struct P {
        Vec2 pos, vel;
        float age = 0, life = 0;
        float side = 0;
        bool alive = false;
    };
    void spawn();
    Rng& rng() { return _rng ? *_rng : _own_rng; }
    std::vector<P> _p;
    double _acc = 0;
    int _burst_left = -1;  // one-shot: particles still to emit (-1: not started)
    Rng _own_rng{1};
    Rng* _rng = nullptr;
};

// Samples an evenly spaced ramp at t in [0, 1].
float ramp_at(const std::vector<float>& r, float t);
Color ramp_at(const std::vector<Color>& r, float t);

}  // namespace eng

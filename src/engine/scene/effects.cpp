/*
 * Draws lights as additive textured quads and runs a particle emitter on the CPU. The particles
 * sit in a pool of `amount` slots that are reused once their particle dies. process() first ages
 * and moves the living ones and then emits, so a new particle is not moved until the next frame.
 * draw() turns age into a 0 to 1 position and samples the scale and colour ramps there.
 */
#include "engine/scene/effects.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void PointLight::draw_light(Canvas& canvas) {
    const Texture* tex = texture ? texture.get() : canvas.default_glow();
    if (!tex || energy <= 0) return;
    const float w = tex->width() * texture_scale, h = tex->height() * texture_scale;
    const Color c{color.r * energy, color.g * energy, color.b * energy, color.a};
    canvas.draw_texture(*tex, {}, {-w / 2, -h / 2, w, h}, modulate * self_modulate * c, false, false, Blend::add);
}

template <class T>
static T sample(const std::vector<T>& r, float t, T def) {
    if (r.empty()) return def;
    if (r.size() == 1) return r[0];
    const float f = std::clamp(t, 0.f, 1.f) * float(r.size() - 1);
    // Stopping at the last pair keeps i + 1 in range. For three entries, t = 0.75 gives f = 1.5
    // and mixes entries 1 and 2 equally; t = 1 gives i = 1 with weight 1, the last entry.
    const size_t i = std::min(size_t(f), r.size() - 2);
    return lerp(r[i], r[i + 1], f - float(i));
}

float ramp_at(const std::vector<float>& r, float t) { return sample(r, t, 1.f); }
Color ramp_at(const std::vector<Color>& r, float t) { return sample(r, t, Color::white()); }

void Particles::restart() {
    for (P& p : _p) p.alive = false;
    _acc = 0;
    _burst_left = -1;
    emitting = true;
}

int Particles::alive_count() const {
    return int(std::count_if(_p.begin(), _p.end(), [](const P& p) { return p.alive; }));
}

// Fills the first dead slot; with none free, nothing is emitted.
void Particles::spawn() {
    for (P& p : _p) {
        if (p.alive) continue;
        const float half = spread * 3.14159265f / 180.f;
        const float angle = std::atan2(direction.y, direction.x) + float(rng().randf_range(-half, half));
        const float speed = float(rng().randf_range(speed_min, speed_max));
        // Without a size range no random number is drawn, so the generator's sequence does not
        // shift.
        const float side = size_max > size ? float(rng().randf_range(size, size_max)) : size;
        p = {{0, 0}, Vec2::from_angle(angle) * speed, 0.f, float(lifetime), side, true};
        return;
    }
}

void Particles::process(double dt) {
    const int n = std::clamp(amount, 0, 10000);
    // Lowering amount cuts off the slots at the end, with any living particles in them.
    if (int(_p.size()) != n) _p.resize(size_t(n));
    const float fdt = float(dt);
    for (P& p : _p) {
        if (!p.alive) continue;
        p.age += fdt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.vel += gravity * fdt;
        p.pos += p.vel * fdt;
    }
    if (!emitting || lifetime <= 0 || n == 0) return;
    if (one_shot) {
        // The whole burst leaves in one frame. The counter then rests at 0, not -1, so no second
        // burst starts while the first dies out.
        if (_burst_left < 0) _burst_left = n;
        for (; _burst_left > 0; --_burst_left) spawn();
        if (alive_count() == 0) {
            emitting = false;
            _burst_left = -1;
            finished.emit();
        }
        return;
    }
    // Fractions carry over between frames: 16 particles over 1 s at 60 frames per second add about
    // 0.27 a frame, so one spawns about every fourth frame.
    _acc += dt * n / lifetime;
    for (int guard = 0; _acc >= 1 && guard < n; ++guard, _acc -= 1) spawn();
    // Keeps at most one particle in arrears, so a long frame is not followed by a flood.
    _acc = std::min(_acc, 1.0);
}

void Particles::draw(Canvas& canvas) {
    for (const P& p : _p) {
        if (!p.alive) continue;
        const float t = p.life > 0 ? p.age / p.life : 1.f;
        const float s = ramp_at(scale_ramp, t);
        const Color c = ramp_at(color_ramp, t);
        if (texture) {
            const float w = texture->width() * s, h = texture->height() * s;
            canvas.draw_texture(*texture, {}, {p.pos.x - w / 2, p.pos.y - h / 2, w, h}, c);
        } else {
            const float w = p.side * s;
            canvas.draw_rect({p.pos.x - w / 2, p.pos.y - w / 2, w, w}, c);
        }
    }
}

}  // namespace eng

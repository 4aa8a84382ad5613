/*
 * Shows one cell of a texture sheet as a sprite, and animates by changing which cell that is.
 * Drawing and bounds share the same placement, so they agree. Starting an animation resets its
 * list position and clock, process() advances them, and show() copies the resulting sheet index
 * into `frame`, which the base sprite draws.
 */
#include "engine/scene/sprite.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

// Without a usable region the grid divides the whole texture. With hframes 4, vframes 2 and 16x16
// cells, frame 6 is column 2, row 1, at (32, 16).
Recti Sprite::frame_rect() const {
    if (!texture) return {};
    Recti area = region_enabled && region.w > 0 && region.h > 0 ? region : Recti{0, 0, texture->width(), texture->height()};
    const int hf = std::max(1, hframes), vf = std::max(1, vframes);
    const int fw = area.w / hf, fh = area.h / vf;
    const int f = std::clamp(frame, 0, hf * vf - 1);
    return {area.x + (f % hf) * fw, area.y + (f / hf) * fh, fw, fh};
}

Rect2 Sprite::rect() const {
    const Recti fr = frame_rect();
    Vec2 origin = offset;
    if (centered) origin -= Vec2{float(fr.w), float(fr.h)} * 0.5f;
    return {origin.x, origin.y, float(fr.w), float(fr.h)};
}

void Sprite::draw(Canvas& canvas) {
    if (!texture) return;
    const Recti fr = frame_rect();
    if (fr.w <= 0 || fr.h <= 0) return;
    canvas.draw_texture(*texture, fr, rect(), Color::white(), flip_h, flip_v);
}

bool Sprite::local_bounds(Rect2& out) const {
    if (!texture) return false;
    out = rect();
    return true;
}

void AnimatedSprite::add_animation(const std::string& name, std::vector<int> frames, double fps, bool loop) {
    _anims[name] = SpriteAnimation{std::move(frames), std::isfinite(fps) ? std::max(0.0, fps) : 0.0, loop};
}

void AnimatedSprite::play(const std::string& name, bool restart) {
    if (!has_animation(name)) return;
    if (name == _current && _playing && !restart) return;
    _current = name;
    _index = 0;
    _time = 0;
    _playing = true;
    show();
}

void AnimatedSprite::show() {
    auto it = _anims.find(_current);
    if (it == _anims.end() || it->second.frames.empty()) return;
    frame = it->second.frames[size_t(std::clamp(_index, 0, int(it->second.frames.size()) - 1))];
}

void AnimatedSprite::process(double dt) {
    if (!_playing) return;
    auto it = _anims.find(_current);
    if (it == _anims.end() || it->second.frames.empty() || it->second.fps <= 0) return;
    const SpriteAnimation& a = it->second;
    _time += dt * speed_scale;
    const double per = 1.0 / a.fps;
    const int n = int(a.frames.size());
    // A long dt steps several frames and keeps the remainder: at 10 fps, 0.25 s moves two frames
    // and leaves 0.05.
    while (_time >= per) {
        _time -= per;
        if (_index + 1 < n) {
            ++_index;
        } else if (a.loop) {
            _index = 0;
        } else {
            // Cleared before the signal, so a handler may play() the same animation again; the
            // return keeps this loop off it.
            _playing = false;
            show();
            animation_finished.emit();
            return;
        }
    }
    show();
}

}  // namespace eng

#pragma once
// Textured canvas items: sprites with sheet frames, frame animations, and plain rectangles.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"

namespace eng {

class Sprite : public Node2D {
public:
    explicit Sprite(std::string name = {}) : Node2D(std::move(name)) {}

    TextureRef texture;
    bool region_enabled = false;
    Recti region;             // the part of the texture the frame grid divides
    int hframes = 1, vframes = 1;
    int frame = 0;            // row-major in the grid, clamped
    bool centered = true;
    Vec2 offset;
    bool flip_h = false, flip_v = false;

    Recti frame_rect() const;  // the texture pixels drawn
    Rect2 rect() const;        // where they land, in local coordinates
    void draw(Canvas& canvas) override;
    bool local_bounds(Rect2& out) const override;
};

struct SpriteAnimation {
    std::vector<int> frames;  // frame indices in the sprite's grid
    double fps = 5;
    bool loop = true;
};

class AnimatedSprite : public Sprite {
public:
    explicit AnimatedSprite(std::string name = {}) : Sprite(std::move(name)) {}

    void add_animation(const std::string& name, std::vector<int> frames, double fps, bool loop = true);
    bool has_animation(const std::string& name) const { return _anims.count(name) != 0; }
    // Starts `name` from its first frame unless it is already playing.
    void play(const std::string& name, bool restart = false);
    void stop() { _playing = false; }
    bool is_playing() const { return _playing; }
    const std::string& animation() const { return _current; }
    int animation_frame() const { return _index; }  // position in the current list
    double speed_scale = 1;

    Signal<> animation_finished;  // a non-looping animation reached its last frame

    void process(double dt) override;

private:
    void show();
    std::unordered_map<std::string, SpriteAnimation> _anims;
    std::string _current;
    int _index = 0;
    double _time = 0;
    bool _playing = false;
};

class ColorRect : public Node2D {
public:
    explicit ColorRect(Vec2 size_ = {}, Color color_ = Color::white(), std::string name = {})
        : Node2D(std::move(name)), size(size_), color(color_) {}
    Vec2 size;
    Color color;
    void draw(Canvas& canvas) override { canvas.draw_rect({0, 0, size.x, size.y}, color); }
    bool local_bounds(Rect2& out) const override {
        out = {0, 0, size.x, size.y};
        return true;
    }
};

}  // namespace eng

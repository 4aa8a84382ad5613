#pragma once
// The world's black cover on drawing layer 95: it fades in at set-up and out before a map
// change. It draws only; input goes through it.
#include <functional>

#include "engine/scene/canvas_item.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/util/color.hpp"

class WorldFade : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 95;
    static constexpr double FADE_IN = 0.15;
    static constexpr double FADE_OUT = 0.12;

    explicit WorldFade(bool has_display);

    // To opaque over `seconds`, then `then`; without a display `then` runs at once.
    void fade_out(double seconds, std::function<void()> then);
    float alpha() const { return _rect ? _rect->color.a : 0.f; }
    bool faded_in() const { return alpha() <= 0.f; }

    void enter_tree() override;
    void ready() override;

private:
    void _fit();
    void _set_alpha(float a);
    bool _display;
    eng::ColorRect* _rect = nullptr;
    eng::Connection _resized;
};

// The world's colour modulation: it tints everything the world draws (not the screens above it)
// through the tree's world tint, and leaves the tree untinted when it goes.
class WorldTint : public eng::Node {
public:
    WorldTint() : eng::Node("Tint") {}
    void set(const eng::Rgba& c);
    eng::Rgba color() const { return _c; }
    void enter_tree() override;
    void exit_tree() override;

private:
    eng::Rgba _c;
};

/*
 * Covers the world with a black rectangle whose alpha runs from 1 to 0 at set-up and back to 1
 * before a callback, and hands the world's colour to the scene tree.
 */
#include "world/world_fade.hpp"

#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"

WorldFade::WorldFade(bool has_display) : eng::CanvasLayer(LAYER, "Fade"), _display(has_display) {
    _rect = add<eng::ColorRect>(eng::Vec2{640, 360}, eng::Color{0, 0, 0, has_display ? 1.f : 0.f}, "Cover");
}

void WorldFade::_set_alpha(float a) { _rect->color.a = a; }

void WorldFade::_fit() {
    if (tree()) _rect->size = tree()->canvas_size();
}

void WorldFade::enter_tree() {
    _fit();
    _resized = tree()->canvas_resized.connect([this](int, int) { _fit(); });
}

void WorldFade::ready() {
    if (!_display) return;
    create_tween()->tween([this](float a) { _set_alpha(a); }, 1.f, 0.f, FADE_IN);
}

void WorldFade::fade_out(double seconds, std::function<void()> then) {
    if (!_display || !tree()) {
        if (then) then();
        return;
    }
    auto tw = create_tween();
    // Starts from the present alpha, so a fade-out begun at 0.4 runs from 0.4 to 1 without a jump.
    tw->tween_from_current([this] { return _rect->color.a; }, [this](float a) { _set_alpha(a); }, 1.f, seconds);
    if (then) tw->callback(std::move(then));
}

void WorldTint::set(const eng::Rgba& c) {
    // Kept even outside a tree; `enter_tree` applies it later.
    _c = c;
    if (tree()) tree()->world_tint = eng::Color(c.r, c.g, c.b, c.a);
}

void WorldTint::enter_tree() { set(_c); }

void WorldTint::exit_tree() {
    if (tree()) tree()->world_tint = eng::Color::white();
}

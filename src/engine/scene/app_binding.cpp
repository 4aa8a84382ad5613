#include "engine/scene/app_binding.hpp"

#include <memory>

namespace eng {

void bind_scene_tree(App& app, SceneTree& tree, Canvas& canvas, EventTranslator translate, TextureCache* textures) {
    // Input waits for the frame so every pass of the frame sees the same state.
    auto started = std::make_shared<bool>(false);
    auto begin = [&tree, started] {
        if (*started) return;
        *started = true;
        tree.dispatch_input();
    };
    app.hooks.event = [&tree, translate](const SDL_Event& e) {
        InputEvent ev;
        if (translate && translate(e, ev)) tree.push_input(ev);
    };
    app.hooks.fixed_step = [&tree, begin](double dt) {
        begin();
        tree.physics_step(dt);
    };
    app.hooks.frame = [&tree, begin, started](double dt) {
        begin();
        tree.process_frame(dt);
        *started = false;
    };
    app.hooks.draw = [&app, &tree, &canvas] {
        if (canvas.renderer() != app.renderer()) canvas.set_target(app.renderer(), app.canvas_w(), app.canvas_h(), app.offscreen_surface());
        tree.draw(canvas);
    };
    app.hooks.canvas_resized = [&app, &tree, &canvas, textures](int w, int h) {
        canvas.set_target(app.renderer(), w, h, app.offscreen_surface());
        if (textures) textures->set_renderer(app.renderer());
        tree.set_canvas_size(w, h);
    };
    canvas.set_target(app.renderer(), app.canvas_w(), app.canvas_h(), app.offscreen_surface());
    if (textures) textures->set_renderer(app.renderer());
    tree.set_canvas_size(app.canvas_w(), app.canvas_h());
}

bool basic_translate(const App& app, const SDL_Event& e, InputEvent& out) {
    // The window shows the canvas centred at a whole scale.
    const int scale = app.scale() > 0 ? app.scale() : 1;
    const float k = 1.f / float(scale);
    const float ox = app.window() ? float(app.window_w() - app.canvas_w() * scale) / 2 : 0.f;
    const float oy = app.window() ? float(app.window_h() - app.canvas_h() * scale) / 2 : 0.f;
    out = InputEvent{};
    out.time_ms = int64_t(e.common.timestamp);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = InputKind::key;
            out.pressed = e.type == SDL_KEYDOWN;
            out.key = e.key.keysym.sym;
            out.scancode = e.key.keysym.scancode;
            out.echo = e.key.repeat != 0;
            out.mods = e.key.keysym.mod;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = InputKind::mouse_button;
            out.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            out.button = e.button.button;
            out.clicks = e.button.clicks;
            out.x = (e.button.x - ox) * k;
            out.y = (e.button.y - oy) * k;
            out.from_touch = e.button.which == SDL_TOUCH_MOUSEID;
            return true;
        case SDL_MOUSEMOTION:
            out.kind = InputKind::mouse_motion;
            out.x = (e.motion.x - ox) * k;
            out.y = (e.motion.y - oy) * k;
            out.dx = e.motion.xrel * k;
            out.dy = e.motion.yrel * k;
            out.buttons = e.motion.state;
            out.from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
            return true;
        default: return false;
    }
}

}  // namespace eng

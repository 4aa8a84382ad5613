/*
 * Wires the app's hooks to the scene tree, canvas, input and texture cache. Input is drained into
 * the tree before physics or frame processing, and drawing uses the canvas last fitted to the
 * app's renderer. The hooks keep references and raw pointers, so the bound objects must outlive
 * them.
 */
#include "engine/scene/app_binding.hpp"

#include <memory>

namespace eng {

void bind_scene_tree(App& app, SceneTree& tree, Canvas& canvas, Input* input, TextureCache* textures) {
    // The frame starts at its first hook: input is taken once so every pass sees the same state.
    auto started = std::make_shared<bool>(false);
    // The flag is shared because begin is copied into two hooks. With three fixed steps the first
    // takes the input; with none, the frame hook does.
    auto begin = [&tree, input, started] {
        if (*started) return;
        *started = true;
        if (input) {
            input->begin_frame();
            InputEvent e;
            while (input->next_event(e)) tree.push_input(e);
        }
        tree.dispatch_input();
    };
    auto fit = [&app, &tree, &canvas, input, textures](int w, int h) {
        canvas.set_target(app.renderer(), w, h, app.offscreen_surface());
        if (textures) textures->set_renderer(app.renderer());
        if (input) input->follow_window(app.window(), app.window_w(), app.window_h(), w, h, app.scale());
        tree.set_canvas_size(w, h);
    };
    app.hooks.event = [input](const SDL_Event& e) {
        if (input) input->handle(e);
    };
    app.hooks.fixed_step = [&tree, begin, input](double dt) {
        begin();
        if (input) input->begin_fixed_step();
        tree.physics_step(dt);
        if (input) input->end_fixed_step();
    };
    app.hooks.frame = [&tree, begin, started](double dt) {
        begin();
        tree.process_frame(dt);
        *started = false;
    };
    app.hooks.draw = [&app, &tree, &canvas] {
        // Catches a renderer that changed without a resize.
        if (canvas.renderer() != app.renderer())
            canvas.set_target(app.renderer(), app.canvas_w(), app.canvas_h(), app.offscreen_surface());
        tree.draw(canvas);
    };
    app.hooks.canvas_resized = fit;
    // Sets up the current size at once, without waiting for a resize.
    fit(app.canvas_w(), app.canvas_h());
}

}  // namespace eng

#pragma once
// Runs a scene tree inside the App's loop: queued input at the start of each frame, the fixed
// steps, the frame's passes and drawing into the App's canvas.
#include <SDL.h>

#include <functional>

#include "engine/app/app.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_tree.hpp"

namespace eng {

// Turns an SDL event into an input event; false when it is none.
using EventTranslator = std::function<bool(const SDL_Event&, InputEvent&)>;

// Sets the App's hooks (event, fixed_step, frame, draw, canvas_resized). The canvas (and the
// texture cache, when given) follow the App's renderer, which offscreen mode remakes on resize.
void bind_scene_tree(App& app, SceneTree& tree, Canvas& canvas, EventTranslator translate = {},
                     TextureCache* textures = nullptr);

// Keys and the mouse only, mouse positions in canvas pixels; enough until named actions take over.
bool basic_translate(const App& app, const SDL_Event& e, InputEvent& out);

}  // namespace eng

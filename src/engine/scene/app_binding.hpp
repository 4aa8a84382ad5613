#pragma once
// Runs a scene tree inside the App's loop: input drained at the start of each frame, the fixed
// steps, the frame's passes and drawing into the App's canvas.
#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_tree.hpp"

namespace eng {

// Sets the App's hooks (event, fixed_step, frame, draw, canvas_resized); a game adds to them by
// wrapping the ones set here. Device events go to `input` (when given), whose queue the tree
// drains before the frame's first fixed step; its latches follow the frame and the fixed steps.
// The canvas (and the texture cache, when given) follow the App's renderer, which offscreen
// mode remakes on a resize.
void bind_scene_tree(App& app, SceneTree& tree, Canvas& canvas, Input* input = nullptr,
                     TextureCache* textures = nullptr);

}  // namespace eng

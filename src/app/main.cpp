#include "engine/app/app.hpp"
#include "engine/app/paths.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene/app_binding.hpp"
#include "engine/scene/scene_tree.hpp"

int main(int argc, char** argv) {
    eng::Args args(argc, argv);
    eng::App app;
    if (!app.init(args)) return 1;
    eng::Paths paths = eng::Paths::resolve(args, eng::executable_path());
    (void)paths;
    eng::SceneTree tree;
    tree.clear_color = eng::Color::rgba8(24, 20, 37);
    eng::Canvas canvas;
    eng::TextureCache textures;
    eng::bind_scene_tree(app, tree, canvas,
                         [&app](const SDL_Event& e, eng::InputEvent& ev) { return eng::basic_translate(app, e, ev); },
                         &textures);
    return app.run();
}

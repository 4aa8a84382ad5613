#include <cstdio>

#include "core/services.hpp"
#include "engine/app/app.hpp"
#include "engine/app/paths.hpp"

int main(int argc, char** argv) {
    eng::Args args(argc, argv);
    eng::App app;
    if (!app.init(args)) return 1;
    Services services(args, eng::Paths::resolve(args, eng::executable_path()), &eng::system_clock(),
                            eng::has_display);
    services.start();
    app.hooks.draw = [&app] {
        SDL_SetRenderDrawColor(app.renderer(), 24, 20, 37, 255);
        SDL_RenderClear(app.renderer());
    };
    return app.run();
}

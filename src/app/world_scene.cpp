#include "app/world_scene.hpp"

#include "app/scenes.hpp"
#include "core/services.hpp"
#include "world/world.hpp"

WorldFactories game_world_factories(Services&) {
    WorldFactories f;
    return f;
}

void register_world_scene(Scenes& scenes, Services& services, const WorldFactories& factories) {
    Scenes* sc = &scenes;
    scenes.register_scene("world", [sc, &services, &factories]() -> std::unique_ptr<eng::Node> {
        auto w = std::make_unique<World>(services, factories);
        w->go = [sc](std::string_view name) { sc->go(name); };
        return w;
    });
}

#include "app/world_factories.hpp"

#include "app/scenes.hpp"
#include "core/save_load.hpp"
#include "core/services.hpp"
#include "core/settings_keys.hpp"
#include "ui/hud/hud.hpp"
#include "world/interact.hpp"
#include "world/level_tags.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"
#include "world/world_play.hpp"
#include "world/world_views.hpp"

namespace {

World& world_of(eng::Node& n) { return static_cast<World&>(n); }

std::unique_ptr<eng::Node> make_hud(Services& s, World& w) {
    HudEnv e;
    e.state = s.game_state.get();
    e.settings = s.settings.get();
    e.sound = s.sfx.get();
    e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
    e.world = &w.views();
    return std::make_unique<Hud>(std::move(e));
}

}  // namespace

WorldFactories game_world_factories(Services& s) {
    WorldFactories f;
    f.plug("hud", [&s](eng::Node& w) { return make_hud(s, world_of(w)); });
    f.plug("interact", [&s](eng::Node& w) { return std::make_unique<Interact>(s, world_of(w).views()); });
    f.plug("walker", [](eng::Node& w) { return std::make_unique<WalkerPart>(world_of(w)); });
    f.plug("focus", [](eng::Node& w) { return std::make_unique<FocusPart>(world_of(w)); });
    f.plug("wild", [&s](eng::Node& w) { return std::make_unique<WildPart>(s, world_wild_host(world_of(w))); });
    f.plug("level_tags", [](eng::Node& w) { return std::make_unique<LevelTags>(world_of(w)); });
    f.plug("target_marker", [](eng::Node& w) { return std::make_unique<TargetPart>(world_of(w)); });
    return f;
}

void register_world_scene(Scenes& scenes, Services& services, const WorldFactories& factories) {
    Scenes* sc = &scenes;
    scenes.register_scene("world", [sc, &services, &factories]() -> std::unique_ptr<eng::Node> {
        auto w = std::make_unique<World>(services, factories);
        w->go = [sc](std::string_view name) { sc->go(name); };
        w->save_writer = [&services](GameState&) { return SaveLoad::save_game(services); };
        return w;
    });
}

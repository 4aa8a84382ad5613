#include "app/world_scene.hpp"

#include "app/scenes.hpp"
#include "core/services.hpp"
#include "core/settings_keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "ui/hud/hud.hpp"
#include "world/world.hpp"
#include "world/world_play.hpp"

namespace {

World& world_of(eng::Node& n) { return static_cast<World&>(n); }

std::unique_ptr<eng::Node> make_hud(Services& s, World& w) {
    HudEnv e;
    e.state = s.game_state.get();
    e.settings = s.settings.get();
    e.sound = s.sfx.get();
    e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
    HudWorld& hw = e.world;
    World* wp = &w;
    hw.faced_centre = [wp]() -> std::optional<eng::Vec2> {
        eng::Node2D* p = wp->player.get();
        if (!p) return std::nullopt;
        const Cell c = World::cell_at(p->position);
        const eng::Vec2i f = wp->player_facing ? wp->player_facing() : eng::Vec2i{0, 1};
        return World::cell_centre({c.x + f.x, c.y + f.y});
    };
    hw.cell_centre = [](Cell c) { return World::cell_centre(c); };
    hw.to_screen = [wp](eng::Vec2 p) { return wp->tree() ? wp->tree()->world_to_screen(p) : p; };
    hw.fight_active = [wp] { return wp->seams.fight_active && wp->seams.fight_active(); };
    hw.battle_open = [wp] { return wp->parts.get("battle") != nullptr; };
    hw.editing = [wp] { return wp->editing; };
    return std::make_unique<Hud>(std::move(e));
}

}  // namespace

WorldFactories game_world_factories(Services& s) {
    WorldFactories f;
    f.plug("hud", [&s](eng::Node& w) { return make_hud(s, world_of(w)); });
    f.plug("walker", [](eng::Node& w) { return std::make_unique<WalkerPart>(world_of(w)); });
    f.plug("focus", [](eng::Node& w) { return std::make_unique<FocusPart>(world_of(w)); });
    f.plug("target_marker", [](eng::Node& w) { return std::make_unique<TargetPart>(world_of(w)); });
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

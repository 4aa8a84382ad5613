/*
 * Links crafting to the world: sorts station kinds, plays the craft effects, and finds and opens
 * stations. The effects go through the World's public calls, and a burst uses the same station
 * search that World offers to others. The stage is shared and may outlive the World, so it checks
 * the World's life before each effect.
 */
#include "world/world_craft.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/services.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/strings.hpp"
#include "world/world.hpp"

namespace WorldCraft {

namespace {

constexpr std::string_view OWN_SCREENS[] = {"bed", "board", "nest", "vchest", "island", "trophy", "capes"};

class Stage : public CraftStage {
public:
    explicit Stage(World& w) : _w(&w), _life(w.life()) {}
    void swing() override {
        if (World* w = world()) w->avatar().swing_anim();
    }
    void station_burst(const std::string& station, eng::Color puff, bool /*burnt*/) override {
        World* w = world();
        if (!w) return;
        // Without a station sprite in reach, the puff appears on the cell the player faces.
        eng::Vec2 at = World::cell_centre(Cell{w->player_cell().x + w->facing().x, w->player_cell().y + w->facing().y});
        if (ObjectSprite* s = w->station_sprite_near(station)) {
            at = s->position;
            const eng::Vec2 base = s->scale;
            s->scale = base * 1.25f;
            s->create_tween()->tween([s, base](float k) { s->scale = base * k; }, 1.25f, 1.0f, 0.15);
        }
        w->parts.fx().fx().particles(at, puff, 12);
    }

private:
    World* world() const { return _life.expired() ? nullptr : _w; }
    World* _w;
    eng::Life _life;
};

}  // namespace

bool crafts_at(std::string_view kind) {
    return !kind.empty() && std::find(std::begin(OWN_SCREENS), std::end(OWN_SCREENS), kind) == std::end(OWN_SCREENS);
}

std::shared_ptr<CraftStage> stage(World& w) { return std::make_shared<Stage>(w); }

}  // namespace WorldCraft

ObjectSprite* World::station_sprite_near(std::string_view kind) const {
    const Cell me = player_cell();
    ObjectSprite* best = nullptr;
    // Starting at 3 with a strict comparison limits the reach to 2 cells, a diagonal step counting
    // as one: an offset of (2, 1) is distance 2 and fits, (3, 0) does not. On a tie the earlier
    // station in the map's list stays.
    int best_d = 3;
    for (const MapStation& st : map.stations) {
        if (st.kind != kind) continue;
        const int d = std::max(std::abs(st.pos.x - me.x), std::abs(st.pos.y - me.y));
        if (d >= best_d) continue;
        if (ObjectSprite* const* s = _node_sprites.find(st.pos); s && *s) {
            best = *s;
            best_d = d;
        }
    }
    return best;
}

bool World::open_craft(std::string_view station) {
    auto* craft = dynamic_cast<CraftPort*>(screen("craft_screen"));
    if (!craft) return false;
    craft->open_station(std::string(station));
    return true;
}

// The world root as the wild part sees it.
#include "core/services.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"

namespace {

// Hands the world root to the wild part behind the WildHost interface, so that part never touches
// World's members directly. It holds a bare reference, so the world has to outlive it.
class WorldWildHost : public WildHost {
public:
    explicit WorldWildHost(World& w) : _w(w) {}
    const MapRecord& map() const override { return _w.map; }
    Cell player_cell() const override { return _w.player_cell(); }
    // Without a player node the centre of the player's cell stands in, so frozen monsters still
    // have a point to face.
    eng::Vec2 player_pos() const override {
        eng::Node2D* p = _w.player.get();
        return p ? p->position : World::cell_centre(_w.player_cell());
    }
    SheetSprite* add_sprite(std::unique_ptr<SheetSprite> s) override {
        auto* sp = static_cast<SheetSprite*>(_w.add_child(std::move(s)));
        _w.wild.push_back({NodeHandle<eng::Node2D>(sp), std::nullopt});
        return sp;
    }
    void drop_sprite(SheetSprite* s) override {
        // The list entry goes before the sprite is queued for freeing, matched by its node
        // pointer.
        std::erase_if(_w.wild, [s](const World::Wild& w) { return w.sprite.node == s; });
        s->queue_free();
    }
    const FxHooks& fx() const override { return _w.parts.fx().fx(); }
    void banner(const std::string& text) override { _w.parts.hud().banner(text); }
    bool has_display() const override { return _w.services().has_display(); }

private:
    World& _w;
};

}  // namespace

std::unique_ptr<WildHost> world_wild_host(World& w) { return std::make_unique<WorldWildHost>(w); }

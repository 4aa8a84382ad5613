// The throws' view of the world root.
#include "core/art.hpp"
#include "core/data.hpp"
#include "core/services.hpp"
#include "core/sfx.hpp"
#include "ui/catch_ring.hpp"
#include "world/fx.hpp"
#include "world/ports/fight_catch_port.hpp"
#include "world/trap_throws.hpp"
#include "world/world.hpp"

namespace {

// Answers the throws' questions from the world. Parts and services are looked up on each call and
// not stored, so a part replaced later is picked up. The world must outlive this object.
class WorldThrowHost : public ThrowHost {
public:
    WorldThrowHost(World& w, std::function<void()> hotbar) : _w(w), _hotbar(std::move(hotbar)) {}

    bool has_display() const override { return _s().has_display(); }
    GameState& state() const override { return *_s().game_state; }
    const eng::Json& items() const override { return _s().data->items; }
    const eng::Json& combat() const override { return _s().data->combat; }
    bool fight_on() const override { return _w.parts.fight().fight_active(); }
    Cell fight_target() const override { return _w.parts.fight().fight_target(); }
    std::string target_rank() const override { return _catch().target_rank(); }
    bool engage(Cell c) override { return _catch().engage(c); }
    bool throw_trap(const std::string& item, std::optional<double> q) override { return _catch().throw_trap(item, q); }
    // The focus may rest on something other than a wild; {-1, -1} then says there is none.
    Cell focus_wild() const override {
        const FocusPort& f = _w.parts.focus();
        return f.focus_kind() == "wild" ? f.focus_cell() : Cell{-1, -1};
    }
    Cell nearest_wild(int radius) const override { return _w.context().nearest_wild(radius); }
    // Without a player the position is the zero vector, which the caller cannot tell from a real
    // one at the origin.
    eng::Vec2 player_pos() const override {
        const eng::Node2D* p = _w.player.get();
        return p ? p->position : eng::Vec2{};
    }
    // Null when the screen is missing or of another type.
    CatchRing* ring() override { return dynamic_cast<CatchRing*>(_w.screen("catch_ring")); }
    // The text is dropped when the world has no Fx part.
    void float_text(eng::Vec2 pos, const std::string& text, eng::Color color, int size) override {
        if (Fx* fx = _w.parts.as<Fx>(World::FX)) fx->float_text(pos, text, color, size);
    }
    // The callback is optional; calling an empty std::function would throw.
    void hotbar_changed() override {
        if (_hotbar) _hotbar();
    }
    void vibrate(const eng::Json& pattern) override {
        if (Sfx* s = _s().sfx.get()) s->vibrate(pattern);
    }
    // Without art the texture is empty.
    eng::TextureRef item_picture(const std::string& id) override {
        return _s().art ? _s().art->texture("items", id).texture : eng::TextureRef{};
    }
    // The world itself is the stage, lent and not handed over.
    eng::Node* stage() override { return &_w; }

private:
    Services& _s() const { return _w.services(); }
    FightCatchPort& _catch() const { return _w.parts.port<FightCatchPort>(); }
    World& _w;
    std::function<void()> _hotbar;
};

}  // namespace

// The throws own the host, and the caller owns the throws.
std::unique_ptr<eng::Node> make_trap_throws(World& w, std::function<void()> hotbar_changed) {
    return std::make_unique<TrapThrows>(std::make_unique<WorldThrowHost>(w, std::move(hotbar_changed)));
}

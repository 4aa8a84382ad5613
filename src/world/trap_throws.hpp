#pragma once
// Traps thrown at wild monsters on the map: the target (engaging one when no fight is on), the
// catch ring's timing, the fight's catch roll and the throw's drawing. The catch is decided
// before the drawing starts; the drawing only shows it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/map_loader.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "world/ports/traps_port.hpp"

class GameState;
class CatchRing;

// What the throws reach of the world root.
struct ThrowHost {
    virtual ~ThrowHost() = default;
    virtual bool has_display() const = 0;
    virtual GameState& state() const = 0;
    virtual const eng::Json& items() const = 0;
    virtual const eng::Json& combat() const = 0;
    // The real-time fight.
    virtual bool fight_on() const = 0;
    virtual Cell fight_target() const = 0;
    virtual std::string target_rank() const = 0;  // the fight target's rank ("" for none)
    // Engages the wild monster on the cell; false when the fight refuses (a danger hold, say).
    virtual bool engage(Cell c) = 0;
    // Takes one trap and rolls the catch; without a quality (a boss) it refuses and keeps it.
    virtual bool throw_trap(const std::string& item, std::optional<double> quality) = 0;
    // The map: the focus marker's cell when it marks a wild monster, the nearest one in reach.
    virtual Cell focus_wild() const = 0;
    virtual Cell nearest_wild(int radius) const = 0;
    virtual eng::Vec2 player_pos() const = 0;
    // The lazy catch ring; none without one.
    virtual CatchRing* ring() = 0;
    // Floating text through the world's effects (nothing without them).
    virtual void float_text(eng::Vec2 pos, const std::string& text, eng::Color color, int size) = 0;
    virtual void hotbar_changed() = 0;
    virtual void vibrate(const eng::Json& pattern) = 0;
    virtual eng::TextureRef item_picture(const std::string& id) = 0;
    // Where the throw sprite is drawn (the world root).
    virtual eng::Node* stage() = 0;
};

class TrapThrows : public eng::Node, public TrapsPort {
public:
    static constexpr const char* NO_TRAP = "No trap. Buy one at the town shop, or smith one at the anvil.";
    static constexpr const char* NO_MONSTER = "No monster close. Walk up to one, then throw.";
    static constexpr double FLY_S = 0.22, WOBBLE_S = 0.08, SETTLE_S = 0.05;
    static constexpr float WOBBLE_RAD = 0.35f;
    static constexpr int SPRITE_Z = 50;

    explicit TrapThrows(std::unique_ptr<ThrowHost> host);
    ~TrapThrows() override;

    void throw_best_trap() override;
    bool use_trap(const std::string& item_id) override;
    bool _throw_with(const std::string& item_id, eng::Vec2 aim, double quality);
    void _pop(eng::Vec2 pos, const std::string& text, eng::Color color, int size);

    ThrowHost& host() const { return *_host; }

private:
    void _draw_throw(const std::string& item_id, eng::Vec2 aim, bool caught);

    std::unique_ptr<ThrowHost> _host;
    std::shared_ptr<std::function<void(double)>> _pending;  // the ring's callback, held here only
};

class World;
// The part over the world root; `hotbar_changed` refreshes the HUD's hot bar.
std::unique_ptr<eng::Node> make_trap_throws(World& w, std::function<void()> hotbar_changed);

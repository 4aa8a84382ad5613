#pragma once
// The catch ring: a ring shrinks toward a gold circle over the target and the moment of the
// player's press gives the throw's quality (0..1). It pauses the game while it shows; any press
// throws, the cancel or menu action cancels (and travels on, so the menu still toggles).
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "world/world_parts.hpp"

class GameState;
namespace eng {
class Control;
class Label;
struct InputEvent;
}  // namespace eng

class CatchRing : public eng::CanvasLayer, public WorldLink {
public:
    static constexpr int LAYER = 60;
    static constexpr const char* HINT = "Tap when the ring is in the gold!";
    static constexpr const char* CANCELLED = "Throw cancelled. Your trap is still in your bag.";
    using Done = std::function<void(double quality)>;

    // `combat`: the combat table, its catch_ring section read at each opening.
    CatchRing(const eng::Json* combat, GameState* state);
    ~CatchRing() override;

    // Centres the ring on the screen point of the world position `at`; `done` is called with the
    // quality only while its owner still holds it.
    void open(eng::Vec2 at, std::weak_ptr<Done> done);
    void cancel();
    bool showing() const { return _showing; }
    double elapsed() const { return _elapsed; }
    eng::Vec2 centre() const { return _centre; }
    // The ring's size now (1 full, 0 gone) and whether it is inside the gold.
    double size() const;
    bool in_gold() const;
    eng::Label* hint() const { return _hint; }
    eng::Control* surface() const { return _surface; }

    // Takes one event while showing; true when consumed.
    bool press(const eng::InputEvent& e);
    void process(double dt) override;

private:
    void _close();
    double _cfg(const char* key) const;
    void _draw(class eng::Canvas& c) const;

    const eng::Json* _combat;
    GameState* _state;
    bool _showing = false;
    double _elapsed = 0;
    eng::Vec2 _centre;
    std::weak_ptr<Done> _done;
    eng::Control* _surface = nullptr;
    eng::Label* _hint = nullptr;
};

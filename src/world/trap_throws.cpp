/*
 * Turns a trap use into a target, an aim, a quality and a catch roll, then draws the outcome.
 * throw_best_trap hands its pick to use_trap, which makes sure a fight is on before it aims. With
 * a catch ring the throw waits for the ring's callback; without one it goes on at once with a
 * fixed quality. Both ways meet in _throw_with, which rolls first and draws after.
 */
#include "world/trap_throws.hpp"

#include "core/catch.hpp"
#include "core/game_state.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/tween.hpp"
#include "ui/catch_ring.hpp"
#include "world/world.hpp"

namespace {

constexpr eng::Color WARN{1, 0.6f, 0.4f, 1};
constexpr eng::Color WORD{1, 0.9f, 0.5f, 1};
constexpr eng::Color CAUGHT{1, 0.85f, 0.2f, 1};
constexpr eng::Color FREE{1, 0.5f, 0.4f, 1};
constexpr double AT_ONCE = 0.5;  // a throw without the ring

bool valid(Cell c) { return c.x >= 0 && c.y >= 0; }

}  // namespace

TrapThrows::TrapThrows(std::unique_ptr<ThrowHost> host) : eng::Node("TrapThrows"), _host(std::move(host)) {}

TrapThrows::~TrapThrows() = default;

void TrapThrows::_pop(eng::Vec2 pos, const std::string& text, eng::Color color, int size) {
    _host->float_text(pos, text, color, size);
}

void TrapThrows::throw_best_trap() {
    const std::string best = Catch::best_trap(_host->state().inventory, _host->items());
    if (best.empty()) {
        _host->state().say(NO_TRAP);
        _pop(_host->player_pos() + eng::Vec2{0, -14}, "No trap", WARN, 10);
        return;
    }
    use_trap(best);
}

// True means that the ring has opened or, without a ring, that the catch succeeded.
bool TrapThrows::use_trap(const std::string& item_id) {
    if (!_host->fight_on()) {
        Cell target = _host->focus_wild();
        if (!valid(target)) target = _host->nearest_wild(eng::jint(_host->combat(), "trap_reach", 3));
        if (!valid(target) || !_host->engage(target)) {
            _host->state().say(NO_MONSTER);
            _pop(_host->player_pos() + eng::Vec2{0, -14}, "No monster near", WARN, 10);
            return false;
        }
    }
    // The fight refuses a boss with its own message and keeps the trap.
    if (_host->target_rank() == "boss") return _host->throw_trap(item_id, std::nullopt);
    // Read from the fight, not from the target found above, because a fight already running skips
    // that search.
    const eng::Vec2 aim = World::cell_centre(_host->fight_target());
    CatchRing* ring = _host->has_display() ? _host->ring() : nullptr;
    if (!ring) return _throw_with(item_id, aim, AT_ONCE);
    _pending = std::make_shared<std::function<void(double)>>(
        [this, item_id, aim](double q) { _throw_with(item_id, aim, q); });
    ring->open(aim, _pending);
    return true;
}

bool TrapThrows::_throw_with(const std::string& item_id, eng::Vec2 aim, double quality) {
    // The fight can end while the ring is open; the throw then stops before a trap is spent.
    if (!_host->fight_on()) return false;
    _pop(aim + eng::Vec2{0, -22}, Catch::ring_word(quality), WORD, 11);
    const bool caught = _host->throw_trap(item_id, quality);
    _host->hotbar_changed();
    _draw_throw(item_id, aim, caught);
    return caught;
}

void TrapThrows::_draw_throw(const std::string& item_id, eng::Vec2 aim, bool caught) {
    eng::Node* stage = _host->has_display() ? _host->stage() : nullptr;
    if (!stage) return;
    auto* s = stage->add<eng::Sprite>("Thrown");
    s->texture = _host->item_picture(item_id);
    s->z_index = SPRITE_Z;
    s->position = _host->player_pos();
    auto tw = s->create_tween();
    tw->tween([s](eng::Vec2 p) { s->position = p; }, s->position, aim, FLY_S).trans(eng::Trans::quad).ease(eng::Ease::out);
    auto turn = [s](float r) { s->rotation = r; };
    // Each round starts where the last one ended: 0 to 0.35 to -0.35, then -0.35 to 0.35 and back.
    // Three rounds take 6 * 0.08 = 0.48 s, so the result shows 0.22 + 0.48 + 0.05 = 0.75 s after
    // the throw.
    float at = 0;
    for (int i = 0; i < 3; ++i) {
        tw->tween(turn, at, WOBBLE_RAD, WOBBLE_S);
        tw->tween(turn, WOBBLE_RAD, -WOBBLE_RAD, WOBBLE_S);
        at = -WOBBLE_RAD;
    }
    tw->tween(turn, at, 0.f, SETTLE_S);
    ThrowHost* host = _host.get();
    eng::Life life = this->life();
    tw->callback([s, host, life, aim, caught] {
        // The host dies with this node, so it is used only while the life token holds. The sprite
        // belongs to the stage and is freed either way.
        if (!life.expired()) {
            if (caught) {
                host->float_text(aim + eng::Vec2{0, -12}, "Caught!", CAUGHT, 14);
                host->vibrate(eng::Json::array({60, 40, 60}));
            } else {
                host->float_text(aim + eng::Vec2{0, -12}, "Broke free", FREE, 12);
            }
        }
        s->queue_free();
    });
}

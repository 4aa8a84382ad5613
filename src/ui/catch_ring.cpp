/*
 * Runs a timed-press overlay: open() stores the target point and the callback, shows the layer and
 * pauses the tree, process() adds up the time, and size() turns that time into the ring _draw()
 * paints. A press is scored from the same size(), so the score follows the ring on screen. press()
 * and cancel() both end through _close(), which lifts the pause and the modal again.
 */
#include "ui/catch_ring.hpp"

#include <algorithm>

#include "core/catch.hpp"
#include "core/game_state.hpp"
#include "engine/input/event.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"

namespace {

constexpr eng::Color GOLD{1, 0.8f, 0.2f, 1};
constexpr eng::Color GOLD_FILL{1, 0.8f, 0.2f, 0.35f};
constexpr eng::Color IN_GOLD{0.4f, 1, 0.4f, 1};

bool is_press(const eng::InputEvent& e) {
    switch (e.kind) {
        case eng::InputKind::touch:
        case eng::InputKind::mouse_button:
        case eng::InputKind::pad_button: return e.pressed;
        // A held key repeats as echo events, which must not count as a throw.
        case eng::InputKind::key: return e.pressed && !e.echo;
        default: return false;
    }
}

}  // namespace

CatchRing::CatchRing(const eng::Json* combat, GameState* state)
    : eng::CanvasLayer(LAYER, "CatchRing"), _combat(combat), _state(state) {
    set_visible(false);
    // open() pauses the tree, so the layer has to keep processing then, or _elapsed would stand
    // still and the ring never shrink.
    set_process_mode(eng::ProcessMode::always);
    _surface = add<eng::Control>("Surface");
    _surface->set_full_rect();
    _surface->mouse_filter = eng::MouseFilter::stop;
    _surface->on_gui_input = [this](const eng::InputEvent& e, eng::Vec2) { return press(e); };
    _surface->draw_hook = [this](eng::Canvas& c) { _draw(c); };
    _hint = _surface->add<eng::Label>(HINT, "Hint");
    _hint->set_anchors(0, 1, 1, 1);
    _hint->set_offsets(0, -28, 0, -12);
    _hint->h_align = eng::HAlign::center;
    _hint->set_font_size(8);
    _hint->outline_size = 1;
    _hint->outline_color = eng::Color{0, 0, 0, 1};
    _hint->mouse_filter = eng::MouseFilter::ignore;
}

CatchRing::~CatchRing() = default;

double CatchRing::_cfg(const char* key) const {
    // With no table, or a key missing from it, the value comes from Catch::ring_defaults().
    const eng::Json& ring = _combat ? eng::jobj(*_combat, "catch_ring") : eng::empty_object();
    return eng::jnum(ring, key, eng::jnum(Catch::ring_defaults(), key));
}

double CatchRing::size() const { return Catch::ring_size(_elapsed, _cfg("shrink_s")); }
bool CatchRing::in_gold() const { return size() <= _cfg("sweet"); }

void CatchRing::open(eng::Vec2 at, std::weak_ptr<Done> done) {
    _centre = at;
    // Without a world that is a canvas item, `at` is used as a screen point unchanged.
    if (auto* w = dynamic_cast<eng::CanvasItem*>(world)) _centre = w->screen_transform().apply(at);
    _elapsed = 0;
    _done = std::move(done);
    _showing = true;
    set_visible(true);
    if (eng::SceneTree* t = tree()) {
        t->set_paused(true);
        if (eng::UiRoot* ui = eng::UiRoot::of(t)) ui->push_modal(_surface, false);
    }
}

void CatchRing::_close() {
    _showing = false;
    set_visible(false);
    if (eng::SceneTree* t = tree()) {
        if (eng::UiRoot* ui = eng::UiRoot::of(t)) ui->pop_modal(_surface);
        t->set_paused(false);
    }
}

void CatchRing::cancel() {
    if (!_showing) return;
    _close();
    _done.reset();
    if (_state) _state->say(CANCELLED);
}

bool CatchRing::press(const eng::InputEvent& e) {
    if (!_showing) return false;
    if (e.is_action_pressed("ui_cancel") || e.is_action_pressed("menu")) {
        cancel();
        return false;  // the rest of the game still hears it: the menu toggles the pause menu
    }
    if (!is_press(e)) return false;
    const double quality = Catch::ring_quality(size(), _cfg("sweet"));
    // The callback is moved out and the ring closed before the call, so a callback that opens the
    // ring again is not undone by this press.
    std::weak_ptr<Done> done = std::exchange(_done, {});
    _close();
    // lock() keeps the callback alive during the call; if its owner has dropped it, the ring just
    // closes and the press is still consumed.
    if (std::shared_ptr<Done> fn = done.lock(); fn && *fn) (*fn)(quality);
    return true;
}

void CatchRing::process(double dt) {
    if (_showing) _elapsed += dt;
}

void CatchRing::_draw(eng::Canvas& c) const {
    if (!_showing) return;
    const float r = float(_cfg("radius_px")), sweet = float(_cfg("sweet"));
    const double s = size();
    c.draw_circle(_centre, r * sweet, GOLD_FILL, true);
    c.draw_circle(_centre, r * sweet, GOLD, false, 2);
    // The colour uses the same test as in_gold(). With radius 40 and sweet 0.3 the gold reaches 12
    // pixels; at size 0.25 the ring is at 10 and green.
    c.draw_circle(_centre, std::max(1.f, r * float(s)), s <= sweet ? IN_GOLD : eng::Color{1, 1, 1, 1}, false, 2.5f);
}

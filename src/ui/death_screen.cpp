/*
 * Plays a death as one timed sequence over the world, then waits for a press to leave. show_death
 * fills in the texts, pauses the tree and starts the timeline; show_hardcore_over sets _to_menu
 * and goes through the same path. That flag picks the title, skips the respawn and sends the
 * closing press to the menu. The timeline's last step sets _ready, and from then on input() hands
 * a press to _close, which lifts the pause. Effects on the world go through DeathWorld.
 */
#include "ui/death_screen.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/hardcore.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

// Both layers start with alpha 0; the timeline changes only their alpha, never their colour.
constexpr eng::Color RED{0.6f, 0.02f, 0.02f, 0};
constexpr eng::Color DARK{0.07f, 0.01f, 0.01f, 0};
constexpr eng::Color HURT{1.0f, 0.35f, 0.35f, 1};
constexpr float TURN = float(std::numbers::pi / 2);

// A timing that is no finite number of at least 0 takes its default.
double timing(const Json& feel, const char* key, double def) {
    const double v = eng::jnum(feel, key, def);
    // A 0 is kept, so a feel file can drop a hold entirely, while -0.5 or infinity falls back to
    // def.
    return std::isfinite(v) && v >= 0 ? v : def;
}

void set_alpha(eng::CanvasItem* c, float a) { c->modulate.a = a; }

// A press of any kind; a held key's repeats are none.
bool any_press(const eng::InputEvent& e) {
    switch (e.kind) {
        case eng::InputKind::key: return e.pressed && !e.echo;
        case eng::InputKind::mouse_button:
        case eng::InputKind::touch:
        case eng::InputKind::pad_button: return e.pressed;
        default: return false;
    }
}

// Looks at the kind alone, so releases, drags and plain motion match too, which any_press lets by.
bool pointer(const eng::InputEvent& e) {
    return e.kind == eng::InputKind::mouse_button || e.kind == eng::InputKind::touch ||
           e.kind == eng::InputKind::touch_drag || e.kind == eng::InputKind::mouse_motion;
}

}  // namespace

DeathScreen::Feel DeathScreen::Feel::from(const Json& feel) {
    Feel f;
    // An array or a number is taken as it stands; a value of another type keeps the default
    // pattern.
    if (const Json* v = eng::jget(feel, "death_vibrate_ms"); v && (v->is_array() || eng::is_number(*v))) f.vibrate = *v;
    f.shake_px = timing(feel, "death_shake_px", f.shake_px);
    // The red is an alpha, so it has an upper bound as well: 3 becomes 1.
    f.red = std::clamp(timing(feel, "death_red", f.red), 0.0, 1.0);
    f.hold_s = timing(feel, "death_hold_s", f.hold_s);
    f.tap_after_s = timing(feel, "death_tap_after_s", f.tap_after_s);
    return f;
}

DeathScreen::DeathScreen(std::shared_ptr<DeathWorld> world, const Json* feel)
    : eng::CanvasLayer(LAYER, "DeathScreen"), _world(std::move(world)), _feel(feel) {
    // A null world becomes the do-nothing one, so the calls on _world below need no null check.
    if (!_world) _world = std::make_shared<DeathWorld>();
    set_visible(false);
    // show_death pauses the tree, and this layer has to go on hearing input through that.
    set_process_mode(eng::ProcessMode::always);
    _build();
}

std::string DeathScreen::killer_line(const Json& killer) { return Hardcore::killer_line(killer); }

void DeathScreen::_build() {
    _root = add<eng::Control>("Root");
    _root->set_full_rect();
    _red = _root->add<eng::ColorBox>(RED, "Red");
    _red->set_full_rect();
    _dark = _root->add<eng::ColorBox>(DARK, "Dark");
    _dark->set_full_rect();
    for (eng::ColorBox* b : {_red, _dark}) b->mouse_filter = eng::MouseFilter::ignore;
    auto* centre = _root->add<eng::Center>("Centre");
    centre->set_full_rect();
    centre->mouse_filter = eng::MouseFilter::ignore;
    auto* col = centre->add<eng::VBox>("Lines");
    col->mouse_filter = eng::MouseFilter::ignore;
    col->add_theme_constant_override("separation", 6);
    // The labels are made empty; show_death writes their texts each time.
    auto line = [col](const char* name, int size, eng::Color c) {
        auto* l = col->add<eng::Label>("", name);
        l->mouse_filter = eng::MouseFilter::ignore;
        l->h_align = eng::HAlign::center;
        l->set_font_size(size);
        l->color = c;
        l->outline_size = 1;
        l->outline_color = eng::Color::black();
        return l;
    };
    _title = line("Title", 28, eng::Color::rgba8(230, 60, 50));
    _who = line("Who", 14, eng::Color::white());
    _sub = line("Sub", 12, UiTheme::color("muted"));
    _tap = line("Tap", 12, UiTheme::color("accent"));
}

void DeathScreen::show_death(const Json& killer, const std::string& who, const std::string& sub) {
    // A death reported while one is being shown changes nothing.
    if (_showing) return;
    // Without a display nobody could press to go on, so the respawn comes at once and nothing is
    // paused.
    if (!_world->has_display()) {
        _world->respawn();
        return;
    }
    _showing = true;
    _ready = false;
    _closing = false;
    _who->set_text(who.empty() ? killer_line(killer) : who);
    _sub->set_text(sub);
    _title->set_text(_to_menu ? OVER_TITLE : TITLE);
    _tap->set_text(_to_menu ? OVER_TAP : TAP);
    _root->modulate.a = 1;
    // An earlier showing leaves these at their end values, such as 0.88 for the dark, so each one
    // starts again from 0.
    for (eng::CanvasItem* c : std::initializer_list<eng::CanvasItem*>{_red, _dark, _title, _who, _sub, _tap})
        set_alpha(c, 0);
    _title->set_pivot(_title->size() / 2);
    _title->set_scale({TITLE_START, TITLE_START});
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    // The feel is read anew at each death, and a null one gives the defaults. The screen only
    // borrows the pointer, so the Json must outlive it.
    const Feel f = Feel::from(_feel ? *_feel : eng::empty_object());
    _world->vibrate(f.vibrate);
    _world->shake(float(f.shake_px), 0.5);
    _run_timeline(f);
}

void DeathScreen::show_hardcore_over(const Json& entry) {
    if (_showing) return;
    if (!_world->has_display()) {
        _world->go_menu();  // nobody to press on: a dead run must not stay in the world
        return;
    }
    // Must be set before show_death, which reads it for the title and the tap line; _close clears
    // it.
    _to_menu = true;
    const auto lines = Hardcore::over_lines(entry);
    show_death(eng::empty_object(), lines[0], lines[1]);
}

void DeathScreen::_run_timeline(const Feel& f) {
    if (_tween) _tween->kill();
    if (!tree()) return;
    _tween = create_tween();
    eng::Tween& tw = *_tween;
    // The tree is already paused here; a tween that stopped with it would never reach the callback
    // that sets _ready.
    tw.set_pause_mode(eng::Tween::PauseMode::process);
    auto alpha = [](eng::CanvasItem* c) { return [c](float a) { set_alpha(c, a); }; };

    // 1-2. The flash, then the hero falls while it ebbs.
    tw.tween(alpha(_red), 0.f, float(f.red), 0.08);
    tw.tween(alpha(_red), float(f.red), 0.25f, 0.5);
    if (eng::Node2D* s = _world->player_sprite()) {
        // The sprite belongs to the world and may be freed while the tween runs, so its steps
        // check this token before touching it.
        const eng::Life life = s->life();
        DeathWorld* w = _world.get();
        if (const int frames = w->death_frames(); frames > 0) {
            // The tween can give the same index on several frames; the shared value lets each
            // death frame be set once. It starts at -1 so that frame 0 is not taken for a repeat.
            auto shown = std::make_shared<int>(-1);
            tw.parallel().tween(
                [w, life, shown](int i) {
                    if (life.expired() || i == *shown) return;
                    *shown = i;
                    w->show_death_frame(i);
                },
                0, frames - 1, 0.7);
        } else {
            tw.parallel()
                .tween([s, life](float r) { if (!life.expired()) s->rotation = r; }, 0.f, TURN, 0.45)
                .trans(eng::Trans::back)
                .ease(eng::Ease::in);
        }
        tw.parallel().tween([s, life](eng::Color c) { if (!life.expired()) s->modulate = c; }, eng::Color::white(),
                            HURT, 0.45);
    }
    // 3-4. A hold, then the dark with the title.
    tw.interval(f.hold_s);
    tw.tween(alpha(_dark), 0.f, 0.88f, 0.7);
    tw.parallel().tween(alpha(_title), 0.f, 1.f, 0.7);
    tw.parallel()
        .tween([this](float k) {
            // The pivot is set at each step because it depends on the label's size, which can
            // change once the new text is laid out.
            _title->set_pivot(_title->size() / 2);
            _title->set_scale({k, k});
        }, TITLE_START, 1.f, 0.9)
        .ease(eng::Ease::out);
    // 5. Behind the dark the adventurer wakes at camp.
    tw.callback([this] {
        // A hardcore run has no waking up, so the hero stays fallen until the menu comes.
        if (_to_menu) return;
        _world->respawn();
        // The sprite is asked for again, as the respawn may have replaced the one that fell. Its
        // turn and tint are undone while the dark still covers them.
        if (eng::Node2D* s = _world->player_sprite()) {
            s->rotation = 0;
            s->modulate = eng::Color::white();
        }
        _world->clear_death();
    });
    // 6-8. The lines, then the way on.
    tw.tween(alpha(_who), 0.f, 1.f, 0.4);
    tw.tween(alpha(_sub), 0.f, 1.f, 0.3);
    tw.interval(f.tap_after_s);
    tw.tween(alpha(_tap), 0.f, 1.f, 0.3);
    // Until this point presses are swallowed but do not close the screen.
    tw.callback([this] { _ready = true; });
}

void DeathScreen::_close() {
    // Cleared first, so a second press during the fade cannot start another close.
    _ready = false;
    if (_to_menu) {
        _to_menu = false;
        _root->modulate.a = 1;
        set_visible(false);
        _showing = false;
        // The pause is lifted before the scene change, so the menu does not begin in a paused
        // tree.
        if (eng::SceneTree* t = tree()) t->set_paused(false);
        _world->go_menu();
        return;
    }
    _closing = true;
    if (_tween) _tween->kill();
    _tween = create_tween();
    _tween->set_pause_mode(eng::Tween::PauseMode::process);
    // Fading the root takes all layers and lines together. _showing stays true meanwhile, so
    // input() still holds presses back, and the game resumes only when the fade is over.
    _tween->tween([this](float a) { _root->modulate.a = a; }, 1.f, 0.f, FADE_OUT_S);
    _tween->callback([this] {
        set_visible(false);
        _root->modulate.a = 1;
        _showing = false;
        _closing = false;
        if (eng::SceneTree* t = tree()) t->set_paused(false);
    });
}

bool DeathScreen::input(const eng::InputEvent& e) {
    if (!_showing) return false;
    if (_ready && !_closing && any_press(e)) {
        _close();
        return true;
    }
    // Nothing beneath a shown screen hears a press, nor the pointer at all.
    return any_press(e) || pointer(e);
}

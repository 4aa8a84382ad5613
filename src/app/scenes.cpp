#include "app/scenes.hpp"

#include <algorithm>
#include <cmath>

#include "app/pause_world.hpp"
#include "core/services.hpp"
#include "core/view.hpp"
#include "engine/app/app.hpp"
#include "engine/app/os.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "ui/dev_overlay.hpp"
#include "ui/pause_menu.hpp"
#include "ui/ui_theme.hpp"

Scenes::Scenes(Services& services, ScenesPlatform platform)
    : eng::Node("Scenes"), _services(services), _platform(std::move(platform)) {
    if (!_services.scenes) _services.scenes = this;
}

Scenes::~Scenes() {
    if (_services.scenes == this) _services.scenes = nullptr;
    // The theme is bound to these services: it must not outlive them (a test's next Scenes, Hud
    // or screen would read a settings object that is gone and this run's theme file).
    if (_started) {
        UiTheme::use(UiThemeEnv{});
        eng::Theme::set_default_theme(_theme_before);
    }
}

void Scenes::register_scene(std::string name, Factory make) {
    for (auto& [n, f] : _factories)
        if (n == name) {
            f = std::move(make);
            return;
        }
    _factories.emplace_back(std::move(name), std::move(make));
}

bool Scenes::has_scene(std::string_view name) const {
    return std::any_of(_factories.begin(), _factories.end(), [&](const auto& p) { return p.first == name; });
}

void Scenes::enter_tree() {
    if (!_started) _start();
    if (!_pending.empty()) call_deferred([this] { _switch(); });
}

void Scenes::_start() {
    _started = true;
    // 1. Keeps running while paused, so the menu action and F8 work on the pause menu itself.
    set_process_mode(eng::ProcessMode::always);
    // 2. The theme, before any screen is made.
    _theme_before = eng::Theme::default_theme();
    UiTheme::use(_services);
    UiTheme::apply();
    // 3-4. The frame cap, and again whenever the battery saver is switched.
    apply_fps_cap();
    if (_services.settings)
        listen(_services.settings->changed, [this](const std::string& key, const auto&) {
            if (key == SettingKeys::BATTERY_SAVER.name) apply_fps_cap();
        });
    // 5. The canvas; the loop refits through the same rule whenever the window changes size.
    if (eng::App* app = _platform.app) {
        app->scale_rule = [](int w, int h) {
            return w < View::MIN_WINDOW || h < View::MIN_WINDOW ? 0 : View::integer_scale({w, h});
        };
    }
    fit();
    // 6. The back request arrives as an input event (see input()).
    // 7-8. The two overlays live under the service, so they outlive every scene.
    PauseMenu::Env menu;
    menu.services = &_services;
    menu.sound = _services.sfx.get();
    menu.scene = [this] { return pause_scene(_current); };
    menu.main_menu = [this] { go(MAIN_MENU); };
    menu.quit = [app = _platform.app] {
        if (app) app->quit();
    };
    menu.open_url = [](std::string_view url) { return eng::os::open_url(url); };
    pause_menu = add<PauseMenu>(std::move(menu));
    pause_menu->layer = PauseMenu::LAYER;
    if (_services.settings) {
        eng::App* app = _platform.app;
        dev_overlay = add<DevOverlay>(*_services.settings, [app] {
            return app ? FrameStats{app->fps(), app->last_update_ms()} : FrameStats{};
        });
    }
}

int Scenes::fps_cap() const {
    return fps_cap(_services.settings && _services.settings->get(SettingKeys::BATTERY_SAVER));
}

void Scenes::apply_fps_cap() {
    if (_platform.app) _platform.app->set_frame_cap(fps_cap());
    match_refresh_rate();
}

RefreshPlan Scenes::refresh_plan(double reported_hz, int cap) {
    const double r = std::isfinite(reported_hz) ? std::round(reported_hz) : 0.0;
    int hz = r < 30 || r > 240 ? 60 : int(r);
    if (cap > 0) hz = std::min(hz, cap);
    return {hz, std::max(8, hz / 15)};
}

void Scenes::match_refresh_rate() {
    const double reported = _platform.refresh_rate ? _platform.refresh_rate() : 0.0;
    const RefreshPlan plan = refresh_plan(reported, fps_cap());
    if (eng::App* app = _platform.app) {
        app->set_fixed_rate(plan.hz);
        app->set_max_catchup(plan.max_steps);
        // Without a cap, a loop that vsync does not hold sleeps to the display's own rate.
        app->set_display_rate(refresh_plan(reported, 0).hz);
    }
}

void Scenes::fit() {
    eng::App* app = _platform.app;
    if (!app || !_services.has_display()) return;
    const eng::Vec2i win{app->window_w(), app->window_h()};  // the renderer's output, in pixels
    eng::Vec2i size;
    const bool changes = View::fit_changes(true, win, {app->canvas_w(), app->canvas_h()}, size);
    const bool rescale = win.x >= View::MIN_WINDOW && win.y >= View::MIN_WINDOW && app->scale() != View::integer_scale(win);
    if (changes || rescale) app->refit();
}

void Scenes::_focus(bool in) {
    if (in) {
        apply_fps_cap();
        return;
    }
    // Automated runs keep their pace in the background.
    if (_services.args.any_prefix("--demo")) return;
    if (_platform.app) _platform.app->set_frame_cap(BACKGROUND_FPS);
}

bool Scenes::input(const eng::InputEvent& e) {
    if (e.kind == eng::InputKind::window_focus) _focus(e.pressed);
    if (e.kind == eng::InputKind::back_request) {
        // Every screen then treats it exactly as the Escape key.
        if (_platform.input) _platform.input->inject_key_tap(eng::keys::escape);
        return true;
    }
    return false;
}

bool Scenes::unhandled_input(const eng::InputEvent& e) {
    if (e.kind == eng::InputKind::key && e.key == eng::keys::f8 && e.pressed && !e.echo && dev_overlay) {
        dev_overlay->toggle();
        return true;
    }
    if (e.is_action_pressed("menu") && pause_menu) {
        pause_menu->toggle();
        return true;
    }
    return false;
}

void Scenes::go(std::string_view name) {
    if (name != MAIN_MENU && _services.data && !_services.data->errors.empty()) {
        eng::log_error(REFUSAL);
        return;
    }
    if (!has_scene(name)) {
        eng::log_warn(eng::strf("go: no scene named %.*s", int(name.size()), name.data()));
        return;
    }
    const bool scheduled = !_pending.empty();
    _pending = std::string(name);
    if (!scheduled && inside_tree()) call_deferred([this] { _switch(); });
}

void Scenes::_switch() {
    if (_pending.empty() || !tree()) return;
    const std::string name = std::exchange(_pending, {});
    eng::Node* root = tree()->root();
    // The old scene leaves and is gone before the new one is made.
    if (_current) {
        eng::Node* old = _current;
        _current = nullptr;
        if (old->parent()) old->parent()->remove_child(old);
    }
    _current_name.clear();
    for (auto& [n, make] : _factories) {
        if (n != name) continue;
        std::unique_ptr<eng::Node> scene = make ? make() : nullptr;
        if (!scene) {
            eng::log_error(eng::strf("go: the scene %s could not be made", name.c_str()));
            return;
        }
        _current = root->add_child(std::move(scene));
        _current_name = name;
        return;
    }
}

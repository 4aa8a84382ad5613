#include <cstdio>

#include "core/services.hpp"
#include "engine/app/app.hpp"
#include "engine/app/paths.hpp"
#include "engine/app/os.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/vibrator.hpp"
#include "engine/input/input.hpp"

int main(int argc, char** argv) {
    eng::Args args(argc, argv);
    eng::App app;
    if (!app.init(args)) return 1;
    // Headless runs never open a sound device; a machine without one plays silent. The mixer
    // outlives the services, whose effect players it holds.
    eng::Mixer mixer;
    if (eng::has_display() && !mixer.open_device()) mixer.set_null_advance(true);
    Services services(args, eng::Paths::resolve(args, eng::executable_path()), &eng::system_clock(),
                            eng::has_display);
    services.mixer = &mixer;
    services.vibrator = &eng::device_vibrator();
    services.is_mobile = eng::os::is_phone;
    SettingKeys::set_touch_screen_probe(eng::os::has_touch_screen);
    services.start();
    SDL_Window* window = app.window();
    services.settings->apply_window_mode(
        app.mode() == eng::DisplayMode::window,
        WindowControls{[window] { return eng::os::window_state(window).fullscreen; },
                       [window](bool on) { eng::os::set_fullscreen(window, on); },
                       [window](bool on) { eng::os::set_maximized(window, on); }});

    eng::Input input;
    input.use_default_bindings();
    if (app.mode() == eng::DisplayMode::window) input.open_pads();
    auto fit_input = [&] {
        input.follow_window(app.window(), app.window_w(), app.window_h(), app.canvas_w(), app.canvas_h(), app.scale());
    };
    fit_input();

    app.hooks.event = [&](const SDL_Event& e) { input.handle(e); };
    app.hooks.canvas_resized = [&](int, int) { fit_input(); };
    app.hooks.fixed_step = [&](double) {
        input.begin_fixed_step();
        input.end_fixed_step();
    };
    app.hooks.frame = [&](double dt) {
        input.begin_frame();
        mixer.update(dt);
        services.sfx->update(dt);  // vibration pulses run on while the game is paused
        input.clear_queue();  // until a scene tree drains it
    };
    app.hooks.draw = [&app] {
        SDL_SetRenderDrawColor(app.renderer(), 24, 20, 37, 255);
        SDL_RenderClear(app.renderer());
    };
    app.hooks.before_quit = [&] { mixer.close_device(); };
    return app.run();
}

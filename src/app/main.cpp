#include "app/dev/dev_shot.hpp"
#include "app/pause_panels.hpp"
#include "app/scenes.hpp"
#include "app/world_factories.hpp"
#include "core/services.hpp"
#include "engine/app/app.hpp"
#include "engine/app/os.hpp"
#include "engine/app/paths.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/vibrator.hpp"
#include "engine/input/input.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene/app_binding.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "ui/main_menu.hpp"
#include "world/world.hpp"

namespace {

// The clock of a lockstep run: game seconds from a fixed start, so the run repeats.
class GameTimeClock final : public eng::Clock {
public:
    explicit GameTimeClock(const eng::App& app) : _app(app) {}
    int64_t ticks_ms() const override { return ticks_us() / 1000; }
    int64_t ticks_us() const override { return int64_t(_app.game_time() * 1e6); }
    double unix_time() const override { return 1.7e9 + _app.game_time(); }

private:
    const eng::App& _app;
};

}  // namespace

int main(int argc, char** argv) {
    eng::Args args(argc, argv);
    eng::App app;
    if (!app.init(args)) return 1;
    // Only a window opens a sound device: offscreen runs are for pictures, headless ones draw
    // nothing, and a machine without a device plays silent. Probing for one can take a tenth of
    // a second. The mixer outlives the services, whose effect players it holds.
    eng::Mixer mixer;
    const bool sound = app.mode() == eng::DisplayMode::window && mixer.open_device();
    if (app.mode() == eng::DisplayMode::window && !sound)
        eng::log_warn(eng::strf("no sound device, playing silent: %s", mixer.why().c_str()));
    if (!sound && eng::has_display()) mixer.set_null_advance(true);
    // Headless with a seed: one fixed step a frame on game time, so the run repeats in seconds.
    const bool lockstep = app.mode() == eng::DisplayMode::headless && Services::seed_arg(args).has_value();
    const GameTimeClock game_clock(app);
    app.set_lockstep(lockstep);
    Services services(args, eng::Paths::resolve(args, eng::executable_path()),
                      lockstep ? static_cast<const eng::Clock*>(&game_clock) : &eng::system_clock(), eng::has_display);
    services.mixer = &mixer;
    services.vibrator = &eng::device_vibrator();
    services.is_mobile = eng::os::is_phone;
    services.window_px = [&app] { return eng::Vec2i{app.window_w(), app.window_h()}; };
    SettingKeys::set_touch_screen_probe(eng::os::has_touch_screen);
    services.start();
    SDL_Window* window = app.window();
    const WindowControls window_controls{[window] { return eng::os::window_state(window).fullscreen; },
                                         [window](bool on) { eng::os::set_fullscreen(window, on); },
                                         [window](bool on) { eng::os::set_maximized(window, on); }};
    services.settings->apply_window_mode(app.mode() == eng::DisplayMode::window, window_controls);
    if (app.mode() == eng::DisplayMode::window) services.window = window_controls;
    services.art->hooks.tool_uses = [gs = services.game_state.get()](const std::string& id) {
        return eng::jint64(gs->tools, id, 0);
    };

    eng::Input input;
    input.use_default_bindings();
    services.input = &input;
    if (app.mode() == eng::DisplayMode::window) input.open_pads();

    eng::SceneTree tree;
    tree.clear_color = eng::Color::rgba8(24, 20, 37);
    eng::Canvas canvas;
    eng::TextureCache textures;
    eng::bind_scene_tree(app, tree, canvas, &input, &textures);
    // The game's own pixel font for every control and for text drawn straight on the canvas.
    eng::UiRoot ui(tree);
    eng::FontRef font = eng::Font::load(services.paths.res("assets/fonts/quarrow.ttf"));
    eng::Theme::default_theme()->default_font = font;
    eng::FontTextRenderer text(font);
    canvas.set_text_renderer(&text);
    auto frame = app.hooks.frame;
    app.hooks.frame = [&, frame](double dt) {
        frame(dt);
        mixer.update(dt);
        if (services.sfx) services.sfx->update(dt);  // vibration pulses run on while paused
        if (services.music) services.music->update(dt);  // so does the pause between tracks
    };
    Scenes* scenes = nullptr;
    app.hooks.before_quit = [&] {
        if (auto* w = scenes ? dynamic_cast<World*>(scenes->current()) : nullptr) w->close_requested();
        mixer.close_device();
    };

    register_pause_panels(services);  // before Scenes makes the menu
    scenes = static_cast<Scenes*>(tree.root()->add_child(std::make_unique<Scenes>(
        services, ScenesPlatform{&app, &input, [&app] { return eng::os::refresh_rate(app.window()); }})));
    std::function<std::unique_ptr<eng::Node>()> make_shot;
    std::function<void(MainMenu&, const MenuRules::MenuArg&)> dev;
#if QUARROW_DEV_TOOLS
    make_shot = [&app, &services] {
        return std::make_unique<DevShot>(DevShot::Env{[&app](const std::string& p) { return app.save_canvas_png(p); },
                                                      [&app] { app.quit(0); }, services.has_display()});
    };
    dev = [make_shot](MainMenu& menu, const MenuRules::MenuArg& a) {
        if (a.kind == MenuRules::MenuArg::shot) {
            std::unique_ptr<eng::Node> n = make_shot();
            static_cast<DevShot&>(*n).path = a.value;
            menu.add_child(std::move(n));
        } else {
            eng::log_info("--demo=human: the test bot's steps are not built yet");
        }
    };
#endif
    scenes->register_scene(std::string(Scenes::MAIN_MENU), [&services, &app, dev] {
        return std::make_unique<MainMenu>(services, MainMenu::Hooks{[&app] { app.quit(); }, dev});
    });
    const WorldFactories world_parts = game_world_factories(services);
    register_world_scene(*scenes, services, world_parts, make_shot);
    // --scene=NAME starts there; the data check refuses it like any other switch.
    const std::string first = args.value_or("--scene", "");
    if (!first.empty()) scenes->go(first);
    if (scenes->pending().empty()) scenes->go(Scenes::MAIN_MENU);
    return app.run();
}

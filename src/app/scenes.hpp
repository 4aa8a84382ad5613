#pragma once
// The scene switcher: keeps the frame of the game steady for the whole run. It drives the loop's
// frame cap and fixed rate, fits the canvas to the window, turns the phone's back request into
// Escape, owns the pause menu and the diagnostics overlay, and switches between the scenes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/node.hpp"

struct Services;
class PauseMenu;
class DevOverlay;
namespace eng {
class App;
class Input;
class Theme;
}

// The pieces of the platform Scenes drives; tests hand a bare App and Input and a fake rate.
struct ScenesPlatform {
    eng::App* app = nullptr;              // frame cap, fixed rate, canvas; null drives nothing
    eng::Input* input = nullptr;          // where the back request's Escape goes
    std::function<double()> refresh_rate; // the screen's rate in Hz; 0 when it reports none
};

// The fixed-rate plan for a screen rate and a frame cap (0: none).
struct RefreshPlan {
    int hz = 60;
    int max_steps = 8;
    bool operator==(const RefreshPlan&) const = default;
};

class Scenes : public eng::Node {
public:
    static constexpr int SAVER_FPS = 30;
    static constexpr int BACKGROUND_FPS = 15;
    static constexpr std::string_view MAIN_MENU = "main_menu";
    static constexpr std::string_view REFUSAL = "Refusing to leave the main menu: data errors";

    using Factory = std::function<std::unique_ptr<eng::Node>()>;

    Scenes(Services& services, ScenesPlatform platform);
    ~Scenes() override;

    // A scene by name; registering a name again replaces its factory.
    void register_scene(std::string name, Factory make);
    bool has_scene(std::string_view name) const;

    // Switches at the end of this frame (a later go in the same frame wins). Refused with one log
    // line while the data holds errors, for every scene but the main menu; an unknown name is
    // logged and ignored.
    void go(std::string_view name);
    const std::string& current_name() const { return _current_name; }
    eng::Node* current() const { return _current; }
    const std::string& pending() const { return _pending; }

    static int fps_cap(bool battery_saver) { return battery_saver ? SAVER_FPS : 0; }
    int fps_cap() const;
    void apply_fps_cap();
    void match_refresh_rate();
    static RefreshPlan refresh_plan(double reported_hz, int cap);
    // Fits the canvas to the window now.
    void fit();

    PauseMenu* pause_menu = nullptr;
    DevOverlay* dev_overlay = nullptr;

    void enter_tree() override;
    bool input(const eng::InputEvent& e) override;
    bool unhandled_input(const eng::InputEvent& e) override;

private:
    void _start();
    void _switch();
    void _focus(bool in);

    Services& _services;
    ScenesPlatform _platform;
    std::vector<std::pair<std::string, Factory>> _factories;
    eng::Node* _current = nullptr;
    std::string _current_name, _pending;
    bool _started = false;
    std::shared_ptr<eng::Theme> _theme_before;  // the toolkit's default theme before the game's look
};

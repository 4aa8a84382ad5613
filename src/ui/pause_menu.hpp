#pragma once
// The pause menu: one layer for the whole run that pauses the game while it is open and puts
// back the pause state it found. A grid of buttons under "PAUSED", or one of the panels
// registered on the services in its place. The running scene is asked for afresh at each press.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "ui/pause_scene.hpp"

class SoundSink;
class PausePanel;
struct Services;
namespace eng {
class Button;
class Control;
class Grid;
class Label;
class VBox;
}  // namespace eng

class PauseMenu : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 100;
    static constexpr float DIM_ALPHA = 0.6f;

    struct Env {
        Services* services = nullptr;  // the panels, the message line, the save and its upload
        SoundSink* sound = nullptr;
        std::function<std::unique_ptr<PauseScene>()> scene;  // the running scene; none: no world
        std::function<void()> main_menu;
        std::function<void()> quit;
        std::function<bool(std::string_view)> open_url;
    };

    PauseMenu();
    explicit PauseMenu(Env env);
    ~PauseMenu() override;

    // Opens (plays "menu_open", remembers the pause state, pauses, shows the grid) or closes
    // (plays "menu_close", puts the remembered state back).
    void toggle();
    bool is_open() const { return visible(); }
    // True when a scene object named "World" exists anywhere under the root.
    bool in_world() const;
    // Opens first when hidden, then shows that panel in place of the grid; a name without a
    // panel leaves the grid.
    void open_panel(const std::string& which);
    // The panel shown, "" while the grid is.
    const std::string& panel() const { return _panel; }
    bool was_paused() const { return _was_paused; }
    eng::Label* title() const { return _title; }
    eng::Grid* grid() const { return _grid; }
    eng::Control* card() const;
    // The button of a bare name (shown or not); none for a name the menu does not have.
    eng::Button* button(std::string_view name) const;
    // The bare names shown now, in grid order.
    std::vector<std::string_view> shown_buttons() const;
    PausePanel* panel_node(std::string_view name) const;

    // A button's action, as its press runs it.
    void press(std::string_view name);

    void set_sound(SoundSink* sound) { _env.sound = sound; }
    bool input(const eng::InputEvent& e) override;

private:
    void _open();
    void _close();
    void _refresh();
    void _show_grid();
    void _show_panel(std::string_view name);
    void _say(std::string_view text);
    std::unique_ptr<PauseScene> _scene() const;
    void _save();
    void _open_world_screen(std::string_view member, std::string_view tab);
    void _edit();
    void _go_camp();

    Env _env;
    eng::Control* _root = nullptr;
    eng::VBox* _column = nullptr;
    eng::Label* _title = nullptr;
    eng::Grid* _grid = nullptr;
    std::vector<std::pair<std::string_view, eng::Button*>> _buttons;  // bare name, button
    std::map<std::string, PausePanel*, std::less<>> _panels;
    std::string _panel;
    bool _was_paused = false;
};

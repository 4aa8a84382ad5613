#pragma once
// The pause menu's settings panel: switches and sliders over the "settings" keys, each written
// the moment it moves. Most changes reach the game through Settings::changed; the window mode,
// the picture cache and the looks of the current world are changed here.
#include <memory>
#include <string_view>
#include <vector>

#include "core/settings.hpp"
#include "ui/pause_panel.hpp"

class SoundSink;
struct Services;
namespace eng {
class Button;
class CheckButton;
class Slider;
class VBox;
}  // namespace eng

// One control of the screen. A switch has `toggle` (a function, since two defaults depend on
// the device); a slider has `slider` and its range.
struct SettingsRow {
    std::string_view label, tip;
    BoolKey (*toggle)() = nullptr;
    IntKey slider{};
    int min = 0, max = 0, step = 0;

    bool is_slider() const { return toggle == nullptr; }
    std::string_view key() const { return is_slider() ? slider.name : toggle().name; }
};

class SettingsScreen : public PausePanel {
public:
    static constexpr std::string_view DEV_INFO_KEY = "dev_info";
    static constexpr std::string_view SAVER_KEY = "battery_saver";

    // Every row in screen order: the grid's switches, then the sliders, then "Battery saver".
    static const std::vector<SettingsRow>& ROWS();
    static const SettingsRow* row(std::string_view key);

    // Where the rows go: the two-column grid, and the column of sliders with "Battery saver"
    // under them. "Show dev info" only with the developer tools.
    struct Layout {
        std::vector<const SettingsRow*> grid, side;
    };
    static Layout layout(bool show_dev);

    // What a control shows: the stored value read with the key's default.
    static bool read_switch(const Settings& settings, const SettingsRow& row);
    static int read_slider(const Settings& settings, const SettingsRow& row);

    explicit SettingsScreen(Services& services);

    // Re-reads every control from the file without writing, then focuses "Fullscreen".
    void focus_first() override;
    bool input(const eng::InputEvent& e) override;

    eng::CheckButton* switch_for(std::string_view key) const;
    eng::Slider* slider_for(std::string_view key) const;
    eng::Button* back_button() const { return _back; }
    eng::Button* bug_button() const { return _bug_button; }
    PausePanel* bug_panel() const { return _bug; }
    // Where the Sound slider's tick goes (the sound service unless told).
    void set_sound(SoundSink* sound) { _sound = sound; }
    eng::Control* card() const;

private:
    void _build();
    struct Bound;
    void _show(const Bound& b);
    void _toggled(const SettingsRow& row, bool on);
    void _moved(const SettingsRow& row, double value);
    void _reload_look();
    void _open_bug();
    void _close_bug();

    Services& _s;
    SoundSink* _sound = nullptr;
    eng::VBox* _column = nullptr;
    eng::Button* _back = nullptr;
    eng::Button* _bug_button = nullptr;
    PausePanel* _bug = nullptr;
    struct Bound {
        const SettingsRow* row;
        std::string_view key;  // the row's, taken once (two switches ask the device for their default)
        eng::Control* control;
    };
    std::vector<Bound> _bound;
};

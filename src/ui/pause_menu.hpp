#pragma once
// The pause menu's frame: one layer for the whole run that pauses the game while it is open and
// puts back the pause state it found. Its buttons and panels join it later; for now it shows
// "PAUSED" over the dim.
#include <string>

#include "engine/scene/canvas_item.hpp"

class SoundSink;
namespace eng {
class Label;
class VBox;
}  // namespace eng

class PauseMenu : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 100;
    static constexpr float DIM_ALPHA = 0.6f;

    explicit PauseMenu(SoundSink* sound = nullptr);

    // Opens (plays "menu_open", remembers the pause state, pauses) or closes (plays
    // "menu_close", puts the remembered state back).
    void toggle();
    bool is_open() const { return visible(); }
    // True when a scene object named "World" exists anywhere under the root.
    bool in_world() const;
    // Opens first when hidden, then shows that panel in place of the buttons.
    void open_panel(const std::string& which);
    const std::string& panel() const { return _panel; }
    bool was_paused() const { return _was_paused; }
    eng::Label* title() const { return _title; }

    void set_sound(SoundSink* sound) { _sound = sound; }

private:
    SoundSink* _sound;
    eng::VBox* _column = nullptr;
    eng::Label* _title = nullptr;
    std::string _panel;
    bool _was_paused = false;
};

#pragma once
// The overlay of every death of the player in the world: a red flash, the hero falling, the dark,
// then the lines, and a press to go on. An adventurer wakes at camp behind the dark; a hardcore
// run ends on the main menu. It keeps running while the game is paused, and while shown no
// press reaches anything beneath it.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/canvas_item.hpp"
#include "engine/util/json.hpp"
#include "world/world_parts.hpp"

namespace eng {
class ColorBox;
class Control;
class Label;
class Tween;
}  // namespace eng

// What the screen does to the world around it. The defaults do nothing.
struct DeathWorld {
    virtual ~DeathWorld() = default;
    virtual bool has_display() const { return true; }
    virtual void respawn() {}   // full HP, party healed, back at the camp spawn
    virtual void go_menu() {}   // the main menu scene, no fade
    virtual void vibrate(const eng::Json& /*pattern*/) {}
    virtual void shake(float /*px*/, double /*seconds*/) {}
    virtual eng::Node2D* player_sprite() { return nullptr; }  // what turns and tints; none: nothing
    virtual int death_frames() { return 0; }  // the hero's death frames; 0: the sprite turns instead
    virtual void show_death_frame(int /*i*/) {}
    virtual void clear_death() {}
};

class DeathScreen : public eng::CanvasLayer, public WorldLink {
public:
    static constexpr int LAYER = 95;
    static constexpr const char* TITLE = "YOU DIED";
    static constexpr const char* TAP = "Tap to wake up at camp";
    static constexpr const char* OVER_TITLE = "HARDCORE RUN OVER";
    static constexpr const char* OVER_TAP = "Tap to return to the main menu";
    static constexpr double FADE_OUT_S = 0.35;
    static constexpr float TITLE_START = 1.6f;

    // The feel.json timings, each a finite number of at least 0 (else its default).
    struct Feel {
        eng::Json vibrate = eng::Json::array({350, 120, 500});
        double shake_px = 5, red = 0.55, hold_s = 0.5, tap_after_s = 0.8;
        static Feel from(const eng::Json& feel);
    };

    DeathScreen(std::shared_ptr<DeathWorld> world, const eng::Json* feel);

    // The killer record ({name, level}) or {}; an empty who line takes `killer_line`.
    void show_death(const eng::Json& killer = eng::empty_object(), const std::string& who = "",
                    const std::string& sub = "");
    void show_hardcore_over(const eng::Json& entry);
    static std::string killer_line(const eng::Json& killer);

    bool showing() const { return _showing; }
    bool ready() const { return _ready; }
    bool leaves_to_menu() const { return _to_menu; }
    eng::Label* title_label() const { return _title; }
    eng::Label* who_label() const { return _who; }
    eng::Label* sub_label() const { return _sub; }
    eng::Label* tap_label() const { return _tap; }
    eng::ColorBox* red_layer() const { return _red; }
    eng::ColorBox* dark_layer() const { return _dark; }

    bool input(const eng::InputEvent& e) override;

private:
    void _build();
    void _close();
    void _run_timeline(const Feel& f);

    std::shared_ptr<DeathWorld> _world;
    const eng::Json* _feel;
    bool _showing = false, _ready = false, _to_menu = false, _closing = false;
    eng::Control* _root = nullptr;
    eng::ColorBox *_red = nullptr, *_dark = nullptr;
    eng::Label *_title = nullptr, *_who = nullptr, *_sub = nullptr, *_tap = nullptr;
    std::shared_ptr<eng::Tween> _tween;
};

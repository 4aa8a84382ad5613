#pragma once
// The heads-up display of the world scene, on screen layer 10: the status column top left, the
// message line, toast, banner, hint and gathering bar, and the tutorial arrow. It pauses with
// the game, so every one of its timers stands still while a screen has paused play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/canvas_item.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/hud/hud_layout.hpp"
#include "ui/hud/hud_ports.hpp"
#include "world/ports/hud_port.hpp"

class Art;
class GameState;
class Hotbar;
class Settings;
class SoundSink;
class HudLine;
class HudArrow;
class LowHpPulse;

struct HudEnv {
    GameState* state = nullptr;
    Settings* settings = nullptr;
    SoundSink* sound = nullptr;  // the sound service; null plays nothing
    std::function<bool()> is_touch;  // touch screen: slot size and the tutorial's touch texts
    HudView* world = nullptr;  // none: no world (no player, no fight, no camera)
    Art* art = nullptr;        // the hot bar's item pictures; none: no pictures
    HudTutorial tutorial;
    HudRules rules;
    // A phone vibration pattern (milliseconds); empty: none.
    std::function<void(const eng::Json& pattern)> vibrate;
};

class Hud : public eng::CanvasLayer, public HudPort {
public:
    static constexpr int LAYER = 10;
    static constexpr double MSG_S = 2.5, TOAST_S = 2.0, BANNER_S = 2.5;
    static constexpr double STATUS_EVERY_S = 0.25;
    static constexpr float TILE = 16;
    static constexpr float HINT_RAISE = 0.9f;  // tiles above the faced cell's centre
    static constexpr float EDGE = 4;           // the hint stays this far inside the screen
    static constexpr float HOTBAR_BOTTOM = 30; // the hot bar's bottom gap; the hint stays 8 px above its top
    static constexpr float BANNER_TOP = 40;
    static constexpr float ARROW_MARGIN = 28;
    static constexpr const char* DONE_TEXT = "Tutorial done!";
    static constexpr float TRACKER_W = 220, TRACKER_TOP = 4;
    static constexpr double WARN_PULSE_S = 0.9;

    explicit Hud(HudEnv env);
    ~Hud() override;

    // --- messages ---
    void show_message(const std::string& text);
    void hint(const std::string& text) override;
    void banner(const std::string& text) override;
    void toast(const std::string& item_id, int64_t n);
    void toast_coins(int64_t n);
    const std::string& toast_text() const;
    const std::string& hint_text() const { return _hint_text; }
    const std::string& message_text() const;
    const std::string& banner_text() const;

    // --- gathering bar ---
    void show_progress(int hits) override;
    void set_progress(double fraction) override;
    void cancel_progress() override;
    bool progress_shown() const;
    double progress_value() const;  // 0..100

    // --- status column ---
    void refresh_hp();
    void _refresh_pet();
    void _refresh_coins();
    void tutorial_tick();
    bool in_fight() const;
    Cell tutorial_target() const { return _target; }

    // --- experience drops, tracker, low-HP pulse ---
    std::vector<std::string> xp_drops() const;  // oldest first
    bool tracker_visible() const;
    const std::string& tracker_text() const;
    double tracker_percent() const;
    std::vector<eng::Vec2> drop_positions() const;
    // The low-HP check on an HP change; true when it warned.
    bool hp_warning();
    LowHpPulse* pulse() const { return _pulse; }

    // --- layout of the movable pieces ("msg", "bar", anything else the toast) ---
    void apply_layout();
    eng::Vec2 offset_of(std::string_view what) const;
    eng::Vec2 preview(std::string_view what, eng::Vec2 off);
    void commit(std::string_view what, eng::Vec2 off);
    eng::Rect2 handle_rect(std::string_view what) const;

    // --- the hot bar ---
    void select_id(const std::string& id) override;
    void select_slot(int index) override;
    void select_step(int by) override;
    std::string selected_id() const override;
    void set_context(const std::vector<std::string>& ids) override;
    const std::vector<std::string>& context() const;
    void refresh_hotbar();
    void use_selected() override;
    int slot_px() const;
    // The bar's screen rectangle for touch blocking; none while it has no slots.
    std::optional<eng::Rect2> hotbar_rect() const override;
    Hotbar* hotbar() const { return _hotbar; }

    // --- pieces, for the world and for tests ---
    eng::Label* message_label() const { return _msg; }
    eng::Label* toast_label() const { return _toast; }
    eng::Label* banner_label() const { return _banner; }
    eng::Label* hint_label() const { return _hint; }
    eng::ProgressBar* progress_bar() const { return _bar; }
    eng::ProgressBar* hp_bar() const { return _hp_bar; }
    eng::ProgressBar* mp_bar() const { return _mp_bar; }
    eng::Label* hp_label() const { return _hp_label; }
    HudLine* pet_line() const { return _pet; }
    HudLine* coins_line() const { return _coins; }
    HudLine* clock_line() const { return _clock; }
    HudLine* board_line() const { return _board; }
    HudLine* tutorial_line() const { return _tut; }
    HudLine* goal_line() const { return _goal; }
    HudArrow* arrow() const { return _arrow; }
    eng::Vec2 screen_size() const;

    void enter_tree() override;
    void exit_tree() override;
    void physics_process(double dt) override;
    void process(double dt) override;

private:
    void _build();
    void _connect();
    void _place(HudLayout::Piece p, eng::Vec2 off);
    void _place_hint();
    void _place_arrow();
    void _count_down(double dt);
    void _status_tick();
    bool _touch() const;
    std::string _item_name(const std::string& id) const;
    // Experience drops, the tracker and the low-HP pulse come with their own part; these are
    // the places the HUD calls them from.
    void _xp_drop(const std::string& skill, int64_t amount);
    void _low_hp_warning();
    void _hide_tracker();
    void _advance_drops(double dt);

    HudEnv _env;
    HudView& _world() const;
    struct BarHost;
    std::unique_ptr<BarHost> _bar_host;
    Hotbar* _hotbar = nullptr;
    eng::Control* _root = nullptr;
    eng::Label *_msg = nullptr, *_toast = nullptr, *_banner = nullptr, *_hint = nullptr, *_hp_label = nullptr;
    eng::ProgressBar *_bar = nullptr, *_hp_bar = nullptr, *_mp_bar = nullptr;
    HudLine *_pet = nullptr, *_coins = nullptr, *_clock = nullptr, *_board = nullptr, *_tut = nullptr, *_goal = nullptr;
    HudArrow* _arrow = nullptr;
    struct Drop {
        eng::Label* label;
        double age;
        eng::Vec2 at;  // unrounded: the label snaps to whole pixels
    };
    std::vector<Drop> _drops;
    eng::Control* _drop_root = nullptr;
    eng::Control* _tracker = nullptr;
    eng::Label* _tracker_label = nullptr;
    eng::ProgressBar* _tracker_bar = nullptr;
    std::string _tracker_skill;
    double _tracker_left = 0;
    LowHpPulse* _pulse = nullptr;

    double _msg_left = 0, _toast_left = 0, _banner_left = 0;
    std::string _toast_id;
    int64_t _toast_count = 0;
    std::string _hint_text;
    eng::Json _tutorial = eng::Json::object();
    int _step = 0;  // the tutorial step of the last tick
    Cell _target{-1, -1};
    double _status_left = 0;  // the first fixed step runs the loop
    int _last_hp = 0;
    // Where the pieces sit now (top of the line, top of the bar, the toast's right edge and top).
    float _msg_top = 0, _bar_top = 0, _toast_right = 0, _toast_top = 0;
    eng::Connection _resized;
};

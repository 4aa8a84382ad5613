#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/app/args.hpp"
#include "engine/app/display.hpp"
#include "engine/app/pacing.hpp"
#include "engine/util/clock.hpp"

namespace eng {

// What the game plugs into the loop. Every hook is optional.
struct AppHooks {
    std::function<void(const SDL_Event&)> event;        // each event, between frames
    std::function<void(double)> fixed_step;             // at the fixed rate, dt = 1 / rate
    std::function<void(double)> frame;                  // once a frame, the frame's dt
    std::function<void()> draw;                         // into the canvas; not called headless
    std::function<void()> before_quit;                  // once, before anything is torn down
    std::function<void(int, int)> canvas_resized;       // new canvas size in pixels
};

// Process start-up, the three modes, the main loop and the canvas.
class App {
public:
    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Reads --headless, --offscreen, --quit-after=S and --shot=PATH, and QUARROW_UNPACED from
    // the environment (benchmarks and process measurements run unpaced).
    bool init(const Args& args, const std::string& title = "Quarrow");
    int run();                       // until a quit; the exit code
    void quit(int code = 0);         // the one quit path (window close, signals and menus too)
    bool quitting() const { return _quit; }
    // Overrides the exit code of a quit already under way (a late verdict in before_quit).
    void set_exit_code(int code) { _exit_code = code; }
    void shutdown();

    AppHooks hooks;

    DisplayMode mode() const { return _mode; }
    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }  // null when headless
    // The canvas pixels offscreen, and in a window whose only GL is a software one.
    SDL_Surface* offscreen_surface() const { return _surface; }
    bool software_window() const { return _soft_window; }
    int canvas_w() const { return _canvas_w; }
    int canvas_h() const { return _canvas_h; }
    int scale() const { return _scale; }
    int window_w() const { return _win_w; }
    int window_h() const { return _win_h; }

    // The canvas rule: from a window size to the whole scale factor (the default fits 640x360).
    // A rule answering 0 keeps the canvas it has (a minimised or tiny window).
    std::function<int(int w, int h)> scale_rule;
    void refit();                    // applies the rule to the current window size now

    void set_fixed_rate(double hz);
    double fixed_rate() const { return _fixed_hz; }
    // 0: no cap beyond the display's own. Where no vsync holds the loop (offscreen, headless, a
    // window whose present returns at once) the loop still sleeps to the display's rate.
    void set_frame_cap(double fps);
    double frame_cap() const { return _frame_cap; }
    void set_display_rate(double hz);  // what an uncapped loop sleeps to without vsync
    double display_rate() const { return _display_hz; }
    // Never sleeps: for benchmarks and lockstep runs.
    void set_unpaced(bool on) { _unpaced = on; }
    // One fixed step a frame whatever the wall clock says, and no sleeping: a seeded run repeats.
    void set_lockstep(bool on) { _lockstep = on; }
    bool lockstep() const { return _lockstep; }
    bool unpaced() const { return _unpaced; }
    bool vsync_seen() const { return _vsync.seen(); }
    double frame_period() const;     // the shortest a frame may take now; 0: no wait
    void set_max_catchup(int steps);
    int max_catchup() const { return _max_catchup; }

    double fps() const { return _fps; }
    double last_update_ms() const { return _last_update_ms; }
    double game_time() const { return _game_time; }
    uint64_t frames() const { return _frames; }

    // Reads the canvas back and writes it as a PNG.
    bool save_canvas_png(const std::string& path);

    void set_clock(const Clock* clock) { _clock = clock; }

private:
    bool make_canvas();
    bool canvas_made() const;
    void step_frame(double dt);
    void poll_events();
    void pace(int64_t start, int64_t done);
    void window_pixels();
    void present_software();

    DisplayMode _mode = DisplayMode::headless;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;    // offscreen target
    SDL_Texture* _target = nullptr;     // window mode: the canvas texture
    bool _sdl_up = false;
    bool _soft_window = false;  // a software GL: the canvas is drawn in memory and shown as is
    int _win_w = 1280, _win_h = 720;
    int _canvas_w = 640, _canvas_h = 360, _scale = 2;

    double _fixed_hz = 60.0, _frame_cap = 60.0, _display_hz = 60.0;
    bool _unpaced = false;
    bool _lockstep = false;
    VsyncWatch _vsync;
    int64_t _deadline = 0;  // when the last paced frame was due to end
    int _max_catchup = 5;
    double _acc = 0.0, _fps = 0.0, _last_update_ms = 0.0, _game_time = 0.0;
    uint64_t _frames = 0;
    double _quit_after = -1.0;
    std::string _shot;
    bool _quit = false, _torn_down = false, _before_quit_ran = false;
    int _exit_code = 0;
    const Clock* _clock = nullptr;
};

// The default canvas rule: the largest whole factor at which 640x360 still fits, at least 1.
int fit_scale(int w, int h);

}  // namespace eng

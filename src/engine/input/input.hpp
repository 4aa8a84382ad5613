#pragma once
// The input service: turns SDL events into InputEvents in canvas coordinates, keeps the named
// actions, and queues every event (device or injected) for the scene tree to drain in order.
// It knows nothing of nodes.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/bindings.hpp"
#include "engine/input/event.hpp"
#include "engine/util/clock.hpp"

namespace eng {

struct InputVec {
    float x = 0, y = 0;
};

class Input {
public:
    explicit Input(const Clock* clock = nullptr);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- Actions -------------------------------------------------------------------------
    void bind(std::string_view action, const Binding& binding);
    void clear_bindings();             // actions stay known, released
    void use_default_bindings();       // clear, then the default table
    std::vector<std::string> action_names() const;
    std::vector<Binding> bindings_of(std::string_view action) const;

    // State now; an unknown action is simply never pressed.
    bool is_action_pressed(std::string_view action) const;
    float strength(std::string_view action) const;  // 0..1, the strongest source holding it
    // Latched: inside a fixed step (begin_fixed_step .. end_fixed_step) the window is that
    // step's, elsewhere the current frame's. A press lands in exactly one fixed step's window
    // and exactly one frame's, even a press and release between two of them.
    bool just_pressed(std::string_view action) const;
    bool just_released(std::string_view action) const;
    // (pos_x - neg_x, pos_y - neg_y), scaled down to length 1 when longer.
    InputVec get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                        std::string_view pos_y) const;
    // Lets go of every action (focus lost, app in the background); queues nothing.
    void release_all();

    // The loop calls begin_frame() once a frame and wraps every fixed step in
    // begin_fixed_step() .. end_fixed_step(); device events come in between through handle().
    void begin_frame();
    void begin_fixed_step();
    void end_fixed_step();

    // --- Events --------------------------------------------------------------------------
    void handle(const SDL_Event& e);   // device events between frames (AppHooks::event)
    // Synthetic events reach every handler exactly like device events: they update the actions
    // and join the same queue.
    void inject(InputEvent e);
    void inject_key(int key, bool pressed, uint16_t mods = 0);
    void inject_key_tap(int key);      // press then release (the phone's back request as Escape)
    void inject_action(std::string_view action, bool pressed, float strength = 1.0f);

    bool next_event(InputEvent& out);  // the oldest queued event; false when none
    size_t pending() const { return _queue.size(); }
    void clear_queue() { _queue.clear(); }

    // --- Pointer mapping -----------------------------------------------------------------
    // canvas = (window point - offset) / scale; window size in points for touch positions.
    void set_view(float scale, float offset_x, float offset_y);
    void set_window_size(int w, int h);
    // From the app's window, canvas and scale (letterboxed in the middle, as the app draws).
    void follow_window(SDL_Window* window, int pixel_w, int pixel_h, int canvas_w, int canvas_h, int scale);
    InputVec mouse_position() const { return {_mouse_x, _mouse_y}; }
    InputVec to_canvas(float window_x, float window_y) const;

    // --- Devices -------------------------------------------------------------------------
    bool is_key_pressed(int key) const;
    // Starts the pad subsystem; pads already plugged in and later ones arrive as events.
    bool open_pads();
    int pad_count() const { return int(_pads.size()); }
    // The game controllers SDL sees right now, opened or not: before the first frame has
    // handled their add events, pad_count is still 0. 0 while the pad subsystem is closed.
    int pads_seen() const;
    bool has_focus() const { return _focus; }

private:
    struct Action {
        std::string name;
        std::vector<std::pair<uint64_t, float>> sources;  // who holds it, how strongly
        bool pressed = false;
        float strength = 0;
        uint64_t pressed_at = 0, released_at = 0;        // event serials of the last changes
    };
    struct Pad {
        int slot = 0;
        int instance = 0;
        SDL_GameController* controller = nullptr;
    };

    int action_index(std::string_view name) const;
    int ensure_action(std::string_view name);
    void set_source(int action, uint64_t source, float strength, InputEvent& e, bool echo);
    void release_where(InputEvent& e, bool (*pred)(uint64_t, int), int arg);
    void apply(InputEvent& e);
    void enqueue(InputEvent&& e);
    int64_t now_ms() const;
    int pad_slot(int instance, bool create);
    void pad_added(int device_index);
    void pad_removed(int instance);
    int finger_index(int64_t sdl_finger, bool create);
    bool in_window(uint64_t serial) const;

    const Clock* _clock;
    std::vector<Action> _actions;
    std::map<std::string, int, std::less<>> _by_name;
    std::vector<std::pair<Binding, int>> _bindings;  // binding -> action index
    std::deque<InputEvent> _queue;

    uint64_t _serial = 0;
    uint64_t _frame_lo = 0, _frame_hi = 0, _fixed_lo = 0, _fixed_hi = 0;
    bool _in_fixed = false;

    std::vector<int> _keys_down;
    std::vector<Pad> _pads;
    std::vector<std::pair<int64_t, int>> _fingers;  // SDL finger id -> our index
    float _scale = 1, _off_x = 0, _off_y = 0;
    int _win_w = 640, _win_h = 360;
    float _mouse_x = 0, _mouse_y = 0;
    bool _focus = true;
    bool _pads_open = false;
};

}  // namespace eng

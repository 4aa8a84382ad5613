/*
 * Turns SDL events and injected ones into InputEvents, tracks which source holds which named
 * action, and queues the events for a reader. Device events enter through handle and synthetic
 * ones through inject; both run apply, which updates the action state at once, and then enqueue,
 * so polled state can be ahead of the events still waiting in the queue. apply numbers its events
 * with a running serial, and an action keeps the serial of its last press and release. begin_frame
 * and begin_fixed_step cut those serials into windows, which just_pressed and just_released test.
 * The loop must therefore call them regularly, or new presses never show up there.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/keys.hpp"

namespace eng {

namespace {

// A source is who holds an action: its kind, the pad slot and the code, packed in one number.
enum : uint64_t { SRC_KEY = 1, SRC_MOUSE = 2, SRC_PAD_BUTTON = 3, SRC_PAD_AXIS = 4, SRC_INJECT = 5 };

// The type sits in bits 56 and up, the slot in bits 40 to 47 and the code in the low 40 bits.
// Button 3 on pad slot 1 becomes (3 << 56) | (1 << 40) | 3, so the same button on another pad is
// another source and the two can hold one action independently.
uint64_t source(uint64_t type, uint64_t slot, uint64_t code) {
    return (type << 56) | ((slot & 0xff) << 40) | (code & 0xffffffffffULL);
}
uint64_t source_type(uint64_t s) { return s >> 56; }
int source_slot(uint64_t s) { return int((s >> 40) & 0xff); }

// The slot counts only for pad sources; keys and mouse buttons are packed with slot 0 and would
// otherwise be taken for the pad in slot 0.
bool from_pad(uint64_t s, int slot) {
    const uint64_t t = source_type(s);
    return (t == SRC_PAD_BUTTON || t == SRC_PAD_AXIS) && source_slot(s) == slot;
}
// Only an injected action event is marked SRC_INJECT. An injected key is packed as SRC_KEY and so
// counts as a device here. The unused int keeps the signature release_where expects.
bool from_device(uint64_t s, int) { return source_type(s) != SRC_INJECT; }
bool from_anything(uint64_t, int) { return true; }

// Queued events nobody drains (a run without a scene) must not pile up without end.
constexpr size_t MAX_QUEUE = 4096;

}  // namespace

Input::Input(const Clock* clock) : _clock(clock) {}

Input::~Input() {
    // Controllers are closed before the subsystem they belong to is shut down.
    for (auto& p : _pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (_pads_open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Without a clock of its own, the service falls back to the system clock.
int64_t Input::now_ms() const { return (_clock ? *_clock : system_clock()).ticks_ms(); }

// --- Actions -----------------------------------------------------------------------------

int Input::action_index(std::string_view name) const {
    auto it = _by_name.find(name);
    return it == _by_name.end() ? -1 : it->second;
}

// Actions are only ever appended, never removed or reordered, so an index stored in _bindings or
// _by_name stays valid for the life of the object.
int Input::ensure_action(std::string_view name) {
    int i = action_index(name);
    if (i >= 0) return i;
    Action act;
    act.name = std::string(name);
    _actions.push_back(std::move(act));
    i = int(_actions.size()) - 1;
    _by_name.emplace(std::string(name), i);
    return i;
}

void Input::bind(std::string_view action, const Binding& binding) {
    const int a = ensure_action(action);
    // An equal binding on the same action is ignored; stored twice, it would make apply add two
    // matches for one event. The same binding may still serve several actions.
    for (const auto& [b, i] : _bindings)
        if (i == a && b == binding) return;
    _bindings.emplace_back(binding, a);
}

void Input::clear_bindings() {
    // Held actions must be let go while the bindings still exist: afterwards a key-up would find
    // no action, and its source would hold on.
    release_all();
    _bindings.clear();
}

void Input::use_default_bindings() {
    clear_bindings();
    for (const auto& row : default_bindings()) bind(row.action, row.binding);
}

std::vector<std::string> Input::action_names() const {
    std::vector<std::string> out;
    for (const auto& a : _actions) out.push_back(a.name);
    return out;
}

std::vector<Binding> Input::bindings_of(std::string_view action) const {
    std::vector<Binding> out;
    // An unknown action gives -1, which no binding carries, so the result is empty.
    const int a = action_index(action);
    for (const auto& [b, i] : _bindings)
        if (i == a) out.push_back(b);
    return out;
}

bool Input::is_action_pressed(std::string_view action) const {
    const int a = action_index(action);
    return a >= 0 && _actions[a].pressed;
}

float Input::strength(std::string_view action) const {
    const int a = action_index(action);
    return a >= 0 ? _actions[a].strength : 0.0f;
}

// The window excludes lo and includes hi. Serials start at 1, since apply and release_all count up
// before use, so an action whose stamp is still 0 is never inside a window.
bool Input::in_window(uint64_t serial) const {
    const uint64_t lo = _in_fixed ? _fixed_lo : _frame_lo;
    const uint64_t hi = _in_fixed ? _fixed_hi : _frame_hi;
    return serial > lo && serial <= hi;
}

bool Input::just_pressed(std::string_view action) const {
    const int a = action_index(action);
    return a >= 0 && in_window(_actions[a].pressed_at);
}

bool Input::just_released(std::string_view action) const {
    const int a = action_index(action);
    return a >= 0 && in_window(_actions[a].released_at);
}

// Opposite directions cancel out. Full right and full down give (1, 1) with length 1.414, scaled
// to about (0.707, 0.707), so diagonals are no faster; a half-pushed stick at (0.5, 0) is left as
// it is.
InputVec Input::get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                           std::string_view pos_y) const {
    InputVec v{strength(pos_x) - strength(neg_x), strength(pos_y) - strength(neg_y)};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > 1.0f) {
        v.x /= len;
        v.y /= len;
    }
    return v;
}

void Input::begin_frame() {
    // The new window starts where the last one ended, so no serial is skipped or seen twice. With
    // _frame_hi at 5 and _serial at 8, this frame covers 6 to 8; an event applied later in the
    // frame gets 9 and waits for the next one.
    _frame_lo = _frame_hi;
    _frame_hi = _serial;
}

void Input::begin_fixed_step() {
    // Fixed steps keep their own window, apart from the frame's. If two steps run back to back
    // with no event between them, the second has lo equal to hi and sees no new press; if a frame
    // runs no step, the next step covers everything since the last.
    _fixed_lo = _fixed_hi;
    _fixed_hi = _serial;
    _in_fixed = true;
}

void Input::end_fixed_step() { _in_fixed = false; }

// Adds, updates or drops one source of an action, then works out the action again from all its
// sources. A strength of 0 or less means the source lets go. The match put into the event is what
// handlers later read from the queue.
void Input::set_source(int a, uint64_t src, float strength, InputEvent& e, bool echo) {
    Action& act = _actions[a];
    const bool on = strength > 0.0f;
    auto it = std::find_if(act.sources.begin(), act.sources.end(), [&](const auto& s) { return s.first == src; });
    if (on) {
        if (it == act.sources.end()) act.sources.emplace_back(src, strength);
        else it->second = strength;
    } else if (it != act.sources.end()) {
        act.sources.erase(it);
    }
    const bool was = act.pressed;
    act.pressed = !act.sources.empty();
    act.strength = 0;
    // The strongest source wins; strengths are not summed. With a key at 1.0 and a stick at 0.4,
    // letting go of the key leaves the action pressed at 0.4.
    for (const auto& s : act.sources) act.strength = std::max(act.strength, s.second);
    // Stamps move only when the whole action changes state. A second key pressed on an action
    // already held does not count as a new press, and releasing one of two keys does not count as
    // a release.
    if (act.pressed && !was) act.pressed_at = _serial;
    if (!act.pressed && was) act.released_at = _serial;
    e.actions.push_back({act.name, on, on ? strength : 0.0f, echo});
}

// Drops the sources that pred picks, across all actions, for cases where no single release event
// names them. An action that lost nothing is skipped, and one that is still held only gets its
// strength worked out again.
void Input::release_where(InputEvent& e, bool (*pred)(uint64_t, int), int arg) {
    for (auto& act : _actions) {
        const size_t before = act.sources.size();
        act.sources.erase(std::remove_if(act.sources.begin(), act.sources.end(),
                                         [&](const auto& s) { return pred(s.first, arg); }),
                          act.sources.end());
        if (act.sources.size() == before) continue;
        act.strength = 0;
        for (const auto& s : act.sources) act.strength = std::max(act.strength, s.second);
        // Handlers hear of it only when nothing else still holds the action.
        if (act.pressed && act.sources.empty()) {
            act.pressed = false;
            act.released_at = _serial;
            e.actions.push_back({act.name, false, 0.0f, false});
        }
    }
}

void Input::release_all() {
    InputEvent scratch;
    // A fresh serial puts these releases after the current windows, so just_released reports them
    // in the next one. The scratch event is thrown away, which is why handlers hear nothing.
    ++_serial;
    release_where(scratch, from_anything, 0);
}

void Input::apply(InputEvent& e) {
    // The serial must go up before any state changes, so that press and release stamps lie beyond
    // the windows already opened.
    ++_serial;
    // An injected event may arrive with matches already in it; they are replaced by those found
    // from the bindings.
    e.actions.clear();
    auto each = [&](Binding::Kind kind, int code, auto&& fn) {
        for (const auto& [b, a] : _bindings)
            if (b.kind == kind && b.code == code) fn(b, a);
    };
    switch (e.kind) {
        case InputKind::key: {
            // Repeats are left out, and a key already listed is not added again, so one key-up is
            // enough to remove it.
            if (!e.echo) {
                auto it = std::find(_keys_down.begin(), _keys_down.end(), e.key);
                if (e.pressed && it == _keys_down.end()) _keys_down.push_back(e.key);
                if (!e.pressed && it != _keys_down.end()) _keys_down.erase(it);
            }
            each(Binding::Kind::key, e.key, [&](const Binding&, int a) {
                // A repeat tells handlers about the action with echo set but leaves the sources
                // alone, so it neither presses nor stamps anything.
                if (e.echo) e.actions.push_back({_actions[a].name, e.pressed, e.pressed ? 1.0f : 0.0f, true});
                else set_source(a, source(SRC_KEY, 0, uint64_t(uint32_t(e.key))), e.pressed ? 1.0f : 0.0f, e, false);
            });
            break;
        }
        case InputKind::mouse_button:
            // Mouse presses SDL made from a touch would press a bound action twice.
            if (e.from_touch) break;
            each(Binding::Kind::mouse_button, e.button, [&](const Binding&, int a) {
                set_source(a, source(SRC_MOUSE, 0, uint64_t(e.button)), e.pressed ? 1.0f : 0.0f, e, false);
            });
            break;
        case InputKind::pad_button:
            each(Binding::Kind::pad_button, e.pad_button, [&](const Binding&, int a) {
                set_source(a, source(SRC_PAD_BUTTON, uint64_t(e.pad), uint64_t(e.pad_button)), e.pressed ? 1.0f : 0.0f,
                           e, false);
            });
            break;
        case InputKind::pad_axis:
            each(Binding::Kind::pad_axis, e.pad_axis, [&](const Binding& b, int a) {
                // The two directions of an axis need separate sources, since they are usually
                // bound to different actions: axis 1 gives code 3 for the positive side and 2 for
                // the negative.
                const uint64_t src =
                    source(SRC_PAD_AXIS, uint64_t(e.pad), uint64_t(e.pad_axis) * 2 + (b.dir > 0 ? 1 : 0));
                // The cap of 0.99 keeps the divisor 1 - dz above zero.
                const float dz = std::clamp(b.dead_zone, 0.0f, 0.99f);
                const float v = std::clamp(e.axis_value * float(b.dir), -1.0f, 1.0f);
                // The range beyond the dead zone is stretched to 0..1, so strength grows from 0 at
                // the edge without a jump. With a dead zone of 0.2, an axis value of 0.6 gives
                // (0.6 - 0.2) / 0.8 = 0.5. For dir -1 the sign was turned first, so -0.6 gives the
                // same.
                const float s = v > dz ? (v - dz) / (1.0f - dz) : 0.0f;
                const auto& srcs = _actions[a].sources;
                const bool held = std::any_of(srcs.begin(), srcs.end(), [&](const auto& x) { return x.first == src; });
                // An axis at rest or pointing the other way is ignored unless this source held the
                // action, in which case strength 0 releases it. While it stays held, each move is
                // marked as an echo, so handlers see one press rather than one per motion event.
                if (s > 0.0f || held) set_source(a, src, s, e, held && s > 0.0f);
            });
            break;
        case InputKind::action: {
            // An action needs no binding to be injected; a new name is registered here.
            const int a = ensure_action(e.action);
            // A press with strength 0 or less counts as full strength, because 0 would mean
            // release to set_source. So 0 becomes 1, 0.4 stays and 2.5 is cut to 1.
            const float s = e.pressed ? std::clamp(e.strength > 0.0f ? e.strength : 1.0f, 0.0f, 1.0f) : 0.0f;
            // All injected presses of one action share a single source: a second press just
            // replaces the strength, and one release ends it.
            set_source(a, source(SRC_INJECT, 0, 0), s, e, false);
            break;
        }
        case InputKind::window_focus:
            _focus = e.pressed;
            if (!e.pressed) {
                // Held keys and device sources are dropped at once rather than waiting for their
                // releases. Actions held by an injected action event stay pressed.
                _keys_down.clear();
                release_where(e, from_device, 0);
            }
            break;
        case InputKind::app_background:
            // Only going to the background releases anything; coming back does not press the
            // actions again.
            if (e.pressed) {
                _keys_down.clear();
                release_where(e, from_device, 0);
            }
            break;
        case InputKind::pads_changed:
            // Only the sources of the pad in this slot go; the same action held by a key or
            // another pad stays pressed.
            if (!e.pressed) release_where(e, from_pad, e.pad);
            break;
        case InputKind::mouse_motion:
            // The stored position follows motion events alone, including those made from a touch;
            // clicks and wheel events carry their own x and y but do not move it.
            _mouse_x = e.x;
            _mouse_y = e.y;
            break;
        // The other kinds change no action, yet they still take a serial and go into the queue in
        // order.
        default:
            break;
    }
}

void Input::enqueue(InputEvent&& e) {
    // When the queue is full the oldest event gives way. Its effect on the actions was applied
    // when it came in, so the polled state stays right.
    if (_queue.size() >= MAX_QUEUE) _queue.pop_front();
    _queue.push_back(std::move(e));
}

bool Input::next_event(InputEvent& out) {
    if (_queue.empty()) return false;
    out = std::move(_queue.front());
    _queue.pop_front();
    return true;
}

// --- Injection ---------------------------------------------------------------------------

void Input::inject(InputEvent e) {
    e.injected = true;
    // A time of 0 stands for not set; any other time given by the caller is kept.
    if (e.time_ms == 0) e.time_ms = now_ms();
    apply(e);
    enqueue(std::move(e));
}

void Input::inject_key(int key, bool pressed, uint16_t mods) {
    InputEvent e;
    e.kind = InputKind::key;
    e.key = key;
    // A key that the table in keys.cpp does not list gets scancode 0.
    e.scancode = scancode_for_key(key);
    e.pressed = pressed;
    e.mods = mods;
    inject(std::move(e));
}

// Both halves are applied before this returns, so is_key_pressed is false again afterwards. Press
// and release still have their own serials, say 6 and 7, and the next window covers both, so
// just_pressed and just_released are both true for a bound action that nothing else holds.
void Input::inject_key_tap(int key) {
    inject_key(key, true);
    inject_key(key, false);
}

void Input::inject_action(std::string_view action, bool pressed, float strength) {
    InputEvent e;
    e.kind = InputKind::action;
    e.action = std::string(action);
    e.pressed = pressed;
    e.strength = pressed ? strength : 0.0f;
    inject(std::move(e));
}

// --- Pointer mapping ---------------------------------------------------------------------

void Input::set_view(float scale, float offset_x, float offset_y) {
    // to_canvas and the motion deltas divide by _scale, so it must never be zero, negative or
    // non-finite; such values become 1.
    _scale = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    _off_x = std::isfinite(offset_x) ? offset_x : 0.0f;
    _off_y = std::isfinite(offset_y) ? offset_y : 0.0f;
}

void Input::set_window_size(int w, int h) {
    _win_w = std::max(1, w);
    _win_h = std::max(1, h);
}

// Converts the pixel layout into window points. Say the window is 800 points and 1600 pixels wide,
// the canvas 640 and the scale 2: the bar is (1600 - 1280) / 2 = 160 pixels, the ratio 0.5, so the
// view gets scale 1 and offset 80. Point 400 then maps to 320, the middle of the canvas. Without a
// window, points and pixels are taken as equal.
void Input::follow_window(SDL_Window* window, int pixel_w, int pixel_h, int canvas_w, int canvas_h, int scale) {
    int pw = pixel_w, ph = pixel_h;
    if (window) SDL_GetWindowSize(window, &pw, &ph);
    // SDL reports the pointer in window points; the canvas sits centred in pixels.
    const float ratio = pixel_w > 0 ? float(pw) / float(pixel_w) : 1.0f;
    const float off_x = float(pixel_w - canvas_w * scale) / 2.0f;
    const float off_y = float(pixel_h - canvas_h * scale) / 2.0f;
    set_view(float(scale) * ratio, off_x * ratio, off_y * ratio);
    set_window_size(pw, ph);
}

// Nothing is clamped: a point in the bars around the canvas gives a negative coordinate or one
// beyond the canvas size.
InputVec Input::to_canvas(float window_x, float window_y) const {
    return {(window_x - _off_x) / _scale, (window_y - _off_y) / _scale};
}

// --- Devices -----------------------------------------------------------------------------

bool Input::is_key_pressed(int key) const {
    return std::find(_keys_down.begin(), _keys_down.end(), key) != _keys_down.end();
}

bool Input::open_pads() {
    // Starting only once keeps the count even with the single quit in the destructor. After a
    // failure the flag stays false, so a later call tries again.
    if (_pads_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;  // SDL counts these
    _pads_open = true;
    return true;
}

int Input::pads_seen() const {
    if (!_pads_open) return 0;
    int n = 0;
    const int joysticks = SDL_NumJoysticks();
    for (int i = 0; i < joysticks; ++i)
        if (SDL_IsGameController(i)) ++n;
    return n;
}

// Maps SDL's instance id to a small slot number. A new pad takes the lowest free slot: with pads
// in 0 and 1, unplugging the first and connecting another puts the newcomer in 0, while slot 1
// stays put.
int Input::pad_slot(int instance, bool create) {
    for (const auto& p : _pads)
        if (p.instance == instance) return p.slot;
    if (!create) return -1;
    int slot = 0;
    while (std::any_of(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.slot == slot; })) ++slot;
    _pads.push_back(Pad{slot, instance, nullptr});
    return slot;
}

void Input::pad_added(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(device_index);
    if (!gc) return;
    // The device index only serves to open the pad; SDL's later events name it by instance id, so
    // that is what gets stored.
    const int instance = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
    if (pad_slot(instance, false) >= 0) {
        SDL_GameControllerClose(gc);  // already known: SDL counts opens
        return;
    }
    const int slot = pad_slot(instance, true);
    for (auto& p : _pads)
        if (p.slot == slot) p.controller = gc;
    InputEvent e;
    e.kind = InputKind::pads_changed;
    e.time_ms = now_ms();
    e.pressed = true;
    e.pad = slot;
    e.pads = pad_count();
    apply(e);
    enqueue(std::move(e));
}

void Input::pad_removed(int instance) {
    const int slot = pad_slot(instance, false);
    if (slot < 0) return;
    auto it = std::find_if(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.slot == slot; });
    if (it->controller) SDL_GameControllerClose(it->controller);
    // The entry goes before pad_count is read, so the event tells how many pads are left. slot was
    // copied earlier, and apply uses it to release what this pad held.
    _pads.erase(it);
    InputEvent e;
    e.kind = InputKind::pads_changed;
    e.time_ms = now_ms();
    e.pressed = false;
    e.pad = slot;
    e.pads = pad_count();
    apply(e);
    enqueue(std::move(e));
}

// Gives SDL's finger ids small indexes, lowest free first. With fingers 0 and 1 down, lifting 0
// and landing another makes the new one 0, while finger 1 keeps its number.
int Input::finger_index(int64_t sdl_finger, bool create) {
    for (const auto& f : _fingers)
        if (f.first == sdl_finger) return f.second;
    if (!create) return -1;
    int idx = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == idx; })) ++idx;
    _fingers.emplace_back(sdl_finger, idx);
    return idx;
}

void Input::handle(const SDL_Event& sdl) {
    InputEvent e;
    e.time_ms = now_ms();
    switch (sdl.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (sdl.key.keysym.sym == SDLK_AC_BACK) {
                // The back key becomes one request on its first press; its repeats and its release
                // are dropped, and it never counts as a held key.
                if (sdl.type != SDL_KEYDOWN || sdl.key.repeat) return;
                e.kind = InputKind::back_request;
                break;
            }
            e.kind = InputKind::key;
            e.pressed = sdl.type == SDL_KEYDOWN;
            e.key = sdl.key.keysym.sym;
            e.scancode = sdl.key.keysym.scancode;
            e.echo = sdl.key.repeat != 0;
            e.mods = sdl.key.keysym.mod;
            break;
        case SDL_TEXTINPUT:
            e.kind = InputKind::text;
            e.text = sdl.text.text;
            break;
        case SDL_MOUSEMOTION: {
            e.kind = InputKind::mouse_motion;
            const InputVec p = to_canvas(float(sdl.motion.x), float(sdl.motion.y));
            e.x = p.x;
            e.y = p.y;
            // A delta is a difference of two points, so the offset cancels out and only the scale
            // applies.
            e.dx = float(sdl.motion.xrel) / _scale;
            e.dy = float(sdl.motion.yrel) / _scale;
            e.buttons = sdl.motion.state;
            e.from_touch = sdl.motion.which == SDL_TOUCH_MOUSEID;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            e.kind = InputKind::mouse_button;
            e.pressed = sdl.type == SDL_MOUSEBUTTONDOWN;
            const InputVec p = to_canvas(float(sdl.button.x), float(sdl.button.y));
            e.x = p.x;
            e.y = p.y;
            e.button = sdl.button.button;
            e.clicks = sdl.button.clicks;
            e.from_touch = sdl.button.which == SDL_TOUCH_MOUSEID;
            e.mods = uint16_t(SDL_GetModState());
            break;
        }
        case SDL_MOUSEWHEEL: {
            e.kind = InputKind::mouse_wheel;
            // SDL reports a flipped wheel with opposite signs; multiplying by -1 turns them back,
            // so handlers see one convention.
            const float flip = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.wheel_x = sdl.wheel.preciseX * flip;
            e.wheel_y = sdl.wheel.preciseY * flip;
            const InputVec p = to_canvas(float(sdl.wheel.mouseX), float(sdl.wheel.mouseY));
            e.x = p.x;
            e.y = p.y;
            e.from_touch = sdl.wheel.which == SDL_TOUCH_MOUSEID;
            e.mods = uint16_t(SDL_GetModState());
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool down = sdl.type == SDL_FINGERDOWN;
            const int idx = finger_index(int64_t(sdl.tfinger.fingerId), down);
            if (idx < 0) return;  // a finger we never saw land
            // SDL gives touch positions as fractions of the window, so they are turned into points
            // first: 0.5 in a window 800 points wide is 400.
            const InputVec p = to_canvas(sdl.tfinger.x * float(_win_w), sdl.tfinger.y * float(_win_h));
            e.x = p.x;
            e.y = p.y;
            e.finger = idx;
            if (sdl.type == SDL_FINGERMOTION) {
                e.kind = InputKind::touch_drag;
                e.dx = sdl.tfinger.dx * float(_win_w) / _scale;
                e.dy = sdl.tfinger.dy * float(_win_h) / _scale;
            } else {
                e.kind = InputKind::touch;
                e.pressed = down;
                if (!down) {
                    // Lifting frees the index, but only after it was copied into the event.
                    _fingers.erase(std::remove_if(_fingers.begin(), _fingers.end(),
                                                  [&](const auto& f) { return f.second == idx; }),
                                   _fingers.end());
                }
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            e.kind = InputKind::pad_button;
            e.pressed = sdl.type == SDL_CONTROLLERBUTTONDOWN;
            e.pad = pad_slot(int(sdl.cbutton.which), true);
            e.pad_button = sdl.cbutton.button;
            break;
        case SDL_CONTROLLERAXISMOTION:
            e.kind = InputKind::pad_axis;
            e.pad = pad_slot(int(sdl.caxis.which), true);
            e.pad_axis = sdl.caxis.axis;
            // SDL's axis runs from -32768 to 32767, so the lowest value would come out just below
            // -1 without the clamp.
            e.axis_value = std::clamp(float(sdl.caxis.value) / 32767.0f, -1.0f, 1.0f);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL passes a device index, for a removed one an instance id.
            // Both functions queue their own event, hence the return.
            pad_added(sdl.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            pad_removed(sdl.cdevice.which);
            return;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    e.kind = InputKind::window_focus;
                    e.pressed = sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    e.kind = InputKind::window_resized;
                    e.width = sdl.window.data1;
                    e.height = sdl.window.data2;
                    // Touch positions scale with the window size, so it is updated before any
                    // later finger event arrives.
                    set_window_size(e.width, e.height);
                    break;
                default:
                    return;
            }
            break;
        case SDL_QUIT:
            e.kind = InputKind::window_close;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            e.kind = InputKind::app_background;
            e.pressed = sdl.type == SDL_APP_WILLENTERBACKGROUND;
            break;
        default:
            return;
    }
    // apply must run first: it fills in the matches, and enqueue then moves the event away.
    apply(e);
    enqueue(std::move(e));
}

}  // namespace eng

#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "engine/util/clock.hpp"

namespace {

SDL_Event key_event(int key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_Scancode(eng::scancode_for_key(key));
    e.key.repeat = repeat;
    return e;
}

SDL_Event pad_button(int instance, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = instance;
    e.cbutton.button = Uint8(button);
    return e;
}

SDL_Event pad_axis(int instance, int axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = instance;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value * 32767.0f);
    return e;
}

SDL_Event pad_removed(int instance) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = instance;
    return e;
}

SDL_Event mouse_button(int button, bool down, int x, int y, bool from_touch = false) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = Uint8(button);
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    e.button.which = from_touch ? SDL_TOUCH_MOUSEID : 0;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

std::vector<eng::InputEvent> drain(eng::Input& in) {
    std::vector<eng::InputEvent> out;
    eng::InputEvent e;
    while (in.next_event(e)) out.push_back(e);
    return out;
}

// Script letters: p press E, r release E, e a key repeat of E, F one fixed step, M one frame.
// Each F and M writes what it saw of "interact": P just pressed, R just released, B both, . none.
struct LatchCase {
    const char* script;
    const char* fixed;
    const char* frames;
};

TEST(InputLatching, PressesAreSeenByExactlyOneStepAndOneFrame) {
    const LatchCase cases[] = {
        {"pFF", "P.", ""},
        {"FpFF", ".P.", ""},
        {"prFF", "B.", ""},          // a tap between two steps is not lost
        {"pFrF", "PR", ""},
        {"peeFF", "P.", ""},         // key repeats press nothing again
        {"pMFFM", "P.", "P."},
        {"pFrMF", "PR", "B"},        // a frame sees the press and the release of its window
        {"MpMM", "", ".P."},
        {"pFFFrFpF", "P..RP", ""},
    };
    for (const auto& c : cases) {
        eng::Input in;
        in.use_default_bindings();
        std::string fixed, frames;
        auto seen = [&] {
            const bool p = in.just_pressed("interact"), r = in.just_released("interact");
            return p && r ? 'B' : p ? 'P' : r ? 'R' : '.';
        };
        for (const char* s = c.script; *s; ++s) {
            switch (*s) {
                case 'p': in.handle(key_event(SDLK_e, true)); break;
                case 'r': in.handle(key_event(SDLK_e, false)); break;
                case 'e': in.handle(key_event(SDLK_e, true, true)); break;
                case 'F':
                    in.begin_fixed_step();
                    fixed += seen();
                    in.end_fixed_step();
                    break;
                case 'M':
                    in.begin_frame();
                    frames += seen();
                    break;
            }
        }
        EXPECT_EQ(fixed, c.fixed) << c.script;
        EXPECT_EQ(frames, c.frames) << c.script;
    }
}

TEST(InputActions, KeysMousePadAndTouchDriveTheSameAction) {
    eng::Input in;
    in.use_default_bindings();
    in.bind("interact", eng::Binding::mouse(SDL_BUTTON_LEFT));

    in.handle(key_event(SDLK_e, true));
    EXPECT_TRUE(in.is_action_pressed("interact"));
    in.handle(key_event(SDLK_e, false));
    EXPECT_FALSE(in.is_action_pressed("interact"));

    in.handle(pad_button(3, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(in.is_action_pressed("interact"));
    in.handle(pad_button(3, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_FALSE(in.is_action_pressed("interact"));

    in.handle(mouse_button(SDL_BUTTON_LEFT, true, 5, 5));
    EXPECT_TRUE(in.is_action_pressed("interact"));
    in.handle(mouse_button(SDL_BUTTON_LEFT, false, 5, 5));
    // A mouse press SDL made from a touch does not press it a second time.
    in.handle(mouse_button(SDL_BUTTON_LEFT, true, 5, 5, true));
    EXPECT_FALSE(in.is_action_pressed("interact"));

    in.inject_action("interact", true);  // the touch controls' Act button
    EXPECT_TRUE(in.is_action_pressed("interact"));
    in.inject_action("interact", false);
    EXPECT_FALSE(in.is_action_pressed("interact"));

    // Two sources at once: the action holds until both let go, at the stronger strength.
    in.handle(pad_axis(3, SDL_CONTROLLER_AXIS_LEFTX, -0.7f));
    in.inject_action("move_left", true, 0.9f);
    EXPECT_NEAR(in.strength("move_left"), 0.9f, 1e-4);
    in.inject_action("move_left", false);
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    EXPECT_NEAR(in.strength("move_left"), (0.7f - 0.25f) / 0.75f, 1e-3);
    in.handle(pad_axis(3, SDL_CONTROLLER_AXIS_LEFTX, 0.0f));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
}

TEST(InputActions, UnpluggingAPadReleasesWhatItHeld) {
    eng::Input in;
    in.use_default_bindings();
    in.handle(key_event(SDLK_e, true));  // the keyboard holds interact too
    in.handle(pad_button(9, SDL_CONTROLLER_BUTTON_A, true));
    in.handle(pad_button(9, SDL_CONTROLLER_BUTTON_Y, true));
    in.handle(pad_axis(9, SDL_CONTROLLER_AXIS_LEFTY, 0.9f));
    ASSERT_TRUE(in.is_action_pressed("inventory"));
    ASSERT_TRUE(in.is_action_pressed("move_down"));
    EXPECT_EQ(in.pad_count(), 1);
    drain(in);

    in.handle(pad_removed(9));
    EXPECT_FALSE(in.is_action_pressed("inventory"));
    EXPECT_FALSE(in.is_action_pressed("move_down"));
    EXPECT_FALSE(in.is_action_pressed("ui_down"));
    EXPECT_TRUE(in.is_action_pressed("interact"));
    EXPECT_EQ(in.pad_count(), 0);

    auto events = drain(in);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, eng::InputKind::pads_changed);
    EXPECT_FALSE(events[0].pressed);
    EXPECT_EQ(events[0].pads, 0);
    EXPECT_TRUE(events[0].is_action_released("inventory"));
    EXPECT_TRUE(events[0].is_action_released("move_down"));
    EXPECT_FALSE(events[0].is_action("interact"));  // still held by the key
}

TEST(InputActions, StickDeadZoneAndStrength) {
    struct Case {
        float value;
        bool right, left;
        float strength;  // of the pressed one
    };
    const Case cases[] = {
        {0.0f, false, false, 0},   {0.2f, false, false, 0},  {0.25f, false, false, 0},
        {0.625f, true, false, 0.5f}, {1.0f, true, false, 1.0f}, {-0.4f, false, true, 0.2f},
    };
    for (const auto& c : cases) {
        eng::Input in;
        in.use_default_bindings();
        in.handle(pad_axis(0, SDL_CONTROLLER_AXIS_LEFTX, c.value));
        EXPECT_EQ(in.is_action_pressed("move_right"), c.right) << c.value;
        EXPECT_EQ(in.is_action_pressed("move_left"), c.left) << c.value;
        const float s = c.right ? in.strength("move_right") : c.left ? in.strength("move_left") : 0.0f;
        EXPECT_NEAR(s, c.strength, 2e-3) << c.value;
    }

    // Screens take the stick only past half its travel, and a wobble keeps it held as an echo.
    eng::Input in;
    in.use_default_bindings();
    in.handle(pad_axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0.4f));
    EXPECT_FALSE(in.is_action_pressed("ui_right"));
    in.handle(pad_axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0.8f));
    in.handle(pad_axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0.85f));
    auto events = drain(in);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(events[0].is_action("ui_right"));
    EXPECT_TRUE(events[1].is_action_pressed("ui_right"));
    EXPECT_FALSE(events[2].is_action_pressed("ui_right"));
    EXPECT_TRUE(events[2].is_action_pressed("ui_right", true));
}

TEST(InputActions, VectorOfFourActions) {
    eng::Input in;
    in.use_default_bindings();
    auto vec = [&] { return in.get_vector("move_left", "move_right", "move_up", "move_down"); };
    in.handle(key_event(SDLK_d, true));
    in.handle(key_event(SDLK_s, true));
    EXPECT_NEAR(vec().x, 0.7071f, 1e-3);  // a diagonal is no longer than a straight line
    EXPECT_NEAR(vec().y, 0.7071f, 1e-3);
    in.handle(key_event(SDLK_LEFT, true));  // opposite keys cancel
    EXPECT_NEAR(vec().x, 0.0f, 1e-6);
    EXPECT_NEAR(vec().y, 1.0f, 1e-6);
    in.release_all();
    in.inject_action("move_left", true, 0.6f);
    EXPECT_NEAR(vec().x, -0.6f, 1e-6);
    EXPECT_NEAR(vec().y, 0.0f, 1e-6);
}

TEST(InputActions, DefaultBindingsFollowTheControlsReference) {
    struct Row {
        const char* key;
        std::vector<const char*> actions;
    };
    const Row keys[] = {
        {"W", {"move_up"}},      {"A", {"move_left"}},     {"S", {"move_down"}},   {"D", {"move_right"}},
        {"Up", {"move_up", "ui_up"}}, {"Left", {"move_left", "ui_left"}}, {"E", {"interact"}},
        {"F", {"attack"}},       {"I", {"inventory"}},     {"Tab", {"inventory"}}, {"K", {"skills"}},
        {"P", {"party"}},        {"J", {"quests"}},        {"Escape", {"ui_cancel", "menu"}},
        {"F2", {"edit"}},        {"Enter", {"ui_accept"}}, {"Q", {}},              {"M", {}},
    };
    for (const auto& row : keys) {
        eng::Input in;
        in.use_default_bindings();
        in.handle(key_event(eng::key_from_name(row.key), true));
        auto events = drain(in);
        ASSERT_EQ(events.size(), 1u);
        ASSERT_EQ(events[0].actions.size(), row.actions.size()) << row.key;
        for (const char* a : row.actions) EXPECT_TRUE(events[0].is_action_pressed(a)) << row.key << " " << a;
    }
    const std::pair<int, const char*> pad[] = {
        {SDL_CONTROLLER_BUTTON_A, "interact"},  {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "attack"},
        {SDL_CONTROLLER_BUTTON_B, "ui_cancel"}, {SDL_CONTROLLER_BUTTON_Y, "inventory"},
        {SDL_CONTROLLER_BUTTON_X, "skills"},    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "party"},
        {SDL_CONTROLLER_BUTTON_BACK, "quests"}, {SDL_CONTROLLER_BUTTON_START, "menu"},
    };
    for (const auto& [button, action] : pad) {
        eng::Input in;
        in.use_default_bindings();
        in.handle(pad_button(1, button, true));
        EXPECT_TRUE(in.is_action_pressed(action)) << action;
    }
}

TEST(InputInjection, EscapeReachesHandlersLikeARealPress) {
    eng::FakeClock clock;
    clock.advance_ms(1234);
    eng::Input in(&clock);
    in.use_default_bindings();
    in.handle(key_event(SDLK_ESCAPE, true));
    in.handle(key_event(SDLK_ESCAPE, false));
    in.inject_key_tap(SDLK_ESCAPE);
    auto events = drain(in);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        const auto& real = events[size_t(i)];
        const auto& made = events[size_t(i) + 2];
        EXPECT_EQ(made.kind, eng::InputKind::key);
        EXPECT_EQ(made.key, real.key);
        EXPECT_EQ(made.scancode, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(made.pressed, real.pressed);
        EXPECT_EQ(made.time_ms, 1234);
        EXPECT_TRUE(made.injected);
        EXPECT_EQ(made.is_action_pressed("ui_cancel"), real.is_action_pressed("ui_cancel"));
        EXPECT_EQ(made.is_action_released("menu"), real.is_action_released("menu"));
    }
    EXPECT_TRUE(events[2].is_action_pressed("ui_cancel"));
    EXPECT_TRUE(events[2].is_action_pressed("menu"));
    in.begin_frame();
    EXPECT_TRUE(in.just_pressed("ui_cancel"));
    EXPECT_FALSE(in.is_action_pressed("ui_cancel"));

    // An action injected while the queue drains is delivered in the same drain, after the rest.
    in.inject_action("menu", true);
    in.handle(key_event(SDLK_q, true));
    events = drain(in);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, eng::InputKind::action);
    EXPECT_TRUE(events[0].is_action_pressed("menu"));
    EXPECT_EQ(events[1].key, SDLK_q);
}

TEST(InputEvents, PointersArriveInCanvasCoordinates) {
    eng::Input in;
    in.set_view(2.0f, 10.0f, 20.0f);
    in.set_window_size(1300, 740);
    in.handle(mouse_button(SDL_BUTTON_RIGHT, true, 110, 220));
    in.handle(mouse_button(SDL_BUTTON_LEFT, true, 110, 220, true));
    in.handle(finger(SDL_FINGERDOWN, 5001, 0.5f, 0.5f));
    in.handle(finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f));
    in.handle(finger(SDL_FINGERUP, 5001, 0.5f, 0.5f));
    in.handle(finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));  // takes the freed first index
    in.handle(finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f));  // never landed: dropped
    auto ev = drain(in);
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].kind, eng::InputKind::mouse_button);
    EXPECT_FLOAT_EQ(ev[0].x, 50.0f);
    EXPECT_FLOAT_EQ(ev[0].y, 100.0f);
    EXPECT_EQ(ev[0].button, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(ev[0].from_touch);
    EXPECT_TRUE(ev[1].from_touch);
    EXPECT_EQ(ev[2].kind, eng::InputKind::touch);
    EXPECT_EQ(ev[2].finger, 0);
    EXPECT_FLOAT_EQ(ev[2].x, (650.0f - 10.0f) / 2.0f);
    EXPECT_FLOAT_EQ(ev[2].y, (370.0f - 20.0f) / 2.0f);
    EXPECT_EQ(ev[3].finger, 1);
    EXPECT_FALSE(ev[4].pressed);
    EXPECT_EQ(ev[4].finger, 0);
    EXPECT_EQ(ev[5].finger, 0);
}

TEST(InputEvents, WindowHappeningsJoinTheQueueInOrder) {
    eng::Input in;
    in.use_default_bindings();
    in.handle(key_event(SDLK_w, true));
    in.handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(in.is_action_pressed("move_up"));  // its release would go to another window
    EXPECT_FALSE(in.is_key_pressed(SDLK_w));
    in.handle(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    in.handle(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    in.handle(e);
    e.type = SDL_QUIT;
    in.handle(e);
    auto ev = drain(in);
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[1].kind, eng::InputKind::window_focus);
    EXPECT_FALSE(ev[1].pressed);
    EXPECT_TRUE(ev[1].is_action_released("move_up"));
    EXPECT_TRUE(ev[2].pressed);
    EXPECT_EQ(ev[3].kind, eng::InputKind::window_resized);
    EXPECT_EQ(ev[3].width, 800);
    EXPECT_EQ(ev[3].height, 600);
    EXPECT_EQ(ev[4].kind, eng::InputKind::app_background);
    EXPECT_TRUE(ev[4].pressed);
    EXPECT_EQ(ev[5].kind, eng::InputKind::window_close);
}

TEST(KeyNames, RoundTrip) {
    const std::pair<const char*, int> names[] = {
        {"Z", SDLK_z},     {"F1", SDLK_F1},   {"F6", SDLK_F6},           {"Escape", SDLK_ESCAPE},
        {"KP 1", SDLK_KP_1}, {"KP 0", SDLK_KP_0}, {"KP Enter", SDLK_KP_ENTER}, {"Enter", SDLK_RETURN},
        {"1", SDLK_1},     {"-", SDLK_MINUS}, {"=", SDLK_EQUALS},        {"Space", SDLK_SPACE},
    };
    for (const auto& [name, code] : names) {
        EXPECT_EQ(eng::key_from_name(name), code) << name;
        EXPECT_EQ(eng::key_name(code), name);
    }
    EXPECT_EQ(eng::key_from_name("escape"), SDLK_ESCAPE);
    EXPECT_EQ(eng::key_from_name(" z "), SDLK_z);
    EXPECT_EQ(eng::key_from_name("kp 1"), SDLK_KP_1);
    EXPECT_EQ(eng::key_from_name("Minus"), SDLK_MINUS);
    EXPECT_EQ(eng::key_from_name("Nope"), 0);
    EXPECT_EQ(eng::key_from_name(""), 0);
    EXPECT_EQ(eng::key_name(0), "");
}

}  // namespace

namespace {

// A pad that SDL itself believes in: plugged in, pressed and pulled out while running.
TEST(InputPads, HotPlugThroughSdl) {
    eng::Input in;
    in.use_default_bindings();
    if (!in.open_pads()) GTEST_SKIP() << "no pad subsystem: " << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
    auto pump = [&] {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.handle(e);
    };
    pump();
    EXPECT_EQ(in.pad_count(), 1);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pump();
    EXPECT_TRUE(in.is_action_pressed("menu"));
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    drain(in);

    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(in.pad_count(), 0);
    EXPECT_FALSE(in.is_action_pressed("menu"));
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    bool told = false;
    for (const auto& e : drain(in)) told |= e.kind == eng::InputKind::pads_changed && !e.pressed && e.pads == 0;
    EXPECT_TRUE(told);
}

}  // namespace

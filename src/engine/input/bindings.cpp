#include "engine/input/bindings.hpp"

#include <SDL.h>

namespace eng {

const std::vector<ActionBinding>& default_bindings() {
    using B = Binding;
    // Keys the screens read themselves stay out of this table: Enter on the map, the hot bar
    // digits, Q, M, the spell keys, the zoom keys, F8 and the editor's keys.
    static const std::vector<ActionBinding> table = {
        // Keyboard.
        {"move_up", B::key(SDLK_w)},        {"move_up", B::key(SDLK_UP)},
        {"move_down", B::key(SDLK_s)},      {"move_down", B::key(SDLK_DOWN)},
        {"move_left", B::key(SDLK_a)},      {"move_left", B::key(SDLK_LEFT)},
        {"move_right", B::key(SDLK_d)},     {"move_right", B::key(SDLK_RIGHT)},
        {"interact", B::key(SDLK_e)},
        {"attack", B::key(SDLK_f)},
        {"inventory", B::key(SDLK_i)},      {"inventory", B::key(SDLK_TAB)},
        {"skills", B::key(SDLK_k)},
        {"party", B::key(SDLK_p)},
        {"quests", B::key(SDLK_j)},
        {"ui_cancel", B::key(SDLK_ESCAPE)}, {"menu", B::key(SDLK_ESCAPE)},
        {"edit", B::key(SDLK_F2)},
        // Screens: arrows pick, Enter takes, Esc goes back.
        {"ui_up", B::key(SDLK_UP)},         {"ui_down", B::key(SDLK_DOWN)},
        {"ui_left", B::key(SDLK_LEFT)},     {"ui_right", B::key(SDLK_RIGHT)},
        {"ui_accept", B::key(SDLK_RETURN)}, {"ui_accept", B::key(SDLK_KP_ENTER)},

        // Pad.
        {"move_left", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1)},
        {"move_right", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1)},
        {"move_up", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1)},
        {"move_down", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1)},
        {"interact", B::pad_button(SDL_CONTROLLER_BUTTON_A)},
        {"attack", B::pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
        {"ui_cancel", B::pad_button(SDL_CONTROLLER_BUTTON_B)},
        {"inventory", B::pad_button(SDL_CONTROLLER_BUTTON_Y)},
        {"skills", B::pad_button(SDL_CONTROLLER_BUTTON_X)},
        {"party", B::pad_button(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
        {"quests", B::pad_button(SDL_CONTROLLER_BUTTON_BACK)},
        {"menu", B::pad_button(SDL_CONTROLLER_BUTTON_START)},
        // Screens on a pad: the stick picks, A takes, B goes back.
        {"ui_left", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1, 0.5f)},
        {"ui_right", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1, 0.5f)},
        {"ui_up", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1, 0.5f)},
        {"ui_down", B::pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1, 0.5f)},
        {"ui_accept", B::pad_button(SDL_CONTROLLER_BUTTON_A)},
    };
    return table;
}

}  // namespace eng

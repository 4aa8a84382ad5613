#pragma once
// The player's avatar (made by the world at set-up step 9; `Player` implements it): its
// facing and its look. The null object faces down and draws nothing.
#include <string>

#include "engine/util/math2d.hpp"

struct AvatarPort {
    virtual ~AvatarPort() = default;
    virtual eng::Vec2i player_facing() const { return {0, 1}; }
    virtual void set_player_facing(eng::Vec2i /*f*/) {}
    virtual void redraw_player() {}  // the look for the facing drawn again
    // The avatar's own hint, which the HUD's hint goes back to.
    virtual std::string player_hint() const { return {}; }
    // The hand: the avatar's drawing fills these.
    virtual void set_held_tool(const std::string& /*item_id*/) {}  // "" empties the hand
    virtual void update_weapon() {}
    virtual void swing_anim() {}
    virtual void flinch() {}
    virtual void clear_death() {}  // the death pose ends
};

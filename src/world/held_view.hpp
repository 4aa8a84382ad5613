#pragma once
// What the item texts compare with, read off the current character: the wielded weapon, the
// worn armour, the best tools of each kind and the perk sell bonus.
#include "core/item_info.hpp"

class GameState;

// The view reads the state when asked, so it must not outlive it.
HeldView held_view(const GameState& gs);

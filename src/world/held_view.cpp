/*
 * Points the item texts at the live character: the armour by address, the tool tiers and sell
 * bonus through functions that look them up at each call.
 */
#include "world/held_view.hpp"

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "world/gather.hpp"

HeldView held_view(const GameState& gs) {
    HeldView v;
    v.weapon = gs.weapon;
    v.weapon_tier = gs.weapon_tier();
    v.armor = &gs.armor;
    const GameState* s = &gs;
    v.best_tool_tier = [s](std::string_view kind) { return Gather::best_tool_tier(s->inventory, s->data().items, kind); };
    v.sell_bonus = [s](std::string_view item) {
        const Data& d = s->data();
        return Perks::sell_bonus(s->effects(), item, d.nodes, d.recipes, d.crops);
    };
    return v;
}

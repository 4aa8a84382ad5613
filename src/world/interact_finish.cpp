// The end of a gather: rewards, the skill's chance extras, experience, depletion and what comes
// next (the fish moving on, the queued restart).
#include <algorithm>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/item_info.hpp"
#include "core/perks.hpp"
#include "core/rounding.hpp"
#include "core/settings.hpp"
#include "core/unlocks.hpp"
#include "engine/util/strings.hpp"
#include "world/cell_context.hpp"
#include "world/gather.hpp"
#include "world/interact.hpp"

using eng::Json;

void Interact::_finish() {
    // A copy: the slots below may cancel this gather or start the next one.
    const GatherTarget t = _target;
    const uint64_t gen = _gen;
    const Json& def = t.def;
    const std::string skill = eng::jstr(def, "skill");
    const std::string item = eng::jstr(def, "item");
    const std::string item_name = _item_name(item);
    const EffectSources src = _gs.effects();

    // 1. The item, the count and the eggs.
    busy = false;
    _give(item);
    _gs.stat_add("gathered");
    world.egg_gather();

    // 2-4. The bonus, a double catch after a window hit, the perk's extra item.
    if (const Json* bonus = eng::jget(def, "bonus"); bonus && bonus->is_object())
        if (rng.randf() < eng::jnum(*bonus, "chance", 0.0)) _give(eng::jstr(*bonus, "item"));
    if (t.moment_xp && Perks::roll(Perks::v(src, "double_catch", skill), rng) && _give(item))
        _gs.say(eng::strf("Double! Two %s.", item_name.c_str()));
    if (Perks::roll(Perks::v(src, "extra_item", skill), rng) && _give(item))
        _gs.say(eng::strf("Lucky! One more %s.", item_name.c_str()));

    // 5. The skill's extras: a gem vein, a felled tree and a nest, a big fish.
    const bool wall = eng::jbool(def, "wall");
    bool revealed = false;
    if (skill == "mining" && !wall) {
        if (_gs.veins.contains(t.key)) {
            _gs.veins.erase(t.key);
            const std::string gem = Unlocks::pick_gem(_data.unlocks, rng);
            if (!gem.empty() && _give(gem)) {
                _gs.stat_add("gems_found");
                _gs.add_xp("mining", Unlocks::vein_xp(_data.unlocks));
                _gs.say(eng::strf("The vein cracks open: %s!", ItemInfo::a(_item_name(gem)).c_str()));
            }
            // Whatever the table gave, the vein is gone, and so is its glow.
            world.set_vein(t.cell, false);
        } else if (unlock_rolls && Unlocks::vein_reveals(src, _gs.skill_level("mining"), rng,
                                                         _gs.lead_mult("gem_chance_mult"))) {
            _gs.veins[t.key] = true;
            world.set_vein(t.cell, true);
            _gs.say("Gem vein! Something sparkles in the rock. Mine it again.");
            revealed = true;
        }
    } else if (Unlocks::is_tree(def)) {
        const int wc = _gs.skill_level("woodcutting");
        if (unlock_rolls && Unlocks::fell_doubles(_data.unlocks, wc, rng)) {
            _give(item, Unlocks::fell_mult(_data.unlocks) - 1);
            _gs.stat_add("fells");
            _gs.say("Fell! Double logs.");
        }
        if (unlock_rolls && Unlocks::nest_drops(src, wc, rng, _gs.lead_mult("nest_chance_mult")) &&
            _give("bird_nest"))
            _gs.say("A bird nest tumbles out of the tree.");
    } else if (Unlocks::needs_bite(def)) {
        _gs.stat_add("big_fish");
    }

    // 6. A hollow wall opens.
    if (wall) world.open_wall(t.cell);

    // 7-8. Experience, and the pet's share.
    _gs.add_xp(skill, Gather::gather_xp(eng::jnum(def, "xp", 0.0), t.moment_xp, _tuning()));
    _gs.say(eng::strf("You get some %s.", item_name.c_str()));
    if (t.pet) world.pet_helped_gather(skill);

    // 9. Depletion; fish move on to the next spot.
    Cell follow;
    if (!revealed && _spent(def, t.key)) {
        _gs.node_timers[t.key] =
            Gather::regrow_s(eng::jnum(def, "respawn_s", 0.0), Perks::v(src, "respawn_cut", skill));
        world.set_node_depleted(t.cell, true);
        if (skill == "fishing") {
            const Cell spot = next_spot(t.cell, t.node_id);
            if (auto_on(_opt.settings) && spot.valid()) follow = spot;
            else _gs.say("The fish move on.");
        }
    }

    // 10-13. The sound, the empty hand, the queued restart, the next gather's first wait.
    const std::string done = "gather_done_" + skill;
    _play(eng::jget(_data.sounds, done) ? done : std::string("gather_done"));
    _set_held("");
    if (!_regrowing(t.key)) _again = t.cell;
    _cd = tap_s(def);

    // 14. Announced, then idle: the target empties only now, unless a slot began a new gather.
    finished.emit(t.cell, item);
    if (gen == _gen && !busy) _target = {};

    // The walk starts once the frame is done, so neither the walker's cancel of gathering nor
    // the stop after an acting tap can cut it short, and its arrival gathers on a clean driver.
    if (follow.valid()) {
        _later([this, follow] {
            const bool walking = world.walker_go(follow);
            _gs.say(walking ? "The fish move on. You follow them." : "The fish move on.");
        });
    }
}

bool Interact::_spent(const Json& def, const std::string& key) {
    if (!(eng::jnum(def, "respawn_s", 0.0) > 0)) return false;
    const Json* catches = eng::jget(def, "catches");
    if (!catches || !catches->is_array() || catches->size() < 2) return true;
    auto it = _left.find(key);
    if (it == _left.end()) {
        int lo = eng::as_int((*catches)[0], 1), hi = eng::as_int((*catches)[1], 1);
        if (lo > hi) std::swap(lo, hi);
        const int plus = round_int(std::trunc(Perks::v(_gs.effects(), "catches_plus", eng::jstr(def, "skill"))));
        it = _left.emplace(key, round_int(double(rng.range(lo, hi)) + plus)).first;
    }
    if (--it->second > 0) return false;
    _left.erase(it);
    return true;
}

Cell Interact::next_spot(Cell from, std::string_view node_id) const {
    if (!world.cells() || !world.cells()->world().map) return {};
    Cell best;
    int best_d = 11;
    for (const MapNode& n : world.cells()->world().map->nodes) {
        if (n.id != node_id || n.pos == from || _regrowing(_key(n.pos))) continue;
        const int d = CellContext::chebyshev(from, n.pos);
        if (d < best_d) {
            best = n.pos;
            best_d = d;
        }
    }
    return best;
}

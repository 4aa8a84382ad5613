// The party's monsters at work: the lead monster's traits, the trait lens, breeding and eggs.
#include <cmath>
#include <limits>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/item_info.hpp"
#include "core/pets.hpp"
#include "core/rule_table.hpp"
#include "core/traits.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

BreedTables GameState::breed_tables() const {
    return BreedTables{_rules->breeding(), _data->monsters, _rules->traits(), _rules->variants(), _data->items};
}

// Finds the first living monster, skipping empty places and fainted ones: with a fainted monster,
// an empty place and a living one, the result is 2. It is -1 when nobody can stand, which must be
// checked before indexing.
int GameState::lead_index(const MonsterList& party) {
    for (size_t i = 0; i < party.size(); ++i)
        if (party[i] && party[i]->hp > 0) return int(i);
    return -1;
}

MonsterPtr GameState::lead_monster() const {
    const int i = lead_index(party);
    return i < 0 ? nullptr : party[size_t(i)];
}

// Falls back to 1.0 when pets are switched off or no monster is alive, so callers can multiply by
// it without a check of their own.
double GameState::lead_mult(std::string_view key) const {
    if (!Pets::enabled(_data->combat)) return 1.0;
    const MonsterPtr lead = lead_monster();
    return lead ? Traits::mult(_rules->traits(), *lead, std::string(key)) : 1.0;
}

// Joins the traits already recorded with those Traits::owned finds in the party and box. The
// result is a fresh object; achievement_snapshot is what writes it back to traits_found.
Json GameState::_traits_log() const {
    Json out = Json::object();
    for (const std::string& id : Traits::owned(_rules->traits(), traits_found, party, box)) out[id] = true;
    return out;
}

// Returns an empty string on success and otherwise the reason to show the player. All refusals
// come before add_item, so a failed use never costs a lens.
std::string GameState::use_lens(const MonsterPtr& m) {
    const Json& traits = _rules->traits();
    if (!m) return "Pick a monster.";
    if (Traits::revealed(*m))
        return eng::strf("%s is already known: %s.", m->name.c_str(), Traits::text(traits, *m).c_str());
    // Refused before the lens is spent: revealing nothing would waste it.
    if (m->genes.empty()) return eng::strf("%s has no traits to reveal.", m->name.c_str());
    const std::string lens = eng::jstr(traits, "lens_item");
    if (eng::jint64(inventory, lens, 0) < 1) {
        std::string name = lens.empty() ? "lens" : eng::jstr(eng::jobj(_data->items, lens), "name", lens);
        return eng::strf("You need %s.", ItemInfo::a(name).c_str());
    }
    add_item(lens, -1);
    Traits::reveal(*m);
    reveal_message(*m);
    party_changed.emit();
    check_achievements();
    return "";
}

void GameState::reveal_message(const MonsterRecord& m) {
    say(eng::strf("%s's traits: %s.", m.name.c_str(), Traits::text(_rules->traits(), m).c_str()));
    _play("quest_done");
    stat_add("traits_revealed");
}

BreedCheck GameState::breed(const MonsterPtr& a, const MonsterPtr& b) {
    const BreedTables t = breed_tables();
    // This check has to come before payment. add_item does not fail on a shortage, it just drops
    // the entry, so paying first could take items for an egg that is then refused.
    BreedCheck check = Breeding::can_breed(t, a, b, inventory, eggs);
    if (!check.ok) return check;
    std::vector<std::string> skipped;
    const Json cost = Breeding::cost(t, &skipped);
    for (const std::string& line : skipped) eng::log_warn(line);
    for (auto it = cost.begin(); it != cost.end(); ++it) add_item(it.key(), -it.value().get<int64_t>());
    // Appending to a JSON object would throw, so anything that is not a list is replaced by an
    // empty one.
    if (!eggs.is_array()) eggs = Json::array();
    eggs.push_back(Breeding::make_egg(t, *a, *b));
    say(eng::strf("An egg! %s. Carry it and keep walking and working.", Breeding::egg_text(eggs.back()).c_str()));
    _play("quest_done");
    party_changed.emit();
    inventory_changed.emit();
    stat_add("eggs_made");
    return {true, ""};
}

// Turns work into whole progress units and keeps the fraction in _egg_carry for the next call.
// With 0.5 carried, 3 units at a multiplier of 1.25 add 3.75 to make 4.25: 4 units go to the eggs
// and 0.25 stays. Without eggs it returns before touching the carry.
MonsterList GameState::egg_progress(int64_t units, eng::Rng* rng) {
    if (!eggs.is_array() || eggs.empty()) return {};
    // A negative or broken product would pull the carry down and stall every egg.
    const double add = double(units) * lead_mult("egg_progress_mult");
    if (std::isfinite(add) && add > 0) _egg_carry += add;
    const double whole = std::floor(_egg_carry);
    _egg_carry -= whole;
    // The cap comes before the cast because converting a double beyond the range of int is
    // undefined.
    const int u = int(std::min(whole, double(std::numeric_limits<int>::max())));
    if (u <= 0) return {};

    const BreedTables t = breed_tables();
    // The finished eggs are held in their own value, so the loop can append to eggs without
    // disturbing what it walks over.
    const Json finished = Breeding::add_progress(eggs, u);
    eng::Rng& r = rng ? *rng : _rng;
    MonsterList hatched;
    for (const Json& egg : finished) {
        Hatch h = Breeding::hatch(t, egg, r);
        // An egg that yields no monster goes back into the list instead of being lost. The stuck
        // flag makes the message appear once; if the egg is returned as finished again, it is
        // tried again silently.
        if (!h.mon) {
            Json kept = egg;
            if (!eng::jbool(kept, "stuck")) {
                kept["stuck"] = true;
                say("This egg cannot hatch: its species is not in this version. It stays in your bag.");
            }
            eggs.push_back(std::move(kept));
            continue;
        }
        hatched.push_back(h.mon);
        say(eng::strf("The egg hatches: %s!", h.mon->name.c_str()));
        stat_add("eggs_hatched");
        if (h.cross) {
            stat_add("crosses_hatched");
            say(eng::strf("A rare cross: %s.", h.mon->name.c_str()));
        }
        add_monster(h.mon);
    }
    if (!hatched.empty()) inventory_changed.emit();
    return hatched;
}

MonsterList GameState::egg_step() { return egg_progress(Breeding::per_step(_rules->breeding())); }

// Gathering also gives the camp villagers their chance to leave a present, which walking in
// egg_step does not. The returned list holds only the hatched monsters.
MonsterList GameState::egg_gather() {
    MonsterList out = egg_progress(Breeding::per_gather(_rules->breeding()));
    bot_gather_tick();
    return out;
}

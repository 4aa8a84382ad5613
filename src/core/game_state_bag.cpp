// The bag, what is worn and held from it, reforge stars, coins, food, potions and bird nests.
// Equipment points into the bag: a held or worn item stays counted there.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/combat.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "core/rounding.hpp"
#include "core/unlocks.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// Gives null both for an unknown id and for an entry that is not an object, so callers need a
// single null check before reading fields.
const Json* item_of(const Json& items, std::string_view id) {
    const Json* it = eng::jget(items, id);
    return it && it->is_object() ? it : nullptr;
}

bool is_slot(std::string_view slot) {
    return std::find(Data::ARMOR_SLOTS.begin(), Data::ARMOR_SLOTS.end(), slot) != Data::ARMOR_SLOTS.end();
}

int clamp_int(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// A count is stored only while it is above zero: holding 3 and adding -5 gives -2, and the entry
// is erased. A loss larger than the stock is not refused here, so a caller that needs the full
// amount has to check the count first. A gain may equip the item, and losing the last copy
// unequips it.
void GameState::add_item(std::string_view id_view, int64_t n) {
    const std::string id(id_view);
    const int64_t count = sat_add(eng::jint64(inventory, id, 0), n);
    if (count > 0) inventory[id] = count;
    else inventory.erase(id);
    inventory_changed.emit();

    const Json* it = item_of(_data->items, id);
    if (n > 0) {
        found_items[id] = true;
        item_gained.emit(id, n);
        secret_event("item", Json(id));
        // While buying is set, a gain stays out of the board's gather tasks. The other effects of
        // a gain, such as the found mark and the secrets, still happen.
        if (!buying) task_event(Json{{"kind", "gather"}, {"item", id}, {"n", n}});
        if (!it) return;  // unknown items are counted, never equipped
        const std::string kind = eng::jstr(*it, "kind");
        const int tier = eng::jint(*it, "tier", 1);
        if (kind == "weapon") {
            const Json* held = weapon.empty() ? nullptr : item_of(_data->items, weapon);
            // Only a strictly higher tier takes over: a held tier 3 weapon gives way to tier 4 but
            // not to another tier 3. A held id that the item table does not know counts as tier 0.
            if (weapon.empty() || tier > (held ? eng::jint(*held, "tier", 0) : 0)) weapon = id;
        } else if (kind == "armor") {
            const std::string slot = eng::jstr(*it, "slot");
            if (!is_slot(slot)) return;
            const std::string worn = eng::jstr(armor, slot);
            const Json* on = worn.empty() ? nullptr : item_of(_data->items, worn);
            if (worn.empty() || tier > (on ? eng::jint(*on, "tier", 0) : 0)) wear(id, true);
        }
        return;
    }
    // With copies left, equipment that points at this id still has an item behind it. Past this
    // line the last copy is gone, so the weapon and every slot naming the id must be emptied.
    if (inventory.contains(id)) return;
    if (weapon == id) weapon.clear();
    for (std::string_view slot : Data::ARMOR_SLOTS) {
        if (eng::jstr(armor, slot) != id) continue;
        armor[std::string(slot)] = "";
        armor_changed.emit();
        look_changed.emit();
    }
}

// Points the slot at the item without lowering its bag count, so at least one copy must be in the
// bag already. That is why add_item stores the new count before calling this. Whatever was in the
// slot is simply replaced. Quiet leaves out the message, not the signals or the award check.
bool GameState::wear(std::string_view id_view, bool quiet) {
    const std::string id(id_view);
    const Json* it = item_of(_data->items, id);
    if (!it || eng::jstr(*it, "kind") != "armor" || eng::jint64(inventory, id, 0) < 1) return false;
    const std::string slot = eng::jstr(*it, "slot");
    if (!is_slot(slot)) return false;
    armor[slot] = id;
    armor_changed.emit();
    look_changed.emit();
    if (!quiet) say(eng::strf("You put on the %s.", eng::jstr(*it, "name", id).c_str()));
    check_achievements();
    return true;
}

// Returns the id that was worn, or an empty string if the slot is unknown or bare. The item was
// counted in the bag all along, so a caller must not add it back.
std::string GameState::take_off(std::string_view slot) {
    if (!is_slot(slot)) return "";
    const std::string worn = eng::jstr(armor, slot);
    if (worn.empty()) return "";
    armor[std::string(slot)] = "";
    armor_changed.emit();
    look_changed.emit();
    return worn;
}

// Adds up tier plus stars times the tier per star over the slots. With one tier per star, a tier 3
// piece with 2 stars gives 5. The sum is kept in 64 bits and narrowed only at the end.
int GameState::armor_tier() const {
    const int64_t per_star = Unlocks::armor_star_tier(_data->unlocks);
    int64_t total = 0;
    for (std::string_view slot : Data::ARMOR_SLOTS) {
        const std::string worn = eng::jstr(armor, slot);
        const Json* it = worn.empty() ? nullptr : item_of(_data->items, worn);
        if (!it) continue;
        total = sat_add(total, sat_add(eng::jint(*it, "tier", 0), int64_t(eng::jint(stars, worn, 0)) * per_star));
    }
    return clamp_int(total);
}

int GameState::armor_percent() const {
    return round_int(100.0 * Combat::armor_reduce(armor_tier(), _data->combat));
}

// Gives one set name or nothing: a single bare slot, a piece without a set or a piece from a
// second set ends the search with an empty list.
std::vector<std::string> GameState::armor_sets_worn() const {
    std::string set;
    for (std::string_view slot : Data::ARMOR_SLOTS) {
        const Json* it = item_of(_data->items, eng::jstr(armor, slot));
        if (!it) return {};
        const std::string s = eng::jstr(*it, "set");
        if (s.empty() || (!set.empty() && s != set)) return {};
        set = s;
    }
    return {set};
}

std::string GameState::best_weapon() const {
    std::string best;
    int best_tier = 0;
    for (auto e = inventory.begin(); e != inventory.end(); ++e) {
        if (eng::as_int64(e.value()) <= 0) continue;
        const Json* it = item_of(_data->items, e.key());
        if (!it || eng::jstr(*it, "kind") != "weapon") continue;
        const int tier = eng::jint(*it, "tier", 1);
        // The empty check lets the first weapon found win even at tier 0. On equal tiers the
        // earlier one in the bag's order stays.
        if (best.empty() || tier > best_tier) {
            best = e.key();
            best_tier = tier;
        }
    }
    return best;
}

int GameState::weapon_tier() const {
    const Json* it = weapon.empty() ? nullptr : item_of(_data->items, weapon);
    return it ? eng::jint(*it, "tier", 0) : 0;
}

double GameState::weapon_star_bonus() const {
    if (weapon.empty()) return 0.0;
    return Unlocks::star_bonus(effects(), eng::jint(stars, weapon, 0));
}

double GameState::tool_star_bonus(std::string_view tool_id) const {
    if (tool_id.empty()) return 0.0;
    return Unlocks::star_bonus(effects(), eng::jint(stars, tool_id, 0));
}

// Returns the new star count, or -1 when the item cannot be reforged or is at its maximum. Stars
// are stored by item id, so all copies share them and add_item leaves them in place when the last
// copy goes. Neither ownership nor a price is checked here.
int GameState::reforge(std::string_view item_id) {
    const std::string id(item_id);
    const Json* it = item_of(_data->items, id);
    if (!it || !Unlocks::reforgeable(*it)) return -1;
    const int now = eng::jint(stars, id, 0);
    if (now >= Unlocks::max_stars(_data->unlocks)) return -1;
    stars[id] = now + 1;
    stat_add("reforged", 1);
    return now + 1;
}

// Only gains count towards coins_earned. The purse stops at zero: 5 coins and -8 leave 0, so a
// caller that must refuse an unaffordable price has to compare first.
void GameState::add_coins(int64_t n) {
    if (n > 0) stat_add("coins_earned", n);
    coins = std::max<int64_t>(0, sat_add(coins, n));
    coins_changed.emit();
}

int GameState::food_heal(const Json& it) const {
    return food_heal(it, lead_mult("food_mult"), Perks::v(effects(), "food_bonus"));
}

int GameState::food_heal(const Json& it, double lead_food_mult, double food_bonus) {
    const int64_t base = round_int(eng::jint(it, "heal", 0) * lead_food_mult);
    // The multiplied heal is rounded but the flat bonus is cut down to whole points. Heal 20 with
    // multiplier 1.1 and bonus 2.9 gives 22 + 2 = 24.
    return clamp_int(sat_add(base, round_int(std::trunc(food_bonus))));
}

void GameState::drink(const Json& it) {
    const int h = eng::jint(it, "heal", 0);
    if (h > 0) heal(h);
    const int m = eng::jint(it, "mp", 0);
    if (m > 0) mp = std::min(double(max_mp()), mp + m);
    const Json* b = eng::jget(it, "boost");
    // A new boost replaces the old one instead of adding to it. The end is stored in play time:
    // drunk at second 100 with s of 30, it ends at 130, and without s it lasts 60 seconds.
    if (b && b->is_object() && !b->empty())
        boost = Json{{"hit", eng::jint(*b, "hit", 0)},
                     {"acc", eng::jnum(*b, "acc", 0.0)},
                     {"until", play_seconds + eng::jnum(*b, "s", 60.0)}};
}

// An expired boost is not erased; comparing the clock with its end makes it read as 0. At exactly
// the end second it no longer counts.
int GameState::boost_hit() const {
    return play_seconds < eng::jnum(boost, "until", 0.0) ? eng::jint(boost, "hit", 0) : 0;
}

double GameState::boost_acc() const {
    return play_seconds < eng::jnum(boost, "until", 0.0) ? eng::jnum(boost, "acc", 0.0) : 0.0;
}

Json GameState::open_nest(eng::Rng& rng) {
    if (eng::jint64(inventory, "bird_nest", 0) < 1) return Json::object();
    const Json pick = Unlocks::open_nest(_data->unlocks, rng);
    const std::string id = eng::jstr(pick, "item");
    const Json* it = item_of(_data->items, id);
    // The pick is checked before the nest is taken, so a draw that names no known item costs the
    // player nothing.
    if (pick.empty() || !it) return Json::object();
    const int n = eng::jint(pick, "n", 1);
    add_item("bird_nest", -1);
    add_item(id, n);
    stat_add("nests_opened", 1);
    say(eng::strf("You open the nest: %d %s.", n, eng::jstr(*it, "name", id).c_str()));
    return pick;
}

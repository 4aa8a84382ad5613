/*
 * Answers which skill unlocks a level has reached and works out what they do in play: gem veins,
 * bird nests, felling, feasts and reforging. The table has two halves that share ids: entries
 * under "list" give the skill and level that open an unlock, and a section of the same name holds
 * its numbers. The chance functions test the level through has() first and then roll with numbers
 * from the section, some with a perk added. Nothing is stored here; random numbers come from the
 * caller's generator, so the number and order of draws affect what it gives next. validate()
 * checks the table against the other content tables and returns messages.
 */
#include "core/unlocks.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/perks.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Unlocks {

namespace {

// A missing level counts as 99. The same holds for the empty object find() gives for an unknown
// id, so has() with an unknown id passes only from level 99.
int entry_level(const Json& e) { return eng::jint(e, "level", 99); }

// A weighted entry that is no record has no item to give, so it takes no share.
double weight(const Json& e) {
    // A record without w weighs 1, and a negative weight counts as 0 so it cannot eat into the
    // others' shares.
    return e.is_object() ? std::max(0.0, eng::jnum(e, "w", 1.0)) : 0.0;
}

bool is_item(const Json& items, const std::string& id) {
    return !id.empty() && items.is_object() && items.contains(id);
}

// The first recipe with the id wins. No match gives an empty object, which callers test with
// empty().
const Json& find_recipe(const Json& recipes, const std::string& id) {
    if (!id.empty() && recipes.is_array())
        for (const Json& r : recipes)
            if (r.is_object() && eng::jstr(r, "id") == id) return r;
    return eng::empty_object();
}

const Json& section(const Json& table, std::string_view name) { return eng::jobj(table, name); }

}  // namespace

const Json& list(const Json& table) { return eng::jarr(table, "list"); }

const Json& find(const Json& table, std::string_view id) {
    if (id.empty()) return eng::empty_object();
    for (const Json& e : list(table))
        if (e.is_object() && text_of(e, "id") == id) return e;
    return eng::empty_object();
}

int level_of(const Json& table, std::string_view id) { return entry_level(find(table, id)); }

bool has(const Json& table, std::string_view id, int level) { return level >= level_of(table, id); }

// Stricter than has(): an id that is not in the list stays closed at every level.
bool open(const EffectSources& src, std::string_view id) {
    const Json& e = find(src.unlocks_data(), id);
    return !e.empty() && src.level(eng::jstr(e, "skill")) >= entry_level(e);
}

// Returns copies in rising level order; next_for relies on that order to find the nearest unlock.
std::vector<Json> for_skill(const Json& table, std::string_view skill) {
    std::vector<Json> out;
    for (const Json& e : list(table))
        if (e.is_object() && text_of(e, "skill") == skill) out.push_back(e);
    // Stable, so entries of the same level keep the order of the table.
    std::stable_sort(out.begin(), out.end(),
                     [](const Json& a, const Json& b) { return entry_level(a) < entry_level(b); });
    return out;
}

std::vector<Json> between(const Json& table, std::string_view skill, int before, int after) {
    std::vector<Json> out;
    for (Json& e : for_skill(table, skill)) {
        const int lv = entry_level(e);
        // The old level is left out and the new one included: going from 4 to 6 reports 5 and 6.
        // Calls that continue from the last level therefore report no entry twice.
        if (before < lv && lv <= after) out.push_back(std::move(e));
    }
    return out;
}

std::string new_text(const Json& table, std::string_view skill, int before, int after) {
    auto found = between(table, skill, before, after);
    if (found.empty()) return "";
    std::string out = "New: ";
    for (size_t i = 0; i < found.size(); ++i) {
        if (i) out += ", ";
        out += eng::jstr(found[i], "name");
    }
    return out;
}

// Shows every entry of the skill, reached ones marked [x] and the rest [ ], three spaces apart.
std::string skill_line(const Json& table, std::string_view skill, int level) {
    std::string out;
    const std::string name = skill_title(skill);
    for (const Json& e : for_skill(table, skill)) {
        if (!out.empty()) out += "   ";
        const int lv = entry_level(e);
        out += eng::strf("%s %s %d: %s", level >= lv ? "[x]" : "[ ]", name.c_str(), lv,
                         eng::jstr(e, "name").c_str());
    }
    return out;
}

Json next_for(const Json& table, std::string_view skill, int level) {
    // The first entry above the level is also the lowest such one, because the list is sorted. An
    // empty object means nothing is left to unlock.
    for (Json& e : for_skill(table, skill))
        if (entry_level(e) > level) return e;
    return Json::object();
}

// Adds up the key over all reached entries. With 0.1 at level 10 and 0.2 at level 30, a skill at
// 20 gives 0.1 and at 30 gives both.
double effect_in(const Json& table, const SkillLevels& levels, std::string_view key,
                 std::string_view skill) {
    double sum = 0.0;
    for (const Json& e : list(table)) {
        const Json* eff = eng::jget(e, "effect");
        if (!eff || !eff->is_object() || !eff->contains(key)) continue;
        const std::string_view own = text_of(e, "skill");
        // An empty skill argument sums over all skills, each entry still measured against the
        // level of its own skill.
        if (!skill.empty() && own != skill) continue;
        auto it = levels.find(own);
        // A skill with no recorded level counts as level 1, so its level 1 unlocks already work.
        const int lv = it == levels.end() ? 1 : it->second;
        if (lv >= entry_level(e)) sum += eng::jnum(*eff, key, 0.0);
    }
    return sum;
}

double effect_now(const EffectSources& src, std::string_view key, std::string_view skill) {
    return effect_in(src.unlocks_data(), src.levels, key, skill);
}

// Walks the weights until the fraction of the total is used up. With weights 1 and 3, a fraction
// of 0.5 starts r at 2; the first entry leaves 1, the second -2, so the second is drawn.
Json pick_at(const Json& weighted, double fraction) {
    if (!weighted.is_array()) return Json::object();
    double total = 0.0;
    for (const Json& e : weighted) total += weight(e);
    if (total <= 0.0) return Json::object();
    double r = fraction * total;
    for (const Json& e : weighted) {
        r -= weight(e);
        // Strictly below 0: at fraction 0 a leading entry of weight 0 leaves r at 0 and is passed
        // over.
        if (r < 0.0) return e;
    }
    // Rounding at the very top: the last entry that can be drawn at all, never a weight-0 one.
    for (auto it = weighted.rbegin(); it != weighted.rend(); ++it)
        if (weight(*it) > 0.0) return *it;
    return Json::object();
}

// The total is tested before the generator is asked, so a list with nothing to draw uses up no
// random number.
Json pick(const Json& weighted, eng::Rng& rng) {
    if (!weighted.is_array()) return Json::object();
    double total = 0.0;
    for (const Json& e : weighted) total += weight(e);
    if (total <= 0.0) return Json::object();
    return pick_at(weighted, rng.randf());
}

bool roll(double chance, eng::Rng& rng) { return rng.randf() < chance; }

// A single number is raised to at least 1 and anything unreadable counts as 1. The bounds of a
// pair are not raised, so [0, 2] keeps 0 as its low end.
int count_of(const Json& count, eng::Rng& rng) {
    if (count.is_array() && count.size() >= 2) {
        // A pair written backwards is ordered; a bound that is no number counts as 1.
        int lo = eng::as_int(count[0], 1), hi = eng::as_int(count[1], 1);
        if (lo > hi) std::swap(lo, hi);
        return rng.randi_range(lo, hi);
    }
    return eng::is_number(count) ? std::max(1, eng::as_int(count)) : 1;
}

// Below the level it returns without a draw. The perk is added to the table's chance before the
// multiplier applies: 0.05 plus 0.02 with mult 2 gives 0.14.
bool vein_reveals(const EffectSources& src, int mining_level, eng::Rng& rng, double mult) {
    const Json& t = src.unlocks_data();
    if (!has(t, "gem_veins", mining_level)) return false;
    const double chance =
        eng::jnum(section(t, "gem_veins"), "chance", 0.0) + Perks::v(src, "vein_chance", "mining");
    return roll(chance * mult, rng);
}

// Gives "" when the gem list is empty or has no weight above 0.
std::string pick_gem(const Json& table, eng::Rng& rng) {
    return eng::jstr(pick(eng::jarr(section(table, "gem_veins"), "gems"), rng), "item");
}

int vein_xp(const Json& table) { return eng::jint(section(table, "gem_veins"), "xp", 0); }

std::string prospect_text(std::string_view rock, std::string_view item, double seconds) {
    // Rounded up, so a rock with 0.2 seconds left reads 1s and not 0s.
    double up = std::ceil(seconds);
    // Converting a double outside the range of int is undefined, so the value is bounded first.
    // The negated comparison also catches NaN, which any plain comparison would let through.
    if (!(up > -1e9)) up = -1e9;
    if (up > 1e9) up = 1e9;
    return eng::strf("%.*s: holds %.*s. Back in %ds.", int(rock.size()), rock.data(),
                     int(item.size()), item.data(), int(up));
}

bool is_tree(const Json& node) {
    return eng::jstr(node, "skill") == "woodcutting" && eng::jstr(node, "tool") == "axe";
}

// Follows the same pattern as vein_reveals: level gate, then table chance plus perk, then the
// multiplier.
bool nest_drops(const EffectSources& src, int woodcutting_level, eng::Rng& rng, double mult) {
    const Json& t = src.unlocks_data();
    if (!has(t, "bird_nests", woodcutting_level)) return false;
    const double chance = eng::jnum(section(t, "bird_nests"), "chance", 0.0) +
                          Perks::v(src, "nest_chance", "woodcutting");
    return roll(chance * mult, rng);
}

// Draws the item first and its count second. An entry without n gives 1 and takes no second draw;
// a nest with nothing to draw gives an empty object.
Json open_nest(const Json& table, eng::Rng& rng) {
    Json e = pick(eng::jarr(section(table, "bird_nests"), "nest"), rng);
    if (e.empty()) return Json::object();
    const Json* n = eng::jget(e, "n");
    return Json{{"item", eng::jstr(e, "item")}, {"n", n ? count_of(*n, rng) : 1}};
}

bool fell_doubles(const Json& table, int woodcutting_level, eng::Rng& rng) {
    if (!has(table, "fell", woodcutting_level)) return false;
    return roll(eng::jnum(section(table, "fell"), "chance", 0.0), rng);
}

// Held at 2 or more, so a tree that fell_doubles picked pays at least double whatever the table
// says.
int fell_mult(const Json& table) { return std::max(2, eng::jint(section(table, "fell"), "mult", 2)); }

bool needs_bite(const Json& node) { return eng::jbool(node, "bite_required"); }

// An empty object stands both for a level too low and for a table without a boost.
Json feast_boost(const Json& table, int cooking_level) {
    if (!has(table, "feast", cooking_level)) return Json::object();
    return eng::jobj(section(table, "feast"), "boost");
}

bool is_stew(const Json& recipe) { return eng::jbool(recipe, "stew"); }
bool is_feast(const Json& recipe) { return eng::jbool(recipe, "feast"); }

int max_stars(const Json& table) { return eng::jint(section(table, "reforge"), "max_stars", 3); }

int armor_star_tier(const Json& table) {
    return eng::jint(section(table, "reforge"), "armor_star_tier", 1);
}

// An item of kind tool counts only if it also has a tool field; weapons and armor need nothing
// more.
bool reforgeable(const Json& item) {
    const std::string kind = eng::jstr(item, "kind");
    return kind == "weapon" || kind == "armor" || (kind == "tool" && eng::jhas(item, "tool"));
}

double star_bonus(const EffectSources& src, int stars) {
    const Json& t = src.unlocks_data();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const int n = std::clamp(stars, 0, std::max(0, max_stars(t)));
    // The perk scales the bonus instead of adding to it. Five stars with a maximum of 3, 0.1 per
    // star and a perk of 0.5 give 3 * 0.1 * 1.5 = 0.45.
    return n * eng::jnum(section(t, "reforge"), "bonus_per_star", 0.0) *
           (1.0 + Perks::v(src, "star_power", "smithing"));
}

std::string star_text(const Json& table, int stars) {
    const int n = std::min(stars, max_stars(table));
    // The test for 0 or less comes first because a negative count turned into size_t would ask for
    // a huge string.
    return n <= 0 ? "no stars" : std::string(size_t(n), '*');
}

// The stars argument is what the item has now, and it indexes the price of the next one. With
// bars_per_star [2, 4, 6], one star and a cut of 1.9, the price is 4 - 1 = 3 bars. An empty object
// means the item cannot be reforged further.
Json reforge_cost(const EffectSources& src, const Json& item, int stars) {
    const Json& t = src.unlocks_data();
    const Json& reforge = section(t, "reforge");
    const Json& steps = eng::jarr(reforge, "bars_per_star");
    // Both limits matter: the star maximum is a rule of the game, and the array size keeps the
    // index below in range.
    if (stars < 0 || stars >= max_stars(t) || size_t(stars) >= steps.size()) return Json::object();
    // JSON keys are text, so the tier number is turned into a string for the lookup; an item
    // without a tier uses "1".
    const std::string bar = eng::jstr(eng::jobj(reforge, "bar_for_tier"), std::to_string(eng::jint(item, "tier", 1)));
    if (bar.empty()) return Json::object();
    // Bounded so that the cast to a whole number below stays in range.
    const double cut = std::clamp(Perks::v(src, "bar_cut", "smithing"), -1e9, 1e9);
    const int64_t n = eng::as_int64(steps[size_t(stars)], 0) - int64_t(cut);  // whole part of the cut
    Json cost = Json::object();
    // However large the cut, a reforge costs at least one bar.
    cost[bar] = std::max<int64_t>(1, n);
    return cost;
}

// Builds one recipe record for each item in the bag that can take another star. The inputs hold
// only the bars, and the item itself appears as the output. The needed level is written into the
// record but not tested here.
std::vector<Json> reforge_recipes(const EffectSources& src, const Json& bag, const Json& items,
                                  const Json& stars) {
    std::vector<Json> out;
    if (!bag.is_object() || !items.is_object()) return out;
    std::vector<std::string> ids;
    for (auto it = bag.begin(); it != bag.end(); ++it) ids.push_back(it.key());
    // Sorted so that the order of the rows does not depend on how the bag is stored.
    std::sort(ids.begin(), ids.end());
    const Json& t = src.unlocks_data();
    for (const std::string& id : ids) {
        if (eng::jint64(bag, id, 0) <= 0 || !items.contains(id)) continue;
        const Json& item = items[id];
        if (!reforgeable(item)) continue;
        const int now = eng::jint(stars, id, 0);
        Json cost = reforge_cost(src, item, now);
        // Items at full stars, or of a tier with no bar assigned, get no row.
        if (cost.empty()) continue;
        Json r = Json::object();
        r["id"] = "reforge_" + id;
        r["reforge"] = true;
        r["skill"] = "smithing";
        r["level"] = level_of(t, "reforge");
        r["station"] = "anvil";
        r["inputs"] = std::move(cost);
        r["output"] = id;
        r["xp"] = eng::jint(section(t, "reforge"), "xp", 0);
        r["stars"] = now;
        out.push_back(std::move(r));
    }
    return out;
}

// Collects every problem instead of stopping at the first, so one entry can add several messages.
std::vector<std::string> validate(const Json& table, const Json& items, const Json& nodes,
                                  const Json& recipes, const std::vector<std::string>& skills) {
    std::vector<std::string> out;
    auto say = [&](std::string s) { out.push_back("unlocks.json: " + s); };
    std::set<std::string> seen;
    for (const Json& e : list(table)) {
        const std::string id = eng::jstr(e, "id");
        const char* cid = id.c_str();
        // The insert fails for an id seen before; an empty id is reported without being added.
        if (id.empty() || !seen.insert(id).second) say(eng::strf("bad or duplicate id '%s'", cid));
        const std::string skill = eng::jstr(e, "skill");
        if (std::find(skills.begin(), skills.end(), skill) == skills.end())
            say(eng::strf("%s unknown skill", cid));
        // The default here is 0, not the 99 used in play, so an entry without a level fails the
        // range test.
        const int level = eng::jint(e, "level", 0);
        if (level < 1 || level > 99) say(eng::strf("%s level must be 1-99", cid));
        if (eng::jstr(e, "name").empty()) say(eng::strf("%s needs a name", cid));
        if (const Json* eff = eng::jget(e, "effect")) {
            if (!eff->is_object()) {
                say(eng::strf("%s effect must be an object", cid));
            } else {
                for (auto it = eff->begin(); it != eff->end(); ++it) {
                    const char* k = it.key().c_str();
                    // The key sell_bonus is refused for unlocks even if Perks accepts it.
                    if (!Perks::is_key(it.key()) || it.key() == "sell_bonus")
                        say(eng::strf("%s unknown effect key %s", cid, k));
                    if (eng::as_num(*it, 0.0) <= 0.0)
                        say(eng::strf("%s effect %s must be above 0", cid, k));
                }
            }
        }
        if (const Json* rv = eng::jget(e, "recipe")) {
            // This text is for the messages only: a value that is not a string is shown as its raw
            // JSON.
            const std::string rid = eng::as_str(*rv, rv->dump());
            const Json& r = find_recipe(recipes, eng::as_str(*rv));
            if (r.empty()) {
                say(eng::strf("%s recipe %s is not in recipes.json", cid, rid.c_str()));
            } else if (eng::jstr(r, "skill") != skill || eng::jint(r, "level", 0) != level) {
                say(eng::strf("%s must match the skill and level of recipe %s", cid, rid.c_str()));
            }
        }
    }
    // The functions above look unlocks up by id, and a missing entry would quietly count as level
    // 99.
    for (std::string_view id : REQUIRED)
        if (find(table, id).empty())
            say(eng::strf("list needs an entry with id %.*s", int(id.size()), id.data()));
    for (const Json& g : eng::jarr(section(table, "gem_veins"), "gems"))
        if (!is_item(items, eng::jstr(g, "item")))
            say(eng::strf("gem %s is not in items.json", eng::jstr(g, "item").c_str()));
    for (const Json& n : eng::jarr(section(table, "bird_nests"), "nest"))
        if (!is_item(items, eng::jstr(n, "item")))
            say(eng::strf("nest item %s is not in items.json", eng::jstr(n, "item").c_str()));
    for (const char* sec : {"stews", "feast"})
        for (const Json& rid : eng::jarr(section(table, sec), "recipes"))
            if (find_recipe(recipes, eng::as_str(rid)).empty())
                say(eng::strf("%s recipe %s is not in recipes.json", sec,
                              eng::as_str(rid, rid.dump()).c_str()));
    const Json& reforge = section(table, "reforge");
    for (const Json& bar : eng::jobj(reforge, "bar_for_tier"))
        if (!is_item(items, eng::as_str(bar)))
            say(eng::strf("reforge bar %s is not in items.json", eng::as_str(bar, bar.dump()).c_str()));
    // reforge_cost gives no price past the end of bars_per_star, so a star without a number could
    // never be bought.
    if (eng::jint(reforge, "max_stars", 0) > int(eng::jarr(reforge, "bars_per_star").size()))
        say("reforge bars_per_star needs one number per star");
    // One node with the flag is enough; a nodes table that is not an object counts as having none.
    bool bite = false;
    if (nodes.is_object())
        for (const Json& n : nodes) bite = bite || needs_bite(n);
    if (!bite) say("no node has bite_required (the harpoon spot)");
    return out;
}

}  // namespace Unlocks

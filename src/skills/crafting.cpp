/*
 * Turns recipe records into answers about crafting: which ones a station offers, whether and how
 * often one can be made, and what a single craft yields. Recipes, bag and tuning stay JSON and are
 * read with defaults, so a missing number takes a fallback instead of stopping the call. can_craft
 * and can_make_count share the level rule and input_count, so they agree on what one craft costs.
 * craft tests neither level nor bag: callers check first, then apply the returned output, xp,
 * bonus and refund themselves. validate_recipes stands apart and only reports on the content.
 */
#include "skills/crafting.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/data_checks.hpp"
#include "core/ids.hpp"
#include "core/perks.hpp"
#include "core/unlocks.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Crafting {

namespace {

template <typename List>
bool one_of(const List& list, std::string_view s) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

// With an items table that is not an object every id counts as unknown, so validation then reports
// each output and input.
bool is_item(const Json& items, const std::string& id) {
    return !id.empty() && items.is_object() && items.contains(id);
}

std::string spaced(std::string id) {
    std::replace(id.begin(), id.end(), '_', ' ');
    return id;
}

}  // namespace

// A count of 0 or -3 becomes 1, which also keeps can_make_count from dividing by zero.
int64_t input_count(const Json& count) { return std::max<int64_t>(1, eng::as_int64(count, 1)); }

// Hands out copies in the order of the table, so the result stays valid when the table changes.
std::vector<Json> recipes_for(const Json& recipes, std::string_view station) {
    std::vector<Json> out;
    if (recipes.is_array())
        for (const Json& r : recipes)
            if (r.is_object() && eng::jstr(r, "station") == station) out.push_back(r);
    return out;
}

// The level is tested before the bag, so someone short of both reads about the level. An empty
// inputs object passes on level alone.
CraftCheck can_craft(const Json& recipe, int level, const Json& bag) {
    const int need = eng::jint(recipe, "level", 0);
    if (level < need)
        return {false, eng::strf("You need %s level %d.",
                                 skill_title(eng::jstr(recipe, "skill")).c_str(), need)};
    const Json& inputs = eng::jobj(recipe, "inputs");
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        const int64_t count = input_count(*it);
        if (eng::jint64(bag, it.key(), 0) < count)
            return {false, eng::strf("You need %lld x %s.", (long long)count,
                                     spaced(it.key()).c_str())};
    }
    return {true, ""};
}

// With the fallback numbers, level 10 on a level 5 recipe gives 0.35 - 0.015 * 5 = 0.275. Below
// the recipe's level the difference is negative and the chance rises above the base.
double burn_chance(const EffectSources& src, const Json& start, int level, int recipe_level) {
    if (Perks::on(src, "no_burn", "cooking")) return 0.0;
    const double margin = Perks::v(src, "burn_margin", "cooking");
    // The clamp has to come before the cast, since casting a double outside the integer's range is
    // undefined. A margin of 0.9 becomes 0 and has no effect.
    const long long m = (long long)std::clamp(margin, -1e9, 1e9);  // whole part, cut toward zero
    const long long above = (long long)level - recipe_level;
    if (m > 0 && above >= m) return 0.0;
    const double base = eng::jnum(start, "burn_base", 0.35);
    const double per = eng::jnum(start, "burn_per_level", 0.015);
    return std::max(0.0, base - per * double(above));
}

CraftResult craft(const EffectSources& src, const Json& start, const Json& recipe, int level,
                  eng::Rng& rng) {
    CraftResult r;
    // The draw is spent even when the chance is 0, so a no_burn perk does not shift the draws that
    // follow. A recipe without can_burn spends none here.
    if (eng::jbool(recipe, "can_burn")) {
        const double chance = burn_chance(src, start, level, eng::jint(recipe, "level", 0));
        r.burnt = rng.randf() < chance;
    }
    // A burnt craft leaves early: xp, buff, bonus and refund keep their empty defaults and their
    // perks are not rolled.
    if (r.burnt) {
        r.output = eng::jstr(start, "burnt_output");
        if (r.output.empty())
            eng::log_warn(eng::strf("start.json has no burnt_output: burnt %s gives nothing",
                                    eng::jstr(recipe, "id").c_str()));
        return r;
    }
    r.output = eng::jstr(recipe, "output");
    r.xp = std::max(0, eng::jint(recipe, "xp", 0));
    if (Unlocks::is_feast(recipe)) {
        Json boost = Unlocks::feast_boost(src.unlocks_data(), level);
        if (!boost.empty()) {
            // A feast_time of 0.25 turns 60 seconds into 75. The other fields of the boost pass
            // through as they are.
            boost["s"] = eng::jnum(boost, "s", 60.0) * (1.0 + Perks::v(src, "feast_time", "cooking"));
            r.buff = std::move(boost);
        }
    }
    const std::string skill = eng::jstr(recipe, "skill");
    // These two perks are looked up under the recipe's own skill, while feast_time is read under
    // cooking. Swapping the two rolls would change the results of a seeded run.
    r.bonus = Perks::roll(Perks::v(src, "double_make", skill), rng) ? 1 : 0;
    r.refund = Perks::roll(Perks::v(src, "refund", skill), rng);
    return r;
}

// With cap 50, 7 of an input taken by twos and 12 of one taken by threes, the limits are 3 and 4,
// so the answer is 3. A negative bag amount counts as 0, and a recipe with no inputs gives the cap
// itself.
int can_make_count(const Json& recipe, int level, const Json& bag, int cap) {
    if (level < eng::jint(recipe, "level", 0)) return 0;
    int64_t n = eng::jbool(recipe, "reforge") ? 1 : cap;
    const Json& inputs = eng::jobj(recipe, "inputs");
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        n = std::min(n, std::max<int64_t>(0, eng::jint64(bag, it.key(), 0)) / input_count(*it));
    return int(std::max<int64_t>(0, n));
}

std::vector<std::string> validate_recipes(const Json& recipes, const Json& items) {
    std::vector<std::string> out;
    if (!recipes.is_array()) return out;
    auto say = [&](std::string s) { out.push_back("recipes.json: " + s); };
    // Whole parts are compared as doubles, so -0.5 counts as 0 and a huge number never wraps.
    auto whole = [](const Json* v) { return std::trunc(eng::as_num(*v)); };
    std::set<std::string> seen;
    for (const Json& r : recipes) {
        if (!r.is_object()) {
            say("? must be an object");
            continue;
        }
        const Json* idv = eng::jget(r, "id");
        // A recipe without an id appears as "?" in the texts and stays out of the duplicate test,
        // so two of them do not clash.
        const std::string raw = idv ? json_text(*idv) : "";
        const std::string id = raw.empty() ? "?" : raw;
        const char* cid = id.c_str();
        if (!raw.empty() && !seen.insert(raw).second) say(eng::strf("duplicate id %s", cid));
        if (!one_of(RECIPE_SKILLS, eng::jstr(r, "skill"))) say(eng::strf("%s unknown skill", cid));
        if (!one_of(STATIONS, eng::jstr(r, "station"))) say(eng::strf("%s unknown station", cid));
        const Json* output = eng::jget(r, "output");
        if (!output || !output->is_string() || !is_item(items, output->get<std::string>()))
            say(eng::strf("%s unknown output %s", cid, checks::shown(output).c_str()));
        const Json* inputs = eng::jget(r, "inputs");
        if (!inputs || !inputs->is_object() || inputs->empty()) {
            say(eng::strf("%s needs inputs", cid));
        } else {
            for (auto it = inputs->begin(); it != inputs->end(); ++it)
                if (!is_item(items, it.key())) say(eng::strf("%s unknown input %s", cid, it.key().c_str()));
        }
        // A second walk, so that the unknown names of a recipe are listed before its bad counts. A
        // count of 0.5 is refused because its whole part is 0.
        if (inputs && inputs->is_object())
            for (auto it = inputs->begin(); it != inputs->end(); ++it)
                if (!eng::is_number(*it) || whole(&*it) <= 0)
                    say(eng::strf("%s input %s count must be >= 1", cid, it.key().c_str()));
        // The default of 0 lies outside the range, so a missing level is reported too.
        const int level = eng::jint(r, "level", 0);
        if (level < 1 || level > 99) say(eng::strf("%s level must be 1-99", cid));
        const Json* xp = eng::jget(r, "xp");
        if (!xp || !eng::is_number(*xp) || whole(xp) < 0) say(eng::strf("%s xp must be a number >= 0", cid));
    }
    return out;
}

}  // namespace Crafting

/*
 * Prepares the texts and button states for a chosen recipe and times a run of crafts. The details
 * are rebuilt from the recipe, tables, skill level and bag on each call, with nothing kept between
 * calls. Batch does no crafting itself: the caller feeds it frame time until advance() returns
 * true, makes one item, and reports the outcome with made(), which restarts the timer or ends the
 * run. The counters survive the end of a run, so the summary can be read until the next start().
 */
#include "skills/craft_plan.hpp"

#include <algorithm>
#include <cmath>

#include "core/combat.hpp"
#include "core/rounding.hpp"
#include "core/ui_theme_core.hpp"
#include "core/unlocks.hpp"
#include "engine/util/strings.hpp"
#include "skills/crafting.hpp"

using eng::Json;

namespace CraftPlan {

namespace {

int pct(double fraction) { return round_int(fraction * 100.0); }

// The contains test must come first, since the const operator[] may not be used with a missing
// key. An unknown id gets the empty object, whose fields all read as defaults. The reference
// points into items otherwise, so the table must outlive it.
const Json& item_of(const Json& items, const std::string& id) {
    return id.empty() || !items.is_object() || !items.contains(id) ? eng::empty_object() : items[id];
}

const Json& or_empty(const Json* j) { return j ? *j : eng::empty_object(); }

// What the item's kind adds to the "Gives:" line, or "".
std::string kind_part(const Json& item, const Json& combat) {
    const std::string kind = eng::jstr(item, "kind");
    const int tier = eng::jint(item, "tier", 1);
    if (kind == "food") return eng::strf("heals %d", eng::jint(item, "heal", 0));
    if (kind == "weapon") return eng::strf("sword tier %d", tier);
    if (kind == "armor")
        return eng::strf("blocks %d%% of monster hits (%s)", pct(Combat::armor_reduce(tier, combat)),
                         eng::jstr(item, "slot").c_str());
    // A tool without a "tool" field falls through and adds nothing.
    if (kind == "tool" && eng::jhas(item, "tool"))
        return eng::strf("%s tier %d", eng::jstr(item, "tool").c_str(), tier);
    if (kind == "trap") return eng::strf("trap tier %d (better catch odds)", tier);
    return "";
}

}  // namespace

// Time for one craft; a furnace, like any station not named here, takes 0.8.
double craft_seconds(std::string_view station) {
    if (station == "fire") return 0.9;
    if (station == "anvil") return 0.7;
    return 0.8;
}

std::string station_title(std::string_view station) {
    if (station == "fire") return "Cooking fire";
    if (station == "furnace") return "Furnace";
    if (station == "anvil") return "Anvil";
    return skill_title(station);
}

std::string working_word(std::string_view station) {
    if (station == "fire") return "Cooking...";
    if (station == "furnace") return "Smelting...";
    if (station == "anvil") return "Hammering...";
    return "Working...";
}

std::string item_name(const Json& items, const std::string& id) {
    // An item without a name is shown by its id.
    return eng::jstr(item_of(items, id), "name", id);
}

std::string row_label(const EffectSources& src, const Json& items, const Json& recipe) {
    const std::string name = item_name(items, eng::jstr(recipe, "output"));
    // Reforging raises an existing item by one star, so its row shows the step, such as the texts
    // for 1 and 2 stars, in place of a level.
    if (!eng::jbool(recipe, "reforge")) return eng::strf("%s  (Lv %d)", name.c_str(), eng::jint(recipe, "level", 0));
    const int stars = eng::jint(recipe, "stars", 0);
    const Json& t = src.unlocks_data();
    return eng::strf("%s  %s -> %s", name.c_str(), Unlocks::star_text(t, stars).c_str(),
                     Unlocks::star_text(t, stars + 1).c_str());
}

std::string gives_line(const EffectSources& src, const Tables& t, const Json& recipe) {
    const Json& items = or_empty(t.items);
    const Json& combat = or_empty(t.combat);
    const std::string skill = eng::jstr(recipe, "skill");
    const int level = src.level(skill);
    const Json& item = item_of(items, eng::jstr(recipe, "output"));
    std::vector<std::string> parts;
    parts.push_back(eng::strf("+%d %s xp", eng::jint(recipe, "xp", 0), skill_title(skill).c_str()));
    if (eng::jbool(recipe, "reforge")) {
        // An armor star is worded as blocked hits; on a weapon or anything else it is a hit
        // chance.
        if (eng::jstr(item, "kind") == "armor")
            parts.push_back(eng::strf("+1 star: blocks %d%% more while worn",
                                      pct(Combat::armor_reduce(Unlocks::armor_star_tier(src.unlocks_data()), combat))));
        else
            parts.push_back(eng::strf("+1 star: +%d%% %s", pct(Unlocks::star_bonus(src, 1)),
                                      eng::jstr(item, "kind") == "weapon" ? "hit chance" : "gather hit chance"));
    }
    if (Unlocks::is_feast(recipe)) {
        const Json& boost = Unlocks::feast_boost(src.unlocks_data(), level);
        // An empty boost means there is no buff to announce at this level.
        if (!boost.empty())
            parts.push_back(eng::strf("a buff: +%d max hit, +%d%% hit chance", eng::jint(boost, "hit", 0),
                                      pct(eng::jnum(boost, "acc", 0.0))));
    }
    // Kinds with nothing to say return "", which must not reach the list or it would leave a stray
    // comma.
    if (std::string k = kind_part(item, combat); !k.empty()) parts.push_back(std::move(k));
    if (eng::jbool(recipe, "can_burn")) {
        const double chance = Crafting::burn_chance(src, or_empty(t.start), level, eng::jint(recipe, "level", 0));
        if (chance > 0) parts.push_back(eng::strf("%d%% chance to burn", pct(chance)));
    }
    std::string out = "Gives: ";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

Details details(const EffectSources& src, const Tables& t, const Json* recipe, const Json& bag, bool busy,
                bool touch) {
    Details d;
    d.make_one.label = UiThemeCore::with_key("Make 1", touch);
    d.make_all.label = UiThemeCore::with_key("Make all", touch);
    // With nothing selected only the two button labels are filled in.
    if (!recipe) return d;
    const Json& items = or_empty(t.items);
    const std::string skill = eng::jstr(*recipe, "skill");
    const int level = src.level(skill), need = eng::jint(*recipe, "level", 0);
    // This one count drives the headline and both buttons, so they agree with each other.
    const int n = Crafting::can_make_count(*recipe, level, bag, MAX_BATCH);
    d.icon = eng::jstr(*recipe, "output");
    d.name = item_name(items, d.icon);
    d.count.text = n > 0 ? eng::strf("You can make %d", n) : "You can't make this yet";
    d.level = {eng::strf("%s level %d  (you: %d)", skill_title(skill).c_str(), need, level),
               level >= need ? Tone::good : Tone::bad};
    d.needs = "Needs:";
    const Json& inputs = eng::jobj(*recipe, "inputs");
    // Inputs appear in the order the recipe lists them. One absent from the bag counts as 0, and
    // each line gets its own tone, so the player sees which ingredient is short.
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        const int64_t have = eng::jint64(bag, it.key(), 0), want = Crafting::input_count(*it);
        d.inputs.push_back({eng::strf("%s   %lld / %lld", item_name(items, it.key()).c_str(), (long long)have,
                                      (long long)want),
                            have >= want ? Tone::good : Tone::bad, it.key()});
    }
    d.gives = gives_line(src, t, *recipe);
    // While a batch runs, the second button becomes Stop and stays enabled whatever the bag holds.
    // Returning here keeps the count rules below from overwriting that.
    if (busy) {
        d.make_one.enabled = false;
        d.make_all = {UiThemeCore::with_key("Stop", touch), true};
        return d;
    }
    d.make_one.enabled = n > 0;
    // For a single item Make 1 already does the job.
    d.make_all.enabled = n > 1;
    if (n > 1) {
        // The 8 is the length of "Make all", so the two must change together. It relies on
        // with_key keeping that text in front; what remains goes after the count, as in "Make all
        // (5)" plus the tag.
        const std::string key = UiThemeCore::with_key("Make all", touch).substr(8);  // the key tag, if any
        d.make_all.label = eng::strf("Make all (%d)", n) + key;
    }
    return d;
}

// --- batch ---

void Batch::start(Json recipe, int count, double seconds) {
    // Starting again simply replaces a batch that is still running, counters included.
    _recipe = std::move(recipe);
    _busy = true;
    _left = std::max(1, count);
    _made = _burnt = 0;
    // percent() divides by this, so a zero or negative time falls back to 0.8.
    _total = seconds > 0 ? seconds : 0.8;
    _t = 0;
}

// Does not reset the timer, so it keeps returning true until made() is called.
bool Batch::advance(double dt) {
    if (!_busy) return false;
    _t += std::max(0.0, dt);
    return _t + 1e-9 >= _total;  // sums of frame times drift
}

// A report after the batch has ended is ignored. A failed craft ends the batch without being
// counted.
void Batch::made(bool ok, bool burnt, int can_make_now) {
    if (!_busy) return;
    if (!ok) {
        _busy = false;
        return;
    }
    ++_made;
    // A burnt item is counted in _made as well, so the good ones are _made - _burnt.
    if (burnt) ++_burnt;
    --_left;
    // Stops when the order is filled or the ingredients run out. Otherwise the timer restarts from
    // zero, and time beyond the last craft is not carried over.
    if (_left <= 0 || can_make_now <= 0) _busy = false;
    else _t = 0;
}

// The last frame usually overshoots _total, hence the clamp.
double Batch::percent() const { return std::clamp(100.0 * _t / _total, 0.0, 100.0); }

std::string Batch::summary(const std::string& name) const {
    // A single craft, or none, gets no summary.
    if (_made <= 1) return "";
    // Five made with two burnt reads "Made 3 <name>  (2 burnt)". The inner string lives until the
    // whole expression ends, so its c_str() is still valid inside the call.
    return eng::strf("Made %d %s%s", _made - _burnt, name.c_str(),
                     _burnt ? eng::strf("  (%d burnt)", _burnt).c_str() : "");
}

}  // namespace CraftPlan

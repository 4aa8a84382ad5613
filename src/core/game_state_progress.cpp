// Progress hooks: the task board, secrets and chests, awards, titles and the villagers' memory.
// What a task, award or bot makes of an event is the progress rules' judgement.
#include <algorithm>
#include <cmath>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/mon_variants.hpp"
#include "core/perks.hpp"
#include "core/prestige.hpp"
#include "core/progress_rules.hpp"
#include "core/secrets.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// Only the presence of a key counts, not its value: an entry set to false is still listed.
// Anything other than an object gives an empty list.
Json keys_of(const Json& map) {
    Json out = Json::array();
    if (map.is_object())
        for (auto it = map.begin(); it != map.end(); ++it) out.push_back(it.key());
    return out;
}

// An unknown id gives an empty object, so callers can read fields with their defaults. The result
// refers into the award table and is not a copy.
const Json& award(const Json& awards, const std::string& id) {
    for (const Json& a : eng::jarr(awards, "list"))
        if (eng::jstr(a, "id") == id) return a;
    return eng::empty_object();
}

std::string item_name(const Json& items, const std::string& id) {
    return eng::jstr(eng::jobj(items, id), "name", id);
}

}  // namespace

// Without rules of its own, a game state uses one default object that lives for the whole program
// and is shared by all such states.
ProgressRules& GameState::progress_rules() const {
    static ProgressRules defaults;
    return _progress ? *_progress : defaults;
}

// --- the task board ---

void GameState::refresh_tasks() { tasks = progress_rules().tasks_ensure(tasks, _data->tasks, _levels()); }

void GameState::refill_tasks() { progress_rules().tasks_refill(tasks, _data->tasks, _levels()); }

void GameState::task_event(const Json& ev) {
    if (eng::jarr(tasks, "list").empty()) return;
    ProgressRules& rules = progress_rules();
    // The rules answer with positions in the list. The list is looked up again for each one and
    // its size checked, so no reference or index is trusted across the calls in between. Only
    // tasks that are done are announced; claiming them happens elsewhere.
    for (size_t pos : rules.tasks_on_event(tasks, ev)) {
        const Json& list = eng::jarr(tasks, "list");
        if (pos >= list.size() || !rules.task_done(list[pos])) continue;
        const std::string text = rules.task_text(list[pos], _data->items, _data->monsters);
        say(eng::strf("Board task done: %s. Claim it in town.", text.c_str()));
    }
}

// --- secrets, chests, walls and bosses ---

void GameState::secret_event(std::string_view kind, const Json& value) {
    const Json& table = _data->secrets;
    for (const std::string& id : Secrets::matching(table, kind, value)) {
        if (id.empty() || eng::jbool(secrets, id)) continue;
        // Marked before anything is announced, for two reasons. The counter text then includes
        // this secret, and a nested event raised by the calls below cannot find the same one
        // twice.
        secrets[id] = true;
        std::string name = id;
        for (const Json& s : Secrets::list(table))
            if (eng::jstr(s, "id") == id) name = eng::jstr(s, "name", id);
        std::string count = Secrets::counter_text(table, secrets);
        // The prefix is 14 characters long including its last space, so a text such as "Secrets
        // found 3/20" is shown as "3/20". Other wording passes unchanged.
        if (eng::starts_with(count, "Secrets found ")) count = count.substr(14);
        say(eng::strf("Secret found: %s!  (%s)", name.c_str(), count.c_str()));
        _play("quest_done");
        secret_news.push_back(name);
        secret_found.emit(id, name);
        progress_rules().play_log("secret", Json{{"id", id}, {"name", name}});
        check_achievements();
    }
}

// On refusal the reason is said and the result is returned with nothing changed. Otherwise the
// result describes the reward, which has already been paid out here, so the caller must not pay it
// again.
Json GameState::open_chest(std::string_view map, Cell cell) {
    Json r = Secrets::chest_reward(_data->secrets, chests_open, map, cell);
    if (!eng::jbool(r, "ok")) {
        say(eng::jstr(r, "why"));
        return r;
    }
    // The chest is marked before its reward is handed out. The size sent to the secrets further
    // down therefore includes it: opening the third chest reports 3.
    chests_open[Secrets::key(map, cell)] = true;
    const int64_t coins_in = eng::jint64(r, "coins", 0);
    if (coins_in > 0) add_coins(coins_in);
    const std::string item = eng::jstr(r, "item");
    // An item missing from the item table is skipped, yet the chest still counts as opened.
    if (!item.empty() && eng::jhas(_data->items, item)) add_item(item, eng::jint64(r, "n", 1));
    stat_add("chests_opened");
    say(eng::strf("You open the chest: %s!", eng::jstr(r, "name").c_str()));
    secret_event("chests", Json(int64_t(chests_open.size())));
    return r;
}

void GameState::open_wall(std::string_view map, Cell cell) {
    const std::string k = Secrets::key(map, cell);
    // Counted once: the world opens a known wall again on every build.
    if (eng::jbool(walls_open, k)) return;
    walls_open[k] = true;
    stat_add("walls_cracked");
}

// Bosses are kept by name, so beating one again only rewrites its flag. The keys feed the bosses
// set of the award snapshot.
void GameState::beat_boss(std::string_view boss_name) {
    beaten_bosses[std::string(boss_name)] = true;
    check_achievements();
}

// --- awards ---

void GameState::_island_counts(int64_t& placed, bool& trophy_full) {
    ProgressRules& rules = progress_rules();
    const std::string& text = _data->home_text();
    if (!_island_known || text != _island_text) {
        _island_text = text;
        _island_placed = rules.placed_count(text, _data->legend);
        _island_shelves = rules.trophy_shelves(text, _data->legend);
        _island_known = true;
    }
    placed = _island_placed;
    trophy_full = _island_shelves > 0 && rules.shelves_full(_island_shelves, party, box, upgrades);
}

// Gathers what the award rules may ask about into one value. It is not a pure read: traits_found
// is refreshed first, so that traits of monsters held now stay recorded after those monsters
// leave.
Json GameState::achievement_snapshot() {
    traits_found = _traits_log();
    ProgressRules& rules = progress_rules();

    Json perk_counts = Json::object();
    for (auto s : SKILLS) perk_counts[std::string(s)] = Perks::count(perks, s);
    // The two island figures go into a copy, so they are seen by the award rules but never become
    // part of the stored statistics.
    Json stat_copy = stats.is_object() ? stats : Json::object();
    int64_t placed = 0;
    bool full = false;
    _island_counts(placed, full);
    stat_copy["home_placed"] = placed;
    stat_copy["trophy_full"] = full ? 1 : 0;

    // The collection log: species of the table (no "_" ids) and items, each once.
    Json caught = Json::array(), types = Json::array();
    int64_t owned = 0, total = 0;
    auto in_team = [this](const std::string& id) {
        for (const MonsterList* list : {&party, &box})
            for (const MonsterPtr& m : *list)
                if (m && m->id == id) return true;
        return false;
    };
    for (auto it = _data->monsters.begin(); _data->monsters.is_object() && it != _data->monsters.end(); ++it) {
        if (eng::starts_with(it.key(), "_")) continue;
        ++total;
        // A species counts if it was recorded as caught or if one is in the party or box now.
        // Species and items share one pair of totals: 2 of 10 species and 5 of 40 items make a log
        // of 7 out of 50.
        if (!eng::jbool(caught_ids, it.key()) && !in_team(it.key())) continue;
        ++owned;
        caught.push_back(it.key());
        const std::string type = eng::jstr(it.value(), "type");
        if (!type.empty() && std::find(types.begin(), types.end(), Json(type)) == types.end()) types.push_back(type);
    }
    for (auto it = _data->items.begin(); _data->items.is_object() && it != _data->items.end(); ++it) {
        ++total;
        if (eng::jbool(found_items, it.key())) ++owned;
    }

    Json sets = Json::object();
    sets["armor_sets"] = armor_sets_worn();
    sets["bosses"] = keys_of(beaten_bosses);
    sets["caught"] = std::move(caught);
    sets["caught_types"] = std::move(types);
    sets["visited"] = keys_of(visited);
    sets["variants"] = MonVariants::owned_ids(caught_variants, party, box);
    sets["secrets"] = keys_of(secrets);
    sets["traits"] = keys_of(traits_found);
    sets["best_friends"] = rules.with_tier(bot_memory, "best");
    sets["rivals"] = rules.with_tier(bot_memory, "rival");
    sets["earned"] = keys_of(achievements);

    return Json{{"perks", std::move(perk_counts)},
                {"prestige", prestige},
                {"levels", _levels()},
                {"stats", std::move(stat_copy)},
                {"total_level", total_level()},
                {"mode", mode},
                {"log", Json::array({owned, total})},
                {"sets", std::move(sets)}};
}

// Grants awards round by round until none is new, since a reward can earn the next award. If one
// pays 100 coins and this lifts coins_earned to another's goal, the second round's fresh snapshot
// finds it. Returns the ids granted by this call.
std::vector<std::string> GameState::check_achievements() {
    const Json& awards = _data->achievements;
    // Asked on every statistic; without awards there is nothing to build a snapshot for.
    if (_ach_busy || eng::jarr(awards, "list").empty()) return {};
    _ach_busy = true;
    ProgressRules& rules = progress_rules();
    std::vector<std::string> granted;
    // Each round grants at least one new award, so the list's length bounds the rounds.
    for (size_t round = 0; round <= eng::jarr(awards, "list").size(); ++round) {
        std::vector<std::string> fresh;
        // Empty, repeated and already earned ids are dropped. This keeps an award from paying
        // twice and makes each further round depend on something new.
        for (std::string& id : rules.newly_earned(awards, achievement_snapshot(), achievements))
            if (!id.empty() && !achievements.contains(id) &&
                std::find(fresh.begin(), fresh.end(), id) == fresh.end())
                fresh.push_back(std::move(id));
        if (fresh.empty()) break;
        for (const std::string& id : fresh) {
            const Json& a = award(awards, id);
            // Recorded before the pay, so the award already counts as earned when the coins
            // arrive. The stored value is the play time in whole seconds, 125 for 125.8.
            achievements[id] = int64_t(std::floor(play_seconds));
            const int64_t pay = eng::jint64(eng::jobj(a, "reward"), "coins", 0);
            if (pay > 0) add_coins(pay);
            const std::string name = eng::jstr(a, "name", id);
            achievement_earned.emit(id, name);
            _play("quest_done");
            rules.play_log("achievement", Json{{"id", id}, {"name", name}});
            granted.push_back(id);
        }
    }
    // Any new way out of the loop above must clear this too, or no award would be granted again.
    _ach_busy = false;
    return granted;
}

// An empty title clears the current one. Any other goes through the rules together with the earned
// awards, and what they return is stored, which need not be the text passed in.
void GameState::set_title(std::string_view t) {
    title = t.empty() ? "" : progress_rules().valid_title(std::string(t), _data->achievements, achievements);
}

std::string GameState::display_name() const {
    std::string out = player_name;
    if (!title.empty()) {
        // Stars are looked up only for a title tied to a skill; other titles are written with 0.
        // The order is name, title, then the hardcore mark.
        const std::string skill = Prestige::skill_for_title(_data->achievements, title);
        const int n = skill.empty() ? 0 : Prestige::stars(_data->prestige, prestige, skill);
        out += ' ';
        out += Prestige::title_text(_data->prestige, title, n);
    }
    if (mode == "hardcore") out += "  [HC]";
    return out;
}

void GameState::set_hero(std::string_view name_in) {
    std::string name(name_in);
    const Json* retired = eng::jget(eng::jobj(_data->heroes, "retired"), name);
    // A retired name is exchanged first, so its replacement is what gets checked against the list.
    // The exchange is made once and not followed further. A name that is still unknown leaves the
    // hero empty.
    if (retired && retired->is_string()) name = retired->get<std::string>();
    const Json& list = eng::jarr(_data->heroes, "list");
    const bool known = std::find(list.begin(), list.end(), Json(name)) != list.end();
    hero = name.empty() || known ? name : "";
    look_changed.emit();
}

// --- the villagers' memory ---

std::string GameState::bot_event(const std::string& bot, const std::string& kind, const Json& extra) {
    ProgressRules& rules = progress_rules();
    const std::string before = rules.bot_tier(bot_memory, bot);
    const std::string after = rules.bot_record(bot_memory, bot, kind, day_count, map_id, extra);
    if (after != before) {
        if (after == "rival") {
            say(eng::strf("%s is now your Rival.", bot.c_str()));
        } else {
            const char* mood = rules.tier_rank(after) > rules.tier_rank(before) ? "Friends" : "Uh oh";
            say(eng::strf("%s: %s is now %s.", mood, bot.c_str(), rules.tier_name(after).c_str()));
        }
    }
    check_achievements();
    return after;
}

Json GameState::give_gift(const std::string& bot, const std::string& item_id) {
    const Json v = progress_rules().gift_value(bot, item_id, _data->items);
    const Json* points = eng::jget(v, "points");
    // Having a points value at all is what marks a gift as accepted, so one worth 0 points is
    // still taken. A refusal leaves the bag and the villager's memory alone.
    if (!points || eng::jint64(inventory, item_id, 0) < 1)
        return Json{{"ok", false}, {"kind", "refuse"}, {"points", 0}};
    const int64_t p = eng::as_int64(*points, 0);
    add_item(item_id, -1);
    bot_event(bot, "gift", Json{{"item", item_id}, {"points", p}});
    return Json{{"ok", true}, {"kind", eng::jstr(v, "kind")}, {"points", p}};
}

Json GameState::bot_gather_tick(eng::Rng* rng) {
    Json gift = progress_rules().camp_gift(bot_memory, eng::jint64(stats, "gathered", 0), bot_camp_mark,
                                           rng ? *rng : _rng, _data->items);
    // The mark is stored even when no present comes, and keeps its old value if the answer has
    // none. It is handed back to camp_gift on the next call together with the gathered count.
    bot_camp_mark = eng::jint64(gift, "mark", bot_camp_mark);
    const std::string bot = eng::jstr(gift, "bot");
    const std::string item = eng::jstr(gift, "item");
    const int64_t n = eng::jint64(gift, "n", 0);
    if (!bot.empty() && !item.empty() && n > 0) {
        // The earlier value is put back rather than false, so a call made during a purchase does
        // not end the buying state early.
        const bool was = buying;
        buying = true;  // a present is no gathering: no task counts it
        add_item(item, n);
        buying = was;
        say(eng::strf("%s left %lld %s at camp for you.", bot.c_str(), static_cast<long long>(n),
                      item_name(_data->items, item).c_str()));
    }
    return gift;
}

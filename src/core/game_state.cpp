/*
 * Builds a fresh character and applies changes to its skills, health, perks, prestige stars and
 * monsters. Levels are not stored: skill_level works them out from skills_xp on demand, and
 * maximum hit points, maximum mana, combat level and effect sums follow from that. Experience
 * enters through add_xp, which stores the new total before it emits, so listeners already read the
 * new level. Rule tables come from Data, while the refusals of choose_perk and prestige_skill
 * travel back as text, with "" meaning success.
 */
#include "core/game_state.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/data.hpp"
#include "core/mon_variants.hpp"
#include "core/monster.hpp"
#include "core/perks.hpp"
#include "core/prestige.hpp"
#include "core/rounding.hpp"
#include "core/rule_table.hpp"
#include "core/spells.hpp"
#include "core/unlocks.hpp"
#include "core/village.hpp"
#include "core/xp_curve.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

bool is_skill(std::string_view s) {
    return std::find(GameState::SKILLS.begin(), GameState::SKILLS.end(), s) != GameState::SKILLS.end();
}

}  // namespace

// Only the addresses of data and rules are kept, so both objects must outlive this state. The same
// seed starts the same random sequence.
GameState::GameState(Data& data, MonsterRules& rules, uint64_t seed) : _data(&data), _rules(&rules), _rng(seed) {}

Json GameState::empty_armor() { return Json{{"head", ""}, {"body", ""}, {"legs", ""}}; }

// --- cell keys ---

std::string GameState::timer_key(std::string_view map, Cell cell) {
    // A string_view need not end in a zero byte, so the length is passed with the pointer. Map
    // "farm" with cell 3,-2 gives "farm:3,-2".
    return eng::strf("%.*s:%d,%d", int(map.size()), map.data(), cell.x, cell.y);
}

std::optional<CellKey> GameState::split_cell_key(std::string_view key) {
    const size_t colon = key.find(':');
    // A colon at position 0 would mean an empty map name, which is refused like a missing colon.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view rest = key.substr(colon + 1);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // from_chars stops at the first character that does not fit, so the end pointer is compared
    // too: "12a" parses as 12 but is refused because "a" is left over. A number too large for int
    // comes back as an error code.
    auto whole = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && !s.empty();
    };
    CellKey k{std::string(key.substr(0, colon)), Cell{}};
    if (!whole(rest.substr(0, comma), k.cell.x) || !whole(rest.substr(comma + 1), k.cell.y)) return std::nullopt;
    // Only the form timer_key writes: no "03", "-0", blanks or a second ":".
    if (timer_key(k.map, k.cell) != key) return std::nullopt;
    return k;
}

// --- the character ---

void GameState::new_game() {
    Data& d = *_data;
    map_id = "starter";
    player_pos = {};
    for (Json* j : {&inventory, &skills_xp, &node_timers, &quests, &talked, &plots, &tools, &tasks, &stats,
                    &achievements, &visited, &caught_ids, &caught_variants, &beaten_bosses, &found_items, &veins,
                    &stars, &walls_open, &chests_open, &secrets, &traits_found, &bot_memory})
        *j = Json::object();
    party.clear();
    box.clear();
    eggs = Json::array();
    secret_news.clear();
    weapon.clear();
    title.clear();
    home_map.clear();
    home_code.clear();
    armor = empty_armor();
    bot_camp_mark = 0;
    visit = Json::object();
    village_live = Json::object();
    village = Village::fresh_state();

    d.set_visit_text("");
    d.set_village_text("");
    d.set_home_text("");

    perks = Json::object();
    upgrades = Json::object();
    prestige = Json::object();

    hero = eng::jstr(d.heroes, "default", "");
    mp = 12.0;
    coins = std::max<int64_t>(0, eng::jint64(d.start, "coins", 0));
    boost = Json::object();
    day_time = eng::jnum(d.day, "start_at", 0.3);
    day_count = 1;
    play_seconds = 0.0;

    look = _default_look();
    player_name = _default_name();
    single_sprite = true;
    kit_given = true;
    mode = "adventurer";

    // The id is minted and made active before the account merge at the end, so the run already has
    // its identity when the account code reads this state.
    run_id = _mint_id();
    _set_active_id(run_id);
    run_ended = false;

    visited["starter"] = true;

    for (auto s : SKILLS) skills_xp[std::string(s)] = 0;
    // Must follow the loop, which sets each skill to 0 and would wipe the hitpoints start value.
    skills_xp["hitpoints"] = Prestige::start_xp(d.combat, "hitpoints");

    // max_hp is the hitpoints level, so this is right only once the experience above is in place.
    hp = max_hp();

    _start_monster();
    _start_items();

    // Comes last because it both applies the account to this state and absorbs this state into the
    // account; it needs the finished character, and a reset after it would undo what was applied.
    // With autosave off it does nothing.
    account_merge();
}

// Sets the party directly instead of going through add_monster, so no join message, sound or party
// signal is sent. An empty species leaves the party empty, and an unknown one is logged with the
// same result.
void GameState::_start_monster() {
    const Json& start = _data->start;
    const std::string species = eng::jstr(start, "monster");
    if (species.empty()) return;
    // "level" is required with a monster; a file without one starts it at 1.
    const int level = std::clamp(eng::jint(start, "level", 1), 1, XpCurve::MAX_LEVEL);
    MonTables t{_data->monsters, _rules->traits(), _rules->variants()};
    MonsterPtr m = Monster::make(species, level, {}, t, _rng);
    if (!m) {
        eng::log_warn(eng::strf("start.json: start monster '%s' is not in monsters.json", species.c_str()));
        return;
    }
    party = {m};
}

void GameState::_start_items() {
    const Json& items = eng::jobj(_data->start, "items");
    for (auto it = items.begin(); it != items.end(); ++it) {
        const std::string& id = it.key();
        if (!eng::jhas(_data->items, id)) {
            eng::log_warn(eng::strf("start.json: start item '%s' is not in items.json", id.c_str()));
            continue;
        }
        // A count that cannot be read becomes 0 and is turned away below, which keeps the bag's
        // rule that stored counts are above 0.
        const int64_t n = eng::as_int64(it.value(), 0);
        if (n < 1) {
            eng::log_warn(eng::strf("start.json: start item '%s' needs a count of at least 1", id.c_str()));
            continue;
        }
        // Written straight into the bag, without the announcements and automatic equipping of
        // add_item.
        inventory[id] = n;
        found_items[id] = true;
    }
}

void GameState::say(std::string_view text) { message.emit(std::string(text)); }

void GameState::add_monster(MonsterPtr m) {
    if (!m) return;
    // Species and variant are copied before the message and signals run, since a listener may
    // change the monster through the shared pointer.
    const std::string species = m->id;
    const std::string variant = m->variant_id();
    if (int(party.size()) < PARTY_MAX) {
        party.push_back(m);
        say(eng::strf("%s joins you!", m->name.c_str()));
    } else {
        box.push_back(m);
        say(eng::strf("%s was sent to the box.", m->name.c_str()));
    }
    _play("monster_join");
    party_changed.emit();
    // A species missing from the monster table still joins, but is not recorded as caught and
    // raises no secret event.
    if (eng::jhas(_data->monsters, species)) {
        caught_ids[species] = true;
        secret_event("caught", species);
    }
    if (!variant.empty()) caught_variants[MonVariants::key(species, variant)] = true;
    check_achievements();
}

void GameState::set_look(const Json& l) {
    look = _sanitize_look(l);
    look_changed.emit();
}

void GameState::set_single_sprite(bool on) {
    single_sprite = on;
    look_changed.emit();
}

void GameState::set_player_name(std::string_view n) { player_name = _clean_name(n); }

// --- skills and experience ---

int GameState::skill_level(std::string_view skill) const {
    // A skill with no entry counts as 0 experience.
    return XpCurve::level_for_xp(eng::jint64(skills_xp, skill, 0));
}

int GameState::_stars(std::string_view skill) const { return Prestige::stars(_data->prestige, prestige, skill); }

void GameState::add_xp(std::string_view skill_in, int64_t amount) {
    // Own copy: a slot may change whatever the caller's text points into.
    const std::string skill(skill_in);
    const int before = skill_level(skill);
    // Prestige stars scale the amount first, and xp_gained reports the scaled gain. The sum
    // saturates instead of wrapping round.
    const int64_t gain = Prestige::scale_xp(_data->prestige, amount, _stars(skill));
    skills_xp[skill] = sat_add(eng::jint64(skills_xp, skill, 0), gain);
    const int after = skill_level(skill);

    xp_gained.emit(skill, gain);
    skill_changed.emit(skill, after, after > before);
    if (after <= before) return;

    if (skill == "hitpoints") {
        // Health rises by the levels gained, so the damage taken stays the same: 4 of 10 becomes 6
        // of 12, still 6 short.
        hp += after - before;
        hp_changed.emit();
    }
    std::string news = Unlocks::new_text(_data->unlocks, skill, before, after);
    if (!news.empty()) news = " " + news;
    say(eng::strf("%s level %d!%s", skill_title(skill).c_str(), after, news.c_str()));
    _play("level_up");
    check_achievements();

    // The prompt asks about the plain new level; the perk screen offers the effective one.
    const std::vector<int> open = Perks::pending(_data->perks, perks, skill, after);
    // A prompt needs a milestone that this gain crossed and that is also in the pending list.
    // Crossing several at once still prompts once.
    bool due = false;
    for (int m : Perks::crossed(_data->perks, before, after))
        due = due || std::find(open.begin(), open.end(), m) != open.end();
    if (due) {
        say(eng::strf("A %s perk is ready: pick one of two.", skill_title(skill).c_str()));
        perk_pending.emit(skill);
    }
}

int GameState::max_hp() const { return skill_level("hitpoints"); }

// The sum is made in 64 bits so that a large n cannot overflow before the cap applies. The result
// is the health really gained: 8 of 10 healed by 5 ends at 10 and returns 2.
int GameState::heal(int n) {
    const int before = hp;
    hp = int(std::min<int64_t>(int64_t(hp) + n, max_hp()));
    hp_changed.emit();
    return hp - before;
}

std::vector<int> GameState::pending_perks(std::string_view skill) const {
    return Perks::pending(_data->perks, perks, skill, Perks::effective_level(skill_level(skill), _stars(skill)));
}

std::string GameState::choose_perk(std::string_view skill_in, std::string_view perk_id_in) {
    // Own copies, as in add_xp: the caller's text may point into state that the choice or a
    // listener changes.
    const std::string skill(skill_in), perk_id(perk_id_in);
    const int level = Perks::effective_level(skill_level(skill), _stars(skill));
    std::string why = Perks::choose(_data->perks, perks, skill, level, perk_id);
    if (!why.empty()) return why;
    std::string name = eng::jstr(Perks::find(_data->perks, perk_id), "name");
    if (name.empty()) name = perk_id;
    say(eng::strf("Perk: %s.", name.c_str()));
    _play("quest_done");
    // The mana maximum depends on perks, so it is read again after the choice. Mana is only ever
    // cut here, not refilled.
    mp = std::min(mp, double(max_mp()));
    perks_changed.emit();
    check_achievements();
    return "";
}

std::string GameState::prestige_skill(std::string_view skill_in) {
    const std::string skill(skill_in);
    // Checked first because the writes below would otherwise create entries for an unknown skill
    // name.
    if (!is_skill(skill)) return "No such skill.";
    const Json& table = _data->prestige;
    const int stars_now = _stars(skill);
    std::string why = Prestige::why_not(table, skill_level(skill), stars_now);
    if (!why.empty()) return why;

    const int stars_new = stars_now + 1;
    // Stars and experience are both written before anything is announced, so no listener sees the
    // new star with the old level.
    prestige[skill] = stars_new;
    skills_xp[skill] = Prestige::start_xp(_data->combat, skill);
    // The hitpoints skill itself may have been reset: with 40 health and a new maximum of 10 this
    // leaves 10. The inner max keeps the upper bound at 1 or more, which clamp needs to be valid.
    hp = std::clamp(hp, 1, std::max(1, max_hp()));
    // Mana too: prestiging magic would otherwise leave it far above the new maximum.
    mp = std::min(mp, double(max_mp()));
    hp_changed.emit();
    stat_add("prestiges", 1);
    const int level = skill_level(skill);
    say(eng::strf("%s prestige %s! Back to level %d, with a lasting XP bonus.", skill_title(skill).c_str(),
                  Prestige::star_text(table, stars_new).c_str(), level));
    _play("level_up");
    // The flag is false because the level went down, so listeners do not take it for a level-up.
    skill_changed.emit(skill, level, false);
    perks_changed.emit();
    check_achievements();
    // Runs after the achievement check, so awards earned by this prestige are already in the state
    // the account absorbs.
    account_absorb();
    return "";
}

int GameState::combat_level() const {
    const Json& weights = eng::jobj(_data->combat, "combat_level");
    double sum = 0.0;
    for (auto it = weights.begin(); it != weights.end(); ++it)
        sum += eng::as_num(it.value(), 0.0) * skill_level(it.key());
    // The weighted sum is cut, not rounded: weights 0.25 and 0.5 on levels 11 and 9 give 7.25, so
    // 7. An empty weight table gives 0, raised to 1.
    return std::max(1, round_int(std::trunc(sum)));
}

int GameState::total_level() const {
    int sum = 0;
    for (auto s : SKILLS) sum += skill_level(s);
    return sum;
}

Json GameState::_levels() const {
    Json out = Json::object();
    for (auto s : SKILLS) out[std::string(s)] = skill_level(s);
    return out;
}

void GameState::stat_add(std::string_view key, int64_t n) {
    const std::string k(key);
    stats[k] = sat_add(eng::jint64(stats, k, 0), n);
    check_achievements();
}

int GameState::max_mp() const {
    return Spells::max_mp(skill_level("magic"), _data->spells, Perks::v(effects(), "mp_max", "magic"));
}

EffectSources GameState::effects() const {
    EffectSources src;
    src.perks_table = &_data->perks;
    src.unlocks_table = &_data->unlocks;
    src.upgrades_table = &_data->upgrades;
    src.perks = &perks;
    src.upgrades = &upgrades;
    // Levels are copied while the tables are pointed to, so a result kept across a level gain
    // holds old levels. Build it afresh for each use.
    for (auto s : SKILLS) src.levels.emplace(std::string(s), skill_level(s));
    return src;
}

void GameState::_play(std::string_view event) {
    // Without a sound sink the event is dropped silently.
    if (_sound) _sound->play(event);
}

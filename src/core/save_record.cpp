// The save record: written from the game state and cleaned back into it.
#include <algorithm>
#include <cmath>

#include "core/achievements.hpp"
#include "core/bot_memory.hpp"
#include "core/breeding.hpp"
#include "core/char_look.hpp"
#include "core/characters.hpp"
#include "core/hardcore.hpp"
#include "core/home_island.hpp"
#include "core/mon_variants.hpp"
#include "core/monster.hpp"
#include "core/perks.hpp"
#include "core/prestige.hpp"
#include "core/save_load.hpp"
#include "core/services.hpp"
#include "core/traits.hpp"
#include "core/unlocks.hpp"
#include "core/upgrades.hpp"
#include "core/village.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace SaveLoad {

namespace {

constexpr int VERSION = GameState::SAVE_VERSION;

// A finite number of the value, else the default.
double finite_num(const Json* v, double def) {
    if (!v || !eng::is_number(*v)) return def;
    const double x = eng::as_num(*v, def);
    return std::isfinite(x) ? x : def;
}

void dropped(const char* what, const std::string& id) {
    eng::log_warn(eng::strf("save: unknown %s '%s' dropped", what, id.c_str()));
}

// Keys of the saved map that pass `keep`, each with the value true.
Json known_flags(const Json& raw, const char* what, const std::function<bool(const std::string&)>& keep) {
    // Only keys are read, so {"a": false} also gives a true flag; veins, walls and chests check
    // the value themselves. A null `what` drops keys without a log line.
    Json out = Json::object();
    if (!raw.is_object()) return out;
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        if (keep(it.key())) out[it.key()] = true;
        else if (what) dropped(what, it.key());
    }
    return out;
}

bool cell_key_ok(const std::string& k) { return GameState::split_cell_key(k).has_value(); }

// Lives for one apply call and only borrows what it refers to. `now` is taken once, so each time
// in the record is measured against the same moment; `version` is the one refusal accepted.
struct Ctx {
    Services& s;
    GameState& gs;
    Data& d;
    const Json& traits;
    const Json& variants;
    int version;
    int64_t now;
};

std::vector<std::string> species_moves(const Json& sp) {
    std::vector<std::string> out;
    for (const Json& m : eng::jarr(sp, "moves"))
        if (m.is_string()) out.push_back(m.get<std::string>());
    return out;
}

// Rebuilds saved monsters against the current tables. An unknown species loses the monster, while
// an unknown variant only loses the variant. Name, type and moves are taken from the species
// again, so content changes reach old saves. The recalculation comes last because variant, moves
// and traits must be settled first.
MonsterList clean_monsters(const Ctx& c, const Json& raw) {
    MonsterList out;
    const MonTables t{c.d.monsters, c.traits, c.variants};
    if (!raw.is_array()) return out;
    for (const Json& e : raw) {
        MonsterRecord m = MonsterRecord::from_json(e);
        const Json* sp = eng::jget(c.d.monsters, m.id);
        if (!sp || !sp->is_object()) {
            dropped("monster", m.id);
            continue;
        }
        if (m.variant && !MonVariants::valid(*m.variant, c.variants)) m.variant.reset();
        m.name = MonVariants::display(eng::jstr(*sp, "name"), m.variant_id(), c.variants);
        m.type = eng::jstr(*sp, "type");
        m.moves = species_moves(*sp);
        Traits::ensure(c.traits, m);
        Monster::recalc(m, t);
        out.push_back(std::make_shared<MonsterRecord>(std::move(m)));
    }
    return out;
}

Json clean_plot(const Json& p, int64_t now) {
    Json out{{"crop", eng::jstr(p, "crop")}};
    out["stage"] = eng::jint(p, "stage", 0);
    // Plots keep absolute moments, so time away needs no subtraction here, unlike node timers.
    // Moments in the future are pulled back to now: with now 1000, a stage started at 1500 becomes
    // 1000, and a missing last_touch then also becomes 1000.
    const int64_t started = std::min<int64_t>(eng::jint64(p, "stage_started_at", 0), now);
    out["stage_started_at"] = started;
    out["watered"] = eng::jbool(p, "watered", false);
    out["weeds"] = eng::jbool(p, "weeds", false);
    const Json* touch = eng::jget(p, "last_touch");
    out["last_touch"] = std::min<int64_t>(touch && eng::is_number(*touch) ? eng::as_int64(*touch) : started, now);
    // Written only when the saved plot has them, so a plot without these keys stays without them.
    if (const Json* w = eng::jget(p, "waters")) out["waters"] = std::max(0, eng::as_int(*w, 0));
    if (const Json* w = eng::jget(p, "weeds_since")) out["weeds_since"] = std::min<int64_t>(eng::as_int64(*w, 0), now);
    return out;
}

// A quest board entry the board rules can read, else null.
Json clean_task(const Ctx& c, const Json& e) {
    if (!e.is_object()) return nullptr;
    const std::string kind = eng::jstr(e, "kind");
    const std::string item = eng::jstr(e, "item"), monster = eng::jstr(e, "monster");
    // A gather task needs a known item and a beat task a known monster; any other kind is
    // rejected. The other id is carried along unchecked.
    if (!(kind == "gather" && eng::jhas(c.d.items, item)) && !(kind == "beat" && eng::jhas(c.d.monsters, monster)))
        return nullptr;
    auto whole = [&](const char* k) { return std::max<int64_t>(0, eng::jint64(e, k, 0)); };
    // The goal is read first because it caps the progress: n 5 with count 9 gives 5 of 5, and a
    // negative n gives 0 of 0.
    const int64_t n = whole("n");
    return Json{{"kind", kind},
                {"item", item},
                {"monster", monster},
                {"skill", eng::jstr(e, "skill")},
                {"n", n},
                {"count", std::min(whole("count"), n)},
                {"coins", whole("coins")},
                {"xp", whole("xp")},
                {"claimed", eng::jbool(e, "claimed", false)}};
}

Json clean_tasks(const Ctx& c, const Json& raw) {
    if (!raw.is_object()) return Json::object();
    // The copy keeps the board's other fields as saved; only the list is replaced by its cleaned
    // entries.
    Json out = raw;
    Json list = Json::array();
    for (const Json& e : eng::jarr(raw, "list"))
        if (Json t = clean_task(c, e); !t.is_null()) list.push_back(std::move(t));
    // Nothing left to show: the board rolls a new one.
    if (list.empty()) return Json::object();
    out["list"] = std::move(list);
    return out;
}

// The version and shape checks; "" when the record may be applied.
Json refusal(const Json& d, int& version) {
    const Json* v = eng::jget(d, "version");
    version = v ? eng::as_int(*v, -1) : -1;
    // The newer check runs before the shape checks, so a later format that changed a field's type
    // is reported as newer and not as damaged. load_game relies on this flag to leave the file
    // alone.
    if (version > VERSION)
        return Json{{"ok", false},
                    {"newer", true},
                    {"error", eng::strf("This save is from a newer version of the game (save version %d, this game "
                                        "reads up to %d). Update the game to play it. The file was left as it is.",
                                        version, VERSION)}};
    if (version < 1) {
        const std::string raw = !v ? "-1" : v->is_string() ? v->get<std::string>() : eng::dump_json(*v, -1);
        return Json{{"ok", false}, {"error", eng::strf("save version %s not supported (want %d)", raw.c_str(), VERSION)}};
    }
    auto damaged = [](const std::string& what) {
        return Json{{"ok", false}, {"error", eng::strf("save file is damaged (%s); started fresh", what.c_str())}};
    };
    // Only wrong shapes are refused. An absent key passes, and restore fills in its default, which
    // is how records with fewer fields still load.
    if (const Json* p = eng::jget(d, "player_pos"))
        if (!p->is_array() || p->size() != 2 || !eng::is_number((*p)[0]) || !eng::is_number((*p)[1]))
            return damaged("player_pos");
    for (const char* k : {"inventory", "skills_xp", "node_timers", "quests", "talked", "plots", "tools", "look"})
        if (const Json* m = eng::jget(d, k); m && !m->is_object()) return damaged(k);
    for (const char* k : {"party", "box"}) {
        const Json* l = eng::jget(d, k);
        if (!l) continue;
        if (!l->is_array()) return damaged(k);
        for (const Json& e : *l)
            if (!e.is_object()) return damaged(std::string(k) + " entry");
    }
    // Null lets apply go on. A new check belongs here and not in restore, which overwrites the
    // state field by field and cannot back out halfway.
    return nullptr;
}

// Order matters throughout: later fields read earlier ones from the state. The bag precedes weapon
// and found items, party and box precede the caught lists and traits, and achievements precede the
// title.
void restore(const Ctx& c, const Json& d) {
    GameState& gs = c.gs;
    const Data& data = c.d;
    const double away = away_seconds(eng::jget(d, "saved_at") ? d["saved_at"] : Json(), c.now);

    gs.map_id = eng::jstr(d, "map_id", "starter");
    if (!eng::jhas(data.maps, gs.map_id)) {
        if (gs.map_id != "starter") dropped("map", gs.map_id);
        gs.map_id = "starter";
    }
    const Json& pos = eng::jarr(d, "player_pos");
    gs.player_pos = pos.size() == 2 ? PixelPos{finite_num(&pos[0], 0.0), finite_num(&pos[1], 0.0)} : PixelPos{};

    // The bag first: the weapon, the net and kit rules and the found items read it.
    gs.inventory = Json::object();
    const Json& bag = eng::jobj(d, "inventory");
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        if (!eng::jhas(data.items, it.key())) {
            dropped("item", it.key());
            continue;
        }
        // Amounts of zero or less leave no entry, so a key in the bag means that at least one is
        // held.
        if (const int64_t n = eng::as_int64(*it, 0); n > 0) gs.inventory[it.key()] = n;
    }
    gs.kit_given = eng::jbool(d, "kit_given", false);
    const bool nets = std::any_of(data.nodes.begin(), data.nodes.end(),
                                  [](const Json& n) { return eng::jstr(n, "tool") == "net"; });
    // When some node needs a net, a bag without a small_net gets one, provided the item exists in
    // the data.
    if (nets && !gs.inventory.contains("small_net") && eng::jhas(data.items, "small_net")) gs.inventory["small_net"] = 1;
    // Records without the flag receive the tools of the starting kit once, on top of what they
    // hold: 2 in the bag and 1 in the kit gives 3. Other kit items are skipped. The flag is saved,
    // so later loads do not add them again.
    if (!gs.kit_given) {
        const Json& kit = eng::jobj(data.start, "items");
        for (auto it = kit.begin(); it != kit.end(); ++it) {
            const Json& item = eng::jobj(data.items, it.key());
            if (eng::jstr(item, "kind") != "tool" || !eng::jhas(item, "tool")) continue;
            const int64_t n = std::max<int64_t>(0, eng::as_int64(*it, 0));
            if (n > 0) gs.inventory[it.key()] = eng::jint64(gs.inventory, it.key(), 0) + n;
        }
        gs.kit_given = true;
    }

    gs.skills_xp = Json::object();
    const Json& xp = eng::jobj(d, "skills_xp");
    for (auto it = xp.begin(); it != xp.end(); ++it) gs.skills_xp[it.key()] = eng::as_int64(*it, 0);
    // Skills the record does not mention start at their configured xp, so a skill added to the
    // game works in older saves. Saved keys outside the list are kept.
    for (auto s : GameState::SKILLS)
        if (!gs.skills_xp.contains(s)) gs.skills_xp[std::string(s)] = Prestige::start_xp(data.combat, s);

    gs.party = clean_monsters(c, eng::jarr(d, "party"));
    gs.box = clean_monsters(c, eng::jarr(d, "box"));

    gs.weapon = eng::jstr(d, "weapon");
    if (!gs.weapon.empty() && !eng::jhas(data.items, gs.weapon)) dropped("weapon", gs.weapon);
    // An empty or unknown weapon is replaced by the best one, which depends on the bag restored
    // above.
    if (gs.weapon.empty() || !eng::jhas(data.items, gs.weapon)) gs.weapon = gs.best_weapon();
    gs.armor = GameState::empty_armor();
    const Json& worn = eng::jobj(d, "armor");
    for (const char* slot : {"head", "body", "legs"}) {
        const std::string id = eng::jstr(worn, slot);
        const Json& item = eng::jobj(data.items, id);
        // The item must be armor made for this very slot: a legs piece saved under head is dropped
        // and the head slot stays as empty_armor left it.
        if (eng::jstr(item, "kind") == "armor" && eng::jstr(item, "slot") == slot) gs.armor[slot] = id;
        else if (!id.empty()) dropped("armour piece", id);
    }

    gs.node_timers = Json::object();
    const Json& timers = eng::jobj(d, "node_timers");
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        std::string key = it.key();
        // Version 1 keys may lack the map part, so the starter map is put in front: "5,7" becomes
        // "starter:5,7". This must happen before the key check.
        if (c.version == 1 && key.find(':') == std::string::npos) key = "starter:" + key;
        if (!cell_key_ok(key)) {
            dropped("timer cell", it.key());
            continue;
        }
        // Timers hold seconds left, not a moment, so the time away is taken off: 300 left after
        // 120 away gives 180. At zero or below the entry is left out, and a value that is no
        // finite number counts as 0.
        const double left = finite_num(&*it, 0.0) - away;
        if (left > 0) gs.node_timers[key] = left;
    }

    gs.quests = Json::object();
    const Json& quests = eng::jobj(d, "quests");
    for (auto it = quests.begin(); it != quests.end(); ++it) {
        // A known quest whose entry is no object is skipped without a log line; missing fields
        // become state "active" and count 0.
        if (!eng::jhas(data.quests, it.key())) dropped("quest", it.key());
        else if (it->is_object())
            gs.quests[it.key()] = Json{{"state", eng::jstr(*it, "state", "active")}, {"count", eng::jint(*it, "count", 0)}};
    }
    gs.talked = known_flags(eng::jobj(d, "talked"), "npc", [&](const std::string& k) { return eng::jhas(data.npcs, k); });

    gs.plots = Json::object();
    const Json& plots = eng::jobj(d, "plots");
    for (auto it = plots.begin(); it != plots.end(); ++it) {
        const std::string crop = eng::jstr(*it, "crop");
        // Crop and cell key are both checked before the plot is kept, since clean_plot checks
        // neither.
        if (!it->is_object() || !eng::jhas(data.crops, crop)) {
            dropped("crop", crop);
            continue;
        }
        if (!cell_key_ok(it.key())) {
            dropped("plot cell", it.key());
            continue;
        }
        gs.plots[it.key()] = clean_plot(*it, c.now);
    }
    gs.tools = Json::object();
    const Json& tools = eng::jobj(d, "tools");
    for (auto it = tools.begin(); it != tools.end(); ++it) {
        if (eng::jhas(data.items, it.key())) gs.tools[it.key()] = std::max<int64_t>(0, eng::as_int64(*it, 0));
        else dropped("tool", it.key());
    }

    gs.play_seconds = std::max(0.0, finite_num(eng::jget(d, "play_seconds"), 0.0));
    gs.coins = std::max<int64_t>(0, eng::jint64(d, "coins", 0));
    gs.tasks = clean_tasks(c, eng::jobj(d, "tasks"));
    // Only the fraction of the day is kept: 2.25 becomes 0.25 and -0.25 becomes 0.75. Whole days
    // are not added to day_count.
    const double day = finite_num(eng::jget(d, "day_time"), eng::jnum(data.day, "start_at", 0.3));
    gs.day_time = day - std::floor(day);
    if (gs.day_time >= 1.0) gs.day_time = 0.0;  // a tiny negative value floors to 1.0
    gs.day_count = std::max(1, eng::jint(d, "day_count", 1));
    gs.stats = eng::jobj(d, "stats");

    // A retired hero is first swapped for its replacement, one step only, and the result must then
    // be in the current list or the hero becomes empty. A record without the key is handled at the
    // end of this function.
    if (const Json* h = eng::jget(d, "hero")) {
        std::string hero = eng::as_str(*h);
        if (const Json* to = eng::jget(eng::jobj(data.heroes, "retired"), hero); to && to->is_string())
            hero = to->get<std::string>();
        const Json& list = eng::jarr(data.heroes, "list");
        if (std::find(list.begin(), list.end(), Json(hero)) == list.end()) {
            if (!hero.empty()) dropped("hero", hero);
            hero.clear();
        }
        gs.hero = hero;
    }
    gs.mp = std::max(0.0, finite_num(eng::jget(d, "mp"), 12.0));
    const Json* hp = eng::jget(d, "hp");
    // A missing value means full health and a saved 0 comes back as 1. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    gs.hp = std::clamp(hp && eng::is_number(*hp) ? eng::as_int(*hp) : gs.max_hp(), 1, std::max(1, gs.max_hp()));

    const Json* look = eng::jget(d, "look");
    // Look and player name are read from version 5 on; older records get the defaults even if they
    // hold such keys.
    gs.look = c.version >= 5 && look && look->is_object() ? CharLook::sanitize(*look, data.character)
                                                          : CharLook::default_look(data.character);
    gs.single_sprite = eng::jbool(d, "single_sprite", true);
    const Json* name = eng::jget(d, "player_name");
    gs.player_name = c.version >= 5 && name && name->is_string() ? CharLook::clean_name(name->get<std::string>(), data.character)
                                                                 : CharLook::default_name(data.character);
    gs.mode = Hardcore::clean_mode(eng::jstr(d, "mode"));
    // A run id names a file, so only the form a minted one has is kept.
    gs.run_id = eng::jstr(d, "run_id");
    // play_seconds has to be restored before this, as the new id is minted from it. For character
    // files load_game afterwards sets the id from the file name.
    if (!Characters::valid_id(gs.run_id)) gs.run_id = c.s.characters->mint_id(gs.play_seconds);

    gs.achievements = Json::object();
    const Json& ach = eng::jobj(d, "achievements");
    for (auto it = ach.begin(); it != ach.end(); ++it) {
        if (!Achievements::find(data.achievements, it.key()).empty()) gs.achievements[it.key()] = eng::as_int(*it, 0);
        else dropped("award", it.key());
    }
    // The title is checked against the cleaned achievements, so it must come after them.
    gs.title = Achievements::valid_title(eng::jstr(d, "title"), data.achievements, gs.achievements);

    gs.visited = known_flags(eng::jobj(d, "visited"), "map", [&](const std::string& k) { return eng::jhas(data.maps, k); });
    gs.visited[gs.map_id] = true;
    gs.caught_ids =
        known_flags(eng::jobj(d, "caught_ids"), "species", [&](const std::string& k) { return eng::jhas(data.monsters, k); });
    // Species held in party or box count as caught even when the saved list lacks them. Both lists
    // are already cleaned, so no unknown id gets in this way.
    for (const MonsterList* l : {&gs.party, &gs.box})
        for (const auto& m : *l) gs.caught_ids[m->id] = true;
    gs.beaten_bosses = known_flags(eng::jobj(d, "beaten_bosses"), nullptr, [](const std::string&) { return true; });
    gs.found_items =
        known_flags(eng::jobj(d, "found_items"), "item", [&](const std::string& k) { return eng::jhas(data.items, k); });
    for (auto it = gs.inventory.begin(); it != gs.inventory.end(); ++it) gs.found_items[it.key()] = true;
    // Keys are split at the first colon: in "a:b", a must be a known species and b a valid
    // variant. Variants of held monsters are added below.
    gs.caught_variants = known_flags(eng::jobj(d, "caught_variants"), "variant", [&](const std::string& k) {
        const size_t colon = k.find(':');
        return colon != std::string::npos && eng::jhas(data.monsters, k.substr(0, colon)) &&
               MonVariants::valid(k.substr(colon + 1), c.variants);
    });
    for (const MonsterList* l : {&gs.party, &gs.box})
        for (const auto& m : *l)
            if (m->variant) gs.caught_variants[MonVariants::key(m->id, *m->variant)] = true;

    gs.veins = Json::object();
    const Json& veins = eng::jobj(d, "veins");
    for (auto it = veins.begin(); it != veins.end(); ++it) {
        // Only a real true counts; a false, a number or a string is skipped without a log line.
        if (!it->is_boolean() || !it->get<bool>()) continue;
        if (cell_key_ok(it.key())) gs.veins[it.key()] = true;
        else dropped("vein cell", it.key());
    }
    gs.stars = Json::object();
    const int top = Unlocks::max_stars(data.unlocks);
    const Json& stars = eng::jobj(d, "stars");
    for (auto it = stars.begin(); it != stars.end(); ++it) {
        const Json* item = eng::jget(data.items, it.key());
        if (!item) {
            dropped("item", it.key());
            continue;
        }
        // Capped at today's maximum: with a top of 5, a saved 9 becomes 5. Zero, negative values
        // and items that cannot be reforged leave no entry.
        const int n = std::min(eng::as_int(*it, 0), top);
        if (Unlocks::reforgeable(*item) && n > 0) gs.stars[it.key()] = n;
    }
    // Shared by walls and chests: keeps the keys whose value is true and that the secrets data
    // still lists in the given section. The rest vanish without a log line.
    auto opened = [&](const char* key, const char* section) {
        const Json& known = eng::jobj(data.secrets, section);
        Json out = Json::object();
        const Json& raw = eng::jobj(d, key);
        for (auto it = raw.begin(); it != raw.end(); ++it)
            if (it->is_boolean() && it->get<bool>() && eng::jhas(known, it.key())) out[it.key()] = true;
        return out;
    };
    gs.walls_open = opened("walls_open", "walls");
    gs.chests_open = opened("chests_open", "chests");
    gs.secrets = known_flags(eng::jobj(d, "secrets"), "secret", [&](const std::string& k) {
        const Json& list = eng::jarr(data.secrets, "list");
        return std::any_of(list.begin(), list.end(), [&](const Json& e) { return eng::jstr(e, "id") == k; });
    });
    gs.perks = Perks::clean(data.perks, eng::jobj(d, "perks"));
    gs.upgrades = Upgrades::clean(data.upgrades, eng::jobj(d, "upgrades"));
    gs.prestige = Prestige::clean(data.prestige, eng::jobj(d, "prestige"));
    gs.eggs = Breeding::clean_eggs(gs.breed_tables(), d.value("eggs", Json()));
    gs.traits_found = Json::object();
    // Looks at the saved set together with party and box, so it has to run after both are
    // restored.
    for (const auto& t : Traits::owned(c.traits, eng::jobj(d, "traits_found"), gs.party, gs.box)) gs.traits_found[t] = true;
    gs.bot_memory = BotMemory::clean(eng::jobj(d, "bot_memory"), eng::jobj(data.table("bots"), "memory"));
    gs.bot_camp_mark = std::max<int64_t>(0, eng::jint64(d, "bot_camp_mark", 0));

    const std::string home = eng::jstr(d, "home_map");
    const std::string shipped = HomeIsland::default_text(data.folders().data);
    const Json& island = data.table("home");
    // Empty means the player has no map of their own. A text that matches the shipped one apart
    // from outer whitespace is stored as empty too, so that home follows the shipped map if it
    // changes. An invalid text also becomes empty.
    gs.home_map = !eng::trim(home).empty() && eng::trim(home) != eng::trim(shipped) &&
                          HomeIsland::valid_text(home, data.legend, island)
                      ? home
                      : "";
    const std::string code = eng::jstr(d, "home_code");
    gs.home_code = HomeIsland::valid_code(code, island) ? code : "";
    gs.village = Village::clean_state(eng::jobj(d, "village"), data.items, data.table("village"));

    // Saves from before the hero choice: the default hero, unless the player tile is their own.
    if (!eng::jhas(d, "hero")) {
        const Json* tile = eng::jget(data.overrides, "player");
        // The extra string test is needed because empty() on a JSON string is false even for "".
        const bool own_tile = tile && !tile->empty() && !(tile->is_string() && tile->get<std::string>().empty());
        gs.hero = eng::jbool(d, "single_sprite", true) && !own_tile ? eng::jstr(data.heroes, "default") : "";
    }
}

}  // namespace

double away_seconds(const Json& saved_at, int64_t now) {
    if (!eng::is_number(saved_at)) return 0.0;
    const double t = eng::as_num(saved_at, 0.0);
    // A saved moment later than now, as after the clock was set back, gives 0 and not a negative
    // time that would lengthen the node timers. Saved at 1000 and loaded at 1600 gives 600.
    if (!std::isfinite(t) || t <= 0 || t > double(now)) return 0.0;
    return std::min(double(now) - t, MAX_AWAY_S);
}

Json to_dict(const GameState& gs, int64_t now) {
    // Counterpart of restore: a field added here is lost on load unless restore reads it as well.
    Json d = Json::object();
    d["version"] = VERSION;
    // Visit and village maps are saved as the home map, because their live data is not in the
    // record and apply clears it.
    d["map_id"] = gs.map_id == HomeIsland::VISIT_ID || gs.map_id == HomeIsland::VILLAGE_ID
                      ? std::string(HomeIsland::MAP_ID)
                      : gs.map_id;
    d["player_pos"] = Json::array({gs.player_pos.x, gs.player_pos.y});
    d["inventory"] = gs.inventory;
    d["skills_xp"] = gs.skills_xp;
    d["party"] = monsters_to_json(gs.party);
    d["box"] = monsters_to_json(gs.box);
    d["weapon"] = gs.weapon;
    d["armor"] = gs.armor;
    d["node_timers"] = gs.node_timers;
    d["saved_at"] = now;
    d["quests"] = gs.quests;
    d["talked"] = gs.talked;
    d["plots"] = gs.plots;
    d["tools"] = gs.tools;
    d["play_seconds"] = gs.play_seconds;
    d["coins"] = gs.coins;
    d["tasks"] = gs.tasks;
    d["day_time"] = gs.day_time;
    d["day_count"] = gs.day_count;
    d["stats"] = gs.stats;
    d["hero"] = gs.hero;
    d["mp"] = gs.mp;
    d["hp"] = gs.hp;
    d["look"] = gs.look;
    d["single_sprite"] = gs.single_sprite;
    d["kit_given"] = gs.kit_given;
    d["player_name"] = gs.player_name;
    d["mode"] = gs.mode;
    d["run_id"] = gs.run_id;
    // Derived from the state and never read by restore, so editing it in a file does not change
    // the run's level.
    d["total_level"] = gs.total_level();
    d["achievements"] = gs.achievements;
    d["title"] = gs.title;
    d["visited"] = gs.visited;
    d["caught_ids"] = gs.caught_ids;
    d["beaten_bosses"] = gs.beaten_bosses;
    d["found_items"] = gs.found_items;
    d["caught_variants"] = gs.caught_variants;
    d["veins"] = gs.veins;
    d["stars"] = gs.stars;
    d["walls_open"] = gs.walls_open;
    d["chests_open"] = gs.chests_open;
    d["secrets"] = gs.secrets;
    d["perks"] = gs.perks;
    d["upgrades"] = gs.upgrades;
    d["prestige"] = gs.prestige;
    d["eggs"] = gs.eggs;
    d["traits_found"] = gs.traits_found;
    d["bot_memory"] = gs.bot_memory;
    d["bot_camp_mark"] = gs.bot_camp_mark;
    d["home_map"] = gs.home_map;
    d["home_code"] = gs.home_code;
    d["village"] = gs.village;
    return d;
}

int64_t now_of(const Services& s) {
    const double t = s.clock ? s.clock->unix_time() : eng::system_clock().unix_time();
    // Rounds down, so 1000.9 gives 1000. A clock value that is not finite gives 0, which makes
    // away_seconds return 0 for any saved_at.
    return std::isfinite(t) ? int64_t(std::floor(t)) : 0;
}

Json to_dict(const Services& s) { return to_dict(*s.game_state, now_of(s)); }

Json apply(Services& s, const Json& d) {
    int version = -1;
    // Must stay ahead of restore; it also fills in the version that Ctx carries.
    if (Json refused = refusal(d, version); !refused.is_null()) return refused;
    const int64_t now = now_of(s);
    const Ctx c{s, *s.game_state, *s.data, s.monster_rules->traits(), s.monster_rules->variants(), version, now};
    restore(c, d);
    GameState& gs = *s.game_state;
    // save_game refuses to write while this is set, so a run loaded after an ended one could not
    // be saved without the reset.
    gs.run_ended = false;
    gs.visit = Json::object();
    gs.village_live = Json::object();
    // These texts live in the shared data and not in the game state, so replacing the state does
    // not clear them. The home text is set last from the map just restored, or the previous
    // character's island would remain.
    s.data->set_visit_text("");
    s.data->set_village_text("");
    s.data->set_home_text(gs.home_map);
    return Json{{"ok", true}, {"error", ""}};
}

}  // namespace SaveLoad

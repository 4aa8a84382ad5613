// The full content checks run by load_dir with --validate: one fixed order of steps, each a
// table's rules or a rule library's own checks, every broken rule one message.
#include "core/data_checks.hpp"

#include <algorithm>
#include <cmath>

#include "core/achievements.hpp"
#include "core/breeding.hpp"
#include "core/champions.hpp"
#include "core/drops.hpp"
#include "core/effect_sources.hpp"
#include "core/map_loader.hpp"
#include "core/mon_variants.hpp"
#include "core/perks.hpp"
#include "core/hardcore.hpp"
#include "core/prestige.hpp"
#include "core/secrets.hpp"
#include "core/shop.hpp"
#include "core/spells.hpp"
#include "core/tasks.hpp"
#include "core/traits.hpp"
#include "core/tutorial.hpp"
#include "core/ui_theme_core.hpp"
#include "core/unlocks.hpp"
#include "core/upgrades.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/utf8.hpp"
#include "skills/crafting.hpp"

using eng::Json;
using checks::List;
using checks::say;

// ---------------------------------------------------------------- the run's context

ContentCheckRun::ContentCheckRun(const Data& data_, const Json& d_) : data(data_), d(d_) {
    // Copied once per run into owned strings. This list includes "magic", unlike Data::SKILLS, so
    // the rule libraries that get skills() accept a skill that the node and quest steps refuse.
    for (std::string_view s : ALL_SKILLS) _skills.emplace_back(s);
}

// Returns a reference into the load result or to a shared empty map, so a step can loop over an
// absent table and simply find nothing. The reference lives no longer than the load result behind
// d.
const Json& ContentCheckRun::table(std::string_view name) const {
    const Json* t = eng::jget(d, name);
    return t ? *t : eng::empty_object();
}

const Json& ContentCheckRun::owned(const std::string& file) const {
    // try_emplace builds the RuleTable just when the file name is not yet in the map; later asks
    // get the same one. A std::map does not move its entries when others are added, so a table
    // handed out earlier stays valid while further files are read, as the breeding step needs with
    // its three owned tables.
    auto it = _owned.try_emplace(file, data.folders().data, file).first;
    return it->second.get();
}

std::vector<std::string> ContentCheckRun::map_ids() const {
    std::vector<std::string> out;
    const Json& maps = table("maps");
    for (auto it = maps.begin(); it != maps.end(); ++it) out.push_back(it.key());
    return out;
}

namespace {

// Keeps the order of first appearance and drops empty texts, so an item without a set adds
// nothing.
void add_once(Json& list, const std::string& v) {
    if (!v.empty() && std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

}  // namespace

// Built anew on each call from the tables of this run. Three armor items with the sets "iron",
// "iron" and "steel" give armor_sets ["iron", "steel"].
Json ContentCheckRun::known_values() const {
    Json armor = Json::array(), types = Json::array(), bosses = Json::array(), species = Json::array();
    for (const auto& [id, item] : table("items").items())
        if (eng::jstr(item, "kind") == "armor") add_once(armor, eng::jstr(item, "set"));
    // The known types are those the species carry, not the keys of the types table: a type that no
    // monster has is missing from the list. Species ids are keys of a map and so need no test for
    // duplicates.
    for (const auto& [id, mon] : table("monsters").items()) {
        add_once(types, eng::jstr(mon, "type"));
        species.push_back(id);
    }
    // The bosses are read like any list or map of entries; a boss without a name counts as "".
    const Json* b = eng::jget(owned(Champions::FILE_NAME), "bosses");
    if (b && (b->is_object() || b->is_array()))
        for (const Json& boss : *b) bosses.push_back(eng::jstr(boss, "name"));
    const Json& variants = owned(MonVariants::FILE_NAME);
    const Json& traits = owned(Traits::FILE_NAME);
    return Json{{"armor_sets", armor},
                {"skills", _skills},
                {"maps", map_ids()},
                {"types", types},
                {"bosses", bosses},
                {"monsters", species},
                {"variants", MonVariants::ids(variants)},
                {"traits", Traits::ids(traits)}};
}

// A letter already in the register keeps its place and takes the new owner. If node "oak" enters
// "T" and zone "wood" enters "T" later, one pair ("T", "wood") remains where "oak" stood, and the
// letters step compares the legend with "wood". The method is const over a mutable register
// because steps receive a const run.
void ContentCheckRun::enter_letter(const std::string& letter, const std::string& owner) const {
    for (auto& [l, o] : letters)
        if (l == letter) {
            o = owner;
            return;
        }
    letters.emplace_back(letter, owner);
}

// The pointer leads into the register itself, so use it before the next enter_letter, which may
// overwrite that owner or move the whole vector.
const std::string* ContentCheckRun::letter_owner(const std::string& letter) const {
    for (const auto& [l, o] : letters)
        if (l == letter) return &o;
    return nullptr;
}

// ---------------------------------------------------------------- shared value tests

namespace checks {

std::string shown(const Json* v) {
    // An absent key and a JSON null read the same in a message.
    if (!v) return "null";
    if (v->is_string()) return v->get<std::string>();
    return eng::dump_json(*v, -1);
}

bool names_key(const Json& table, const Json* v) {
    // The tests run from left to right for a reason: get_ref throws on a value that is no text,
    // and v may be null because callers pass the result of a key lookup straight in. With an empty
    // table every name is unknown.
    return v && v->is_string() && table.is_object() && table.contains(v->get_ref<const std::string&>());
}

bool is_text(const Json* v) { return v && v->is_string(); }
bool is_number(const Json* v) { return v && eng::is_number(*v); }
// Cuts toward zero: 1.9 gives 1 and 0.5 gives 0, which fails a "at least 1" test. With the usual
// default of 0 an absent value fails such a test too, but it would pass ">= 0", so those rules ask
// is_number first.
double whole(const Json* v, double def) { return is_number(v) ? std::trunc(eng::as_num(*v)) : def; }
// The default decides what an absent value means to a rule: sounds passes 1.0 so that a missing
// volume is fine, monsters passes -1 so that a missing catch_rate is reported.
double number(const Json* v, double def) { return is_number(v) ? eng::as_num(*v) : def; }
bool min_max_ok(const Json* v) {
    if (!v || !v->is_array() || v->size() != 2 || !eng::is_number((*v)[0]) || !eng::is_number((*v)[1])) return false;
    // Both ends are compared after cutting: [2.9, 2.1] passes as 2 and 2, [0.5, 3] fails because
    // its minimum becomes 0. The size test above has to come before the indexing.
    return whole(&(*v)[0]) >= 1 && whole(&(*v)[1]) >= whole(&(*v)[0]);
}

bool one_letter(const std::string& text) { return eng::utf8::length(text) == 1; }

bool resource_exists(const Data& data, const std::string& rel) {
    return eng::file_exists(eng::join_path(data.folders().root, rel));
}

bool record_ok(List& out, std::string_view file, const std::string& id, const Json& rec) {
    if (rec.is_object()) return true;
    say(out, "%s: %s must be an object", std::string(file), id);
    return false;
}

// ---------------------------------------------------------------- small tables

List types(const ContentCheckRun& r) {
    List out;
    const Json& types = r.table("types");
    // Each entry maps a type to the one it beats, and both must be keys of this same table. An
    // empty table yields no message.
    for (const auto& [id, beats] : types.items())
        if (!names_key(types, beats)) say(out, "types.json: %s beats unknown type %s", id, shown(beats));
    return out;
}

List start(const ContentCheckRun& r) {
    List out;
    const Json& s = r.table("start");
    const Json& items = r.table("items");
    const std::string mon = eng::jstr(s, "monster");
    // The starting monster may be left out; an id that is given must exist. level and max_chars
    // have no such freedom, since an absent one counts as 0 and is reported.
    if (!mon.empty() && !eng::jhas(r.table("monsters"), mon))
        say(out, "start.json: monster %s is not in monsters.json", mon);
    if (whole(eng::jget(s, "level")) < 1) say(out, "start.json: level must be >= 1");
    if (whole(eng::jget(s, "max_chars")) < 1) say(out, "start.json: max_chars must be >= 1");
    const Json* bag = eng::jget(s, "items");
    // The bag is optional as well, but as a list or text it has no ids to look up, so its form is
    // reported and the loop is skipped.
    if (bag && !bag->is_object()) {
        say(out, "start.json: items must be {id: count}");
    } else if (bag) {
        for (const auto& [id, n] : bag->items())
            if (!eng::jhas(items, id)) say(out, "start.json: item %s is not in items.json", id);
    }
    const Json* burnt = eng::jget(s, "burnt_output");
    if (!names_key(items, burnt)) say(out, "start.json: burnt_output %s is not in items.json", shown(burnt));
    return out;
}

}  // namespace checks

namespace {

using namespace checks;

List theme(const ContentCheckRun& r) {
    const std::string path = eng::join_path(r.data.folders().data, UiThemeCore::PATH);
    // The theme file is optional, so a missing one passes. It is read from the data folder here
    // because it is not taken from the load result; a file that does not parse and one that holds
    // a list get the same message.
    if (!eng::file_exists(path)) return {};
    const eng::JsonParse p = eng::read_json_file(path, std::string(UiThemeCore::PATH));
    if (p.ok && p.value.is_object()) return {};
    return {"theme.json: not a JSON object"};
}

List maps(const ContentCheckRun& r) {
    List out;
    const Json& maps = r.table("maps");
    const Json& legend = r.table("legend");
    // The world falls back to the starter map, so a data folder without one cannot start.
    if (!maps.contains("starter")) say(out, "maps/starter.txt: missing");
    if (!legend.contains(".")) say(out, "legend.json: needs a '.' entry (default ground)");
    for (const auto& [id, text] : maps.items()) {
        // get_ref throws on anything but a text, so other values are passed over before the parser
        // sees them.
        if (!text.is_string()) continue;
        const MapRecord m = MapLoader::parse(text.get_ref<const std::string&>(), legend, id == "starter");
        for (const std::string& e : m.errors) say(out, "maps/%s.txt: %s", id, e);
    }
    return out;
}

List combat(const ContentCheckRun& r) {
    List out;
    const Json& c = r.table("combat");
    const std::string mode = eng::jstr(c, "mode");
    if (mode != "player" && mode != "pet") say(out, "combat.json: mode must be player or pet");
    for (const auto& [key, v] : c.items()) {
        // The keys named here are exempt from the number rule: mode is tested above, catch_ring
        // and pet_help have their own rules below. A new combat key that holds anything but a
        // number has to join this list, or each run reports it.
        if (key == "mode" || key == "catch_ring" || key == "pet_help" || key == "combat_level" ||
            key == "pets_enabled")
            continue;
        if (!eng::is_number(v)) say(out, "combat.json: %s must be a number", key);
    }
    // Regeneration divides by it; one that is there but no number was reported just above.
    const Json* regen = eng::jget(c, "regen_every_s");
    // An absent value and a 0 are reported here, while a text such as "5" passes this line because
    // the loop has already reported it. That keeps it to one message per mistake.
    if (!regen || (eng::is_number(*regen) && eng::as_num(*regen) <= 0))
        say(out, "combat.json: regen_every_s must be a number above 0");
    const Json* ring = eng::jget(c, "catch_ring");
    // Without a catch_ring each of these keys is reported on its own, which gives seven messages.
    for (const char* k : {"low", "high", "shrink_s", "sweet", "radius_px", "level_gap", "level_floor"})
        if (!is_number(ring ? eng::jget(*ring, k) : nullptr))
            say(out, "combat.json: catch_ring.%s must be a number", std::string(k));
    const Json* help = eng::jget(c, "pet_help");
    const Json* skills = help ? eng::jget(*help, "skills") : nullptr;
    // When the skills map is absent or has the wrong form, this single message stands for the
    // whole of pet_help and its four numbers are not looked at.
    if (!help || !help->is_object() || !skills || !skills->is_object()) {
        say(out, "combat.json: pet_help.skills must be {type: skill}");
    } else {
        for (const char* k : {"base", "per_level", "max", "xp_per_gather"})
            if (!is_number(eng::jget(*help, k))) say(out, "combat.json: pet_help.%s must be a number", std::string(k));
    }
    return out;
}

List sounds(const ContentCheckRun& r) {
    List out;
    for (const auto& [id, e] : r.table("sounds").items()) {
        if (!record_ok(out, "sounds.json", id, e)) continue;
        const Json* files = eng::jget(e, "files");
        if (!files || !files->is_array() || files->empty()) {
            say(out, "sounds.json: %s needs files", id);
        } else {
            for (const Json& f : *files)
                if (!f.is_string() || f.get_ref<const std::string&>().empty() ||
                    !resource_exists(r.data, "assets/audio/" + f.get<std::string>()))
                    say(out, "sounds.json: %s file %s not found in assets/audio/", id, shown(f));
        }
        // An absent volume, or one that is no number, counts as 1.0 and passes.
        const double vol = number(eng::jget(e, "volume"), 1.0);
        if (vol < 0 || vol > 1) say(out, "sounds.json: %s volume must be 0-1", id);
    }
    return out;
}

bool picture_ok(const ContentCheckRun& r, const Json& pic) {
    const Json* rect = eng::jget(pic, "rect");
    // Asks for four numbers; where the rect lies within the picture is not compared here.
    if (!rect || !rect->is_array() || rect->size() != 4) return false;
    for (const Json& n : *rect)
        if (!eng::is_number(n)) return false;
    const Json* file = eng::jget(pic, "file");
    return is_text(file) && !file->get_ref<const std::string&>().empty() &&
           resource_exists(r.data, file->get<std::string>());
}

List props(const ContentCheckRun& r) {
    List out;
    const Json& legend = r.table("legend");
    for (const auto& [letter, glyph] : eng::jobj(r.table("props"), "glyphs").items()) {
        if (!legend.contains(letter)) say(out, "props.json: %s is not a map letter in legend.json", letter);
        if (!record_ok(out, "props.json", letter, glyph)) continue;
        // Glyph, variants and overlay share one message that names the letter, so a glyph with two
        // bad variants produces the same line twice.
        auto check = [&](const Json& pic) {
            if (!picture_ok(r, pic)) say(out, "props.json: %s needs a file that exists and a rect [x, y, w, h]", letter);
        };
        check(glyph);
        // A variant is drawn as the glyph with the variant's keys laid over it.
        for (const Json& v : eng::jarr(glyph, "variants")) {
            if (!v.is_object()) {
                // A variant that is no map has no keys to lay over the glyph. An empty value has
                // no rect, so check reports it.
                check(Json());
                continue;
            }
            // Works on a copy, so variants do not affect one another. A variant with just a rect
            // inherits the glyph's file and passes if that file exists.
            Json merged = glyph;
            for (const auto& [k, x] : v.items()) merged[k] = x;
            check(merged);
        }
        // The overlay is not merged with the glyph: it needs a file and a rect of its own.
        if (const Json* o = eng::jget(glyph, "overlay")) check(*o);
    }
    return out;
}

// ---------------------------------------------------------------- the order

using Cond = bool (*)(const ContentCheckRun&);
using Run = List (*)(const ContentCheckRun&);

// n is the key under which set_check files a replacement. The two function pointers take plain
// functions or lambdas without captures, so a check that needs state has to come in through
// set_check.
struct Step {
    int n;
    Cond when;  // null: always
    Run run;    // null: a rule library's slot, filled by set_check or by its line here
};

// An absent table and an empty one count the same, so a step with this condition is skipped for
// both.
bool has(const ContentCheckRun& r, const char* name) { return !r.table(name).empty(); }

// Messages come out in row order. Steps 9 and 10 fill the letter register that step 11 reads, so
// those three must keep their order. The numbers run from 1 without gaps, because set_check tests
// its argument against the row count, and callers of set_check name a step by its number:
// renumbering a row means changing them too.
const Step STEPS[] = {
    {1, [](const ContentCheckRun& r) { return has(r, "character"); }, character},
    {2, [](const ContentCheckRun& r) { return has(r, "tilesets"); }, entry_tiles},
    {3, nullptr, types},
    {4, nullptr, moves},
    {5, nullptr, monsters},
    {6, nullptr, items},
    {7, nullptr, crops},
    {8, nullptr, [](const ContentCheckRun& r) { return Crafting::validate_recipes(r.table("recipes"), r.table("items")); }},
    {9, nullptr, nodes},
    {10, nullptr, encounters},
    {11, nullptr, letters},
    {12, nullptr, legend},
    {13, [](const ContentCheckRun& r) { return has(r, "legend"); }, maps},
    {14, [](const ContentCheckRun& r) { return has(r, "tilesets"); }, tilesets},
    {15, [](const ContentCheckRun& r) { return has(r, "drops"); },
     [](const ContentCheckRun& r) { return Drops::validate(r.table("drops"), r.table("items"), r.table("monsters")); }},
    {16, nullptr, [](const ContentCheckRun& r) { return Shop::validate(r.table("shop"), r.table("items"), r.table("npcs")); }},
    {17, nullptr, [](const ContentCheckRun& r) {
         return Spells::validate(r.table("spells"), [&r](const std::string& f) {
             // A spell sprite must be a bare file name: "fire.png" is looked up in the sprite
             // folder, "sub/fire.png" is refused for its slash even if that file exists.
             return !f.empty() && f.find('/') == std::string::npos && resource_exists(r.data, Spells::SPRITE_DIR + f);
         });
     }},
    {18, nullptr, [](const ContentCheckRun& r) { return Tutorial::validate(r.owned(Tutorial::FILE_NAME)); }},
    {19, nullptr, [](const ContentCheckRun& r) {
         return Champions::validate(r.owned(Champions::FILE_NAME), r.table("monsters"), r.table("encounters"));
     }},
    {20, nullptr, [](const ContentCheckRun& r) { return MonVariants::validate(r.owned(MonVariants::FILE_NAME), r.table("monsters")); }},
    {21, nullptr, [](const ContentCheckRun& r) { return Traits::validate(r.owned(Traits::FILE_NAME)); }},
    {22, nullptr, [](const ContentCheckRun& r) {
         return Breeding::validate(BreedTables{r.owned(Breeding::FILE_NAME), r.table("monsters"),
                                               r.owned(Traits::FILE_NAME), r.owned(MonVariants::FILE_NAME), r.table("items")});
     }},
    {23, nullptr, [](const ContentCheckRun& r) { return Traits::lens_errors(r.owned(Traits::FILE_NAME), r.table("items")); }},
    {24, [](const ContentCheckRun& r) { return has(r, "achievements"); },
     [](const ContentCheckRun& r) { return Achievements::validate(r.table("achievements"), r.known_values()); }},
    {25, [](const ContentCheckRun& r) { return r.table("maps").contains("home"); }, nullptr},  // HomeIsland
    {26, nullptr, nullptr},  // Village
    {27, nullptr, [](const ContentCheckRun& r) { return Hardcore::validate(r.table("hardcore")); }},
    {28, nullptr, nullptr},  // BotMemory
    {29, nullptr, [](const ContentCheckRun& r) {
         return Secrets::validate(r.table("secrets"), r.table("maps"), r.table("legend"), r.table("items"),
                                  r.table("monsters"), r.table("doors"));
     }},
    {30, [](const ContentCheckRun& r) { return has(r, "unlocks"); },
     [](const ContentCheckRun& r) {
         return Unlocks::validate(r.table("unlocks"), r.table("items"), r.table("nodes"), r.table("recipes"), r.skills());
     }},
    {31, [](const ContentCheckRun& r) { return has(r, "perks"); },
     [](const ContentCheckRun& r) { return Perks::validate(r.table("perks"), r.skills()); }},
    {32, [](const ContentCheckRun& r) { return has(r, "upgrades"); },
     [](const ContentCheckRun& r) { return Upgrades::validate(r.table("upgrades"), r.table("items")); }},
    {33, [](const ContentCheckRun& r) { return has(r, "prestige"); },
     [](const ContentCheckRun& r) { return Prestige::validate(r.table("prestige")); }},
    {34, nullptr, [](const ContentCheckRun& r) {
         return Tasks::validate(r.table("tasks"), r.table("items"), r.table("monsters"), r.table("shop"), r.skills());
     }},
    {35, nullptr, theme},
    {36, nullptr, item_values},
    {37, nullptr, start},
    {38, nullptr, npcs},
    {39, nullptr, quests},
    {40, nullptr, combat},
    {41, nullptr, [](const ContentCheckRun& r) {
         return Doors::validate(r.table("doors"), Data::_digits_by_map(r.table("maps")), r.map_ids());
     }},
    {42, nullptr, sounds},
    {43, nullptr, props},
};

// Equals the highest step number just as long as the rows are numbered without gaps.
constexpr int STEP_COUNT = int(std::size(STEPS));

}  // namespace

// May be called before or after other set-up, since validate looks the check up when it runs. A
// second call for the same step replaces the first, and a number outside the table is logged and
// dropped.
void Data::set_check(int step, ContentCheck check) {
    if (step < 1 || step > STEP_COUNT) {
        eng::log_warn(eng::strf("No content check step %d", step));
        return;
    }
    _checks[step] = std::move(check);
}

std::vector<std::string> Data::validate(const Json& d) const {
    // A fresh run per call, so neither the letter register nor the owned tables carry over from an
    // earlier validation.
    ContentCheckRun run(*this, d);
    List out;
    for (const Step& s : STEPS) {
        // The condition comes before the choice of check, so it binds a check given to set_check
        // too: one set for step 25 runs only when there is a "home" map.
        if (s.when && !s.when(run)) continue;
        const auto set = _checks.find(s.n);
        List msgs;
        // A set check wins over the row's own. An empty function counts as not set, since calling
        // it would throw, and the row's own then runs; a slot with neither adds no messages.
        if (set != _checks.end() && set->second)
            msgs = set->second(run);
        else if (s.run)
            msgs = s.run(run);
        for (std::string& m : msgs) out.push_back(std::move(m));
    }
    return out;
}

// The content checks of the record tables: moves, species, items, nodes, zones, the map letters,
// non-player characters and quests.
#include <cmath>

#include "core/data_checks.hpp"
#include "core/ids.hpp"
#include "core/tool_kinds.hpp"

using eng::Json;

namespace checks {

namespace {

bool in_range(double v, double lo, double hi) { return v >= lo && v <= hi; }

// "Not a list or empty" for a key that defaults to an empty list.
const Json* list_of(const Json& rec, std::string_view key) {
    const Json* v = eng::jget(rec, key);
    // One null stands for absent, wrong type and empty alike, so the caller needs a single test
    // and writes a single message.
    return v && v->is_array() && !v->empty() ? v : nullptr;
}

bool picture(const Data& data, const Json* sprite, const std::string& dir) {
    // dir is joined by plain concatenation and must end in a slash: "monsters/" and "a.png" give
    // "assets/sprites/monsters/a.png". The empty test keeps the folder path itself from being
    // looked up.
    return is_text(sprite) && !sprite->get_ref<const std::string&>().empty() &&
           resource_exists(data, std::string(Data::SPRITES_DIR) + dir + sprite->get<std::string>());
}

}  // namespace

List moves(const ContentCheckRun& r) {
    List out;
    const Json& types = r.table("types");
    for (const auto& [id, m] : r.table("moves").items()) {
        if (!record_ok(out, "moves.json", id, m)) continue;
        if (!is_text(eng::jget(m, "name"))) say(out, "moves.json: %s has no name", id);
        const Json* type = eng::jget(m, "type");
        if (!names_key(types, type)) say(out, "moves.json: %s has unknown type %s", id, shown(type));
        const Json* power = eng::jget(m, "power");
        // is_number is needed beside the range: an absent power would count as 0 and pass ">= 0"
        // unnoticed.
        if (!is_number(power) || whole(power) < 0) say(out, "moves.json: %s power must be a number >= 0", id);
        const Json* acc = eng::jget(m, "accuracy");
        if (!is_number(acc) || !in_range(whole(acc), 1, 100)) say(out, "moves.json: %s accuracy must be 1-100", id);
    }
    return out;
}

List monsters(const ContentCheckRun& r) {
    List out;
    const Json& species = r.table("monsters");
    const Json& moves = r.table("moves");
    for (const auto& [id, m] : species.items()) {
        if (!record_ok(out, "monsters.json", id, m)) continue;
        if (!is_text(eng::jget(m, "name"))) say(out, "monsters.json: %s has no name", id);
        const Json* type = eng::jget(m, "type");
        if (!names_key(r.table("types"), type)) say(out, "monsters.json: %s has unknown type %s", id, shown(type));
        if (const Json* ev = eng::jget(m, "evolve")) {
            // Evolving is optional, but once the key is there all of it must hold. A missing level
            // counts as 0 and falls below 2, and the three possible mistakes share one message.
            if (!ev->is_object() || !names_key(species, eng::jget(*ev, "into")) || whole(eng::jget(*ev, "level")) < 2)
                say(out, "monsters.json: %s evolve needs {level >= 2, into: a monster id}", id);
        }
        if (const Json* known = list_of(m, "moves")) {
            // Each unknown move gets its own message, so a species with two misspelled moves is
            // reported twice.
            for (const Json& mv : *known)
                if (!names_key(moves, mv)) say(out, "monsters.json: %s has unknown move %s", id, shown(mv));
        } else {
            say(out, "monsters.json: %s has no moves", id);
        }
        for (const char* k : {"hp", "atk", "def", "spd", "base_xp"}) {
            const Json* v = eng::jget(m, k);
            // The cut comes first, so 0.5 counts as 0 and is refused like a missing value.
            if (!is_number(v) || whole(v) <= 0) say(out, "monsters.json: %s bad %s", id, std::string(k));
        }
        // The default -1 sends a missing rate into the same message as one out of range. The rate
        // is not cut, because valid rates are mostly fractions: 0.45 would turn into 0.
        const double rate = number(eng::jget(m, "catch_rate"), -1);
        if (rate <= 0 || rate > 1) say(out, "monsters.json: %s catch_rate out of 0-1", id);
        const Json* tall = eng::jget(m, "tall");
        const Json* sprite = eng::jget(m, "sprite");
        // A tall sheet takes the place of the sprite: when the key is there, sprite is not looked
        // at, even if the tall file is missing.
        if (tall) {
            if (!picture(r.data, tall, "monsters/tall/"))
                say(out, "monsters.json: %s tall sheet %s not found in assets/sprites/monsters/tall/", id, shown(tall));
        } else if (!sprite) {
            say(out, "monsters.json: %s has no sprite", id);
        } else if (!picture(r.data, sprite, "monsters/")) {
            say(out, "monsters.json: %s sprite file %s not found in assets/sprites/monsters/", id, shown(sprite));
        }
    }
    return out;
}

List items(const ContentCheckRun& r) {
    List out;
    // Built once before the loop, as these lists are the same for every item.
    const std::string armor_slots = listed(Data::ARMOR_SLOTS), tools = listed(TOOL_KINDS);
    for (const auto& [id, it] : r.table("items").items()) {
        if (!record_ok(out, "items.json", id, it)) continue;
        if (!is_text(eng::jget(it, "name"))) say(out, "items.json: %s has no name", id);
        const Json* kind_v = eng::jget(it, "kind");
        if (!one_of(Data::ITEM_KINDS, kind_v)) say(out, "items.json: %s bad kind %s", id, shown(kind_v));
        // The raw value above serves the message, this text serves the comparisons. An unknown
        // kind matches none of the branches below, so it draws no further rules of a kind, though
        // its sprite is still tested. The same goes for "material", which has no rules of its own.
        const std::string kind = eng::jstr(it, "kind");
        // A missing tier counts as 0 and lies below each range used here, so no branch has to test
        // for its absence.
        const double tier = whole(eng::jget(it, "tier"));
        if (kind == "potion") {
            const Json* boost = eng::jget(it, "boost");
            // One of the three is enough: a boost map, a heal above 0 or an mp above 0. A potion
            // with heal 5 and no boost passes.
            if (!(boost && boost->is_object()) && number(eng::jget(it, "heal")) <= 0 && number(eng::jget(it, "mp")) <= 0)
                say(out, "items.json: potion %s needs a boost {hit, acc, s}, heal or mp", id);
        } else if (kind == "food") {
            if (number(eng::jget(it, "heal")) <= 0) say(out, "items.json: %s food without heal", id);
        } else if (kind == "trap") {
            if (!in_range(tier, 1, 3)) say(out, "items.json: %s tier must be 1-3", id);
        } else if (kind == "weapon") {
            if (!in_range(tier, 1, 5)) say(out, "items.json: %s tier must be 1-5", id);
        } else if (kind == "armor") {
            // The armor rules are independent of each other, so one piece with a bad slot, tier,
            // set and tint gets four messages.
            if (!one_of(Data::ARMOR_SLOTS, eng::jget(it, "slot")))
                say(out, "items.json: %s armor slot must be one of %s", id, armor_slots);
            if (!in_range(tier, 1, 5)) say(out, "items.json: %s armor tier must be 1-5", id);
            if (eng::jstr(it, "set").empty())
                say(out, "items.json: %s armor needs a set (the metal, for set achievements)", id);
            const Json* tint = eng::jget(it, "armor_tint");
            // The text test has to come first, since get_ref throws on any other type.
            if (!is_text(tint) || !eng::is_html_color(tint->get_ref<const std::string&>()))
                say(out, "items.json: %s armor_tint must be a #hex colour", id);
        } else if (kind == "tool") {
            // Two sorts of tool share this kind. One that names a tool kind needs a tier from 1 to
            // 5 and its uses are not looked at; one without that key needs at least one use and
            // its tier is not looked at.
            if (const Json* tool = eng::jget(it, "tool")) {
                if (!one_of(TOOL_KINDS, tool)) say(out, "items.json: %s tool must be one of %s", id, tools);
                if (!in_range(tier, 1, 5)) say(out, "items.json: %s tool tier must be 1-5", id);
            } else if (whole(eng::jget(it, "uses")) < 1) {
                say(out, "items.json: %s tool needs uses >= 1 (or a tool kind)", id);
            }
        }
        const Json* sprite = eng::jget(it, "sprite");
        if (!sprite)
            say(out, "items.json: %s has no sprite", id);
        else if (!picture(r.data, sprite, "items/"))
            say(out, "items.json: %s sprite file %s not found in assets/sprites/items/", id, shown(sprite));
    }
    return out;
}

List item_values(const ContentCheckRun& r) {
    List out;
    // Runs as a later step than items, so its messages stand apart from that table's other rules.
    // An entry that is no map is passed over silently because items has reported it. The value is
    // not cut: 0.5 passes, while 0 and a missing value do not.
    for (const auto& [id, it] : r.table("items").items())
        if (it.is_object() && number(eng::jget(it, "value")) <= 0)
            say(out, "items.json: %s needs a value (what the shop pays)", id);
    return out;
}

namespace {

// The letter rules that nodes and zones share; the letter is entered whether or not it passed.
void enter_tile(const ContentCheckRun& r, List& out, const char* file, const std::string& id, const Json& rec) {
    const Json* tile = eng::jget(rec, "tile");
    // A missing tile becomes an empty text and so fails the one-letter rule, without a separate
    // test.
    const std::string letter = tile ? json_text(*tile) : "";
    if (!one_letter(letter))
        say(out, "%s: %s tile must be one letter", std::string(file), id);
    else if (const std::string* owner = r.letter_owner(letter))
        say(out, "%s: %s tile %s already used by %s", std::string(file), id, letter, *owner);
    // Entering comes last: done earlier, the lookup above would find this very record as the
    // owner. Bad letters go in too, so the letters step can report a missing tile a second time as
    // a letter '' that the legend lacks. For a duplicate the later record becomes the owner.
    r.enter_letter(letter, id);
}

}  // namespace

List nodes(const ContentCheckRun& r) {
    List out;
    const Json& items = r.table("items");
    const std::string tools = listed(TOOL_KINDS);
    for (const auto& [id, n] : r.table("nodes").items()) {
        if (!record_ok(out, "nodes.json", id, n)) continue;
        if (!is_text(eng::jget(n, "name"))) say(out, "nodes.json: %s has no name", id);
        // Tested against Data::SKILLS, which leaves out "magic", so a node for that skill is
        // reported.
        if (!one_of(Data::SKILLS, eng::jget(n, "skill"))) say(out, "nodes.json: %s unknown skill", id);
        // The tool is optional: a node without the key passes, one with an unknown kind does not.
        if (const Json* tool = eng::jget(n, "tool"); tool && !one_of(TOOL_KINDS, tool))
            say(out, "nodes.json: %s tool must be one of %s", id, tools);
        const Json* item = eng::jget(n, "item");
        if (!names_key(items, item)) say(out, "nodes.json: %s unknown item %s", id, shown(item));
        const Json* hits = eng::jget(n, "hits");
        // Comparing the cut value with the original refuses fractions: 2.5 is cut to 2, which
        // differs. is_number has to stand first because the last part dereferences the pointer.
        if (!is_number(hits) || whole(hits) < 1 || whole(hits) != eng::as_num(*hits))
            say(out, "nodes.json: %s hits must be a whole number >= 1", id);
        const Json* xp = eng::jget(n, "xp");
        if (!is_number(xp) || whole(xp) < 0) say(out, "nodes.json: %s xp must be a number >= 0", id);
        const Json* respawn = eng::jget(n, "respawn_s");
        // Compared without cutting, so -0.5 is refused rather than rounded to 0. A missing value
        // would count as 0, hence the separate number test.
        if (!is_number(respawn) || number(respawn) < 0)
            say(out, "nodes.json: %s respawn_s must be a number >= 0 (0 = never runs out)", id);
        if (!in_range(whole(eng::jget(n, "level")), 1, 99)) say(out, "nodes.json: %s level must be 1-99", id);
        // Reached for each node that is a map, whatever its other mistakes, so that the zones in
        // the next step can be tested against the full set of node letters.
        enter_tile(r, out, "nodes.json", id, n);
        if (const Json* bonus = eng::jget(n, "bonus")) {
            // A bonus that is no map is shown as it stands: the text "gem" gives "bonus item gem
            // is not in items.json" even if that item exists, because the form {item, chance} is
            // required. The chance is tested only once the item is known.
            const Json* bitem = bonus->is_object() ? eng::jget(*bonus, "item") : bonus;
            if (!bonus->is_object() || !names_key(items, bitem)) {
                say(out, "nodes.json: %s bonus item %s is not in items.json", id, shown(bitem));
            } else {
                const Json* chance = eng::jget(*bonus, "chance");
                if (!is_number(chance) || !(number(chance) > 0 && number(chance) <= 1))
                    say(out, "nodes.json: %s bonus chance must be above 0 and at most 1", id);
            }
        }
    }
    return out;
}

List encounters(const ContentCheckRun& r) {
    List out;
    const Json& species = r.table("monsters");
    for (const auto& [id, z] : r.table("encounters").items()) {
        if (!record_ok(out, "encounters.json", id, z)) continue;
        // Absent, empty and wrongly typed lists all end in the "has no monsters" message, while a
        // filled one is searched name by name.
        if (const Json* mons = list_of(z, "monsters")) {
            for (const Json& m : *mons)
                if (!names_key(species, m)) say(out, "encounters.json: %s unknown monster %s", id, shown(m));
        } else {
            say(out, "encounters.json: %s has no monsters", id);
        }
        const Json* max = eng::jget(z, "max");
        if (!is_number(max) || whole(max) < 1)
            say(out, "encounters.json: %s max must be a whole number >= 1 (monsters walking the zone)", id);
        const Json* respawn = eng::jget(z, "respawn_s");
        if (!is_number(respawn) || number(respawn) < 0) say(out, "encounters.json: %s respawn_s must be a number >= 0", id);
        // Levels of [3, 7] pass, [7, 3] and [0, 4] do not; a missing pair fails as well.
        if (!min_max_ok(eng::jget(z, "levels"))) say(out, "encounters.json: %s levels must be [min,max]", id);
        // The register already holds the node letters, so a zone that reuses a node's letter is
        // reported with that node as the owner.
        enter_tile(r, out, "encounters.json", id, z);
    }
    return out;
}

List letters(const ContentCheckRun& r) {
    List out;
    const Json& legend = r.table("legend");
    // Goes through the register filled by the node and zone steps, so a legend letter that neither
    // table uses is not looked at here. It needs both steps to have run in this same run; with an
    // empty register it reports nothing.
    for (const auto& [letter, owner] : r.letters) {
        const Json* e = eng::jget(legend, letter);
        // An empty entry counts as missing. The loop moves on at once, as there is nothing to
        // compare with the owner.
        if (!e || !e->is_object() || e->empty()) {
            say(out, "legend.json: letter '%s' used by %s is not in the legend", letter, owner);
            continue;
        }
        const Json* node = eng::jget(*e, "node");
        const Json* zone = eng::jget(*e, "zone");
        // node wins over zone, and a JSON null counts as not given: {"node": null, "zone":
        // "meadow"} is read as "meadow". An entry with neither leaves a null pointer, which the
        // message shows as "?".
        const Json* said = node && !node->is_null() ? node : zone && !zone->is_null() ? zone : nullptr;
        const std::string what = said ? json_text(*said) : "";
        // The owner is the last record that claimed the letter. When two records share one, the
        // legend has to name the later of them to pass here.
        if (what != owner)
            say(out, "legend.json: letter '%s' is %s in nodes/encounters but %s in the legend", letter, owner,
                said ? what : std::string("?"));
    }
    return out;
}

List legend(const ContentCheckRun& r) {
    // Wider than Data::STATIONS, which has just the first three. A station added to the legend has
    // to be listed here, or its letter is reported as unknown.
    static constexpr std::array<std::string_view, 10> STATIONS = {
        "fire", "furnace", "anvil", "board", "bed", "nest", "trophy", "capes", "island", "vchest"};
    List out;
    const Json& legend = r.table("legend");
    for (const auto& [letter, e] : legend.items()) {
        if (!record_ok(out, "legend.json", letter, e)) continue;
        const Json* node = eng::jget(e, "node");
        // node, zone, npc, station and under are optional: each is tested only when the key is
        // there, and one letter can collect a message for each.
        if (node && !names_key(r.table("nodes"), node)) say(out, "legend.json: '%s' unknown node %s", letter, shown(node));
        const Json* zone = eng::jget(e, "zone");
        if (zone && !names_key(r.table("encounters"), zone))
            say(out, "legend.json: '%s' unknown zone %s", letter, shown(zone));
        // solid matters here only together with a zone; a solid letter without one is fine.
        if (zone && eng::jbool(e, "solid"))
            say(out, "legend.json: '%s' is a monster zone but solid, so nobody can walk on it", letter);
        const Json* npc = eng::jget(e, "npc");
        if (npc && !names_key(r.table("npcs"), npc)) say(out, "legend.json: '%s' unknown npc %s", letter, shown(npc));
        const Json* station = eng::jget(e, "station");
        if (station && !one_of(STATIONS, station)) say(out, "legend.json: '%s' unknown station", letter);
        const Json* under = eng::jget(e, "under");
        // under must be another key of the legend itself, not a tile or a node id.
        if (under && !names_key(legend, under))
            say(out, "legend.json: '%s' under points at unknown letter '%s'", letter, shown(under));
        // Appends to the same list, so the tile messages of a letter follow its other messages
        // directly instead of forming a block at the end.
        legend_tiles(r, letter, e, out);
    }
    return out;
}

List npcs(const ContentCheckRun& r) {
    List out;
    const Json& legend = r.table("legend");
    const Json& quests = r.table("quests");
    for (const auto& [id, c] : r.table("npcs").items()) {
        if (!record_ok(out, "npcs.json", id, c)) continue;
        const Json* lv = eng::jget(c, "letter");
        const std::string letter = lv ? json_text(*lv) : "";
        if (!one_letter(letter)) {
            say(out, "npcs.json: %s letter must be one character", id);
        } else if (const Json* e = eng::jget(legend, letter); e && eng::jstr(*e, "npc") != id) {
            say(out, "npcs.json: %s letter '%s' is already in legend.json", id, letter);
        }
        if (!is_text(eng::jget(c, "name"))) say(out, "npcs.json: %s has no name", id);
        if (!list_of(c, "lines")) say(out, "npcs.json: %s needs at least one line", id);
        npc_tiles(id, c, out);
        // Gift messages come between the tile and quest messages of the same character; the rules
        // live in a static member, so they can be run on one character without a whole load.
        for (std::string& m : Data::gift_errors(id, c, r.table("items"))) out.push_back(std::move(m));
        const Json* q = eng::jget(c, "quest");
        auto quest = [&](const Json& v) {
            if (!names_key(quests, v)) say(out, "npcs.json: %s quest %s is not in quests.json", id, shown(v));
        };
        // quest is optional and may be one id or a list of ids. An empty text means no quest when
        // it stands alone, but inside a list it is looked up like any other id.
        if (q && q->is_string() && !q->get_ref<const std::string&>().empty()) quest(*q);
        if (q && q->is_array())
            for (const Json& v : *q) quest(v);
    }
    return out;
}

List quests(const ContentCheckRun& r) {
    static constexpr std::array<std::string_view, 6> KINDS = {"bring", "beat", "catch", "plant", "harvest", "upgrade"};
    List out;
    const Json& table = r.table("quests");
    for (const auto& [id, q] : table.items()) {
        if (!record_ok(out, "quests.json", id, q)) continue;
        if (!is_text(eng::jget(q, "name"))) say(out, "quests.json: %s has no name", id);
        const Json* giver = eng::jget(q, "giver");
        if (!names_key(r.table("npcs"), giver)) say(out, "quests.json: %s giver %s is not in npcs.json", id, shown(giver));
        const Json* need = eng::jget(q, "need");
        // A need with an unknown kind gets this one message. The rules below depend on the kind
        // and would add misleading ones.
        if (!need || !need->is_object() || !one_of(KINDS, eng::jget(*need, "kind"))) {
            say(out, "quests.json: %s need.kind must be bring, beat, catch, plant, harvest or upgrade", id);
        } else {
            // What the need names is tested only once its kind is known.
            const std::string kind = eng::jstr(*need, "kind");
            const Json* item = eng::jget(*need, "item");
            if (kind == "bring" && !names_key(r.table("items"), item))
                say(out, "quests.json: %s need item %s is not in items.json", id, shown(item));
            const Json* crop = eng::jget(*need, "crop");
            // With "any" set the crop may be left out, since every crop counts. Without it the
            // crop must be known.
            if ((kind == "plant" || kind == "harvest") && !eng::jbool(*need, "any") && !names_key(r.table("crops"), crop))
                say(out, "quests.json: %s need crop %s is not in crops.json", id, shown(crop));
            const Json* mon = eng::jget(*need, "monster");
            if ((kind == "beat" || kind == "catch") && !names_key(r.table("monsters"), mon))
                say(out, "quests.json: %s need monster %s is not in monsters.json", id, shown(mon));
            const Json* count = eng::jget(*need, "count");
            // Applies to all six kinds; "upgrade" has no rule besides this one. A count of 0.9 is
            // cut to 0 and refused.
            if (!is_number(count) || whole(count) < 1) say(out, "quests.json: %s need count must be >= 1", id);
        }
        // The quest asked for may stand anywhere in the table, before or after this one, because
        // the whole table is loaded by now.
        if (const Json* req = eng::jget(q, "requires"); req && !eng::jhas(table, json_text(*req)))
            say(out, "quests.json: %s requires %s which is not in quests.json", id, json_text(*req));
        const Json* reward = eng::jget(q, "reward");
        if (reward && !reward->is_object()) {
            say(out, "quests.json: %s reward must be an object", id);
        } else if (reward) {
            // The keys are the item ids, so each is looked up in the items table; an absent items
            // map passes.
            for (const auto& [item, n] : eng::jobj(*reward, "items").items())
                if (!eng::jhas(r.table("items"), item))
                    say(out, "quests.json: %s reward item %s is not in items.json", id, item);
            for (const auto& [skill, n] : eng::jobj(*reward, "xp").items())
                if (!one_of(Data::SKILLS, skill))
                    say(out, "quests.json: %s reward xp skill %s is unknown", id, skill);
            if (const Json* mon = eng::jget(*reward, "monster")) {
                // Same pattern as a node's bonus: a bare text is shown as written but still
                // refused, since the reward needs the form {id: ...}.
                const Json* sid = mon->is_object() ? eng::jget(*mon, "id") : mon;
                if (!mon->is_object() || !names_key(r.table("monsters"), sid))
                    say(out, "quests.json: %s reward monster %s is not in monsters.json", id, shown(sid));
            }
        }
        const Json* text = eng::jget(q, "text");
        // All four texts are required. A quest without a text map gets four messages, one for each
        // key.
        for (const char* k : {"offer", "progress", "done", "after"})
            if (!text || !text->is_object() || !is_text(eng::jget(*text, k)))
                say(out, "quests.json: %s text is missing %s", id, std::string(k));
    }
    return out;
}

}  // namespace checks

std::vector<std::string> Data::gift_errors(const std::string& npc_id, const Json& npc, const Json& items) {
    using namespace checks;
    List out;
    const Json* gift = eng::jget(npc, "gift");
    // A gift is optional, so a character without the key has no messages.
    if (!gift) return out;
    // An empty map is refused like a wrong type, and the early return keeps the loops below from
    // running over something that is no map of items.
    if (!gift->is_object() || gift->empty()) {
        say(out, "npcs.json: %s gift must be {item: count}", npc_id);
        return out;
    }
    for (const auto& [item, n] : gift->items())
        if (!eng::jhas(items, item)) say(out, "npcs.json: %s gift item %s is not in items.json", npc_id, item);
    // A second pass, so that all unknown items are listed before any bad count. An entry wrong in
    // both ways appears in each pass. Counts are cut first: 0.9 is refused as 0, 1.5 passes as 1.
    for (const auto& [item, n] : gift->items())
        if (!eng::is_number(n) || std::trunc(eng::as_num(n)) < 1)
            say(out, "npcs.json: %s gift count for %s must be >= 1", npc_id, item);
    return out;
}

/*
 * Answers questions about hidden content from JSON tables that the caller passes in: which
 * discoveries an event completes, what a chest gives, and which doors, maps, zones and monsters
 * must stay out of sight. Nothing is kept between calls; progress arrives as the opened, found and
 * visited tables, and recording new progress is left to the caller. Walls and chests are looked up
 * by the cell text that key() builds, and split_cell_key turns it back into a map and a cell. For
 * drawing, shown_letter asks door_look, which asks door_hidden, and both of those walk the walls
 * through each_wall. validate runs three separate checks over the same table and gathers messages
 * instead of stopping at the first.
 */
#include "core/secrets.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/game_state.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

namespace {

// Walls of a map with that door digit, in table order, with whether each is opened.
template <class F>
void each_wall(const eng::Json& table, std::string_view map_id, std::string_view digit, const eng::Json& opened,
               F&& fn) {
    const eng::Json& walls = eng::jobj(table, "walls");
    for (auto it = walls.begin(); it != walls.end(); ++it) {
        auto k = GameState::split_cell_key(it.key());
        // A key that does not split into a map and a cell is passed over silently here; validate
        // is where it gets reported, through look_up.
        if (!k || k->map != map_id) continue;
        if (eng::jstr(it.value(), "door") != digit) continue;
        // The opened table is read with the wall's full cell key, not the door digit, so two walls
        // over one door are opened separately. A callback that returns false ends the walk.
        if (!fn(it.value(), eng::jbool(opened, it.key()))) return;
    }
}

// A check value or event value as text; none for a value that is no text or number.
std::optional<std::string> as_text(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Numbers become their JSON text, so a check value "5" equals an event value 5, while 5.0
    // dumps as "5.0" and matches neither.
    if (eng::is_number(v)) return v.dump();
    return std::nullopt;
}

}  // namespace

const eng::Json& Secrets::list(const eng::Json& table) { return eng::jarr(table, "list"); }

int Secrets::total(const eng::Json& table) { return int(list(table).size()); }

// Secrets that were found earlier are returned again, because this method gets no found table to
// compare with. Ids come out in list order.
std::vector<std::string> Secrets::matching(const eng::Json& table, std::string_view kind, const eng::Json& value) {
    std::vector<std::string> out;
    const std::optional<std::string> text = as_text(value);
    for (const eng::Json& s : list(table)) {
        const eng::Json& check = eng::jobj(s, "check");
        if (eng::jstr(check, "kind") != kind) continue;
        // For chests the event value is a running count: 3 meets checks with n of 1, 2 and 3 but
        // not 4, so a count that jumps ahead skips nothing. For other kinds the leading text test
        // matters, since two empty optionals compare equal and a null event would otherwise meet a
        // check that has no value.
        const bool met = kind == "chests" ? eng::jint64(check, "n", 1) <= eng::as_int64(value, 0)
                                          : text && as_text(check.value("value", eng::Json())) == text;
        if (met) out.push_back(eng::jstr(s, "id"));
    }
    return out;
}

// Counts entries of the list, not of the found table, so an id that is no longer listed adds
// nothing and the first number cannot pass the second.
std::string Secrets::counter_text(const eng::Json& table, const eng::Json& found) {
    int n = 0;
    for (const eng::Json& s : list(table))
        if (eng::jbool(found, eng::jstr(s, "id"))) ++n;
    return eng::strf("Secrets found %d/%d", n, total(table));
}

// Only works out the result: the opened table is not changed, so calling twice without recording
// the chest in between gives the reward twice.
eng::Json Secrets::chest_reward(const eng::Json& table, const eng::Json& opened, std::string_view map_id, Cell cell) {
    const std::string k = key(map_id, cell);
    // Tested before the record is looked up, so a chest already opened reads as empty even if its
    // record is gone from the table.
    if (eng::jbool(opened, k)) return eng::Json{{"ok", false}, {"why", "The chest is empty."}};
    const eng::Json* chest = eng::jget(eng::jobj(table, "chests"), k);
    if (!chest || !chest->is_object()) return eng::Json{{"ok", false}, {"why", "The chest will not open."}};
    // A count below 1 would take items from the bag.
    return eng::Json{{"ok", true},
                     {"name", eng::jstr(*chest, "name")},
                     {"item", eng::jstr(*chest, "item")},
                     {"n", std::max<int64_t>(1, eng::jint64(*chest, "n", 1))},
                     {"coins", eng::jint64(*chest, "coins", 0)}};
}

// The wall and chest records and the opened table are all read with this text, so whoever marks a
// cell as opened must use the same spelling.
std::string Secrets::key(std::string_view map_id, Cell cell) { return GameState::timer_key(map_id, cell); }

const eng::Json& Secrets::wall(const eng::Json& table, std::string_view map_id, Cell cell) {
    return eng::jobj(eng::jobj(table, "walls"), key(map_id, cell));
}

int Secrets::wall_level(const eng::Json& table, std::string_view map_id, Cell cell, const eng::Json& node_def) {
    // The node's level is only the fallback: a wall level of 30 beats a node level of 10, a wall
    // without a level gives 10, and with neither the result is 1.
    return eng::jint(wall(table, map_id, cell), "level", eng::jint(node_def, "level", 1));
}

int Secrets::node_level(const eng::Json& table, std::string_view map_id, Cell cell, const eng::Json& node_def) {
    // Only a node flagged as a wall looks in the walls table, so a record that happens to share
    // the cell cannot change the level of another kind of node.
    return eng::jbool(node_def, "wall") ? wall_level(table, map_id, cell, node_def) : eng::jint(node_def, "level", 1);
}

bool Secrets::hidden(const eng::Json& node_def, const eng::Json& skill_levels) {
    const eng::Json* reveal = eng::jget(node_def, "reveal");
    if (!reveal || !reveal->is_object()) return false;
    // A skill missing from the table counts as level 1, so a reveal level of 1, or none at all,
    // hides nothing. With a reveal level of 20 the node is hidden at 19 and appears at 20.
    const int have = eng::jint(skill_levels, eng::jstr(*reveal, "skill"), 1);
    return have < eng::jint(*reveal, "level", 1);
}

bool Secrets::door_hidden(const eng::Json& table, std::string_view map_id, std::string_view digit,
                          const eng::Json& opened) {
    bool hid = false;
    each_wall(table, map_id, digit, opened, [&](const eng::Json&, bool open) {
        // A closed wall settles the answer and ends the walk, while an open one lets it go on.
        // With walls open, closed, open the second gives true; the result is false when all of
        // them are open or when no wall names the digit.
        hid = !open;
        return !hid;
    });
    return hid;
}

// An empty result means the digit itself may be drawn, which is how shown_letter reads it.
std::string Secrets::door_look(const eng::Json& table, std::string_view map_id, std::string_view digit,
                               const eng::Json& opened) {
    if (!door_hidden(table, map_id, digit, opened)) return "";
    std::string look;
    // The callback stops at the first wall and ignores its open flag, so with several walls over
    // one door the look stays the same while some of them are opened.
    each_wall(table, map_id, digit, opened, [&](const eng::Json& wall, bool) {
        look = eng::jstr(wall, "look", "#");
        return false;
    });
    return look;
}

std::string Secrets::shown_letter(const eng::Json& table, std::string_view map_id, std::string_view letter,
                                  const eng::Json& opened) {
    // The size is in bytes, so a map letter that takes several UTF-8 bytes is never mistaken for a
    // digit. Letters other than digits come back unchanged without a walk over the walls.
    if (letter.size() == 1 && letter[0] >= '0' && letter[0] <= '9') {
        std::string look = door_look(table, map_id, letter, opened);
        if (!look.empty()) return look;
    }
    return std::string(letter);
}

std::vector<Cell> Secrets::walls_near(const eng::Json& table, std::string_view map_id, Cell cell,
                                      const eng::Json& opened, bool prospecting) {
    const eng::Json& hint = eng::jobj(table, "hint");
    const int64_t r = prospecting ? eng::jint64(hint, "prospect_near", 4) : eng::jint64(hint, "near", 1);
    std::vector<Cell> out;
    const eng::Json& walls = eng::jobj(table, "walls");
    for (auto it = walls.begin(); it != walls.end(); ++it) {
        auto k = GameState::split_cell_key(it.key());
        if (!k || k->map != map_id || eng::jbool(opened, it.key())) continue;
        // The larger of the two axis distances counts, so diagonal steps cost one. From cell 5,5 a
        // wall at 6,7 has distances 1 and 2, giving 2: beyond the default radius of 1 but inside
        // the prospecting radius of 4. Widening to 64 bits before the subtraction keeps extreme
        // coordinates from overflowing.
        const int64_t d = std::max(std::abs(int64_t(k->cell.x) - cell.x), std::abs(int64_t(k->cell.y) - cell.y));
        if (d <= r) out.push_back(k->cell);
    }
    return out;
}

std::string Secrets::hint_text(const eng::Json& table) {
    return eng::jstr(eng::jobj(table, "hint"), "text", "This wall sounds hollow.");
}

// A visit outranks the list, and a map that no "visited" secret names is shown even before the
// first visit. Only the combination of named and not visited hides it.
bool Secrets::map_shown(const eng::Json& table, std::string_view map_id, const eng::Json& visited) {
    if (eng::jbool(visited, map_id)) return true;
    for (const eng::Json& s : list(table)) {
        const eng::Json& check = eng::jobj(s, "check");
        if (eng::jstr(check, "kind") == "visited" && eng::jstr(check, "value") == map_id) return false;
    }
    return true;
}

bool Secrets::hides_monster(const eng::Json& table, std::string_view monster, const eng::Json& found) {
    for (const eng::Json& s : list(table)) {
        const eng::Json& check = eng::jobj(s, "check");
        // This goes by the secret's id in the found table, unlike map_shown, which goes by the
        // map's own id. If two secrets name the same monster, it stays hidden until both are
        // found.
        if (eng::jstr(check, "kind") == "caught" && eng::jstr(check, "value") == monster &&
            !eng::jbool(found, eng::jstr(s, "id")))
            return true;
    }
    return false;
}

std::vector<std::string> Secrets::secret_maps(const eng::Json& table) {
    std::vector<std::string> out;
    for (const eng::Json& s : list(table)) {
        const eng::Json& check = eng::jobj(s, "check");
        if (eng::jstr(check, "kind") != "visited") continue;
        std::string m = eng::jstr(check, "value");
        // The linear search drops repeats while keeping the order of first mention, which a sorted
        // set would lose.
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(std::move(m));
    }
    return out;
}

eng::Json Secrets::visible_layout(const eng::Json& table, const eng::Json& layout, const eng::Json& visited) {
    eng::Json out = eng::Json::object();
    // A layout that is no object gives an empty object rather than null, so the result can be
    // iterated and indexed by key either way.
    if (!layout.is_object()) return out;
    for (auto it = layout.begin(); it != layout.end(); ++it)
        if (map_shown(table, it.key(), visited)) out[it.key()] = it.value();
    return out;
}

bool Secrets::hides_zone(const eng::Json& table, const std::vector<std::string>& maps, const eng::Json& visited) {
    // Needed because none_of is true for an empty range, which would hide a zone that lies on no
    // map. Otherwise a single shown map is enough to show the zone.
    if (maps.empty()) return false;
    return std::none_of(maps.begin(), maps.end(), [&](const std::string& m) { return map_shown(table, m, visited); });
}

std::vector<Secrets::Row> Secrets::rows(const eng::Json& table, const eng::Json& found) {
    std::vector<Row> out;
    for (const eng::Json& s : list(table)) {
        Row r;
        r.id = eng::jstr(s, "id");
        r.found = eng::jbool(found, r.id);
        // Unfound secrets still get a row, so the row count equals the total, but their name and
        // hint are withheld here and callers need no masking of their own. The id is filled in
        // either way.
        r.name = r.found ? eng::jstr(s, "name") : "???";
        r.hint = r.found ? eng::jstr(s, "hint") : "";
        out.push_back(std::move(r));
    }
    return out;
}

namespace {

// Text for messages only: the string 5 and the number 5 come out alike, so callers test the type
// separately before relying on the result.
std::string shown(const eng::Json* v) {
    if (!v) return "null";
    if (v->is_string()) return v->get<std::string>();
    return eng::dump_json(*v, -1);
}

// The letter of a cell key on its map, or why the key names no cell.
struct CellLook {
    // An empty reason means success, and only then is the letter filled in.
    std::string why, letter;
    // Stays set when the map exists but the coordinates are bad, so check_walls can still test the
    // wall's door; it is empty when the map is unknown.
    std::string map;
};

// Checks from the outside in: one colon, a known map, readable coordinates, then the bounds. For
// cave:2,1 on a map with rows "###" and "#.C" it takes row 1, column 2 and gives "C".
CellLook look_up(std::string_view k, const eng::Json& maps) {
    CellLook out;
    const size_t colon = k.find(':');
    const eng::Json* text = nullptr;
    // A second colon leaves the text pointer null, so such a key gets the same message as an
    // unknown map.
    if (colon != std::string_view::npos && k.find(':', colon + 1) == std::string_view::npos) {
        out.map = std::string(k.substr(0, colon));
        text = eng::jget(maps, out.map);
    }
    if (!text || !text->is_string()) {
        out.map.clear();
        out.why = "names a map that does not exist (want map:x,y)";
        return out;
    }
    const auto cell = GameState::split_cell_key(k);
    if (!cell) {
        out.why = "needs map:x,y";
        return out;
    }
    const std::vector<std::string> rows = MapLoader::rows_of(text->get_ref<const std::string&>());
    const Cell c = cell->cell;
    // The row number has to be proven in range before the row is indexed, so the order of these
    // tests matters. Columns are counted in characters, not bytes, and against that row's own
    // length, since rows may differ.
    if (c.x < 0 || c.y < 0 || c.y >= int(rows.size()) || size_t(c.x) >= eng::utf8::length(rows[size_t(c.y)])) {
        out.why = "is outside the map";
        return out;
    }
    out.letter = eng::utf8::substr(rows[size_t(c.y)], size_t(c.x), 1);
    return out;
}

bool door_paired(const eng::Json& doors, const std::string& side) {
    if (!doors.is_array() && !doors.is_object()) return false;
    // Either end of a pair counts, so the wall may stand on whichever side. For an object the loop
    // visits its values, so the pairs may be a list or named entries.
    for (const eng::Json& d : doors)
        if (eng::jstr(d, "a") == side || eng::jstr(d, "b") == side) return true;
    return false;
}

void check_list(const eng::Json& table, const eng::Json& maps, const eng::Json& items, const eng::Json& monsters,
                std::vector<std::string>& out) {
    const int64_t chests = int64_t(eng::jobj(table, "chests").size());
    std::vector<std::string> seen;
    for (const eng::Json& s : Secrets::list(table)) {
        const std::string id = eng::jstr(s, "id");
        // Found state is stored by id, so two secrets sharing one would be found together. The
        // entry is still checked further, so one run can report several faults for it.
        if (id.empty() || std::find(seen.begin(), seen.end(), id) != seen.end())
            out.push_back(eng::strf("secrets.json: a secret has no id or repeats %s", id.c_str()));
        seen.push_back(id);
        if (eng::jstr(s, "name").empty()) out.push_back(eng::strf("secrets.json: %s has no name", id.c_str()));
        const eng::Json& check = eng::jobj(s, "check");
        const std::string kind = eng::jstr(check, "kind");
        const eng::Json* value = eng::jget(check, "value");
        const std::string v = shown(value);
        // The value must be a string as well as a known key, because shown() would print a numeric
        // 5 just like the id "5".
        auto known = [&](const eng::Json& t) { return value && value->is_string() && t.contains(v); };
        if (kind == "visited") {
            if (!known(maps)) out.push_back(eng::strf("secrets.json: %s visited map %s does not exist", id.c_str(), v.c_str()));
        } else if (kind == "item") {
            if (!known(items)) out.push_back(eng::strf("secrets.json: %s item %s is not in items.json", id.c_str(), v.c_str()));
        } else if (kind == "caught") {
            if (!known(monsters))
                out.push_back(eng::strf("secrets.json: %s monster %s is not in monsters.json", id.c_str(), v.c_str()));
        } else if (kind == "chests") {
            const int64_t n = eng::jint64(check, "n", 1);
            // A goal above the number of chests could never be reached. With 3 chests, 1 to 3 pass
            // and 4 is reported; with none, even the default of 1 is reported.
            if (n < 1 || n > chests)
                out.push_back(eng::strf("secrets.json: %s chests n must be 1 to the number of chests", id.c_str()));
        } else {
            out.push_back(eng::strf("secrets.json: %s check kind must be visited, item, caught or chests", id.c_str()));
        }
    }
}

bool is_level(const eng::Json* v) {
    if (!v || !eng::is_number(*v)) return false;
    const double d = v->get<double>();
    // Accepts whole values however they are written: 5 and 5.0 pass, while 0, 2.5 and 100 fail.
    return d >= 1 && d <= 99 && d == std::floor(d);
}

void check_walls(const eng::Json& table, const eng::Json& maps, const eng::Json& legend, const eng::Json& doors,
                 std::vector<std::string>& out) {
    const eng::Json& walls = eng::jobj(table, "walls");
    for (auto it = walls.begin(); it != walls.end(); ++it) {
        const char* k = it.key().c_str();
        const eng::Json& w = it.value();
        const CellLook at = look_up(it.key(), maps);
        if (!at.why.empty()) {
            out.push_back(eng::strf("secrets.json: wall %s %s", k, at.why.c_str()));
        } else if (eng::jstr(eng::jobj(legend, at.letter), "node") != "cracked_wall") {
            out.push_back(eng::strf("secrets.json: wall %s is '%s' on the map, not a cracked wall letter", k,
                                    at.letter.c_str()));
        }
        if (!is_level(eng::jget(w, "level"))) out.push_back(eng::strf("secrets.json: wall %s level must be 1-99", k));
        // The defaults go through the legend test too, so a wall that leaves out both fields still
        // needs "." and "#" to be legend letters.
        const std::string floor = eng::jstr(w, "floor", "."), look = eng::jstr(w, "look", "#");
        if (!eng::jget(legend, floor) || !eng::jget(legend, look))
            out.push_back(eng::strf("secrets.json: wall %s floor and look must be map letters in legend.json", k));
        const eng::Json* door = eng::jget(w, "door");
        const std::string digit = shown(door);
        const eng::Json* text = at.map.empty() ? nullptr : eng::jget(maps, at.map);
        // Zero is refused here, and so is a number without quotes, since the digit is compared
        // with map text.
        const bool is_digit = door && door->is_string() && digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9';
        if (!is_digit || !text || !text->is_string() || text->get_ref<const std::string&>().find(digit) == std::string::npos) {
            out.push_back(eng::strf("secrets.json: wall %s door %s is not a digit on that map", k, digit.c_str()));
        } else if (!door_paired(doors, at.map + ":" + digit)) {
            out.push_back(eng::strf("secrets.json: wall %s door %s has no pair in doors.json", k, digit.c_str()));
        }
    }
}

void check_chests(const eng::Json& table, const eng::Json& maps, const eng::Json& legend, const eng::Json& items,
                  std::vector<std::string>& out) {
    const eng::Json& chests = eng::jobj(table, "chests");
    for (auto it = chests.begin(); it != chests.end(); ++it) {
        const char* k = it.key().c_str();
        const eng::Json& c = it.value();
        const CellLook at = look_up(it.key(), maps);
        if (!at.why.empty())
            out.push_back(eng::strf("secrets.json: chest %s %s", k, at.why.c_str()));
        else if (!eng::jbool(eng::jobj(legend, at.letter), "chest"))
            out.push_back(eng::strf("secrets.json: chest %s is not a chest letter on the map", k));
        const std::string item = eng::jstr(c, "item");
        if (!item.empty() && !items.contains(item))
            out.push_back(eng::strf("secrets.json: chest %s item %s is not in items.json", k, item.c_str()));
        // A chest may hold coins alone or an item alone; it is reported only when it has no item
        // and its coins are zero or less.
        if (item.empty() && eng::jint64(c, "coins", 0) <= 0)
            out.push_back(eng::strf("secrets.json: chest %s gives nothing", k));
    }
}

}  // namespace

std::vector<std::string> Secrets::validate(const eng::Json& table, const eng::Json& maps, const eng::Json& legend,
                                           const eng::Json& items, const eng::Json& monsters, const eng::Json& doors) {
    std::vector<std::string> out;
    // A missing or empty table counts as content without secrets and gives no errors, so the other
    // tables are not looked at.
    if (!table.is_object() || table.empty()) return out;
    check_list(table, maps, items, monsters, out);
    check_walls(table, maps, legend, doors, out);
    check_chests(table, maps, legend, items, out);
    return out;
}

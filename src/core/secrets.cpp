#include "core/secrets.hpp"

#include <algorithm>
#include <optional>

#include "core/game_state.hpp"
#include "engine/util/strings.hpp"

namespace {

// Walls of a map with that door digit, in table order, with whether each is opened.
template <class F>
void each_wall(const eng::Json& table, std::string_view map_id, std::string_view digit, const eng::Json& opened,
               F&& fn) {
    const eng::Json& walls = eng::jobj(table, "walls");
    for (auto it = walls.begin(); it != walls.end(); ++it) {
        auto k = GameState::split_cell_key(it.key());
        if (!k || k->map != map_id) continue;
        if (eng::jstr(it.value(), "door") != digit) continue;
        if (!fn(it.value(), eng::jbool(opened, it.key()))) return;
    }
}

// A check value or event value as text; none for a value that is no text or number.
std::optional<std::string> as_text(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (eng::is_number(v)) return v.dump();
    return std::nullopt;
}

}  // namespace

const eng::Json& Secrets::list(const eng::Json& table) { return eng::jarr(table, "list"); }

int Secrets::total(const eng::Json& table) { return int(list(table).size()); }

std::vector<std::string> Secrets::matching(const eng::Json& table, std::string_view kind, const eng::Json& value) {
    std::vector<std::string> out;
    const std::optional<std::string> text = as_text(value);
    for (const eng::Json& s : list(table)) {
        const eng::Json& check = eng::jobj(s, "check");
        if (eng::jstr(check, "kind") != kind) continue;
        const bool met = kind == "chests" ? eng::jint64(check, "n", 1) <= eng::as_int64(value, 0)
                                          : text && as_text(check.value("value", eng::Json())) == text;
        if (met) out.push_back(eng::jstr(s, "id"));
    }
    return out;
}

std::string Secrets::counter_text(const eng::Json& table, const eng::Json& found) {
    int n = 0;
    for (const eng::Json& s : list(table))
        if (eng::jbool(found, eng::jstr(s, "id"))) ++n;
    return eng::strf("Secrets found %d/%d", n, total(table));
}

eng::Json Secrets::chest_reward(const eng::Json& table, const eng::Json& opened, std::string_view map_id, Cell cell) {
    const std::string k = key(map_id, cell);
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

std::string Secrets::key(std::string_view map_id, Cell cell) { return GameState::timer_key(map_id, cell); }

const eng::Json& Secrets::wall(const eng::Json& table, std::string_view map_id, Cell cell) {
    return eng::jobj(eng::jobj(table, "walls"), key(map_id, cell));
}

int Secrets::wall_level(const eng::Json& table, std::string_view map_id, Cell cell, const eng::Json& node_def) {
    return eng::jint(wall(table, map_id, cell), "level", eng::jint(node_def, "level", 1));
}

int Secrets::node_level(const eng::Json& table, std::string_view map_id, Cell cell, const eng::Json& node_def) {
    return eng::jbool(node_def, "wall") ? wall_level(table, map_id, cell, node_def) : eng::jint(node_def, "level", 1);
}

bool Secrets::hidden(const eng::Json& node_def, const eng::Json& skill_levels) {
    const eng::Json* reveal = eng::jget(node_def, "reveal");
    if (!reveal || !reveal->is_object()) return false;
    const int have = eng::jint(skill_levels, eng::jstr(*reveal, "skill"), 1);
    return have < eng::jint(*reveal, "level", 1);
}

bool Secrets::door_hidden(const eng::Json& table, std::string_view map_id, std::string_view digit,
                          const eng::Json& opened) {
    bool hid = false;
    each_wall(table, map_id, digit, opened, [&](const eng::Json&, bool open) {
        hid = !open;
        return !hid;
    });
    return hid;
}

std::string Secrets::door_look(const eng::Json& table, std::string_view map_id, std::string_view digit,
                               const eng::Json& opened) {
    if (!door_hidden(table, map_id, digit, opened)) return "";
    std::string look;
    each_wall(table, map_id, digit, opened, [&](const eng::Json& wall, bool) {
        look = eng::jstr(wall, "look", "#");
        return false;
    });
    return look;
}

std::string Secrets::shown_letter(const eng::Json& table, std::string_view map_id, std::string_view letter,
                                  const eng::Json& opened) {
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
        const int64_t d = std::max(std::abs(int64_t(k->cell.x) - cell.x), std::abs(int64_t(k->cell.y) - cell.y));
        if (d <= r) out.push_back(k->cell);
    }
    return out;
}

std::string Secrets::hint_text(const eng::Json& table) {
    return eng::jstr(eng::jobj(table, "hint"), "text", "This wall sounds hollow.");
}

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
        if (eng::jstr(check, "kind") == "caught" && eng::jstr(check, "value") == monster &&
            !eng::jbool(found, eng::jstr(s, "id")))
            return true;
    }
    return false;
}

#include "core/secrets.hpp"

#include "core/game_state.hpp"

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

}  // namespace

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

#include "core/overrides.hpp"

#include "core/game_state.hpp"
#include "core/tile_ref_check.hpp"

std::string Overrides::cell_key(std::string_view map_id, Cell cell) { return GameState::timer_key(map_id, cell); }

eng::Json Overrides::normalise_ref(const eng::Json& r) {
    if (!is_tile_ref(r)) return nullptr;
    if (r.size() == 2) return eng::Json::array({eng::as_int(r[0]), eng::as_int(r[1])});
    return eng::Json::array({r[0].get<std::string>(), eng::as_int(r[1]), eng::as_int(r[2])});
}

eng::Json Overrides::cell_tile(const eng::Json& ov, std::string_view map_id, Cell cell, std::string_view pack,
                               std::string_view letter) {
    const eng::Json& entry = eng::jobj(eng::jobj(ov, "cells"), cell_key(map_id, cell));
    if (entry.empty()) return eng::Json::array();
    if (!letter.empty() && eng::jstr(entry, "ch") != letter) return eng::Json::array();
    const eng::Json* ref = eng::jget(eng::jobj(entry, "tile"), pack);
    eng::Json n = ref ? normalise_ref(*ref) : eng::Json();
    return n.is_null() ? eng::Json::array() : n;
}

eng::Json Overrides::cell_refs(const eng::Json& ov, std::string_view map_id, std::string_view pack) {
    eng::Json out = eng::Json::array();
    const std::string prefix = std::string(map_id) + ":";
    const eng::Json& cells = eng::jobj(ov, "cells");
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it.key().rfind(prefix, 0) != 0) continue;
        const eng::Json* ref = eng::jget(eng::jobj(it.value(), "tile"), pack);
        eng::Json n = ref ? normalise_ref(*ref) : eng::Json();
        if (!n.is_null()) out.push_back(std::move(n));
    }
    return out;
}

#include "core/overrides.hpp"

#include "core/game_state.hpp"
#include "core/tile_ref.hpp"

std::string Overrides::cell_key(std::string_view map_id, Cell cell) { return GameState::timer_key(map_id, cell); }

eng::Json Overrides::normalise_ref(const eng::Json& r) {
    if (!TileRef::is_ref(r)) return nullptr;
    return TileRef::make(TileRef::sheet_id(r), TileRef::col(r), TileRef::row(r));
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

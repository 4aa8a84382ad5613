// The world root's live edits of the loaded map: one cell, a batch, the whole text, and the
// node looks (depleted, vein) that edits and regrowth change.
#include "core/services.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/log.hpp"
#include "world/map_edits.hpp"
#include "world/node_look.hpp"
#include "world/world.hpp"

// --- live edits -------------------------------------------------------------------------------

bool World::edit_set_cell(Cell cell, std::string_view letter, bool batch) {
    const MapEdits::CellEdit e = MapEdits::set_cell(map, _s.data->legend, cell, letter);
    if (!e.ok) return false;
    // One edit can change several cells. Each loses its old object first, and its letter is read
    // from the map after the edit; a letter with none of the four keys below gets no object.
    for (Cell c : e.changed) {
        remove_object(c);
        set_ground_cell(c, true);
        const eng::Json& entry = eng::jobj(_s.data->legend, map.letter_at(c));
        if (eng::jhas(entry, "node") || eng::jhas(entry, "station") || eng::jhas(entry, "npc") ||
            eng::jbool(entry, "decor"))
            place_object(c);
    }
    // A batch skips this for each cell, so its caller must finish with one edit_finish_batch.
    if (!batch) _after_cell_edit(cell);
    return true;
}

void World::set_node_depleted(Cell cell, bool depleted) {
    ObjectSprite* s = _node_sprites.get(cell, nullptr);
    NodeLook::set_depleted(s, eng::jobj(_s.data->legend, map.letter_at(cell)), depleted);
}

void World::set_vein(Cell cell, bool on) {
    ObjectSprite* s = _node_sprites.get(cell, nullptr);
    NodeLook::set_vein(s, eng::jobj(_s.data->legend, map.letter_at(cell)), on, parts.fx().fx());
}

// A single edit evicts wild monsters by its cell, while a batch keeps no list of cells and calls
// the general refresh. The player is unstuck because the new cell may be solid.
void World::_after_cell_edit(Cell cell) {
    parts.plots().plots_refresh();
    parts.wild().wild_evict(cell);
    unstick();
    parts.decor().decor_refresh();
}

void World::edit_finish_batch() {
    parts.plots().plots_refresh();
    parts.wild().wild_refresh();
    unstick();
    parts.decor().decor_refresh();
}

bool World::edit_apply_text(std::string_view text) {
    MapEdits::TextEdit e = MapEdits::apply_text(text, _s.data->legend, map_id);
    if (!e.ok) {
        eng::log_error(e.error);
        return false;
    }
    // The text was parsed into a map of its own, so a failed one leaves the loaded map as it was.
    map = std::move(e.map);
    _rebuild_after_text();
    return true;
}

void World::_rebuild_after_text() {
    // The build comes first because the later steps work on the new map. The camera limits are in
    // pixels: 40 cells across give 640.
    build_map();
    if (eng::Camera2D* cam = camera()) {
        cam->limit_right = map.w * TILE;
        cam->limit_bottom = map.h * TILE;
    }
    parts.plots().plots_rebuild();
    parts.wild().wild_refresh();
    parts.secrets().apply_secrets();
    unstick();
    parts.decor().decor_refresh();
}

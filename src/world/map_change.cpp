/*
 * Decides what a step onto a door cell does and carries out the move to another map. `door_step`
 * turns the cell into an action. `change_map` then has `resolve_change` find the arrival door,
 * writes the new place into the state through `arrive`, saves, and starts the fade and reload. The
 * `door_armed` flag ties the two together: a change clears it, and only a step onto a cell without
 * a door sets it again.
 */
#include "world/map_change.hpp"

#include <cmath>
#include <cstdlib>

#include "core/doors.hpp"
#include "core/home_island.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace MapChange {

// Floors instead of truncating, so x = -3 gives column -1, which `solid_in` treats as solid, and
// not column 0.
Cell cell_of(PixelPos p) {
    return {int(std::floor(p.x / TILE)), int(std::floor(p.y / TILE))};
}

PixelPos cell_centre(Cell c) { return {double(c.x * TILE + TILE / 2), double(c.y * TILE + TILE / 2)}; }

bool solid_in(const MapRecord& map, Cell c) {
    if (c.x < 0 || c.y < 0 || c.x >= map.w || c.y >= map.h) return true;
    return map.solid.contains(c);
}

PixelPos spawn_world_pos(const MapRecord& map) {
    if (map.spawn.valid()) return cell_centre(map.spawn);
    if (!map.doors.empty()) return cell_centre(map.doors.at_index(0).first);
    return cell_centre(Cell{-1, -1});
}

DoorAction door_step(const MapRecord& map, Cell cell, bool& door_armed, const DoorContext& ctx) {
    if (ctx.battle_running) return {};
    const std::string* digit = map.doors.find(cell);
    // Leaving the doors is what arms them. A player who has just arrived stands on a door, and
    // without this rule would be sent straight back.
    if (!digit) {
        door_armed = true;
        return {};
    }
    if (!door_armed) return {};
    DoorSide other = ctx.door_table ? Doors::other_side(*ctx.door_table, ctx.map_id, *digit) : DoorSide{};
    const bool portal = *digit == ctx.portal_digit;
    const bool village_portal = portal && ctx.map_id == HomeIsland::VILLAGE_ID;
    // These two portal cases override the door table: the visit map's portal leads to the home
    // island, the village's to "town".
    if (portal && ctx.map_id == HomeIsland::VISIT_ID) other = {std::string(HomeIsland::MAP_ID), std::string(ctx.portal_digit)};
    if (village_portal) other = {"town", std::string(ctx.portal_digit)};
    if (!village_portal && ctx.is_guest && other.map == HomeIsland::MAP_ID) {
        // Disarmed here because no map change follows that would do it; the request is made once
        // until the guest steps off the door.
        door_armed = false;
        return {DoorAction::request_enter, "", ""};
    }
    if (other.empty()) return {};
    return {DoorAction::change_map, other.map, other.digit};
}

void PrintTo(const DoorAction& a, std::ostream* os) {
    // Indexed by `Kind`, so the order must match the enum.
    static const char* kinds[] = {"none", "change_map", "request_enter"};
    *os << kinds[a.kind] << " " << a.map << ":" << a.digit;
}

Cell arrival_cell(const MapRecord& map, std::string_view digit) {
    Cell found;
    // No early exit: the last matching door wins.
    for (const auto& [cell, d] : map.doors)
        if (d == digit) found = cell;
    return found;
}

ChangeTarget resolve_change(const eng::Json& maps, const eng::Json& legend, std::string_view target,
                            std::string_view digit, bool changing) {
    ChangeTarget t;
    if (changing) return t;
    const eng::Json* text = eng::jget(maps, target);
    // A target without text stays `ignored`, which `change_map` does not log, unlike a missing
    // door.
    if (!text || !text->is_string() || text->get_ref<const std::string&>().empty()) return t;
    const MapRecord rec = MapLoader::parse(text->get_ref<const std::string&>(), legend, target == "starter");
    const Cell at = rec.ok ? arrival_cell(rec, digit) : Cell{};
    if (!at.valid()) {
        t.kind = ChangeTarget::missing_door;
        t.error = eng::strf("door %s not on map %s", std::string(digit).c_str(), std::string(target).c_str());
        return t;
    }
    t.kind = ChangeTarget::go;
    t.arrival = at;
    t.pos = cell_centre(at);
    return t;
}

void arrive(GameState& gs, std::string_view target, PixelPos pos) {
    gs.enter_map(target);
    gs.player_pos = pos;
    gs.arrived_by_door = true;
}

ChangeTarget::Kind change_map(GameState& gs, const ChangeEnv& env, std::string_view target, std::string_view digit) {
    static const eng::Json none = eng::Json::object();
    // Null pointers in `env` are allowed: no flag reads as no change running, and no maps makes
    // every target ignored.
    const bool changing = env.changing && *env.changing;
    const ChangeTarget t = resolve_change(env.maps ? *env.maps : none, env.legend ? *env.legend : none, target, digit,
                                          changing);
    if (t.kind == ChangeTarget::missing_door) eng::log_error(t.error);
    if (t.kind != ChangeTarget::go) return t.kind;

    // The state moves before the save hook runs, so that a save made there holds the new map and
    // the arrival position.
    arrive(gs, target, t.pos);
    if (env.last_zone) env.last_zone->clear();
    if (env.door_armed) *env.door_armed = false;
    if (env.save_if_allowed) env.save_if_allowed();
    // From here until the flag is cleared elsewhere, further calls are ignored, so a second door
    // step during the fade cannot start another change.
    if (env.changing) *env.changing = true;
    if (env.has_display && env.fade_out) {
        if (env.play_sound) env.play_sound("door");
        env.fade_out(0.12, env.reload ? env.reload : std::function<void()>{});
    } else if (env.reload) {
        env.reload();
    }
    return t.kind;
}

std::optional<Cell> nearest_free(Cell from, const std::function<bool(Cell)>& is_solid) {
    for (int r = 1; r <= 11; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            const bool edge_row = std::abs(dy) == r;
            // The top and bottom rows are walked cell by cell, the rows between only at their two
            // ends. For r = 2 that is 5 + 2 + 2 + 2 + 5 = 16 cells. `from` itself is not tested.
            for (int dx = -r; dx <= r; dx += edge_row ? 1 : 2 * r) {
                const Cell c{from.x + dx, from.y + dy};
                if (!is_solid(c)) return c;
            }
        }
    }
    return std::nullopt;
}

}  // namespace MapChange

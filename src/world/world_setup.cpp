/*
 * Makes the choices needed before a world can be built, mostly from plain records and without
 * touching a scene. choose_map picks a map that parses, apply_choice writes it to the state, and
 * place_player then turns the stored position into a usable one. The pixel position (0, 0) links
 * these steps: apply_choice writes it after a fall-back and place_player reads it as "use the
 * spawn". The other functions filter saved records by map, pick a colour, hand out the hoe and
 * time the stages.
 */
#include "world/world_setup.hpp"

#include "core/data.hpp"
#include "core/farming.hpp"
#include "core/home_island.hpp"
#include "engine/util/color.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "world/map_change.hpp"

namespace WorldSetup {

// Empty skill records count as no character; with any skill present the state is left alone.
bool ensure_character(GameState& gs) {
    if (!gs.skills_xp.empty()) return false;
    gs.autosave = false;
    gs.new_game();
    return true;
}

// Later arguments overwrite earlier ones: "--map=a --map=b" gives "b". The 6 is the length of
// "--map=".
std::string map_arg(const eng::Args& args) {
    std::string id;
    for (const std::string& a : args.list())
        if (eng::starts_with(a, "--map=")) id = a.substr(6);
    return id;
}

namespace {

// Replaces errors on each call and, once there is a text, out as well, even when the map turns out
// unusable. The caller must go by the return value.
bool usable(const eng::Json& maps, const eng::Json& legend, const std::string& id, MapRecord& out,
            std::vector<std::string>& errors) {
    const eng::Json* text = eng::jget(maps, id);
    if (!text || !text->is_string() || text->get_ref<const std::string&>().empty()) {
        errors = {"maps: no text for map " + id};
        return false;
    }
    out = MapLoader::parse(text->get_ref<const std::string&>(), legend, id == "starter");
    errors = out.errors;
    return out.ok;
}

}  // namespace

MapChoice choose_map(const eng::Json& maps, const eng::Json& legend, std::string_view asked) {
    MapChoice c;
    // Candidates in order of preference. Asking for the visit id tries that, then the home map,
    // then "starter"; asking for "starter" tries it alone.
    std::vector<std::string> chain{std::string(asked)};
    if (asked == HomeIsland::VISIT_ID || asked == HomeIsland::VILLAGE_ID) chain.emplace_back(HomeIsland::MAP_ID);
    if (asked != "starter") chain.emplace_back("starter");
    for (const std::string& id : chain) {
        if (usable(maps, legend, id, c.map, c.errors)) {
            c.ok = true;
            c.map_id = id;
            c.fell_back = id != asked;
            c.errors.clear();
            return c;
        }
    }
    // Reached only when every candidate failed. "starter" is last in the chain, so the errors left
    // in c are its own.
    c.map_id = "starter";
    c.fell_back = asked != "starter";
    return c;
}

void apply_choice(GameState& gs, const MapChoice& choice) {
    gs.map_id = choice.map_id;
    if (choice.fell_back) gs.player_pos = {};
}

// The stored pixel position is turned into a cell first, as doors are kept by cell. Starting on a
// door unarmed keeps it from counting as armed under the player.
bool armed_at_start(const MapRecord& map, PixelPos stored, bool arrived_by_door) {
    return !arrived_by_door && !map.doors.contains(MapChange::cell_of(stored));
}

Placement place_player(const MapRecord& map, PixelPos stored, bool door_armed) {
    Placement p{stored, door_armed};
    // The stored position is replaced first and the solid test runs on the result, so a spawn
    // position on a solid cell also ends up disarmed.
    if (stored == PixelPos{}) {
        p.pos = MapChange::spawn_world_pos(map);
        if (!map.spawn.valid()) p.door_armed = false;
    }
    if (MapChange::solid_in(map, MapChange::cell_of(p.pos))) {
        p.pos = MapChange::spawn_world_pos(map);
        p.door_armed = false;
    }
    return p;
}

std::string clear_color(const eng::Json& day, const eng::Json& tilesets, std::string_view map_id) {
    const std::string active = eng::jstr(tilesets, "active");
    const std::string ground = Data::ground_pack(tilesets);
    // The first valid colour wins: the indoor colour of this map, then the background of the
    // ground pack, then that of the active tileset. Text that is no HTML colour is passed over
    // like an empty one, and black is the last resort.
    const std::string picks[] = {
        eng::jstr(eng::jobj(day, "indoor_bg"), map_id),
        eng::jstr(eng::jobj(tilesets, ground), "bg"),
        eng::jstr(eng::jobj(tilesets, active), "bg"),
    };
    for (const std::string& c : picks)
        if (!c.empty() && eng::is_html_color(c)) return c;
    return "#000000";
}

std::vector<std::pair<Cell, bool>> timers_on_map(const eng::Json& node_timers, std::string_view map_id) {
    std::vector<std::pair<Cell, bool>> out;
    if (!node_timers.is_object()) return out;
    for (auto it = node_timers.begin(); it != node_timers.end(); ++it) {
        auto k = GameState::split_cell_key(it.key());
        if (!k || k->map != map_id) continue;
        // A timer above 0 means still depleted: 12.5 gives true. One at 0 is still listed, with
        // false.
        out.emplace_back(k->cell, eng::as_num(it.value(), 0.0) > 0);
    }
    return out;
}

// Only the keys matter here; the value stored with a vein is not looked at.
std::vector<Cell> veins_on_map(const eng::Json& veins, std::string_view map_id) {
    std::vector<Cell> out;
    if (!veins.is_object()) return out;
    for (auto it = veins.begin(); it != veins.end(); ++it)
        if (auto k = GameState::split_cell_key(it.key()); k && k->map == map_id) out.push_back(k->cell);
    return out;
}

eng::Json map_names(const std::string& data_dir) {
    const eng::JsonParse r = eng::read_json_file(eng::join_path(data_dir, "map_names.json"), "map_names.json");
    return r.ok && r.value.is_object() ? r.value : eng::Json::object();
}

bool give_hoe(GameState& gs) {
    const bool give = Farming::needs_hoe(gs.inventory, gs.stats, gs.data().items);
    if (give) {
        gs.add_item("hoe", 1);
        gs.say("A hoe turns up in your bag: farm plots use it.");
    }
    // Written after needs_hoe has read the stats, and also when no hoe was due.
    gs.stats["hoe_given"] = 1;
    return give;
}

const std::vector<std::string_view>& BootTimes::labels() {
    static const std::vector<std::string_view> l = {
        "start", "tiles", "player+fx", "hud", "walker/focus/remote/interact", "bag/talk", "wild",
        "fight/readout/level_tags/ambient", "plots/touch/pet", "(screens are lazy)", "ai/bots",
        "magic/spell_bar", "home_decor/village_sync", "book", "timers/veins/secrets"};
    return l;
}

// Measures the time since the previous call, so the label names the stage that has just ended:
// marks at 1000 and 1040 ms report 40 ms for the second label. When off, the clock is not read.
std::string BootTimes::mark(std::string_view label) {
    if (!_on) return "";
    const int64_t now = _clock.ticks_ms();
    const bool first = !_started;
    const int64_t ms = now - _last_ms;
    _started = true;
    _last_ms = now;
    if (first) return "";
    return eng::strf("BOOT %5d ms  %s", int(ms), std::string(label).c_str());
}

}  // namespace WorldSetup

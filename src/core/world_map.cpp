/*
 * Turns map letters, door pairs and encounter tables into what a map screen shows. The three
 * functions are independent of each other and keep nothing between calls; entries of the wrong
 * shape are passed over.
 */
#include "core/world_map.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/map_loader.hpp"
#include "engine/util/strings.hpp"

namespace WorldMap {

namespace {

bool digits_only(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int whole(double v) { return int(std::clamp(std::trunc(v), -1e9, 1e9)); }

}  // namespace

eng::Color color_for(std::string_view letter, const eng::Json& legend) {
    if (digits_only(letter)) return DOOR;
    const eng::Json& e = eng::jobj(legend, letter);
    if (eng::jhas(e, "npc")) return PERSON;
    if (eng::jhas(e, "station")) return STATION;
    if (eng::jbool(e, "plot")) return PLOT;
    const std::string under = eng::jstr(e, "under", ".");
    // Tested before the node rule, so a node that lies on water is drawn as water and not as a
    // rock.
    if (letter == "~" || under == "~") return WATER;
    if (eng::jhas(e, "node")) return under == "." || under == "g" ? TREE : ROCK;
    if (eng::jhas(e, "zone")) return ZONE;
    if (eng::jbool(e, "solid")) return WALL;
    const std::string surface = eng::jstr(e, "surface");
    if (surface == "dirt" || surface == "stone" || letter == "=") return PATH;
    return GROUND;
}

std::vector<std::pair<std::string, std::string>> links(const eng::Json& doors) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!doors.is_array()) return out;
    // Without a ":" find gives npos and substr keeps the whole text, so both "town:2" and "town"
    // give "town".
    auto map_of = [](const std::string& side) { return side.substr(0, side.find(':')); };
    for (const eng::Json& pair : doors) {
        const eng::Json* a = eng::jget(pair, "a");
        const eng::Json* b = eng::jget(pair, "b");
        if (!a || !b || !a->is_string() || !b->is_string()) continue;
        out.emplace_back(map_of(a->get_ref<const std::string&>()), map_of(b->get_ref<const std::string&>()));
    }
    return out;
}

std::string band(std::string_view map_text, const eng::Json& legend, const eng::Json& encounters) {
    const MapRecord m = MapLoader::parse(map_text, legend, false);
    std::set<std::string> seen;
    // The starting values lie outside the usual levels so that the first zone replaces both. Zones
    // with [3, 5] and [9, 7] give "Lv 3-9".
    int lo = 999, hi = 0;
    for (const auto& [cell, zone] : m.zones) {
        if (!seen.insert(zone).second) continue;  // every cell of a zone gives the same levels
        const eng::Json* l = eng::jget(eng::jobj(encounters, zone), "levels");
        if (!l || !l->is_array() || l->size() != 2 || !eng::is_number((*l)[0]) || !eng::is_number((*l)[1])) continue;
        const int a = whole(eng::as_num((*l)[0])), b = whole(eng::as_num((*l)[1]));
        lo = std::min(lo, std::min(a, b));
        hi = std::max(hi, std::max(a, b));
    }
    // hi still at 0 means no zone gave a level above 0.
    return hi == 0 ? std::string() : eng::strf("Lv %d-%d", lo, hi);
}

}  // namespace WorldMap

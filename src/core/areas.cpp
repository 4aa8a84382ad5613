/*
 * Turns encounter entries into rows that can be shown and sorted, rated for one given level. The
 * work is driven by rows: it has zone_maps parse the maps once for all zones, then fills each row
 * from its entry and sorts the result. The level text, danger rating and sort order all take their
 * range from levels, so they agree.
 */
#include "core/areas.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "core/map_loader.hpp"
#include "engine/util/strings.hpp"

namespace Areas {

namespace {

std::pair<int, int> levels(const eng::Json& entry) {
    const eng::Json* l = eng::jget(entry, "levels");
    const eng::NumRange r = l ? eng::jrange(*l, 1, 1) : eng::NumRange{1, 1};
    // Fractions are dropped, and the value is limited before the cast because converting a double
    // outside the range of int is undefined.
    auto whole = [](double v) { return int(std::clamp(std::trunc(v), -1e9, 1e9)); };
    return {whole(r.lo), whole(r.hi)};
}

}  // namespace

std::string title_case(std::string_view text) {
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::string spaced;
    // The first pass only splits words and the second sets the case, so capitals can still mark
    // word starts here. A run of capitals is split too: "HP" becomes "H P".
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] == '_' ? ' ' : text[i];
        if (upper(c) && !spaced.empty() && spaced.back() != ' ') spaced += ' ';
        spaced += c;
    }
    std::string out;
    bool start = true;
    for (char c : spaced) {
        if (upper(c) && !start) c = char(c - 'A' + 'a');
        else if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        out += c;
        start = c == ' ';
    }
    return out;
}

std::string zone_name(std::string_view zone, const eng::Json& legend) {
    if (legend.is_object())
        for (const auto& [letter, entry] : legend.items())
            if (eng::jstr(entry, "zone") == zone) return title_case(eng::jstr(entry, "name", zone));
    return title_case(zone);
}

std::string level_text(const eng::Json& entry) {
    const auto [lo, hi] = levels(entry);
    return eng::strf("Lv %d-%d", lo, hi);
}

int danger_index(const eng::Json& entry, int level) {
    const auto [lo, hi] = levels(entry);
    // For a range of 10-12, level 13 gives 0, level 11 gives 1, level 6 gives 2 as the gap is 4,
    // and level 5 gives 3. The gap is taken in 64 bits so that extreme levels cannot overflow.
    if (hi < level) return 0;
    if (lo <= level) return 1;
    return int64_t(lo) - level >= 5 ? 3 : 2;
}

std::string danger_word(const eng::Json& entry, int level) {
    return std::string(DANGER[size_t(danger_index(entry, level))].word);
}

eng::Color danger_color(const eng::Json& entry, int level) { return DANGER[size_t(danger_index(entry, level))].color; }

std::map<std::string, std::vector<std::string>, std::less<>> zone_maps(const eng::Json& maps, const eng::Json& legend) {
    std::map<std::string, std::vector<std::string>, std::less<>> out;
    if (!maps.is_object()) return out;
    std::vector<std::string> ids;
    for (auto it = maps.begin(); it != maps.end(); ++it) ids.push_back(it.key());
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        const eng::Json& text = maps[id];
        if (!text.is_string()) continue;
        const MapRecord rec = MapLoader::parse(text.get_ref<const std::string&>(), legend, false);
        for (const auto& [cell, zone] : rec.zones) {
            std::vector<std::string>& on = out[zone];
            // Many cells of a map share a zone. Maps are handled one at a time, so a repeat of
            // this id can only be the last one added.
            if (on.empty() || on.back() != id) on.push_back(id);
        }
    }
    return out;
}

std::vector<Row> rows(const eng::Json& encounters, const eng::Json& legend, const eng::Json& maps, int level) {
    std::vector<Row> out;
    if (!encounters.is_object()) return out;
    const auto on = zone_maps(maps, legend);
    for (auto it = encounters.begin(); it != encounters.end(); ++it) {
        const std::string& zone = it.key();
        if (zone.starts_with('_')) continue;
        const eng::Json& entry = it.value();
        Row r;
        r.zone = zone;
        r.name = zone_name(zone, legend);
        std::tie(r.lo, r.hi) = levels(entry);
        r.level_text = level_text(entry);
        for (const eng::Json& m : eng::jarr(entry, "monsters"))
            if (m.is_string()) r.monsters.push_back(m.get<std::string>());
        // A zone found on no map keeps its row, with an empty map list.
        if (auto f = on.find(zone); f != on.end()) r.maps = f->second;
        r.danger = danger_word(entry, level);
        r.color = danger_color(entry, level);
        out.push_back(std::move(r));
    }
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
        return a.lo != b.lo ? a.lo < b.lo : a.name < b.name;
    });
    return out;
}

}  // namespace Areas

/*
 * Decides whether an island code or a saved island text is acceptable, and which map ids count as
 * islands. Limits come from the island table, with built-in defaults for whatever it leaves out.
 * The text check goes from cheap tests to parsing, then compares size and letter counts.
 */
#include "core/home_island.hpp"

#include <algorithm>

#include "core/map_loader.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

namespace HomeIsland {

namespace {

// A [w, h] pair of the table, else the default.
void size_pair(const eng::Json& cfg, std::string_view key, int& w, int& h) {
    const eng::Json& v = eng::jarr(cfg, key);
    // A malformed pair leaves w and h alone, so the caller's defaults stand.
    if (v.size() != 2 || !eng::is_number(v[0]) || !eng::is_number(v[1])) return;
    w = eng::as_int(v[0]);
    h = eng::as_int(v[1]);
}

}  // namespace

// The default alphabet leaves out I, L, O, 0 and 1, and the match is case-sensitive, so a
// lower-case code fails.
bool valid_code(std::string_view code, const eng::Json& cfg) {
    const eng::Json& c = eng::jobj(cfg, "code");
    const int len = eng::jint(c, "len", 6);
    const std::string alphabet = eng::jstr(c, "alphabet", "ABCDEFGHJKMNPQRSTUVWXYZ23456789");
    // The sign is tested before the cast, since a negative length would turn into a huge size_t.
    if (len <= 0 || code.size() != size_t(len)) return false;
    return std::all_of(code.begin(), code.end(), [&](char ch) { return alphabet.find(ch) != std::string::npos; });
}

bool valid_text(std::string_view text, const eng::Json& legend, const eng::Json& cfg) {
    if (eng::trim(text).empty()) return false;
    // Despite the key's name, this counts letters, not bytes; a negative limit becomes 0 and
    // refuses every text.
    if (eng::utf8::length(text) > size_t(std::max<int64_t>(0, eng::jint64(cfg, "max_visit_bytes", 6000)))) return false;
    const MapRecord rec = MapLoader::parse(text, legend, false);
    if (!rec.ok) return false;
    int min_w = 12, min_h = 10, max_w = 40, max_h = 30;
    size_pair(cfg, "min_size", min_w, min_h);
    size_pair(cfg, "max_size", max_w, max_h);
    if (rec.w < min_w || rec.h < min_h || rec.w > max_w || rec.h > max_h) return false;
    const eng::Json& keep = eng::jobj(cfg, "keep");
    if (keep.empty()) return true;
    const std::vector<std::string> letters = eng::utf8::letters(text);
    for (auto it = keep.begin(); it != keep.end(); ++it) {
        // Letters are counted as whole UTF-8 characters, so a key may be non-ASCII. A count of 0
        // forbids the letter.
        const auto n = std::count(letters.begin(), letters.end(), it.key());
        if (n != eng::as_int64(*it, 0)) return false;
    }
    return true;
}

bool is_island(std::string_view map_id) {
    return map_id == MAP_ID || map_id == VISIT_ID || map_id == VILLAGE_ID;
}

bool read_only(std::string_view map_id) { return map_id == VISIT_ID; }

eng::Json home_trophies(const GameState&) { return eng::Json::array(); }

eng::Json cape_colors(const eng::Json&, const eng::Json&) { return eng::Json::array(); }

std::string portal_digit() { return "9"; }

std::string default_text(const std::string& data_dir) {
    std::string text;
    if (!eng::read_file(eng::join_path(eng::join_path(data_dir, "maps"), "home.txt"), text)) return "";
    return text;
}

}  // namespace HomeIsland

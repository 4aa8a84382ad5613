#include "core/areas.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/util/strings.hpp"

namespace Areas {

namespace {

std::pair<int, int> levels(const eng::Json& entry) {
    const eng::Json* l = eng::jget(entry, "levels");
    const eng::NumRange r = l ? eng::jrange(*l, 1, 1) : eng::NumRange{1, 1};
    auto whole = [](double v) { return int(std::clamp(std::trunc(v), -1e9, 1e9)); };
    return {whole(r.lo), whole(r.hi)};
}

}  // namespace

std::string title_case(std::string_view text) {
    std::string out;
    bool start = true;
    for (char ch : text) {
        if (ch == '_' || ch == ' ') {
            out += ' ';
            start = true;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(ch);
        out += char(start && c < 128 ? std::toupper(c) : c);
        start = false;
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

std::string danger_word(const eng::Json& entry, int level) {
    const auto [lo, hi] = levels(entry);
    if (hi < level) return "Easy";
    if (lo <= level) return "Fair";
    if (int64_t(lo) >= int64_t(level) + 5) return "Deadly";
    return "Hard";
}

}  // namespace Areas

/*
 * Turns game state and JSON into the strings of the status column. The functions keep no state and
 * draw nothing; an empty string means there is nothing to say. Rule callbacks are tested before
 * they are called, because the HUD may run without them.
 */
#include "ui/hud/hud_lines.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/day_night.hpp"
#include "core/game_state.hpp"
#include "core/pets.hpp"
#include "engine/util/strings.hpp"

namespace HudLines {

std::string group_thousands(int64_t n) {
    // Through unsigned, so the lowest int64 has a magnitude too.
    const bool neg = n < 0;
    uint64_t m = neg ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    const std::string digits = std::to_string(m);
    std::string out;
    // The first group takes the one to three digits left over, so no comma leads: 12345 gives "12"
    // then ",345", and 123456 starts with "123".
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return neg ? "-" + out : out;
}

std::string hp_text(int hp, int max_hp, std::optional<std::pair<double, int>> mp) {
    std::string s = eng::strf("HP %d/%d", hp, max_hp);
    if (mp) {
        const double m = mp->first;
        // Converting a double outside int's range is undefined, so the value is clamped first. NaN
        // would pass through the clamp, hence the finite test, which shows 0 instead. Fractions
        // are cut: 3.9 reads 3.
        const int shown = std::isfinite(m) ? int(std::clamp(m, -2e9, 2e9)) : 0;
        s += eng::strf("   MP %d/%d", shown, mp->second);
    }
    return s;
}

std::string pet_text(const GameState& gs, const eng::Json& combat) {
    if (!Pets::enabled(combat) || gs.party.empty()) return "";
    // Party order decides, and null entries are skipped.
    for (const auto& m : gs.party)
        if (m && m->hp > 0) return eng::strf("%s Lv %d  %d/%d", m->name.c_str(), m->level, m->hp, m->max_hp);
    return "all pets fainted";
}

std::string hardcore_tag(const std::string& mark_name) {
    if (mark_name.empty() || mark_name == "Skull") return "HARDCORE";
    std::string up = mark_name;
    // toupper takes only unsigned char values or EOF, so a negative char must be cast first.
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "HARDCORE " + up;
}

std::string coins_text(int64_t coins, bool hardcore, const std::string& mark_name) {
    const std::string coin = coins > 0 ? group_thousands(coins) + " coins" : "";
    if (!hardcore) return coin;
    return hardcore_tag(mark_name) + "  " + coin;
}

std::string clock_text(const GameState& gs) {
    return eng::strf("Day %d  %s   Total %d   Combat %d", gs.day_count, DayNight::clock(gs.day_time).c_str(),
                     gs.total_level(), gs.combat_level());
}

std::string task_text(const eng::Json& tasks, const HudRules& rules) {
    if (!rules.task_done || !rules.task_text) return "";
    const eng::Json* best = nullptr;
    int64_t best_left = std::numeric_limits<int64_t>::max();
    for (const auto& t : eng::jarr(tasks, "list")) {
        if (!t.is_object() || eng::jbool(t, "claimed", false)) continue;
        // A finished task ends the search at once, even when an unfinished one came before it.
        if (rules.task_done(t)) return "Board: claim in town!";
        const int64_t left = eng::jint64(t, "n", 0) - eng::jint64(t, "count", 0);
        // The least work left wins: 7 of 10 done (3 left) beats 0 of 5. The strict comparison
        // keeps the earlier task on a tie.
        if (left < best_left) {
            best_left = left;
            best = &t;
        }
    }
    return best ? "Board: " + rules.task_text(*best) : "";
}

}  // namespace HudLines

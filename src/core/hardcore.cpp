/*
 * Works out the mark a hardcore character wears, when to warn of low health, and the texts for a
 * finished run. The functions keep no state: each result comes from the arguments and, where
 * needed, the settings table. Marks are decided in mark_for, and mark_by_id goes back through it
 * with made-up run figures, so both give the same look. Missing settings fall back to built-in
 * values, while validate reports the table's mistakes as messages.
 */
#include "core/hardcore.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/util/color.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

HardcoreMark plain(const Json& table) {
    return {true, "", Hardcore::PLAIN_NAME, eng::jstr(eng::jobj(table, "base_skull"), "color", Hardcore::PLAIN_COLOR),
            false, ""};
}

HardcoreMark tier_mark(const Json& tier) {
    const std::string id = eng::jstr(tier, "id");
    return {true, id, eng::jstr(tier, "name", id), eng::jstr(tier, "color", Hardcore::TIER_COLOR), false, ""};
}

double hours_of(const Json& tier) { return eng::jnum(tier, "hours", 0.0); }

// Accepts only a hash sign and six more characters that parse as a color, so a short form such as
// #abc is refused by its length.
bool hex_color(const Json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return false;
    return eng::parse_html_color(s).has_value();
}

}  // namespace

std::string Hardcore::clean_mode(std::string_view mode) { return mode == "hardcore" ? "hardcore" : "adventurer"; }

// With a max_level of 99 and 10 skills this is 990. The level is widened to 64 bits before
// multiplying.
int64_t Hardcore::max_total(const Json& table, int skills) {
    return int64_t(eng::jint(table, "max_level", MAX_LEVEL)) * skills;
}

HardcoreMark Hardcore::mark_for(std::string_view mode, double seconds_alive, int64_t total_level, int skills,
                                const Json& table) {
    if (mode != "hardcore") return {};
    const Json& fl = eng::jobj(table, "flaming");
    // Full levels win over time survived, so this comes before the tiers. It applies only if the
    // table has a flaming entry with content.
    if (fl.is_object() && !fl.empty() && total_level >= max_total(table, skills))
        return {true, FLAMING_ID, eng::jstr(fl, "name", FLAMING_NAME), eng::jstr(fl, "color", FLAMING_COLOR), true,
                eng::jstr(fl, "aura", "")};
    HardcoreMark best = plain(table);
    double best_hours = -1;
    for (const Json& t : eng::jarr(table, "tiers")) {
        if (!t.is_object()) continue;
        const double h = hours_of(t);
        // Picks the longest tier reached, so the tiers may stand in any order. At 30 hours, with
        // tiers at 10 and 50, 108000 seconds passes 36000 but not 180000, and the first is chosen.
        // Starting at -1 lets a tier of 0 hours win over the plain mark.
        if (seconds_alive >= h * 3600.0 && h > best_hours) {
            best = tier_mark(t);
            best_hours = h;
        }
    }
    return best;
}

double Hardcore::low_share(const Json& table) {
    const double s = eng::jnum(table, "low_hp_share", LOW_SHARE);
    return std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : LOW_SHARE;
}

// Warns on every hit that leaves the character alive below the share, not just on the first. With
// a share of 0.25 and 100 health, falling to 25 is silent, falling to 24 warns and so does falling
// from 24 to 20. Healing never warns.
bool Hardcore::warn(int prev_hp, int hp, int max_hp, const Json& table) {
    return max_hp > 0 && hp < prev_hp && hp > 0 && double(hp) / double(max_hp) < low_share(table);
}

std::string Hardcore::alive_text(double seconds) {
    // The cap keeps the cast within 64 bits, and broken or negative times count as 0. 3725 seconds
    // make 62 minutes, shown as "1h 02m". Hours are not turned into days.
    const int64_t mins = std::isfinite(seconds) && seconds > 0 ? int64_t(std::min(seconds, 9e15) / 60.0) : 0;
    if (mins < 1) return "<1m";
    if (mins < 60) return eng::strf("%lldm", static_cast<long long>(mins));
    return eng::strf("%lldh %02lldm", static_cast<long long>(mins / 60), static_cast<long long>(mins % 60));
}

std::string Hardcore::killer_line(const Json& killer) {
    if (!killer.is_object() || killer.empty()) return NO_KILLER;
    const std::string name = eng::jstr(killer, "name", "Something");
    return eng::strf("%s (Lv %d) beat you.", name.c_str(), eng::jint(killer, "level", 1));
}

std::string Hardcore::run_label(const Json& entry) {
    return eng::strf("Run #%lld", static_cast<long long>(eng::jint64(entry, "run", 0)));
}

std::array<std::string, 2> Hardcore::over_lines(const Json& entry) {
    // Here the killer is ready-made text and is used as it stands, unlike the object with name and
    // level that killer_line takes.
    const std::string killer = eng::jstr(entry, "killer", "");
    return {killer.empty() ? std::string(NO_KILLER) : eng::strf("%s beat you.", killer.c_str()),
            eng::strf("%s   Total level %lld   Alive %s", run_label(entry).c_str(),
                      static_cast<long long>(eng::jint64(entry, "level", 0)),
                      alive_text(eng::jnum(entry, "seconds", 0.0)).c_str())};
}

HardcoreMark Hardcore::mark_by_id(std::string_view id, const Json& table) {
    // Asking for one skill at exactly its full level meets the flaming condition. The tier case
    // below does the same with the tier's own hours and a total level of 0. An unknown id gives an
    // empty mark.
    if (id == FLAMING_ID) return mark_for("hardcore", 0, max_total(table, 1), 1, table);
    if (id.empty()) return mark_for("hardcore", 0, 0, 1, table);
    for (const Json& t : eng::jarr(table, "tiers"))
        if (t.is_object() && eng::jstr(t, "id") == id) return mark_for("hardcore", hours_of(t) * 3600.0, 0, 1, table);
    return {};
}

std::vector<std::string> Hardcore::validate(const Json& table) {
    std::vector<std::string> out;
    // A missing or empty table is accepted without a message, since the built-in values cover it.
    if (!table.is_object() || table.empty()) return out;
    const Json* share = eng::jget(table, "low_hp_share");
    const double s = share ? eng::as_num(*share, -1) : -1;
    // Written as a negated test so that NaN fails as well. It is stricter than low_share, which
    // accepts 0 and 1.
    if (!(s > 0 && s < 1)) out.push_back("hardcore.json: low_hp_share must be between 0 and 1");
    const Json* tiers = eng::jget(table, "tiers");
    if (!tiers || !tiers->is_array() || tiers->empty()) {
        out.push_back("hardcore.json: needs a non-empty tiers list");
        return out;
    }
    std::set<std::string> seen;
    for (const Json& t : *tiers) {
        const std::string id = eng::jstr(t, "id");
        // The order matters: the color must be known to exist before it is dereferenced. A faulty
        // tier is reported and skipped, so its id does not count in the search for duplicates.
        if (!t.is_object() || id.empty() || !(hours_of(t) > 0) || !eng::jget(t, "color") ||
            !hex_color(*eng::jget(t, "color"))) {
            out.push_back("hardcore.json: each tier needs id, hours > 0 and a #hex color");
            continue;
        }
        if (!seen.insert(id).second) out.push_back(eng::strf("hardcore.json: duplicate tier %s", id.c_str()));
    }
    const Json* ml = eng::jget(table, "max_level");
    if (!ml || !eng::is_number(*ml) || eng::as_int(*ml) < 1) out.push_back("hardcore.json: max_level must be >= 1");
    return out;
}

/*
 * Turns a skill's star count into its XP multiplier, title suffix, cape colour and prompt texts,
 * all driven by the prestige table. The functions keep no state: the caller passes the table and
 * the stars map in. Counts read from the map go through one clamp, so a save with more stars than
 * the table now allows is read as the maximum. clean() filters a saved map, and validate() reports
 * table entries that the readers would otherwise cover with defaults.
 */
#include "core/prestige.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/effect_sources.hpp"
#include "engine/util/color.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Prestige {

namespace {

// The inner max keeps the upper bound from falling below 0, which std::clamp requires; a negative
// max_stars therefore turns every count into 0.
int clamp_stars(const Json& table, int n) { return std::clamp(n, 0, std::max(0, max_stars(table))); }

bool is_skill(std::string_view s) {
    return std::find(ALL_SKILLS.begin(), ALL_SKILLS.end(), s) != ALL_SKILLS.end();
}

}  // namespace

int max_stars(const Json& table) { return eng::jint(table, "max_stars", 5); }
double xp_per_star(const Json& table) { return eng::jnum(table, "xp_per_star", 0.05); }
int level_needed(const Json& table) { return eng::jint(table, "level_needed", 99); }

int stars(const Json& table, const Json& stars_map, std::string_view skill) {
    return clamp_stars(table, eng::jint(stars_map, skill, 0));
}

// Counts every key of the map, skill or not; clean() is what drops unknown names.
int total(const Json& table, const Json& stars_map) {
    int n = 0;
    if (stars_map.is_object())
        for (auto it = stars_map.begin(); it != stars_map.end(); ++it)
            n += stars(table, stars_map, it.key());
    return n;
}

int best(const Json& table, const Json& stars_map) {
    int n = 0;
    if (stars_map.is_object())
        for (auto it = stars_map.begin(); it != stars_map.end(); ++it)
            n = std::max(n, stars(table, stars_map, it.key()));
    return n;
}

double xp_mult(const Json& table, int n) { return 1.0 + clamp_stars(table, n) * xp_per_star(table); }

// With the default 0.05 per star, 30 XP at 5 stars is 30 * 1.25 = 37.5, which rounds to 38. Zero
// and negative amounts come back unscaled.
int64_t scale_xp(const Json& table, int64_t xp, int n) {
    if (xp <= 0 || n <= 0) return xp;
    const double scaled = std::round(double(xp) * xp_mult(table, n));
    // Written as a negated test so that a NaN product also returns the plain amount.
    if (!(scaled > double(xp))) return xp;  // a gain is never made smaller
    // Casting a double beyond the int64 range is undefined, so the result saturates just below
    // that limit.
    if (scaled >= 9.2e18) return std::numeric_limits<int64_t>::max();
    return int64_t(scaled);
}

// An empty text means prestige is allowed. The star cap is tested first, so a maxed skill gets
// that answer even at a low level.
std::string why_not(const Json& table, int skill_level, int n) {
    if (n >= max_stars(table)) return eng::strf("Already at %d stars.", max_stars(table));
    if (skill_level < level_needed(table))
        return eng::strf("Reach level %d first.", level_needed(table));
    return "";
}

std::string star_text(const Json& table, int n) {
    const std::string star = eng::jstr(table, "star", "*");
    std::string out;
    for (int i = clamp_stars(table, n); i > 0; --i) out += star;
    return out;
}

std::string title_text(const Json& table, std::string_view title, int n) {
    if (n <= 0) return std::string(title);
    return std::string(title) + " " + star_text(table, n);
}

std::string skill_for_title(const Json& achievements, std::string_view title) {
    if (title.empty()) return "";
    for (const Json& a : eng::jarr(achievements, "list")) {
        const Json& reward = eng::jobj(a, "reward");
        const Json& check = eng::jobj(a, "check");
        if (eng::jstr(reward, "title") == title && eng::jhas(reward, "cape") &&
            eng::jstr(check, "kind") == "level")
            return eng::jstr(check, "skill");
    }
    return "";
}

// Star n uses tier n - 1, and counts past the end of the list use the last tier. A base that does
// not parse as a colour is returned as it came.
std::string cape_color(const Json& table, std::string_view base, int n) {
    const Json& tiers = eng::jarr(table, "cape_tiers");
    const int k = std::clamp(n, 0, int(tiers.size()));
    eng::Rgba8 from;
    if (k <= 0 || !eng::parse_html_color(base, from)) return std::string(base);
    const Json& tier = tiers[size_t(k - 1)];
    eng::Rgba8 to{255, 255, 255, 255};
    eng::parse_html_color(eng::jstr(tier, "tint", "#ffffff"), to);  // a bad tint mixes toward white
    const double mix = eng::jnum(tier, "mix", 0.5);
    // Moves a toward b by the mix share: 100 toward 200 at 0.25 gives 125. The clamp keeps a mix
    // outside 0 to 1 within a byte.
    auto channel = [mix](uint8_t a, uint8_t b) {
        return uint8_t(std::clamp(std::round(a + (double(b) - a) * mix), 0.0, 255.0));
    };
    eng::Rgba8 out{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 255};
    return eng::hex6(out);
}

std::string confirm_text(const Json& table, std::string_view skill, int n) {
    // Named strings are needed because a string_view has no guaranteed terminator for %s.
    const std::string name = skill_title(skill);
    const std::string id(skill);
    return eng::strf(
        "Prestige %s? It goes back to level 1 and you earn star %d (+%d%% %s XP for good). You keep "
        "your perks. Tools and gear above level 1 need you to level up again. Press Prestige again "
        "to do it.",
        name.c_str(), n + 1, int(std::round(xp_per_star(table) * 100.0)), id.c_str());
}

// Hitpoints is the one skill that does not restart from 0 XP.
int64_t start_xp(const Json& combat, std::string_view skill) {
    return skill == "hitpoints" ? eng::jint64(combat, "start_hitpoints_xp", 1154) : 0;
}

// Keeps known skills with a whole positive count: with a maximum of 5, a saved 9 becomes 5, while
// 2.5, 0 and text are dropped.
Json clean(const Json& table, const Json& saved) {
    Json out = Json::object();
    if (!saved.is_object()) return out;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (!is_skill(it.key()) || !eng::is_number(*it)) continue;
        const double d = eng::as_num(*it);
        if (d != std::trunc(d) || d <= 0) continue;  // whole numbers above 0 only
        out[it.key()] = clamp_stars(table, eng::as_int(*it));
    }
    return out;
}

std::vector<std::string> validate(const Json& table) {
    std::vector<std::string> out;
    // The fallbacks here are 0 or empty, unlike those of the accessors, so a missing entry is
    // reported instead of passing as its default.
    const int most = eng::jint(table, "max_stars", 0);
    if (most < 1) out.push_back("prestige.json: max_stars must be >= 1");
    if (!(eng::jnum(table, "xp_per_star", 0.0) > 0.0))
        out.push_back("prestige.json: xp_per_star must be above 0");
    if (eng::jstr(table, "star", "").empty()) out.push_back("prestige.json: star needs a character");
    const Json* tiers = eng::jget(table, "cape_tiers");
    if (!tiers || !tiers->is_array() || int(tiers->size()) < most) {
        out.push_back("prestige.json: cape_tiers needs one entry per star");
        // Stops here because the loop below dereferences tiers, which may be null.
        return out;
    }
    for (const Json& t : *tiers) {
        const Json* tint = eng::jget(t, "tint");
        const Json* mix = eng::jget(t, "mix");
        const bool tint_ok = tint && (tint->is_string() && eng::is_html_color(eng::as_str(*tint)));
        const bool mix_ok = mix && eng::is_number(*mix) && eng::as_num(*mix) >= 0.0 &&
                            eng::as_num(*mix) <= 1.0;
        if (!tint_ok || !mix_ok)
            out.push_back("prestige.json: a cape tier needs a #hex tint and mix 0-1");
    }
    return out;
}

}  // namespace Prestige

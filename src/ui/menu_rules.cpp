/*
 * Turns character rows, load results and command-line options into plain values that a caller can
 * act on. The functions share no state and work from their arguments alone. Missing or malformed
 * input ends in an empty or default value.
 */
#include "ui/menu_rules.hpp"

#include "core/characters.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace MenuRules {

Json active_row(const Json& rows, std::string_view cid, bool shared_on) {
    if (!rows.is_array()) return Json::object();
    for (const Json& r : rows)
        if (!cid.empty() && eng::jstr(r, "id") == cid && Characters::playable(r)) return r;
    // A given cid that matches no playable row does not fall back to the first one; it ends in the
    // empty object.
    if (cid.empty() && shared_on)
        for (const Json& r : rows)
            if (Characters::playable(r)) return r;
    return Json::object();
}

std::string character_line(const Json& row, const Json& save) {
    if (!row.is_object() || row.empty()) return "";
    const bool here = eng::jbool(row, "local", true);
    // A missing "local" counts as here. A stored day_count below 1 is raised, so 0 gives 1 while
    // 12 stays 12.
    const int day = !here ? 0 : save.is_object() ? std::max(1, eng::jint(save, "day_count", 1)) : 1;
    return Characters::menu_line(row, day);
}

ContinueOutcome continue_outcome(const Json& result, bool by_id, bool file_here) {
    const std::string error = eng::jstr(result, "error");
    if (eng::jbool(result, "ok")) {
        const std::string warning = eng::jstr(result, "warning");
        if (warning.empty()) return {ContinueOutcome::start, "", false};
        return {ContinueOutcome::start_after_wait, warning, false};
    }
    // The order decides when flags overlap: a result both dead and newer is handled as dead and
    // asks for the rebuild.
    if (eng::jbool(result, "dead")) return {ContinueOutcome::refuse, error, true};
    if (eng::jbool(result, "newer")) return {ContinueOutcome::refuse, error, false};
    // Refusing here keeps a fresh run from being started in place of a character that was asked
    // for by id.
    if (by_id && !file_here) return {ContinueOutcome::refuse, std::string(UNREACHABLE), false};
    return {ContinueOutcome::fresh_after_wait, error, false};
}

std::vector<MenuArg> menu_args(const std::vector<std::string>& args) {
    std::vector<MenuArg> out;
    for (const std::string& a : args) {
        if (eng::starts_with(a, "--shot=")) {
            out.push_back({MenuArg::shot, a.substr(7)});
        } else if (a == "--demo=human") {
            out.push_back({MenuArg::demo_human, ""});
        } else if (a == "--characters") {
            out.push_back({MenuArg::characters, ""});
        } else if (a == "--pause") {
            out.push_back({MenuArg::pause, ""});
        } else if (eng::starts_with(a, "--panel=")) {
            const std::string name = a.substr(8);
            // An unknown name becomes "settings", so "--panel=foo" still yields an entry, while
            // other unknown arguments are dropped.
            out.push_back({MenuArg::panel, name == "controls" || name == "coop" ? name : "settings"});
        }
    }
    return out;
}

}  // namespace MenuRules

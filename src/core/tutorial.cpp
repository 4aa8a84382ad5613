/*
 * Measures a new character's progress against a list of steps read from JSON and turns the result
 * into text and an arrow position. The caller owns the step index: advance moves it past completed
 * steps, and text and target then read the step it points at. A finished tutorial is an index
 * equal to the step count, for which text gives "" and target an empty object. Nothing is stored
 * here, and NextGoal works on its own from quest progress and the unlock list.
 */
#include "core/tutorial.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/effect_sources.hpp"
#include "core/quests.hpp"
#include "core/xp_curve.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

Json Tutorial::load_data(const std::string& data_folder) {
    Json d = eng::read_json_object(data_folder + "/" + FILE_NAME);
    return d.is_object() ? d : Json::object();
}

const Json& Tutorial::steps(const Json& data) { return eng::jarr(data, "steps"); }

// The first key found decides alone, in the order xp, stat, quest, item_kind; further keys in the
// same check are ignored. A check with none of them is never met, so advance stops at that step.
bool Tutorial::check(const Json& step, const State& s, const Json& items) {
    const Json& c = eng::jobj(step, "check");
    if (c.contains("xp")) return eng::jint64(s.skills_xp, eng::jstr(c, "xp"), 0) > 0;
    // A missing stat counts as 0 and a missing at_least as 1, so the plain form asks for at least
    // one.
    if (c.contains("stat")) return eng::jint64(s.stats, eng::jstr(c, "stat"), 0) >= eng::jint64(c, "at_least", 1);
    if (c.contains("quest"))
        return Quests::state(s.quests, eng::jstr(c, "quest")) == eng::jstr(c, "state", "done");
    if (c.contains("item_kind")) {
        const std::string kind = eng::jstr(c, "item_kind");
        if (!s.inventory.is_object()) return false;
        // The bag maps item id to count. An id left behind with count 0 does not complete the
        // step.
        for (auto it = s.inventory.begin(); it != s.inventory.end(); ++it)
            if (eng::as_int64(*it, 0) > 0 && eng::jstr(eng::jobj(items, it.key()), "kind") == kind) return true;
        return false;
    }
    return false;
}

// Steps are taken strictly in order: a later step already met waits behind an unmet one. Steps
// before the index are not checked again, so using up an item does not undo progress. With 5
// steps, an index of 7 comes back as 5.
int Tutorial::advance(const Json& data, int index, const State& state, const Json& items) {
    const Json& list = steps(data);
    int i = std::max(0, index);
    while (i < int(list.size()) && check(list[size_t(i)], state, items)) ++i;
    return std::min(i, int(list.size()));
}

std::string Tutorial::line(const Json& step, bool touch) {
    std::string out = eng::jstr(step, "text");
    const std::string keys = eng::jstr(step, "keys");
    if (!touch && !keys.empty()) out += " " + keys;
    return out;
}

std::string Tutorial::text(const Json& data, int index, bool touch) {
    const Json& list = steps(data);
    if (index < 0 || index >= int(list.size())) return "";
    return eng::strf("Tutorial %d/%d: %s", index + 1, int(list.size()), line(list[size_t(index)], touch).c_str());
}

const Json& Tutorial::target(const Json& data, int index) {
    const Json& list = steps(data);
    if (index < 0 || index >= int(list.size())) return eng::empty_object();
    return eng::jobj(list[size_t(index)], "target");
}

// Gives {-1, -1} for an empty list, so callers must test valid(). From (0, 0), the cell (2, 2) at
// distance 2 beats (3, 1) at distance 3.
Cell Tutorial::nearest_cell(const std::vector<Cell>& cells, Cell from) {
    Cell best{-1, -1};
    int best_d = 0;
    for (const Cell& c : cells) {
        const int d = std::max(std::abs(c.x - from.x), std::abs(c.y - from.y));
        if (!best.valid() || d < best_d) {
            best = c;
            best_d = d;
        }
    }
    return best;
}

Tutorial::Place Tutorial::arrow_place(eng::Vec2 target, eng::Rect2 visible, float margin) {
    // A screen under twice the margin has no inner room rather than a negative one.
    const eng::Rect2 inner{visible.x + margin, visible.y + margin, std::max(0.f, visible.w - 2 * margin),
                           std::max(0.f, visible.h - 2 * margin)};
    // On screen, the arrow sits 22 above the target and points down at it.
    if (inner.contains(target)) return {target + eng::Vec2{0, -22}, {0, 1}, false};
    const eng::Vec2 centre{visible.x + visible.w / 2, visible.y + visible.h / 2};
    eng::Vec2 d = target - centre;
    // A target on the centre gets here when the inner room is empty. It has no direction to
    // normalize, so down is chosen.
    if (d.length() < 0.001f) d = {0, 1};
    // The smaller ratio is the border the ray from the centre meets first. For a 200x100 view at
    // the origin, margin 10 and target (300, 50), d is (200, 0), k is 90 / 200 = 0.45 and the
    // arrow lands at (190, 50).
    const float k = std::min(inner.w / 2 / std::max(std::abs(d.x), 0.001f), inner.h / 2 / std::max(std::abs(d.y), 0.001f));
    return {centre + d * k, d.normalized(), true};
}

std::vector<std::string> Tutorial::validate(const Json& data) {
    std::vector<std::string> out;
    for (const Json& step : steps(data)) {
        if (!step.is_object() || !step.contains("text") || !step.contains("check") || !step["check"].is_object()) {
            // A malformed step gets this one message and is skipped, since the tests below read
            // its check as an object.
            out.push_back("tutorial.json: every step needs text and a check");
            continue;
        }
        const std::string text = eng::jstr(step, "text");
        const Json& c = step["check"];
        if (!c.contains("xp") && !c.contains("stat") && !c.contains("item_kind") && !c.contains("quest"))
            out.push_back(eng::strf("tutorial.json: step '%s' check needs xp, stat, item_kind or quest", text.c_str()));
        if (step.contains("target")) {
            const Json& t = step["target"];
            const bool named = t.is_object() && (t.empty() || t.contains("node") || t.contains("npc") ||
                                                 t.contains("station") || t.contains("wild"));
            if (!named)
                out.push_back(eng::strf("tutorial.json: step '%s' target needs node, npc, station or wild", text.c_str()));
        }
    }
    return out;
}

std::string NextGoal::text(const Json& progress, const Json& quests, const Json& bag, const Json& skills_xp,
                           const Json& unlocks) {
    if (progress.is_object())
        for (auto it = progress.begin(); it != progress.end(); ++it) {
            // A quest that progress still names but the quest table lacks is passed over, so the
            // next active one can show.
            if (eng::jstr(*it, "state") != "active" || !quests.is_object() || !quests.contains(it.key())) continue;
            const Json& q = quests[it.key()];
            const std::string name = eng::jstr(q, "name", it.key());
            if (Quests::ready(q, *it, bag)) return eng::strf("Goal: %s, ready to hand in", name.c_str());
            return eng::strf("Goal: %s  %s", name.c_str(), Quests::progress_text(q, *it, bag).c_str());
        }
    const Json* best = nullptr;
    int best_gap = 0;
    if (unlocks.is_array())
        for (const Json& u : unlocks) {
            // The gap is in levels, not xp: an unlock at 5 with the skill at 3 gives 2. Reached
            // unlocks have a gap of 0 or less and drop out; on equal gaps the first listed stays.
            const int gap = eng::jint(u, "level", 0) - XpCurve::level_for_xp(eng::jint64(skills_xp, eng::jstr(u, "skill"), 0));
            if (gap > 0 && (!best || gap < best_gap)) {
                best = &u;
                best_gap = gap;
            }
        }
    if (!best) return "";
    return eng::strf("Goal: %s %d for %s  (%d to go)", skill_title(eng::jstr(*best, "skill")).c_str(),
                     eng::jint(*best, "level", 0), eng::jstr(*best, "name", eng::jstr(*best, "id")).c_str(), best_gap);
}

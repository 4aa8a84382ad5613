/*
 * Draws tasks from the pool entries that the player's skill levels allow, and keeps a board of
 * them filled and counted. Every draw depends only on its seed text, the table, the levels and the
 * count, so equal inputs give equal tasks. The board's "rolls" counter supplies the seed text for
 * each refill and must stay with the list. A slot is refilled only after its task's "claimed" flag
 * has been set, while on_event moves only tasks that are neither claimed nor done.
 */
#include "core/tasks.hpp"

#include <algorithm>

#include "engine/util/rng.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace Tasks {
namespace {

// A skill missing from the levels counts as level 1, and so does a stored level below 1.
int64_t level_of(const Json& levels, const std::string& skill) { return std::max<int64_t>(1, eng::jint64(levels, skill, 1)); }

// A pair that is not two numbers asks for exactly one; the range is ordered before the draw.
std::pair<int64_t, int64_t> n_range(const Json& entry) {
    const Json* n = eng::jget(entry, "n");
    if (!n || !n->is_array() || n->size() != 2 || !(*n)[0].is_number() || !(*n)[1].is_number()) return {1, 1};
    int64_t a = (*n)[0].get<int64_t>(), b = (*n)[1].get<int64_t>();
    if (a > b) std::swap(a, b);
    return {a, b};
}

Json make_task(const Json& e, eng::Rng& rng) {
    const auto [lo, hi] = n_range(e);
    // A task of no units or negative rewards would take coins at its claim.
    const int64_t n = std::max<int64_t>(1, rng.range(lo, hi));
    const int64_t coins_each = std::max<int64_t>(0, eng::jint64(e, "coins_each", 0));
    const int64_t xp_each = std::max<int64_t>(0, eng::jint64(e, "xp_each", 0));
    // Rewards are multiplied out now and stored in the task, so later edits to the table do not
    // change a task already on a board. With n 5 and coins_each 3 it holds 15 coins.
    return Json{{"kind", eng::jstr(e, "kind")},   {"item", eng::jstr(e, "item")},
                {"monster", eng::jstr(e, "monster")}, {"skill", eng::jstr(e, "skill")},
                {"n", n},   {"count", 0},  {"coins", n * coins_each}, {"xp", n * xp_each}, {"claimed", false}};
}

// The amount is left out on purpose of the comparison: two tasks for the same item count as equal
// even when one asks for 5 and the other for 9.
bool same_goal(const Json& a, const Json& b) {
    return eng::jstr(a, "kind") == eng::jstr(b, "kind") && eng::jstr(a, "item") == eng::jstr(b, "item") &&
           eng::jstr(a, "monster") == eng::jstr(b, "monster");
}

std::string name_of(const Json& table, const std::string& id) { return eng::jstr(eng::jobj(table, id), "name", id); }

}  // namespace

std::vector<Json> roll(const Json& table, const std::string& day, const Json& levels, int count) {
    std::vector<const Json*> cands;
    // These point into the table's own entries, so the table must stay unchanged until the roll
    // ends.
    for (const Json& e : eng::jarr(table, "pool"))
        if (e.is_object() && level_of(levels, eng::jstr(e, "skill")) >= eng::jint64(e, "level", 1)) cands.push_back(&e);
    eng::Rng rng;
    // Changing this text, the order of the pool or the order of the draws below changes which
    // tasks a given seed produces.
    rng.seed_text("quarrow-board-" + day);
    // A count of 0 rolls nothing; only a negative one falls back to the table's size.
    const int64_t wanted = count >= 0 ? count : eng::jint64(table, "board_size", DEFAULT_BOARD_SIZE);
    std::vector<Json> out;
    // Draws without putting back, so one roll never uses a pool entry twice. With two candidates
    // and a wanted size of 3, the result has two tasks.
    while (int64_t(out.size()) < wanted && !cands.empty()) {
        const auto at = cands.begin() + rng.index(int64_t(cands.size()));
        const Json& e = **at;
        // The entry was bound through the stored pointer above, so it still refers to the table
        // after its slot in the vector is gone.
        cands.erase(at);
        out.push_back(make_task(e, rng));
    }
    return out;
}

Json ensure(const Json& board, const Json& table, const Json& levels) {
    Json b = board.is_object() ? board : Json::object();
    // A record that carries "day" loses that key and gets a counter if it has none, since refill
    // seeds by counter.
    if (b.contains("day")) {
        b.erase("day");
        if (!b.contains("rolls")) b["rolls"] = 1;
    }
    const Json* list = eng::jget(b, "list");
    // An empty list counts as no board. The fresh one starts again at counter 1 and keeps nothing
    // else of the old record.
    if (list && list->is_array() && !list->empty()) return b;
    Json fresh = Json::array();
    for (Json& t : roll(table, "board-0", levels)) fresh.push_back(std::move(t));
    return Json{{"rolls", 1}, {"list", std::move(fresh)}};
}

int refill(Json& board, const Json& table, const Json& levels) {
    if (!board.is_object() || !board.contains("list") || !board["list"].is_array()) return 0;
    Json& list = board["list"];
    int replaced = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!eng::jbool(list[i], "claimed")) continue;
        // Each attempt moves the counter on, which gives the retry a new seed. From rolls 4 the
        // first try uses "board-5" and, if that goal is already on the board, the next uses
        // "board-6".
        for (int attempt = 1; attempt <= REFILL_ATTEMPTS; ++attempt) {
            const int64_t rolls = eng::jint64(board, "rolls", 1) + 1;
            board["rolls"] = rolls;
            std::vector<Json> one = roll(table, eng::strf("board-%lld", (long long)rolls), levels, 1);
            // Nothing in the pool fits the levels, so further seeds would not help; the claimed
            // task stays in its slot.
            if (one.empty()) break;
            // Claimed tasks are left out of the comparison, including the one being replaced, so
            // its goal may come straight back.
            const bool dup = std::any_of(list.begin(), list.end(), [&](const Json& t) {
                return !eng::jbool(t, "claimed") && same_goal(t, one[0]);
            });
            // The last attempt is accepted even as a duplicate, so a small pool cannot leave the
            // slot unfilled.
            if (!dup || attempt == REFILL_ATTEMPTS) {
                list[i] = std::move(one[0]);
                ++replaced;
                break;
            }
        }
    }
    return replaced;
}

std::vector<size_t> on_event(Json& board, const Json& ev) {
    std::vector<size_t> moved;
    if (!board.is_object() || !board.contains("list") || !board["list"].is_array()) return moved;
    const std::string kind = eng::jstr(ev, "kind");
    // The event kind selects which field must match; an event of another kind moves nothing.
    const std::string key = kind == "gather" ? "item" : kind == "beat" ? "monster" : "";
    if (key.empty()) return moved;
    const std::string want = eng::jstr(ev, key);
    const int64_t gained = eng::jint64(ev, "n", 1);
    Json& list = board["list"];
    for (size_t i = 0; i < list.size(); ++i) {
        Json& t = list[i];
        if (eng::jbool(t, "claimed") || done(t) || eng::jstr(t, "kind") != kind || eng::jstr(t, key) != want) continue;
        const int64_t n = eng::jint64(t, "n", 1);
        // Gains beyond the goal are cut off: count 3 of 5 with a gain of 4 stops at 5, and from
        // then on done keeps the task out of this loop.
        t["count"] = std::clamp<int64_t>(eng::jint64(t, "count", 0) + gained, 0, n);
        moved.push_back(i);
    }
    return moved;
}

// With both fields missing this compares 0 with 1, so a blank task is not done.
bool done(const Json& task) { return eng::jint64(task, "count", 0) >= eng::jint64(task, "n", 1); }

std::string text(const Json& task, const Json& items, const Json& monsters) {
    const int64_t n = eng::jint64(task, "n", 1);
    // A stored count above the goal is shown as the goal, for example 5/5 for a count of 7.
    const int64_t shown = std::min(eng::jint64(task, "count", 0), n);
    const bool gather = eng::jstr(task, "kind") == "gather";
    const std::string what = gather ? name_of(items, eng::jstr(task, "item")) : name_of(monsters, eng::jstr(task, "monster"));
    return eng::strf("%s %lld %s   %lld/%lld", gather ? "Get" : "Beat", (long long)n, what.c_str(), (long long)shown,
                     (long long)n);
}

std::vector<std::string> validate(const Json& table, const Json& items, const Json& monsters, const Json& shop,
                                  const std::vector<std::string>& skills) {
    std::vector<std::string> out;
    // An empty or non-object table reports no errors rather than a missing pool.
    if (!table.is_object() || table.empty()) return out;
    auto sold = [&](const std::string& id) {
        for (const Json& row : eng::jarr(shop, "buy"))
            if (eng::jstr(row, "item") == id) return true;
        return false;
    };
    for (const Json& e : eng::jarr(table, "pool")) {
        if (!e.is_object()) {
            out.push_back("tasks.json: pool entries must be objects");
            continue;
        }
        const std::string skill = eng::jstr(e, "skill");
        // The checks do not stop at the first problem, so one entry can add several messages.
        if (std::find(skills.begin(), skills.end(), skill) == skills.end())
            out.push_back(eng::strf("tasks.json: unknown skill %s", skill.c_str()));
        const Json* n = eng::jget(e, "n");
        if (!n || !n->is_array() || n->size() != 2) out.push_back("tasks.json: n must be [min,max]");
        const std::string kind = eng::jstr(e, "kind");
        if (kind == "gather") {
            const std::string item = eng::jstr(e, "item");
            if (!items.contains(item)) out.push_back(eng::strf("tasks.json: unknown item %s", item.c_str()));
            if (sold(item))
                out.push_back(eng::strf("tasks.json: %s is sold in the shop (buying would finish the task)", item.c_str()));
        } else if (kind == "beat") {
            const std::string mon = eng::jstr(e, "monster");
            if (!monsters.contains(mon)) out.push_back(eng::strf("tasks.json: unknown monster %s", mon.c_str()));
        } else {
            out.push_back("tasks.json: kind must be gather or beat");
        }
    }
    return out;
}

}  // namespace Tasks

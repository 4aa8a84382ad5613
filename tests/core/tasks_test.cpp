/*
 * Checks the task board: rolling tasks from a pool, keeping and refilling the board, counting
 * events, the shown text and the table's validation. Draws come from a generator seeded by a text
 * such as "board-0", so a test can name the exact board it expects. The board holds a rolls
 * counter beside its list: ensure makes the first roll, and refill raises the counter for each
 * attempt and puts it into the next text, so an attempt does not repeat an earlier one.
 */
#include <gtest/gtest.h>

#include "core/tasks.hpp"

using eng::Json;

namespace {

// For the levels in LOW three entries are open and the oak entry is not, so a board of three takes
// each open entry once.
const Json POOL = Json::parse(R"({"board_size": 3, "pool": [
    {"kind": "gather", "item": "logs", "skill": "woodcutting", "n": [5, 10], "coins_each": 2, "xp_each": 3},
    {"kind": "gather", "item": "ore", "skill": "mining", "n": [4, 8], "coins_each": 3, "xp_each": 4},
    {"kind": "beat", "monster": "slime", "skill": "attack", "n": [2, 4], "coins_each": 6, "xp_each": 8},
    {"kind": "gather", "item": "oak", "skill": "woodcutting", "level": 15, "n": [1, 1], "coins_each": 9, "xp_each": 9}
]})");
const Json LOW = Json::parse(R"({"woodcutting": 1, "mining": 1, "attack": 1})");

// What a task asks for without its amount, such as "gather:ore" or "beat:slime". Rolled tasks have
// both item and monster, the unused one empty, so joining the two gives the one in use.
std::string goal(const Json& t) { return t["kind"].get<std::string>() + ":" + t["item"].get<std::string>() + t["monster"].get<std::string>(); }

TEST(TasksRoll, SameTextSameBoardAndGoldenDraws) {
    const auto a = Tasks::roll(POOL, "board-0", LOW), b = Tasks::roll(POOL, "board-0", LOW);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(Json(a), Json(b));
    // The seeded generator is ours, so this board is the same on every platform.
    std::vector<std::string> got;
    for (const Json& t : a) got.push_back(goal(t) + "x" + std::to_string(t["n"].get<int>()));
    const std::vector<std::string> golden = {"gather:orex8", "gather:logsx8", "beat:slimex2"};
    EXPECT_EQ(got, golden);
    for (const Json& t : a) {
        EXPECT_EQ(t["count"], 0);
        EXPECT_FALSE(t["claimed"].get<bool>());
        const int n = t["n"];
        // Repeats coins_each from POOL. The reward is fixed at roll time as amount times rate, so
        // 8 ore are worth 8 * 3 = 24 coins.
        const int each = t["kind"] == "beat" ? 6 : t["item"] == "logs" ? 2 : 3;
        EXPECT_EQ(t["coins"], n * each);
    }
    EXPECT_NE(Json(Tasks::roll(POOL, "board-0", LOW)), Json(Tasks::roll(POOL, "board-9", LOW)));
}

// The fourth argument replaces the table's board_size. Asking for 4 leaves room for the oak entry,
// so only the level gate can keep it out.
TEST(TasksRoll, GatesCountsAndShortPools) {
    // Below level 15 the oak entry never comes, whatever the text.
    for (int d = 0; d < 40; ++d)
        for (const Json& t : Tasks::roll(POOL, "board-" + std::to_string(d), LOW, 4)) EXPECT_NE(t["item"], "oak");
    // Mining and attack are missing here, yet all four entries come: an entry without a level is
    // open even when its skill is not listed.
    const Json high = Json::parse(R"({"woodcutting": 20})");
    EXPECT_EQ(Tasks::roll(POOL, "x", high, 4).size(), 4u);
    const Json two = Json::parse(R"({"pool": [
        {"kind": "gather", "item": "a", "skill": "mining", "n": [1, 2], "coins_each": 1, "xp_each": 1},
        {"kind": "gather", "item": "b", "skill": "mining", "n": [1, 2], "coins_each": 1, "xp_each": 1}]})");
    const auto board = Tasks::roll(two, "board-0", Json::object());
    ASSERT_EQ(board.size(), 2u);  // default board_size 3, only two candidates, none twice
    EXPECT_NE(board[0]["item"], board[1]["item"]);
    EXPECT_TRUE(Tasks::roll(Json::object(), "board-0", LOW).empty());
}

TEST(TasksRoll, BadRangesAndRewardsNeverTakeCoins) {
    // n is pasted in as JSON text, so a row can hold something that is no range at all. Amounts
    // come out at 1 or more and rewards at 0 or more: [3, 3] at 2 coins gives 6, while [4, 4] at
    // -5 gives 0, not -20. A broken range becomes 1.
    struct Case { const char* n; const char* coins; int want_n; int want_coins; } cases[] = {
        {"[3, 3]", "2", 3, 6},    {"[4, 4]", "-5", 4, 0},  {"[-3, -3]", "2", 1, 2},
        {"[\"a\", 2]", "2", 1, 2}, {"7", "2", 1, 2},       {"[0, 0]", "2", 1, 2},
    };
    for (const auto& c : cases) {
        const Json t = Json::parse(std::string(R"({"pool": [{"kind": "gather", "item": "a", "skill": "mining", "n": )") +
                                   c.n + R"(, "coins_each": )" + c.coins + R"(, "xp_each": -1}]})");
        const auto got = Tasks::roll(t, "d", LOW);
        ASSERT_EQ(got.size(), 1u) << c.n;
        EXPECT_EQ(got[0]["n"], c.want_n) << c.n;
        EXPECT_EQ(got[0]["coins"], c.want_coins) << c.n;
        EXPECT_EQ(got[0]["xp"], 0) << c.n;
    }
    // A backwards range is ordered, not refused.
    const Json back = Json::parse(R"({"pool": [{"kind": "gather", "item": "a", "skill": "mining", "n": [9, 6],
        "coins_each": 1, "xp_each": 1}]})");
    // Several texts are tried because the amount drawn depends on the text; each has to land
    // inside 6 to 9.
    for (int d = 0; d < 20; ++d) {
        const int n = Tasks::roll(back, std::to_string(d), LOW)[0]["n"];
        EXPECT_TRUE(n >= 6 && n <= 9) << n;
    }
}

TEST(TasksBoard, EnsureKeepsRollsAndMendsOldSaves) {
    // An empty record gets its first board from the text "board-0", and rolls is then 1.
    const Json first = Tasks::ensure(Json::object(), POOL, LOW);
    EXPECT_EQ(first["rolls"], 1);
    EXPECT_EQ(first["list"], Json(Tasks::roll(POOL, "board-0", LOW)));
    // A kept board is the same record.
    Json kept = first;
    // A new roll would reset this count to 0, so an ensure that rolled again would be caught.
    kept["list"][0]["count"] = 2;
    EXPECT_EQ(Tasks::ensure(kept, POOL, LOW), kept);
    // An old save's day goes, its tasks stay.
    Json old = Json{{"day", "2024-01-01"}, {"list", first["list"]}};
    const Json mended = Tasks::ensure(old, POOL, LOW);
    EXPECT_FALSE(mended.contains("day"));
    EXPECT_EQ(mended["rolls"], 1);
    EXPECT_EQ(mended["list"], first["list"]);
    // No pool: the board stays empty and is rolled again next time.
    const Json empty = Tasks::ensure(Json{{"day", "x"}, {"list", Json::array()}}, Json::object(), LOW);
    EXPECT_EQ(empty, Json::parse(R"({"rolls": 1, "list": []})"));
}

TEST(TasksBoard, RefillReplacesClaimedWithoutDuplicates) {
    Json board = Tasks::ensure(Json::object(), POOL, LOW);
    // In the pinned board this is the logs task. Ore and slime are still open, so logs is the one
    // goal left: a claimed task does not count as a duplicate of its own replacement.
    board["list"][1]["claimed"] = true;
    EXPECT_EQ(Tasks::refill(board, POOL, LOW), 1);
    const Json& list = board["list"];
    EXPECT_FALSE(list[1]["claimed"].get<bool>());
    EXPECT_NE(goal(list[1]), goal(list[0]));
    EXPECT_NE(goal(list[1]), goal(list[2]));
    EXPECT_GE(board["rolls"].get<int>(), 2);  // board-1 is skipped: the first attempt is board-2
    // Nothing claimed: nothing rolled.
    const Json before = board;
    EXPECT_EQ(Tasks::refill(board, POOL, LOW), 0);
    EXPECT_EQ(board, before);
}

TEST(TasksBoard, RefillTakesTheEighthDrawAndUsesEachRollOnce) {
    // One candidate, open on the board already: seven duplicates, then the eighth is taken.
    const Json one = Json::parse(R"({"pool": [{"kind": "beat", "monster": "slime", "skill": "attack", "n": [1, 1],
        "coins_each": 1, "xp_each": 1}]})");
    // Duplicates are judged by goal, not amount: the open slime task asks for 3 and the draw for
    // 1, yet they clash.
    Json board = Json::parse(R"({"rolls": 1, "list": [
        {"kind": "beat", "item": "", "monster": "slime", "skill": "attack", "n": 1, "count": 1, "coins": 1, "xp": 1, "claimed": true},
        {"kind": "beat", "item": "", "monster": "slime", "skill": "attack", "n": 3, "count": 0, "coins": 3, "xp": 3, "claimed": false}]})");
    EXPECT_EQ(Tasks::refill(board, one, LOW), 1);
    // Eight attempts, board-2 to board-9, take the counter from 1 to 9. The limit keeps refill
    // from looping forever when the pool has nothing new.
    EXPECT_EQ(board["rolls"], 9);
    EXPECT_FALSE(board["list"][0]["claimed"].get<bool>());
    EXPECT_EQ(board["list"][0], Json(Tasks::roll(one, "board-9", LOW)[0]));
    // Candidates run out (level gate): the task stays claimed and only one roll is spent.
    Json gated = Json::parse(R"({"rolls": 4, "list": [{"kind": "gather", "item": "a", "monster": "", "skill": "mining",
        "n": 1, "count": 1, "coins": 1, "xp": 1, "claimed": true}]})");
    // A roll that returns nothing ends the search at once, so the counter goes from 4 to 5 rather
    // than to 12.
    EXPECT_EQ(Tasks::refill(gated, Json::object(), LOW), 0);
    EXPECT_TRUE(gated["list"][0]["claimed"].get<bool>());
    EXPECT_EQ(gated["rolls"], 5);
}

TEST(TasksBoard, RefillJudgesAgainstTasksPlacedInTheSameRefill) {
    const Json two = Json::parse(R"({"pool": [
        {"kind": "gather", "item": "a", "monster": "", "skill": "mining", "n": [1, 1], "coins_each": 1, "xp_each": 1},
        {"kind": "gather", "item": "b", "monster": "", "skill": "mining", "n": [1, 1], "coins_each": 1, "xp_each": 1}]})");
    const Json claimed = Json::parse(R"({"kind": "beat", "item": "", "monster": "z", "skill": "attack", "n": 1,
        "count": 1, "coins": 1, "xp": 1, "claimed": true})");
    // Both slots are claimed, so neither counts as open at first. The second draw has to be
    // compared with the task just put in slot 0, or both could end up with the same goal.
    Json board = Json{{"rolls", 1}, {"list", Json::array({claimed, claimed})}};
    EXPECT_EQ(Tasks::refill(board, two, LOW), 2);
    EXPECT_NE(goal(board["list"][0]), goal(board["list"][1]));
}

TEST(TasksEvents, AdvanceCapAndSkipDoneOrClaimed) {
    // Three logs tasks differ just in state: open, done and claimed. on_event returns the indexes
    // it moved on, so a gather event for logs may name index 0 alone.
    Json board = Json::parse(R"({"rolls": 1, "list": [
        {"kind": "gather", "item": "logs", "monster": "", "n": 4, "count": 0, "claimed": false},
        {"kind": "gather", "item": "logs", "monster": "", "n": 4, "count": 4, "claimed": false},
        {"kind": "gather", "item": "logs", "monster": "", "n": 4, "count": 0, "claimed": true},
        {"kind": "beat", "item": "", "monster": "slime", "n": 2, "count": 0, "claimed": false},
        {"kind": "gather", "item": "ore", "monster": "", "n": 4, "count": 0, "claimed": false}]})");
    EXPECT_EQ(Tasks::on_event(board, Json::parse(R"({"kind": "gather", "item": "logs", "n": 10})")),
              std::vector<size_t>{0});
    EXPECT_EQ(board["list"][0]["count"], 4);  // capped at n
    EXPECT_EQ(board["list"][2]["count"], 0);
    EXPECT_TRUE(Tasks::on_event(board, Json::parse(R"({"kind": "gather", "item": "logs"})")).empty());  // now done
    EXPECT_EQ(Tasks::on_event(board, Json::parse(R"({"kind": "beat", "monster": "slime"})")), std::vector<size_t>{3});
    EXPECT_EQ(board["list"][3]["count"], 1);  // n defaults to 1
    EXPECT_TRUE(Tasks::on_event(board, Json::parse(R"({"kind": "beat", "monster": "logs"})")).empty());
    // A board with no list at all is taken as an empty one.
    Json empty = Json::object();
    EXPECT_TRUE(Tasks::on_event(empty, Json::parse(R"({"kind": "gather", "item": "logs"})")).empty());
}

TEST(TasksText, NamesOrIdsAndCappedCount) {
    const Json items = Json::parse(R"({"logs": {"name": "Logs"}})");
    const Json mons = Json::parse(R"({"slime": {"name": "Slime"}})");
    // Tasks here carry only the id their kind uses. A count above the goal is shown as the goal,
    // so 9 of 3 reads 3/3.
    struct Case { const char* task; const char* want; } cases[] = {
        {R"({"kind": "gather", "item": "logs", "n": 7, "count": 2})", "Get 7 Logs   2/7"},
        {R"({"kind": "gather", "item": "gem", "n": 3, "count": 9})", "Get 3 gem   3/3"},
        {R"({"kind": "beat", "monster": "slime", "n": 2, "count": 0})", "Beat 2 Slime   0/2"},
        {R"({"kind": "beat", "monster": "imp", "n": 1, "count": 0})", "Beat 1 imp   0/1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tasks::text(Json::parse(c.task), items, mons), c.want);
    EXPECT_TRUE(Tasks::done(Json::parse(R"({"n": 3, "count": 3})")));
    EXPECT_FALSE(Tasks::done(Json::parse(R"({"n": 3, "count": 2})")));
}

TEST(TasksValidate, OneMessagePerProblem) {
    const Json items = Json::parse(R"({"logs": {}, "bread": {}})");
    const Json mons = Json::parse(R"({"slime": {}})");
    // Bread is both a known item and on sale, so it passes the item check and fails the shop check
    // alone.
    const Json shop = Json::parse(R"({"buy": [{"item": "bread", "price": 3}]})");
    const std::vector<std::string> skills = {"mining", "attack"};
    // Each entry has one fault. The whole result is compared, so a second message for the same
    // entry would fail the row, as would a complaint about the rewards left out here.
    struct Case { const char* entry; const char* want; } cases[] = {
        {R"(5)", "tasks.json: pool entries must be objects"},
        {R"({"kind": "gather", "item": "logs", "skill": "dancing", "n": [1, 2]})", "tasks.json: unknown skill dancing"},
        {R"({"kind": "gather", "item": "logs", "skill": "mining", "n": [1]})", "tasks.json: n must be [min,max]"},
        {R"({"kind": "gather", "item": "gem", "skill": "mining", "n": [1, 2]})", "tasks.json: unknown item gem"},
        {R"({"kind": "gather", "item": "bread", "skill": "mining", "n": [1, 2]})",
         "tasks.json: bread is sold in the shop (buying would finish the task)"},
        {R"({"kind": "beat", "monster": "imp", "skill": "attack", "n": [1, 2]})", "tasks.json: unknown monster imp"},
        {R"({"kind": "dance", "skill": "attack", "n": [1, 2]})", "tasks.json: kind must be gather or beat"},
    };
    for (const auto& c : cases) {
        const Json t = Json{{"pool", Json::array({Json::parse(c.entry)})}};
        EXPECT_EQ(Tasks::validate(t, items, mons, shop, skills), std::vector<std::string>{c.want}) << c.entry;
    }
    EXPECT_TRUE(Tasks::validate(Json::object(), items, mons, shop, skills).empty());
    const Json good = Json::parse(R"({"pool": [{"kind": "beat", "monster": "slime", "skill": "attack", "n": [1, 2]}]})");
    EXPECT_TRUE(Tasks::validate(good, items, mons, shop, skills).empty());
}

}  // namespace

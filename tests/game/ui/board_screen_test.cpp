/*
 * Drives the task board screen over a real game state: opening rolls tasks, a claim pays coins and
 * xp, and the slot is then filled again. Tests edit the task JSON directly to set progress, then
 * check the return value, the message, the sounds and the state. Which tasks are rolled is random,
 * so the tests read what they need from the task they got.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tasks.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/board_screen.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

// Four tasks for a board of three, so one is left over to refill a claimed slot. Each n range has
// equal ends, which fixes the rewards: 7 logs pay 7 * 2 = 14 coins and 7 * 3 = 21 xp.
const char* POOL = R"({"board_size": 3, "pool": [
    {"kind": "gather", "item": "logs", "skill": "woodcutting", "n": [7, 7], "coins_each": 2, "xp_each": 3},
    {"kind": "gather", "item": "copper_ore", "skill": "mining", "n": [4, 4], "coins_each": 3, "xp_each": 4},
    {"kind": "beat", "monster": "sprigg", "skill": "attack", "n": [2, 2], "coins_each": 6, "xp_each": 8},
    {"kind": "gather", "item": "raw_fish", "skill": "fishing", "n": [3, 3], "coins_each": 3, "xp_each": 4}]})";

// Sets the pool and clears the saved tasks before the board is opened, so open() has to roll a new
// board from POOL.
struct BoardFixture : test::ScreenFixture {
    BoardScreen* board = nullptr;
    BoardFixture() {
        state.data().tasks = Json::parse(POOL);
        gs().tasks = Json::object();
        board = tree.root()->add<BoardScreen>(BoardScreen::Env{&gs(), &state.log, {}});
        listen();
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < board->list()->item_count(); ++i) out.push_back(board->list()->item(i).text);
        return out;
    }
    // Finds a task by item or monster, as a task is about one or the other. Gives -1 when the roll
    // left it out.
    int row_of(const std::string& item) {
        const Json& list = gs().tasks["list"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]["item"] == item || list[i]["monster"] == item) return int(i);
        return -1;
    }
};

}  // namespace

TEST(BoardScreen, OpenRollsTheBoardAndShowsRewards) {
    BoardFixture f;
    f.board->open();
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.board->message(), "No timers. Do them anywhere, claim them here, a new one takes its place.");
    ASSERT_EQ(f.rows().size(), 3u);
    EXPECT_EQ(f.board->list()->selected(), 0);
    const int logs = f.row_of("logs");
    // Logs may be the task that was not rolled, so the exact text is checked only when they are
    // there.
    if (logs >= 0) EXPECT_EQ(f.rows()[size_t(logs)], "Get 7 Logs   0/7   14 c + 21 Woodcutting xp");
    for (const std::string& r : f.rows()) EXPECT_NE(r.find(" xp"), std::string::npos) << r;
    f.board->close();
    EXPECT_FALSE(f.tree.paused());
}

TEST(BoardScreen, ClaimRefusesThenPaysAndRefills) {
    BoardFixture f;
    f.board->open();
    GameState& g = f.gs();
    Json& list = g.tasks["list"];
    // A copy, since the claim puts another task into this slot and the expected pay is still
    // needed afterwards.
    const Json task = list[0];
    const int64_t coins = g.coins, xp = eng::jint64(g.skills_xp, task["skill"].get<std::string>());

    EXPECT_FALSE(f.board->claim(7));
    EXPECT_EQ(f.board->message(), "Pick a task.");
    EXPECT_FALSE(f.board->claim(-1));
    // One short of the goal: the claim must be refused, with the progress in the message.
    list[0]["count"] = task["n"].get<int>() - 1;
    f.board->refresh();
    EXPECT_FALSE(f.board->claim(0));
    EXPECT_EQ(f.board->message(), "Not done yet: " + std::to_string(task["n"].get<int>() - 1) + "/" +
                                      std::to_string(task["n"].get<int>()) + ".");
    // Three claims were refused by now, but a single error sound is expected.
    EXPECT_EQ(f.heard("sound "), std::vector<std::string>{"error"});
    EXPECT_EQ(g.coins, coins);

    list[0]["count"] = task["n"];
    f.board->refresh();
    EXPECT_TRUE(f.board->list()->item(0).color.has_value());  // done rows stand out
    // Drops the earlier error sound, so what is heard below comes from the claim.
    f.state.log.clear();
    EXPECT_TRUE(f.board->claim(0));
    EXPECT_EQ(g.coins - coins, task["coins"].get<int64_t>());
    EXPECT_EQ(eng::jint64(g.skills_xp, task["skill"].get<std::string>()) - xp, task["xp"].get<int64_t>());
    std::string skill = task["skill"];
    // The message shows the skill with a capital. This arithmetic works for a first letter from a
    // to z, which each skill in POOL has.
    skill[0] = char(skill[0] - 'a' + 'A');
    EXPECT_EQ(f.board->message(), "Paid " + std::to_string(task["coins"].get<int>()) + " coins and " +
                                      std::to_string(task["xp"].get<int>()) + " " + skill +
                                      " xp. A new task takes its place.");
    EXPECT_EQ(f.heard("sound ").back(), "quest_done");
    // Replaced by an open task unlike the two still open.
    const Json& fresh = g.tasks["list"][0];
    EXPECT_FALSE(fresh["claimed"].get<bool>());
    EXPECT_EQ(fresh["count"], 0);
    // Both fields are compared, since two gather tasks share an empty monster and would look alike
    // by that alone.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_FALSE(fresh["item"] == g.tasks["list"][i]["item"] && fresh["monster"] == g.tasks["list"][i]["monster"]);
    EXPECT_EQ(f.rows().size(), 3u);

    // A claimed row that is still waiting (the pool ran dry) is refused.
    f.state.data().tasks = Json::object();
    // The count is changed without a refresh, so the claim must read the state and not the drawn
    // row. With the pool empty it still pays, but the row stays, claimed and muted.
    g.tasks["list"][1]["count"] = g.tasks["list"][1]["n"];
    EXPECT_TRUE(f.board->claim(1));
    EXPECT_TRUE(g.tasks["list"][1]["claimed"].get<bool>());
    EXPECT_NE(f.rows()[1].find("   claimed"), std::string::npos);
    EXPECT_EQ(f.board->list()->item(1).color, std::optional<eng::Color>(UiTheme::color("muted")));
    const int64_t before = g.coins;
    // A second claim on the same row must not pay twice.
    EXPECT_FALSE(f.board->claim(1));
    EXPECT_EQ(f.board->message(), "Already claimed.");
    EXPECT_EQ(g.coins, before);
}

// The preset task is already complete, 2 of 2. Its skill is not one the game knows, so the 50 xp
// is dropped and the message says 0, while the 10 coins are still paid.
TEST(BoardScreen, ATaskOfAnUnknownSkillPaysCoinsOnly) {
    BoardFixture f;
    f.gs().tasks = Json::parse(R"({"rolls": 1, "list": [{"kind": "gather", "item": "logs", "monster": "",
        "skill": "juggling", "n": 2, "count": 2, "coins": 10, "xp": 50, "claimed": false}]})");
    f.board->open();
    const int64_t coins = f.gs().coins, total = f.gs().total_level();
    EXPECT_TRUE(f.board->claim(0));
    EXPECT_EQ(f.gs().coins - coins, 10);
    EXPECT_EQ(f.gs().total_level(), total);
    EXPECT_EQ(f.board->message(), "Paid 10 coins and 0 Juggling xp. A new task takes its place.");
}

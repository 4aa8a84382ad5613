// The awards screen in the world scene: drawn from a fixture account, and rebuilt only when what
// it watches changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/account.hpp"
#include "core/secrets.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/widgets.hpp"
#include "game/world/world_rig.hpp"
#include "support/offscreen.hpp"
#include "ui/awards_screen.hpp"

namespace {

using eng::Json;

// The factories need the services that the base constructor makes, so they are set in the body,
// which still comes before a test calls enter().
struct AwardsWorld : test::WorldRig {
    AwardsWorld() : test::WorldRig({}, {}, true) { factories = game_world_factories(*services); }
    std::string account_path() { return Account::path_in(services->data->folders().user); }
    // Makes the folder first, since opening a file does not create its parents. The stream is a
    // temporary, so the file is flushed and closed when the statement ends and a read right after
    // sees the whole text.
    void write_account(const Json& acc) {
        std::filesystem::create_directories(std::filesystem::path(account_path()).parent_path());
        std::ofstream(account_path(), std::ios::trunc) << acc.dump();
    }
    // Null when the screen is missing or has another type, hence the asserts before its use.
    AwardsScreen* screen() { return dynamic_cast<AwardsScreen*>(world()->screen("achievements_screen")); }
};

// The values come back as text on the screen: prestige 2 as two stars, 5400 seconds as 1h 30m.
const Json ACCOUNT = Json::parse(R"({"prestige": {"woodcutting": 2},
    "hall": [{"run": 1, "name": "Bryn", "level": 42, "seconds": 5400, "killer": "Ogre", "run_id": "r1"}]})");

bool has_text(const std::vector<AwardsRow>& rows, const std::string& text) {
    for (const AwardsRow& r : rows)
        if (r.text == text) return true;
    return false;
}

}  // namespace

TEST(AwardsScene, DrawsTheFixtureAccountAndReopensWithoutRebuilding) {
    AwardsWorld rig;
    rig.enter();
    rig.run(1.5);  // past the fade-in
    rig.write_account(ACCOUNT);
    GameState& g = rig.gs();
    g.achievements = Json{{"master_woodcutting", 10}};
    AwardsScreen* s = rig.screen();
    ASSERT_NE(s, nullptr);
    s->open();
    // Counted from the shipped data, so adding an award does not break the expected heading.
    const int total = int(eng::jarr(rig.services->data->achievements, "list").size());
    EXPECT_EQ(s->heading()->text(), "AWARDS   1/" + std::to_string(total) + " earned   Title: none (pick in Character)");
    const auto& rows = s->rows();
    EXPECT_TRUE(has_text(rows, "Lumberjack **"));  // the account's stars, not the character's
    EXPECT_TRUE(has_text(rows, "Hall of Fame: 1 fallen hardcore run"));
    EXPECT_TRUE(has_text(rows, "Run #1   Bryn   Lv 42   alive 1h 30m   killed by Ogre"));
    EXPECT_TRUE(has_text(rows, "???"));
    int silhouettes = 0, unchecked = 0;
    for (const AwardsRow& r : rows) {
        silhouettes += r.kind == AwardsRow::SPECIES && !r.owned;
        unchecked += r.mark == "[ ]";
    }
    EXPECT_GT(silhouettes, 0);
    // Every award but one and every shipped secret, none found yet, under the secrets' counter.
    const Json& secrets = rig.services->data->secrets;
    // With no secrets the sum below would pass without showing that secret rows are listed.
    ASSERT_GT(Secrets::total(secrets), 0);
    EXPECT_TRUE(has_text(rows, Secrets::counter_text(secrets, g.secrets)));
    EXPECT_EQ(unchecked, total - 1 + Secrets::total(secrets));

    test::Offscreen screen(640, 360);
    ASSERT_TRUE(screen.ok());
    rig.tree.set_canvas_size(640, 360);
    // Passing the canvas makes this step draw the open screen into the offscreen target, which is
    // then read back and saved.
    rig.tree.step(1.0 / 60, &screen.canvas);
    const std::string dir = std::string(QUARROW_BUILD_DIR) + "/test-out";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(screen.read().save_png(dir + "/awards.png"));

    s->close();
    s->open();
    // Nothing watched has changed, so the second open keeps the rows of the first and the count
    // stays at 1.
    EXPECT_EQ(s->builds(), 1);
    EXPECT_TRUE(rig.tree.paused());
    s->close();
    EXPECT_FALSE(rig.tree.paused());
}

TEST(AwardsScene, EachWatchedPartRebuilds) {
    AwardsWorld rig;
    rig.enter();
    GameState& g = rig.gs();
    AwardsScreen* s = rig.screen();
    ASSERT_NE(s, nullptr);
    // An hour old, so the rewrite below shows a new time whatever the file system's grain.
    rig.write_account(Json::object());
    std::filesystem::last_write_time(rig.account_path(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    bool warmed = false;
    // Warming builds the rows without opening the screen and calls back before it returns, so the
    // flag can be tested at once. That build is the 1 from which the count below starts.
    s->warm([&] { warmed = true; });
    EXPECT_TRUE(warmed);
    ASSERT_EQ(s->builds(), 1);
    // Each entry alters one watched part, and its name is printed on failure, so a change that
    // goes unnoticed can be told from the others.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"earned", [&] { g.achievements["first_steps"] = 3; }},
        {"title", [&] { g.title = "Lumberjack"; }},
        {"bots", [&] { g.bot_memory["Ada"] = Json{{"met", 1}}; }},
        {"day", [&] { ++g.day_count; }},
        {"account", [&] { rig.write_account(Json{{"runs", 0}}); }},
    };
    int builds = 1;
    for (const auto& [what, change] : changes) {
        change();
        // The first refresh has to rebuild once. The second finds the state it has just built from
        // and must leave the count alone.
        s->refresh();
        EXPECT_EQ(s->builds(), ++builds) << what;
        s->refresh();
        EXPECT_EQ(s->builds(), builds) << what << " twice";
    }
}

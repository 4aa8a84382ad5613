/*
 * Feeds hand-built character rows, load results and command-line words to the menu's decision
 * functions and compares what they return. The functions take plain values here, so no scene,
 * services or save folder is set up. Where a test walks a table, the label of the case is printed
 * on failure, which tells which entry broke.
 */
#include "ui/menu_rules.hpp"

#include <gtest/gtest.h>

using eng::Json;
using MenuRules::ContinueOutcome;
using MenuRules::MenuArg;

namespace {

Json row(const std::string& id, bool dead = false, bool local = true) {
    // "remote" is the opposite of "local", so row("a", false, false) stands for a character kept
    // only on the server.
    return Json{{"id", id}, {"name", "Pickwen"}, {"mode", "adventurer"}, {"total_level", 18},
                {"dead", dead}, {"local", local}, {"remote", !local}};
}

// The first-playable fallback applies just when no current id is given and sharing is on: "" skips
// the fallen "a" and gives "b". A current id that is fallen or unknown gives no row, even with "b"
// there to play.
TEST(MenuRules, ActiveRow) {
    const Json rows = Json::array({row("a", true), row("b"), row("c")});
    struct Case {
        const char* what;
        Json rows;
        std::string cid;
        bool shared;
        std::string want;  // "" for none
    } cases[] = {
        {"no rows", Json::array(), "b", true, ""},
        {"the current row", rows, "c", false, "c"},
        {"a fallen current row", rows, "a", true, ""},
        {"an unknown current id", rows, "zz", true, ""},
        {"no current, shared on: first playable", rows, "", true, "b"},
        {"no current, shared off", rows, "", false, ""},
        {"not a list", Json::object(), "b", true, ""},
    };
    for (const Case& c : cases) {
        const Json got = MenuRules::active_row(c.rows, c.cid, c.shared);
        EXPECT_EQ(eng::jstr(got, "id"), c.want) << c.what;
        // No match still has to be an object, so a caller can read "id" from it and get "".
        EXPECT_TRUE(got.is_object()) << c.what;
    }
}

TEST(MenuRules, CharacterLineTakesTheDayFromTheSave) {
    const std::string base = "Pickwen \u00b7 Adventurer \u00b7 Lv 18";
    EXPECT_EQ(MenuRules::character_line(row("a"), Json{{"day_count", 4}}), base + " \u00b7 Day 4");
    EXPECT_EQ(MenuRules::character_line(row("a"), Json{{"day_count", "x"}}), base + " \u00b7 Day 1");
    EXPECT_EQ(MenuRules::character_line(row("a"), Json()), base + " \u00b7 Day 1");
    // A row that isn't local drops the day, even when a save with one is passed in.
    EXPECT_EQ(MenuRules::character_line(row("a", false, false), Json{{"day_count", 4}}), base);
    EXPECT_EQ(MenuRules::character_line(Json::object(), Json()), "");
}

TEST(MenuRules, ContinueOutcomePerLoadResult) {
    const Json dead{{"ok", false}, {"dead", true}, {"error", "over"}};
    const Json newer{{"ok", false}, {"newer", true}, {"error", "newer game"}};
    const Json corrupt{{"ok", false}, {"error", "corrupt"}};
    struct Case {
        const char* what;
        Json result;
        bool by_id, here;
        ContinueOutcome::Kind kind;
        std::string notice;
        bool rebuild;
    } cases[] = {
        {"loaded", Json{{"ok", true}}, true, true, ContinueOutcome::start, "", false},
        {"older copy", Json{{"ok", true}, {"warning", "older"}}, false, true, ContinueOutcome::start_after_wait,
         "older", false},
        {"fallen", dead, true, true, ContinueOutcome::refuse, "over", true},
        {"newer", newer, true, true, ContinueOutcome::refuse, "newer game", false},
        {"only on the server", corrupt, true, false, ContinueOutcome::refuse, std::string(MenuRules::UNREACHABLE),
         false},
        {"broken here", corrupt, true, true, ContinueOutcome::fresh_after_wait, "corrupt", false},
        {"broken current", corrupt, false, false, ContinueOutcome::fresh_after_wait, "corrupt", false},
    };
    // "here" changes the answer only together with "by_id": the same corrupt result refuses with
    // UNREACHABLE for true/false, but starts fresh for true/true and false/false. Of the refusals,
    // just the fallen one asks for a rebuild of the menu.
    for (const Case& c : cases) {
        const ContinueOutcome o = MenuRules::continue_outcome(c.result, c.by_id, c.here);
        EXPECT_EQ(o.kind, c.kind) << c.what;
        EXPECT_EQ(o.notice, c.notice) << c.what;
        EXPECT_EQ(o.rebuild, c.rebuild) << c.what;
    }
}

// Eleven words give seven arguments in the order they came. An unknown panel name falls back to
// "settings", while an unknown demo and "--charactersx" are dropped, so flags must match whole.
TEST(MenuRules, ArgumentsInOrder) {
    const std::vector<MenuArg> got = MenuRules::menu_args(
        {"--headless", "--panel=coop", "--characters", "--shot=/tmp/a.png", "--pause", "--panel=anything",
         "--panel=controls", "--demo=human", "--demo=other", "--resume", "--charactersx"});
    const std::vector<MenuArg> want = {
        {MenuArg::panel, "coop"},   {MenuArg::characters, ""},       {MenuArg::shot, "/tmp/a.png"},
        {MenuArg::pause, ""},       {MenuArg::panel, "settings"},    {MenuArg::panel, "controls"},
        {MenuArg::demo_human, ""},
    };
    EXPECT_EQ(got, want);
}

}  // namespace

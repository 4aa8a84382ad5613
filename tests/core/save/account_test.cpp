// The account file: its record, merging two copies, hardcore deaths, and reading it back.
#include <gtest/gtest.h>

#include <fstream>

#include "core/account.hpp"
#include "core/monster.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"

using eng::Json;

namespace {

// Builds a hall row with a fixed level and time. An empty id stands for a row without a run id.
Json hall(int run, const char* name, const char* killer, const char* id = "") {
    return {{"run", run}, {"name", name}, {"level", 10}, {"seconds", 60}, {"killer", killer}, {"run_id", id}};
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next read.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }
std::string slurp(const std::string& path) {
    std::string s;
    eng::read_file(path, s);
    return s;
}

TEST(Account, SanitizeCleansEveryKey) {
    // Input that is not an object gives a blank account.
    EXPECT_EQ(Account::sanitize(Json::array({1})), Account::blank());
    const Json raw = {{"version", 9},
                      {"achievements", {{"first", 12.7}, {"odd", "x"}}},
                      {"caught_ids", {{"sprigg", false}}},
                      {"found_items", 3},
                      {"hall", {hall(2, "Ann", ""), 5, {{"run", "7"}, {"name", 4}}}},
                      {"runs", 1},
                      {"dead_runs", {"a", "", "a", 7, "b"}},
                      {"prestige", {{"mining", 2}, {"fishing", 0}, {"cooking", -1}}}};
    const Json a = Account::sanitize(raw);
    EXPECT_EQ(a["version"], 1);
    // Achievement values become whole numbers: 12.7 turns into 12 and a text into 0.
    EXPECT_EQ(a["achievements"], Json({{"first", 12}, {"odd", 0}}));
    // The presence of the key is what counts, so even a false entry becomes true.
    EXPECT_EQ(a["caught_ids"], Json({{"sprigg", true}}));
    EXPECT_EQ(a["found_items"], Json::object());
    ASSERT_EQ(a["hall"].size(), 2u);
    // The bare 5 is dropped, but an object with wrong types stays as a row of zeros and empty
    // texts. The run given as a text is not converted to 7.
    EXPECT_EQ(a["hall"][1], Json({{"run", 0}, {"name", ""}, {"level", 0}, {"seconds", 0}, {"killer", ""}, {"run_id", ""}}));
    EXPECT_EQ(a["runs"], 2) << "never below the hall's size";
    EXPECT_EQ(a["dead_runs"], Json({"a", "b"})) << "a number is no run id";
    // Zero and negative star counts are dropped.
    EXPECT_EQ(a["prestige"], Json({{"mining", 2}}));
    std::vector<std::string> keys;
    for (auto it = a.begin(); it != a.end(); ++it) keys.push_back(it.key());
    // The comparison also fixes the order of the keys, so a new key must go into this list at the
    // place where sanitize puts it.
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "achievements", "caught_ids", "caught_variants", "found_items",
                                              "traits_found", "hall", "runs", "dead_runs", "prestige"}));
}

// Merging picks a winner per kind of data: the smaller achievement value, the higher prestige, and
// the union of found items and of dead runs.
TEST(Account, MergeKeepsEverythingOnce) {
    Json a = Account::blank(), b = Account::blank();
    a["achievements"] = {{"first", 500}, {"only_a", 1}};
    b["achievements"] = {{"first", 300}};
    a["found_items"] = {{"ore", true}};
    b["found_items"] = {{"logs", true}};
    a["hall"] = {hall(3, "Ann", "Wolf", "r1"), hall(1, "Bo", "Bat")};
    b["hall"] = {hall(2, "Ann again", "Bear", "r1"), hall(1, "Bo", "Rat"), hall(2, "Cy", "")};
    a["dead_runs"] = {"r9", "r1"};
    b["dead_runs"] = {"r1", "r2"};
    a["prestige"] = {{"mining", 2}};
    b["prestige"] = {{"mining", 4}, {"fishing", 1}};
    a["runs"] = 3;
    b["runs"] = 5;
    const Json m = Account::merge(a, b);
    EXPECT_EQ(m["achievements"], Json({{"first", 300}, {"only_a", 1}}));
    EXPECT_EQ(m["found_items"], Json({{"ore", true}, {"logs", true}}));
    // Five rows go in and four come out, since both r1 rows are one run. Rows without an id are
    // told apart by their hall key, so Bo killed by Bat and Bo killed by Rat remain two.
    ASSERT_EQ(m["hall"].size(), 4u);
    // By run, then by hall key; the run id seen first (a's) wins.
    EXPECT_EQ(m["hall"][0]["killer"], "Bat");
    EXPECT_EQ(m["hall"][1]["killer"], "Rat");
    EXPECT_EQ(m["hall"][2]["name"], "Cy");
    EXPECT_EQ(m["hall"][3]["name"], "Ann");
    EXPECT_EQ(m["dead_runs"], Json({"r1", "r2", "r9"}));
    EXPECT_EQ(m["prestige"], Json({{"mining", 4}, {"fishing", 1}}));
    // The larger of 3 and 5, which already covers the four rows in the hall.
    EXPECT_EQ(m["runs"], 5);
    // Three new rows make the hall 4 + 3 = 7, more than either stored count, so runs rises to 7.
    for (int i = 0; i < 3; ++i) b["hall"].push_back(hall(10 + i, "New", "", ""));
    EXPECT_EQ(Account::merge(a, b)["runs"], 7);
}

TEST(Account, DeathsAndEntries) {
    Json a = Account::blank();
    const Json e1 = Account::add_death(a, "Ann", 40, 3600, "Wolf", "r1");
    EXPECT_EQ(e1, Json({{"run", 1}, {"name", "Ann"}, {"level", 40}, {"seconds", 3600}, {"killer", "Wolf"}, {"run_id", "r1"}}));
    const Json before = a;
    // A run id can die once. The second report has another level and killer, yet it returns an
    // empty object and leaves the account as it was.
    EXPECT_EQ(Account::add_death(a, "Ann", 41, 3700, "Bear", "r1"), Json::object());
    EXPECT_EQ(a, before);
    // Without a run id a repeat cannot be recognised, so both identical deaths are kept and
    // nothing is added to dead_runs.
    Account::add_death(a, "Bo", 5, 10, "", "");
    Account::add_death(a, "Bo", 5, 10, "", "");
    EXPECT_EQ(a["hall"].size(), 3u);
    EXPECT_EQ(a["dead_runs"], Json({"r1"}));
    EXPECT_TRUE(Account::is_dead_run(a, "r1"));
    EXPECT_FALSE(Account::is_dead_run(a, ""));
    // r1 is already on this account, so the row is refused even with another run number.
    EXPECT_FALSE(Account::add_entry(a, hall(9, "Ann", "", "r1")));
    EXPECT_TRUE(Account::add_entry(a, hall(9, "Cy", "", "r2")));
    EXPECT_EQ(a["hall"].back()["run"], 4) << "numbered on this account";
    // The rows come newest first: run 4 is Cy and run 1 is Ann, so rows[2] is run 2, the first of
    // the two Bo entries.
    const Json rows = Account::hall_rows(a);
    EXPECT_EQ(rows[0]["name"], "Cy");
    EXPECT_EQ(rows[3]["name"], "Ann");
    // The key joins run, name, level, seconds and killer. An empty killer leaves the bar at the
    // end.
    EXPECT_EQ(Account::hall_key(rows[2]), "2|Bo|5|10|");
}

TEST(Account, WriteAtomicJsonModeAndBackup) {
    test::TempDir dir;
    const std::string p = dir.file("x.json");
    // With the last argument true the text must be a JSON object; a refusal leaves no file behind.
    EXPECT_FALSE(Account::write_atomic(p, "[1, 2]", true));
    EXPECT_FALSE(eng::file_exists(p));
    EXPECT_TRUE(Account::write_atomic(p, "[1, 2]"));
    // Replacing a file keeps its previous content as the .bak file.
    EXPECT_TRUE(Account::write_atomic(p, "plain"));
    EXPECT_EQ(slurp(p + ".bak"), "[1, 2]");
    write(p, R"({"a": )");
    write(p + ".bak", R"({"good": 1})");
    // The file on disk is cut short at this point, so it is replaced without touching the valid
    // backup.
    EXPECT_TRUE(Account::write_atomic(p, R"({"b": 2})", true));
    EXPECT_EQ(slurp(p + ".bak"), R"({"good": 1})") << "a damaged file never becomes the backup";
    EXPECT_FALSE(Account::save_file(Account::blank(), ""));
}

TEST(Account, LoadFileFallsBackToTheBackup) {
    test::TempDir dir;
    const std::string p = dir.file("account.json");
    EXPECT_EQ(Account::load_file("", 5), Account::blank());
    EXPECT_EQ(Account::load_file(p, 5), Account::blank());
    Json a = Account::blank();
    a["achievements"] = {{"first", 10}};
    ASSERT_TRUE(Account::save_file(a, p));
    a["achievements"]["second"] = 20;
    // The second save turns the first version into the backup, which is why the recovery below
    // finds one award and not two.
    ASSERT_TRUE(Account::save_file(a, p));
    EXPECT_EQ(Account::load_file(p, 5)["achievements"].size(), 2u);

    // Cut in half: the backup's awards, and the damaged file set aside.
    const std::string text = slurp(p);
    write(p, text.substr(0, text.size() / 2));
    eng::LogCapture log;
    // The second argument ends up in the name under which the damaged file is set aside.
    EXPECT_EQ(Account::load_file(p, 1234)["achievements"], Json({{"first", 10}}));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(eng::file_exists(p));
    EXPECT_EQ(slurp(dir.file("account.bad-1234.json")), text.substr(0, text.size() / 2));
    // Gone altogether: the backup still answers.
    EXPECT_EQ(Account::load_file(p, 1235)["achievements"], Json({{"first", 10}}));
    // With the backup unreadable too, a blank account is what remains.
    write(p + ".bak", "nope");
    EXPECT_EQ(Account::load_file(p, 1236), Account::blank());
}

TEST(Account, AbsorbAndApplyToAState) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    const Json& traits = f.services().monster_rules->traits();
    Json acc = Account::blank();
    acc["achievements"] = {{"kept", 5}};
    // kept stays at the account's 5 although the state says 99, and new is added.
    gs.achievements = {{"kept", 99}, {"new", 7}};
    gs.found_items = {{"copper_ore", true}};
    gs.prestige = {{"mining", 3}};
    acc["prestige"] = {{"mining", 1}, {"fishing", 2}};
    // The party must have a member before the lines below use its first one.
    ASSERT_FALSE(gs.party.empty());
    gs.party[0]->seen = true;
    Account::absorb(acc, gs, traits);
    EXPECT_EQ(acc["achievements"], Json({{"kept", 5}, {"new", 7}}));
    EXPECT_TRUE(acc["found_items"].contains("copper_ore"));
    // The higher star count wins per skill: 3 from the state over 1, while fishing keeps the
    // account's 2.
    EXPECT_EQ(acc["prestige"], Json({{"mining", 3}, {"fishing", 2}}));
    EXPECT_TRUE(acc["caught_ids"].contains(gs.party[0]->id));
    for (const auto& g : gs.party[0]->genes) EXPECT_TRUE(acc["traits_found"].contains(g)) << g;

    // The account is now applied to a new game. The unknown item id must be left out, while the
    // made-up variant key is passed on.
    gs.new_game();
    acc["found_items"]["no_such_item"] = true;
    acc["caught_variants"]["x:y"] = true;
    Account::apply_to(acc, gs, traits);
    EXPECT_TRUE(gs.found_items.contains("copper_ore"));
    EXPECT_FALSE(gs.found_items.contains("no_such_item"));
    EXPECT_TRUE(gs.caught_variants.contains("x:y"));
    EXPECT_TRUE(gs.prestige.empty()) << "prestige stays with the account";
    EXPECT_TRUE(gs.achievements.empty()) << "the shipped data has no awards to give";
}

}  // namespace

/*
 * Ends a hardcore run through GameState and checks what is left in memory, in the character's
 * folder and in the account file. A death adds an entry to the account's hall, lists the run id
 * among the dead runs, replaces the save by a small stub carrying the same entry and removes the
 * side files. The fixture saves twice first, so a backup exists to be cleaned up, and a counting
 * rules object stands in for the push to the server. The remaining tests cover the cases where the
 * files, the account or the push must be left alone.
 */
#include <gtest/gtest.h>

#include "core/account.hpp"
#include "core/characters.hpp"
#include "core/progress_rules.hpp"
#include "core/save/save_fixture.hpp"
#include "engine/util/json_file.hpp"

using eng::Json;

namespace {

// Counts what would go to the save server.
struct Pushes : ProgressRules {
    int n = 0;
    // The base version is not called, so counting is all that happens.
    void push_account() override { ++n; }
};

class HardcoreDeath : public ::testing::Test, public test::SaveFixture {
public:
    Pushes pushes;
    HardcoreDeath() {
        gs().set_progress_rules(&pushes);
        gs().new_game();
        gs().mode = "hardcore";
        gs().player_name = "Rue";
        // The fraction shows that the hall entry cuts the seconds down to 3600 and does not round
        // them up to 3601.
        gs().play_seconds = 3600.9;
    }
    // pushes is a member and is destroyed before the SaveFixture base that owns the game state, so
    // the pointer has to be taken back here or it would dangle.
    ~HardcoreDeath() override { gs().set_progress_rules(nullptr); }
    std::string saved() {
        EXPECT_TRUE(SaveLoad::save_game(s()));
        EXPECT_TRUE(SaveLoad::save_game(s()));  // the second write keeps a backup
        return ch().path_for(gs().run_id);
    }
    // Read from disk on each call, so the checks see what was really written.
    Json account() { return Account::load_file(SaveLoad::account_path(s()), now()); }
};

TEST_F(HardcoreDeath, TheAccountKeepsTheRunAndTheSaveBecomesAFallenStub) {
    const std::string path = saved();
    // With the .bak these make three side files. The folder listing further down must show none of
    // them.
    write(path + ".tmp", "x");
    write(ch().dir() + "/" + gs().run_id + ".before-sync.json", "{}");
    ASSERT_TRUE(eng::file_exists(path + ".bak"));

    // Reset so that pushes made during the set-up are not counted.
    pushes.n = 0;
    // The killer's level 9 does not reach the entry: its "level" is the hero's own total level.
    const Json e = gs().hardcore_death(Json{{"name", "Wolf"}, {"level", 9}});
    EXPECT_EQ(pushes.n, 1);
    EXPECT_EQ(e, (Json{{"run", 1}, {"name", "Rue"}, {"level", gs().total_level()}, {"seconds", 3600},
                       {"killer", "Wolf"}, {"run_id", gs().run_id}}));
    EXPECT_TRUE(gs().run_ended);

    const Json acc = account();
    EXPECT_EQ(acc["hall"], Json::array({e}));
    EXPECT_EQ(acc["dead_runs"], Json::array({gs().run_id}));
    const Json stub = eng::read_json_object(path);
    EXPECT_TRUE(eng::jbool(stub, "dead"));
    EXPECT_EQ(stub["hall"], e);
    EXPECT_EQ(eng::list_dir(ch().dir()), std::vector<std::string>{gs().run_id + ".json"});

    // Once over, always over: no second entry, no save.
    EXPECT_EQ(gs().hardcore_death(), Json::object());
    EXPECT_EQ(account()["hall"].size(), 1u);
    EXPECT_FALSE(SaveLoad::save_game(s()));
}

TEST_F(HardcoreDeath, OnlyHardcoreRunsEnd) {
    const std::string path = saved();
    gs().mode = "adventurer";
    EXPECT_EQ(gs().hardcore_death(), Json::object());
    EXPECT_FALSE(gs().run_ended);
    EXPECT_FALSE(eng::jbool(eng::read_json_object(path), "dead"));
}

TEST_F(HardcoreDeath, AScratchGameWritesNothingYetEndsTheRun) {
    // Taken before the scratch game starts, so a write by new_game would show up as well as one by
    // the death.
    const std::vector<std::string> files = eng::list_dir(user());
    const std::string acc = read(SaveLoad::account_path(s()));
    gs().autosave = false;
    gs().new_game();
    gs().mode = "hardcore";
    const Json e = gs().hardcore_death();
    EXPECT_EQ(e["run"], 1);
    EXPECT_TRUE(gs().run_ended);
    EXPECT_EQ(eng::list_dir(user()), files);
    EXPECT_EQ(read(SaveLoad::account_path(s())), acc);
}

TEST_F(HardcoreDeath, ARunIdThatNamesNoFileDeletesNothing) {
    const std::string path = saved();
    const std::string before = read(path);
    // The id now points outside the characters folder. The death still returns an entry, but no
    // path may be built from such an id, so the real save and its backup stay as they were.
    gs().run_id = "../" + gs().run_id;
    EXPECT_FALSE(gs().hardcore_death().empty());
    EXPECT_EQ(read(path), before);
    EXPECT_TRUE(eng::file_exists(path + ".bak"));
}

TEST_F(HardcoreDeath, ARunAlreadyOverInTheAccountGetsAnEntryThatIsNotStored) {
    saved();
    Json acc = account();
    // The account already lists this run as dead while its save is still a live one.
    Account::add_death(acc, "Rue", 30, 100, "Bat", gs().run_id);
    Account::add_death(acc, "Other", 12, 50, "", "1-2");
    ASSERT_TRUE(Account::save_file(acc, SaveLoad::account_path(s())));

    const Json e = gs().hardcore_death();
    EXPECT_EQ(e["run"], 2);
    EXPECT_EQ(e["name"], "Rue");
    // The stored entry names "Bat". The empty killer shows that the returned entry was made for
    // this call and not looked up in the hall.
    EXPECT_EQ(e["killer"], "");
    EXPECT_EQ(account()["hall"], acc["hall"]);
}

TEST_F(HardcoreDeath, AGivenFileThatIsNoCharacterFileIsDeletedWithItsSideFiles) {
    const std::string other = user() + "/other.json";
    write(other, "{}");
    write(other + ".bak", "{}");
    const std::string acc_path = user() + "/elsewhere.json";
    pushes.n = 0;
    // An explicit path outside the characters folder gets no stub: the file and its backup are
    // deleted. The entry goes into the account file that was passed in.
    EXPECT_FALSE(gs().hardcore_death(Json::object(), other, acc_path).empty());
    EXPECT_EQ(pushes.n, 0);  // only the device's own account goes to the server
    EXPECT_FALSE(eng::file_exists(other));
    EXPECT_FALSE(eng::file_exists(other + ".bak"));
    EXPECT_EQ(Account::load_file(acc_path, now())["hall"].size(), 1u);
}

}  // namespace

// Saving and loading files in a real temp user folder: every branch of a load, the backups,
// quarantine, fallen runs and the character index that follows.
#include <gtest/gtest.h>

#include "core/account.hpp"
#include "core/characters.hpp"
#include "core/save/save_fixture.hpp"
#include "engine/util/log.hpp"

using eng::Json;
using test::NOW;

namespace {

// Each test gets its own fixture, so files, clock and active character do not carry over from one
// test to the next.
class LoadGame : public ::testing::Test, public test::SaveFixture {
protected:
    // A saved character: its id and file.
    std::string saved(int coins = 77) {
        // Writes once. Tests that need a backup with these coins save a second time, which moves
        // the first version to .bak.
        gs().new_game();
        gs().coins = coins;
        EXPECT_TRUE(SaveLoad::save_game(s()));
        return ch().path_for(gs().run_id);
    }
    Json record(const std::string& path) { return Json::parse(read(path)); }
    // Names of the files set aside as unreadable. They stay in the characters folder and are
    // recognised by ".bad-" in the name.
    std::vector<std::string> bad_copies() {
        std::vector<std::string> out;
        for (const auto& n : eng::list_dir(ch().dir()))
            if (n.find(".bad-") != std::string::npos) out.push_back(n);
        return out;
    }
};

TEST_F(LoadGame, SaveWritesTheCharacterAndNotesItOnce) {
    EXPECT_TRUE(gs().run_id.empty() || Characters::valid_id(gs().run_id));
    const std::string p = saved();
    const std::string id = gs().run_id;
    EXPECT_EQ(record(p)["coins"], 77);
    EXPECT_EQ(ch().read_active(), id);
    EXPECT_EQ(ch().active_id, id);
    const std::string index = read(ch().index_path());
    gs().coins = 78;
    // A minute passes, so an index rewritten with a newer time would differ from the text kept
    // above.
    clock().advance_s(60);
    ASSERT_TRUE(SaveLoad::save_game(s()));
    EXPECT_EQ(read(ch().index_path()), index) << "the index is not rewritten by every save";
    // The backup is the file as it was before the last write, hence 77 and not 78.
    EXPECT_EQ(record(p + ".bak")["coins"], 77);

    // An id that names no file gets a new one before the write.
    gs().run_id = "../escape";
    ASSERT_TRUE(SaveLoad::save_game(s()));
    EXPECT_TRUE(Characters::valid_id(gs().run_id));
    EXPECT_TRUE(eng::file_exists(ch().path_for(gs().run_id)));
}

TEST_F(LoadGame, SaveRefusals) {
    gs().new_game();
    gs().autosave = false;
    gs().run_id.clear();
    EXPECT_FALSE(SaveLoad::save_game(s()));
    EXPECT_EQ(gs().run_id, "") << "no id is minted for a scratch game";
    // Giving an explicit path does not get round the autosave switch.
    EXPECT_FALSE(SaveLoad::save_game(s(), user() + "/other.json"));
    EXPECT_FALSE(eng::dir_exists(ch().dir()));
    EXPECT_FALSE(eng::file_exists(ch().index_path()));
    // Autosave is switched back on first, so the next refusal can come from run_ended alone. The
    // missing folder shows that a refused save does not even create directories.
    gs().autosave = true;
    gs().run_ended = true;
    EXPECT_FALSE(SaveLoad::save_game(s()));
    EXPECT_FALSE(eng::dir_exists(ch().dir()));
}

TEST_F(LoadGame, LoadsTheActiveCharacter) {
    EXPECT_EQ(SaveLoad::load_game(s()), Json({{"ok", false}, {"error", "no save"}}));
    saved(123);
    const std::string id = gs().run_id;
    gs().new_game();
    // Forgets the active character in memory, so the id has to come from what the save left on
    // disk.
    ch().active_id.clear();
    const Json res = SaveLoad::load_game(s());
    EXPECT_EQ(res, Json({{"ok", true}, {"error", ""}}));
    EXPECT_EQ(gs().coins, 123);
    EXPECT_EQ(gs().run_id, id);
    EXPECT_EQ(ch().active_id, id);
    // An id that could lead out of the folder is answered like a missing save, though the file it
    // tries to reach is there.
    EXPECT_EQ(SaveLoad::load_char(s(), "../" + id)["error"], "no save");
    EXPECT_TRUE(SaveLoad::load_char(s(), id)["ok"].get<bool>());
}

TEST_F(LoadGame, TheFileNameIsTheRunId) {
    const std::string p = saved();
    Json d = record(p);
    // The id inside the file disagrees with its name. The name wins, so the next save goes back to
    // the same file.
    d["run_id"] = "someone-else";
    write(p, d.dump(2));
    ASSERT_TRUE(SaveLoad::load_game(s(), p)["ok"].get<bool>());
    EXPECT_EQ(gs().run_id, Characters::id_of_path(p));
}

TEST_F(LoadGame, OtherPathsAreNoCharacters) {
    gs().new_game();
    gs().coins = 5;
    const std::string p = user() + "/export.json";
    ASSERT_TRUE(SaveLoad::save_game(s(), p));
    gs().new_game();
    // A marker that no real load would produce: if loading the export touched the active
    // character, it would be overwritten.
    ch().active_id = "kept";
    ASSERT_TRUE(SaveLoad::load_game(s(), p)["ok"].get<bool>());
    EXPECT_EQ(gs().coins, 5);
    EXPECT_EQ(ch().active_id, "kept");
    EXPECT_FALSE(eng::file_exists(ch().index_path()));
}

TEST_F(LoadGame, UnparsableWithoutBackup) {
    const std::string p = saved();
    eng::remove_file(p + ".bak");
    write(p, "{ broken");
    // The name of the copy set aside contains the current time, so the clock is put at a known
    // second.
    clock().set_unix(double(NOW + 5));
    const Json res = SaveLoad::load_game(s(), p);
    EXPECT_EQ(res, Json({{"ok", false}, {"error", "Save file was corrupt. Moved it aside and started fresh."}}));
    EXPECT_FALSE(eng::file_exists(p));
    // The damaged text is moved unchanged, so it can still be inspected or repaired by hand.
    EXPECT_EQ(read(ch().dir() + "/" + Characters::id_of_path(p) + ".bad-" + std::to_string(now()) + ".json"), "{ broken");
}

TEST_F(LoadGame, UnparsableWithBackupAndBadBackup) {
    const std::string p = saved(10);
    // The second save is what creates the .bak; both files hold 10 coins.
    ASSERT_TRUE(SaveLoad::save_game(s()));
    write(p, "{ broken");
    eng::LogCapture log;
    const Json res = SaveLoad::load_game(s(), p);
    EXPECT_EQ(res["warning"], "Your save was damaged. An older copy was loaded.");
    EXPECT_EQ(gs().coins, 10);
    // Without the copy back, the player would have no main file until the next save.
    EXPECT_EQ(record(p)["coins"], 10) << "the backup is copied back";
    EXPECT_EQ(bad_copies().size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    write(p, "{ broken again");
    // "[]" is valid JSON but not an object, so it is no use as a backup and the load fails as if
    // there were none.
    write(p + ".bak", "[]");
    // Moves the clock on so that the second damaged file gets a name of its own and does not meet
    // the first one.
    clock().advance_s(2);
    EXPECT_EQ(SaveLoad::load_game(s(), p)["error"], "Save file was corrupt. Moved it aside and started fresh.");
}

TEST_F(LoadGame, NewerIsLeftAlone) {
    const std::string p = saved();
    ASSERT_TRUE(SaveLoad::save_game(s()));
    Json d = record(p);
    // One above the current version 6. Such a file is not damaged, so it must be neither set aside
    // nor replaced by an older backup; a newer game can still read it.
    d["version"] = 7;
    write(p, d.dump(2));
    // Text that cannot be parsed, so a loader that turned to the backup would give a different
    // result from the "newer" answer expected below.
    write(p + ".bak", "{ this backup must not be read");
    const std::string before = read(p);
    gs().new_game();
    const Json res = SaveLoad::load_game(s(), p);
    EXPECT_TRUE(res["newer"].get<bool>());
    EXPECT_EQ(read(p), before);
    EXPECT_EQ(read(p + ".bak"), "{ this backup must not be read");
    EXPECT_TRUE(bad_copies().empty());
}

TEST_F(LoadGame, UnsupportedVersionFallsBackToTheBackup) {
    const std::string p = saved(40);
    // Different amounts tell the files apart: 41 in the main file, 40 in the backup. Loading 40
    // proves which one was used.
    gs().coins = 41;
    ASSERT_TRUE(SaveLoad::save_game(s()));  // the 40 is now the backup
    Json d = record(p);
    d["version"] = 0;
    write(p, d.dump(2));
    const Json res = SaveLoad::load_game(s(), p);
    EXPECT_TRUE(res["ok"].get<bool>());
    EXPECT_EQ(res["warning"], "Your save was damaged. An older copy was loaded.");
    EXPECT_EQ(gs().coins, 40);
    ASSERT_EQ(bad_copies().size(), 1u);
    // The copy set aside is the rejected file itself, still with version 0.
    EXPECT_EQ(Json::parse(read(ch().dir() + "/" + bad_copies()[0]))["version"], 0);

    // Without a usable backup the failure is returned and the file set aside.
    d.erase("version");
    write(p, d.dump(2));
    Json newer_bak = d;
    // A backup from a newer version cannot stand in either. The error returned is therefore the
    // one for the main file, where a missing version is read as -1.
    newer_bak["version"] = 9;
    write(p + ".bak", newer_bak.dump());
    // Keeps the second copy's name apart from the first, so that both can be counted.
    clock().advance_s(3);
    EXPECT_EQ(SaveLoad::load_game(s(), p)["error"], "save version -1 not supported (want 6)");
    EXPECT_FALSE(eng::file_exists(p));
    EXPECT_EQ(bad_copies().size(), 2u);
}

TEST_F(LoadGame, ADeletedSaveWithItsBackupListsAndLoads) {
    const std::string p = saved(31);
    ASSERT_TRUE(SaveLoad::save_game(s()));
    const std::string id = gs().run_id;
    // A backup alone is enough: the scan lists the character under its id, and the load restores
    // the main file from it.
    eng::remove_file(p);
    ch().active_id.clear();
    const Json rows = ch().scan();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], id);
    gs().new_game();
    const Json res = SaveLoad::load_game(s());
    EXPECT_TRUE(res["ok"].get<bool>());
    EXPECT_EQ(res["warning"], "Your save was damaged. An older copy was loaded.");
    EXPECT_EQ(gs().coins, 31);
    EXPECT_TRUE(eng::file_exists(p));
    // With both files gone there is nothing to fall back on, and the answer is the plain "no save"
    // without a damage warning.
    eng::remove_file(p);
    eng::remove_file(p + ".bak");
    EXPECT_EQ(SaveLoad::load_game(s(), p)["error"], "no save");
}

TEST_F(LoadGame, EndedRunsBecomeStubs) {
    const std::string p = saved();
    gs().mode = "hardcore";
    gs().player_name = "Ann";
    // Stores the hardcore mode and Ann's name, and leaves a backup for the stub step to remove.
    ASSERT_TRUE(SaveLoad::save_game(s()));
    const std::string id = gs().run_id;
    Json acc = Account::blank();
    // The death is noted in the account alone; the save on disk still looks alive. The load has to
    // compare the run id with the account to see that it is over.
    Account::add_death(acc, "Ann", 20, 99, "Wolf", id);
    ASSERT_TRUE(Account::save_file(acc, SaveLoad::account_path(s())));
    ASSERT_TRUE(eng::file_exists(p + ".bak"));

    // Starts another run, so the later check on run_id can tell whether the refused load changed
    // the game.
    gs().new_game();
    const Json res = SaveLoad::load_game(s(), p);
    EXPECT_EQ(res, Json({{"ok", false}, {"dead", true}, {"error", "That hardcore run is over. Start a new character."}}));
    const Json stub = record(p);
    EXPECT_TRUE(stub["dead"].get<bool>());
    EXPECT_EQ(stub["run_id"], id);
    EXPECT_EQ(stub["name"], "Ann");
    EXPECT_FALSE(eng::file_exists(p + ".bak")) << "the side files go after the stub is in";
    EXPECT_NE(gs().run_id, id) << "the state is untouched";
    // Loading a stub again must give the same answer without rewriting it.
    const std::string stub_text = read(p);
    EXPECT_TRUE(SaveLoad::load_game(s(), p)["dead"].get<bool>());
    EXPECT_EQ(read(p), stub_text);
    EXPECT_EQ(SaveLoad::load_game(s())["error"], "no save") << "Continue passes over a fallen character";

    // Outside the characters folder the file is just deleted.
    const std::string other = user() + "/dead.json";
    // The "dead" flag in the file is enough by itself, as the account has no entry for this one.
    // There is no character to list here, so no stub is kept.
    write(other, R"({"version": 6, "dead": true})");
    EXPECT_TRUE(SaveLoad::load_game(s(), other)["dead"].get<bool>());
    EXPECT_FALSE(eng::file_exists(other));
}

TEST_F(LoadGame, DeleteSave) {
    const std::string p = saved();
    ASSERT_TRUE(SaveLoad::save_game(s()));
    write(p + ".tmp", "x");
    write(ch().dir() + "/" + gs().run_id + ".before-sync.json", "{}");
    EXPECT_TRUE(SaveLoad::delete_save(s()));
    // The empty folder covers the save, its .bak, the .tmp and the .before-sync copy in one check.
    EXPECT_TRUE(eng::list_dir(ch().dir()).empty());
    // False means there was nothing to delete. An id that names no valid file gets the same
    // answer.
    EXPECT_FALSE(SaveLoad::delete_save(s()));
    gs().run_id = "../x";
    EXPECT_FALSE(SaveLoad::delete_save(s()));
}

TEST_F(LoadGame, DamagedAccountIsSetAsideOnLoad) {
    saved();
    Json acc = Account::blank();
    acc["achievements"] = {{"miner", 3}};
    const std::string ap = SaveLoad::account_path(s());
    ASSERT_TRUE(Account::save_file(acc, ap));
    // The second write puts a complete copy with the achievement into the account's own backup.
    ASSERT_TRUE(Account::save_file(acc, ap));
    // Cut off in the middle of a key, like a write that stopped halfway. A broken account must not
    // keep the character from loading.
    write(ap, "{\"version\": 1, \"achi");
    EXPECT_TRUE(SaveLoad::load_game(s())["ok"].get<bool>());
    EXPECT_TRUE(eng::file_exists(user() + "/account.bad-" + std::to_string(now()) + ".json"));
    // The merge after the load writes the account again, from its backup.
    EXPECT_EQ(eng::jint(eng::jobj(Account::load_file(ap, now()), "achievements"), "miner"), 3);
}

}  // namespace

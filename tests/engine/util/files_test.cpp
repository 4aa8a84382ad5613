/*
 * Checks that a file written through write_atomic is at each moment either the whole old text or
 * the whole new one, with the old text kept as a .bak copy when asked. The third argument turns on
 * JSON mode and the fourth the backup, which is on by default. Failure cases run in forked
 * children, so a size limit or a kill hits the writer and not the test run. Sweeping of old
 * temporaries and the path helpers follow.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/util/files.hpp"
#include "support/temp_dir.hpp"

namespace {

// The result of the read is dropped, so a failed read does not stop a test here; the comparison of
// the text has to show it.
std::string slurp(const std::string& path) {
    std::string s;
    eng::read_file(path, s);
    return s;
}

TEST(WriteAtomic, ReplacesAndKeepsTheOldCopyAsBackup) {
    test::TempDir dir;
    const auto path = dir.file("save.json");
    ASSERT_TRUE(eng::write_atomic(path, "{\"v\": 1}", true));
    EXPECT_FALSE(eng::file_exists(path + ".bak"));  // nothing to back up yet
    ASSERT_TRUE(eng::write_atomic(path, "{\"v\": 2}", true));
    EXPECT_EQ(slurp(path), "{\"v\": 2}");
    EXPECT_EQ(slurp(path + ".bak"), "{\"v\": 1}");
    EXPECT_FALSE(eng::file_exists(path + ".tmp"));
    ASSERT_TRUE(eng::write_atomic(path, "plain", false, false));
    EXPECT_EQ(slurp(path + ".bak"), "{\"v\": 1}");  // no backup asked for
}

// Empty text is refused in both modes, while JSON mode also wants a complete object at the top. A
// refusal must leave the file as it was, and a missing folder is a failure rather than something
// to create.
TEST(WriteAtomic, RefusesEmptyTextAndNonObjectsInJsonMode) {
    test::TempDir dir;
    const auto path = dir.file("a.json");
    ASSERT_TRUE(eng::write_atomic(path, "{}", true));
    EXPECT_FALSE(eng::write_atomic(path, "", false));
    EXPECT_FALSE(eng::write_atomic(path, "[1, 2]", true));
    EXPECT_FALSE(eng::write_atomic(path, "{broken", true));
    EXPECT_EQ(slurp(path), "{}");
    EXPECT_TRUE(eng::write_atomic(path, "[1, 2]", false));  // plain mode writes it
    EXPECT_EQ(slurp(path), "[1, 2]");
    EXPECT_FALSE(eng::write_atomic(dir.file("no/such/folder/x.json"), "{}", true));
}

TEST(WriteAtomic, DamagedOldFileNeverReplacesAGoodBackupInJsonMode) {
    test::TempDir dir;
    const auto path = dir.file("acc.json");
    ASSERT_TRUE(eng::write_atomic(path, "{\"good\": 1}", true));
    ASSERT_TRUE(eng::write_atomic(path, "{\"good\": 2}", true));
    // Someone damages the live file; the next write must keep the older good copy.
    ASSERT_TRUE(eng::write_atomic(path, "{\"good\": 2", false, false));
    // The backup holds version 1, and the live file is cut short. Copying the live file over the
    // backup as usual would lose the last good text, so it has to be examined before it is kept.
    ASSERT_TRUE(eng::write_atomic(path, "{\"good\": 3}", true));
    EXPECT_EQ(slurp(path + ".bak"), "{\"good\": 1}");
    EXPECT_EQ(slurp(path), "{\"good\": 3}");
}

TEST(WriteAtomic, DiskFullLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    const auto path = dir.file("big.json");
    ASSERT_TRUE(eng::write_atomic(path, "{\"old\": true}", true));
    // The limit set below lasts as long as its process, so a child takes it and the parent can
    // still write.
    pid_t pid = fork();
    if (pid == 0) {
        // A file-size limit makes every write past 64 bytes fail, as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        // Going past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
        // the write return an error instead. The text is valid JSON of 4107 bytes, so size is the
        // one reason to refuse it.
        rlimit lim{64, 64};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::string text = "{\"new\": \"" + std::string(4096, 'x') + "\"}";
        // _exit leaves without running the exit handlers inherited from the parent. Code 0 means
        // the write reported failure, as wanted.
        _exit(eng::write_atomic(path, text, true) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success on a full disk";
    EXPECT_EQ(slurp(path), "{\"old\": true}");
    EXPECT_FALSE(eng::file_exists(path + ".tmp"));
}

TEST(WriteAtomic, KillingTheWriterAtAnyMomentLeavesOldOrNewWhole) {
    test::TempDir dir;
    const auto path = dir.file("state.json");
    // Different letters and lengths, 200012 and 300012 bytes, so a mixture or a cut matches
    // neither.
    const std::string a = "{\"fill\": \"" + std::string(200000, 'a') + "\"}";
    const std::string b = "{\"fill\": \"" + std::string(300000, 'b') + "\"}";
    ASSERT_TRUE(eng::write_atomic(path, a, true));
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            // Never leaves the loop; the parent's kill ends it.
            for (int i = 0;; ++i) eng::write_atomic(path, i % 2 ? a : b, true);
        }
        // Spreads the kill over different moments of a write: round 0 waits 500 microseconds,
        // round 6 waits 500 + 22674 % 20000 = 3174, and no wait exceeds 20499.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (round * 3779) % 20000));
        kill(pid, SIGKILL);
        // Waits until the child is gone, so that nothing is still writing when the files are read.
        waitpid(pid, nullptr, 0);
        std::string now = slurp(path);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": torn file of " << now.size() << " bytes";
        std::string bak = slurp(path + ".bak");
        // A kill may come before there is any backup, so an empty text is let through.
        if (!bak.empty()) {
            ASSERT_TRUE(bak == a || bak == b) << "round " << round << ": torn backup";
        }
    }
}

TEST(WriteAtomic, StaleTemporariesAreSweptAndFreshOnesKept) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    // The age is set after the write, which would otherwise stamp the file with the present time.
    // A failed assertion leaves the lambda, not the test.
    auto make = [&](const std::string& name, std::chrono::seconds age) {
        ASSERT_TRUE(eng::write_atomic(dir.file(name), "x", false, false));
        fs::last_write_time(dir.file(name), fs::file_time_type::clock::now() - age);
    };
    make("settings.cfg", std::chrono::hours(1));
    make("settings.cfg.tmp", std::chrono::minutes(2));
    make("save.json.bak.tmp", std::chrono::hours(30));
    make("account.json.tmp", std::chrono::seconds(5));  // another run may be writing it
    make("notes.tmpl", std::chrono::hours(1));
    fs::create_directory(dir.file("folder.tmp"));
    fs::last_write_time(dir.file("folder.tmp"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The two removed are the 2-minute and 30-hour files. The 5-second one is too fresh,
    // notes.tmpl merely starts its ending the same way, and the folder is old enough but is not a
    // file.
    EXPECT_EQ(eng::remove_stale_temps(dir.path()), 2);
    for (const char* kept : {"settings.cfg", "account.json.tmp", "notes.tmpl", "folder.tmp"})
        EXPECT_TRUE(fs::exists(dir.file(kept))) << kept;
    EXPECT_FALSE(fs::exists(dir.file("settings.cfg.tmp")));
    EXPECT_EQ(eng::remove_stale_temps(dir.file("missing")), 0);
}

TEST(Files, PathHelpers) {
    EXPECT_EQ(eng::join_path("a", "b"), "a/b");
    EXPECT_EQ(eng::join_path("a/", "b"), "a/b");
    EXPECT_EQ(eng::base_name("x/y/z.txt"), "z.txt");
    EXPECT_EQ(eng::stem("x/y/z.txt"), "z");
    EXPECT_EQ(eng::dir_name("x/y/z.txt"), "x/y");
    EXPECT_EQ(eng::dir_name("z.txt"), ".");
    test::TempDir dir;
    EXPECT_TRUE(eng::make_dirs(dir.file("p/q")));
    ASSERT_TRUE(eng::write_atomic(dir.file("p/b.txt"), "x", false, false));
    ASSERT_TRUE(eng::write_atomic(dir.file("p/a.txt"), "x", false, false));
    // Written b first and then a, so this order comes from sorting. The names come back without
    // their folder.
    EXPECT_EQ(eng::list_dir(dir.file("p"), ".txt"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace

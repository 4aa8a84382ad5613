// A save interrupted at any moment (the process killed mid-write) leaves a whole save and a
// whole backup: the old ones or the new ones, never neither, never torn.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/characters.hpp"
#include "core/save/save_fixture.hpp"
#include "engine/util/json_file.hpp"
#include "engine/util/rng.hpp"

namespace {

TEST(SaveCrash, KilledMidSaveNeverLeavesABrokenFile) {
    test::SaveFixture f;
    f.gs().new_game();
    ASSERT_TRUE(SaveLoad::save_game(f.s()));
    ASSERT_TRUE(SaveLoad::save_game(f.s()));
    const std::string path = f.ch().path_for(f.gs().run_id);
    eng::Rng rng(11);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int64_t n = 0;; ++n) {
                f.gs().coins = n;
                f.gs().stats["filler"] = std::string(size_t(n % 4000), 'x');
                SaveLoad::save_game(f.s());
            }
        }
        usleep(useconds_t(rng.range(0, 20000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        SCOPED_TRACE(round);
        ASSERT_FALSE(eng::read_json_object(path).is_null()) << "the save is whole";
        ASSERT_FALSE(eng::read_json_object(path + ".bak").is_null()) << "the backup is whole";
    }
    f.gs().new_game();
    EXPECT_EQ(SaveLoad::load_game(f.s(), path)["ok"], true);
}

}  // namespace

// The world's saves reach the character's file: the autosave writes it and names it active once.
#include <gtest/gtest.h>

#include "core/characters.hpp"
#include "core/save_load.hpp"
#include "engine/util/files.hpp"
#include "game/world/world_rig.hpp"

using eng::Json;

namespace {

std::string slurp(const std::string& path) {
    std::string s;
    eng::read_file(path, s);
    return s;
}

// Keys in iteration order, so comparing two results checks order as well as names.
std::vector<std::string> keys_of(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

TEST(WorldSave, AutosaveWritesTheCharacterAndNamesItActive) {
    // The last argument keeps the scene's real save writer; otherwise the rig would only record
    // writes and no file would appear.
    test::WorldRig rig({}, {}, false, true);
    rig.gs().new_game();
    ASSERT_TRUE(rig.gs().autosave);
    ASSERT_NE(rig.enter(), nullptr);
    const Characters& ch = *rig.services->characters;
    const std::string id = rig.gs().run_id;
    ASSERT_TRUE(Characters::valid_id(id));
    const std::string path = ch.path_for(id);

    // Just past the one-minute autosave countdown.
    rig.run(61);
    ASSERT_TRUE(eng::file_exists(path));
    const Json saved = Json::parse(slurp(path));
    const std::vector<std::string> keys = keys_of(saved);
    // Pins the number of saved fields: adding or removing one means changing this count as well.
    EXPECT_EQ(keys.size(), 53u);
    EXPECT_EQ(keys, keys_of(SaveLoad::to_dict(rig.gs(), 0)));
    EXPECT_EQ(saved["run_id"], id);
    EXPECT_EQ(ch.read_active(), id);

    const std::string index = slurp(ch.index_path());
    // Reaches 121 seconds, so a second autosave runs and leaves a .bak beside the save. The index
    // must keep its text, as the character is already active.
    rig.run(60);
    EXPECT_TRUE(eng::file_exists(path + ".bak")) << "a later autosave happened";
    EXPECT_EQ(slurp(ch.index_path()), index);
}

// Without new_game() autosave stays off, so neither the countdown nor leaving the world may write.
TEST(WorldSave, AScratchGameWritesNothing) {
    test::WorldRig rig({}, {}, false, true);
    ASSERT_NE(rig.enter(), nullptr);
    ASSERT_FALSE(rig.gs().autosave);
    rig.run(70);
    // Going to the world again replaces the running one, which covers the save made on leaving.
    rig.scenes->go("world");
    rig.run(0.1);
    EXPECT_TRUE(eng::list_dir(rig.services->paths.user).empty());
}

}  // namespace

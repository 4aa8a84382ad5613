// Level tags over the resource nodes of a world scene.
#include <gtest/gtest.h>

#include "core/settings_keys.hpp"
#include "world/level_tags.hpp"
#include "world_rig.hpp"

namespace {

// In row 1 the tree T stands at (3,1), the oak O at (4,1) and the iron rock E at (5,1). The two
// nodes that get tags are direct neighbours, which the overlap check relies on.
const test::Files NODE_MAP = {
    {"maps/starter.txt", "#######\n#@.TOE#\n#.....#\n#######\n"},
};

// A null world gives null here, so the ASSERT in the test reports it instead of a crash.
LevelTags* tags_of(World* w) { return w ? w->parts.as<LevelTags>("level_tags") : nullptr; }

}  // namespace

TEST(LevelTags, NeededRule) {
    test::WorldRig rig;
    const GameState& gs = rig.gs();
    const eng::Json oak = eng::Json::parse(R"({"skill": "woodcutting", "level": 15})");
    // The result is the level to print, and 0 means that no tag is wanted.
    EXPECT_EQ(LevelTags::needed(oak, gs), 15);
    EXPECT_EQ(LevelTags::needed(oak, gs, 1), 0);
    EXPECT_EQ(LevelTags::needed(oak, gs, 0), 0);
    EXPECT_EQ(LevelTags::needed(eng::Json::parse(R"({"level": 15})"), gs), 0);  // no skill
    EXPECT_EQ(LevelTags::needed(eng::Json::object(), gs), 0);
    EXPECT_EQ(LevelTags::needed(eng::Json::parse(R"({"skill": "mining"})"), gs), 0);  // level 1
}

TEST(LevelTags, TooHighNodesWearARedTagUntilTheLevelIsReached) {
    test::WorldRig rig(NODE_MAP);
    rig.factories = game_world_factories(*rig.services);
    World* w = rig.enter();
    LevelTags* tags = tags_of(w);
    ASSERT_TRUE(tags);
    rig.run(0.1);
    EXPECT_EQ(tags->count(), 2u);  // the oak and the iron rock, not the tree
    ASSERT_TRUE(tags->tag_at({4, 1}));
    EXPECT_EQ(tags->tag_at({4, 1})->text(), "Lv 15");
    EXPECT_EQ(tags->tag_at({5, 1})->text(), "Lv 15");
    EXPECT_FALSE(tags->tag_at({3, 1}));
    const eng::Label* iron = tags->tag_at({5, 1});
    eng::Label* oak = tags->tag_at({4, 1});
    EXPECT_FALSE(oak->global_rect().intersects(iron->global_rect())) << "neighbours' tags print over each other";
    // The tag sits above its cell and stays the same label across refreshes.
    EXPECT_LT(oak->position().y, World::cell_centre({4, 1}).y - 8);
    tags->refresh();
    // Comparing pointers, not texts, shows that refresh keeps the label instead of building a new
    // one.
    EXPECT_EQ(tags->tag_at({4, 1}), oak);

    // The xp is written straight into the map, which emits nothing, so the signal is sent by hand
    // afterwards. No refresh is called: the oak's tag must go through the signal alone.
    rig.gs().skills_xp["woodcutting"] = 10000000;
    rig.gs().skill_changed.emit("woodcutting", 99, true);
    EXPECT_FALSE(tags->tag_at({4, 1}));
    EXPECT_TRUE(tags->tag_at({5, 1}));

    // The iron rock is still too high at this point, so the count of 0 comes from the setting.
    rig.services->settings->set_value(SettingKeys::FOCUS_MARKER.name, false);
    tags->refresh();
    EXPECT_EQ(tags->count(), 0u);
}

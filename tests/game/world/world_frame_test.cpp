// The world's per-frame steps, headless: walkers behind and in front of trees, see-through
// fading, prop animation, people turning to the player and breathing.
#include <gtest/gtest.h>

#include "engine/util/log.hpp"
#include "game/world/world_fixture.hpp"
#include "world/node_look.hpp"

namespace {

using test::WorldFixture;

// The starter map's tree at (3, 9): its foot line is y 160, its centre x 56.
constexpr Cell TREE{3, 9};

// Stands in for the player, a monster or a bot. The world owns the node from add_child on, so the
// returned pointer is borrowed and must not be used once the node is removed.
eng::Node2D* walker(World& w, eng::Vec2 pos, int z = 1) {
    auto* n = static_cast<eng::Node2D*>(w.add_child(std::make_unique<eng::Node2D>()));
    n->position = pos;
    n->z_index = z;
    return n;
}

TEST(WorldFrame, WalkerBehindATreeGoesUnderItWhileItFadesAndBack) {
    WorldFixture f;
    World& w = f.build("starter");
    ObjectSprite* tree = w._node_sprites.get(TREE, nullptr);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->prop_tall);
    eng::Node2D* pl = walker(w, {56, 145});  // feet at 153: behind the tree
    w.player = NodeHandle<eng::Node2D>(pl);
    eng::Node2D* mon = walker(w, {60, 140});
    w.wild.push_back({NodeHandle<eng::Node2D>(mon), std::nullopt});

    int frames = 0;
    while (tree->self_modulate.a > 0.45f + 1e-4f && frames < 50) {
        w.update_props();
        ++frames;
    }
    // From 1 to 0.45 is 0.55, and 0.55 / 0.08 = 6.9, so the seventh step arrives and is held at
    // 0.45 instead of running on to 0.44.
    EXPECT_EQ(frames, 7) << "0.08 a frame";
    EXPECT_EQ(tree->z_index, 2) << "the player behind: the tree over it";
    EXPECT_LT(mon->z_index, tree->z_index);
    for (eng::Sprite* c : tree->prop_children) EXPECT_FLOAT_EQ(c->self_modulate.a, tree->self_modulate.a);

    // Out in front: the tree drops to 0 and comes back to full opacity at the same rate.
    pl->position = {56, 200};
    mon->position = {300, 300};
    frames = 0;
    while (tree->self_modulate.a < 1.f && frames < 50) {
        w.update_props();
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(tree->z_index, 0);

    // A walker lowered behind the tree stays above the ground's floor band.
    mon->position = {56, 140};
    w.update_props();
    // With the player in front the tree stays at 0, as the player's 1 already draws over it. The
    // monster's own 1 would too, so it goes one below the tree: 0 - 1 = -1.
    EXPECT_EQ(mon->z_index, -1);
    EXPECT_GT(mon->z_index, World::GROUND_Z);
    // Its base depth was remembered once; out of reach it gets it back.
    mon->position = {500, 500};
    w.update_props();
    // 1 is the depth walker() gave it. Had the lowered -1 been taken as the base on a later frame,
    // the monster would stay under the props for good.
    EXPECT_EQ(mon->z_index, 1);
    EXPECT_EQ(w.prop_z(1, {56, 150}, 10), -1);
}

TEST(WorldFrame, WithoutTallPropsWalkersKeepTheirDepths) {
    WorldFixture f;
    World& w = *f.world;
    w.map_id = "plain";
    w.map = MapLoader::parse("....\n.C..\n.*..\n", f.data().legend, false);
    w.load_pack_state();
    w.build_map();
    // Two sprites prove that the map's objects were built, so the empty tall list means that
    // neither is tall, not that nothing was placed.
    ASSERT_EQ(w._node_sprites.size(), 2u);
    EXPECT_TRUE(w._tall_props.empty());
    eng::Node2D* mon = walker(w, {24, 20}, 5);
    w.wild.push_back({NodeHandle<eng::Node2D>(mon), std::nullopt});
    eng::Node2D* bot = walker(w, {24, 21}, 4);
    w.bots.emplace_back(bot);
    w.update_props();
    EXPECT_EQ(mon->z_index, 5);
    EXPECT_EQ(bot->z_index, 4);
}

TEST(WorldFrame, GoneWalkersAndPropsAreSkipped) {
    WorldFixture f;
    World& w = f.build("starter");
    eng::Node2D* mon = walker(w, {56, 140});
    w.wild.push_back({NodeHandle<eng::Node2D>(mon), std::nullopt});
    w.bots.emplace_back(walker(w, {56, 141}));
    // The entry in w.wild stays, and its handle now refers to a removed node that update_props has
    // to pass over.
    w.remove_child(mon);
    const size_t tall = w._tall_props.size();
    w.remove_object(TREE);
    w.update_props();
    EXPECT_EQ(w._tall_props.size(), tall - 1);
    // The bot stands where the tree would lower it to -1; keeping 1 shows that the removed tree
    // has left the depth pass too.
    EXPECT_EQ(w.bots[0].get()->z_index, 1);
}

TEST(WorldFrame, PropAnimationSteps) {
    WorldFixture f;
    World& w = f.build("town");
    ObjectSprite* fire = nullptr;
    for (const auto& [c, s] : w._node_sprites)
        if (s->letter == "f") fire = s;
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->prop_anim.on);
    // A set keeps the distinct offsets, so the starting frame does not matter. Eight steps of 1/16
    // s make half a second, enough to meet all four frames, 16 px apart.
    std::set<int> xs;
    for (int i = 0; i < 8; ++i) {
        w.animate_people(1.0 / 16);
        w.update_props();
        xs.insert(fire->region.x);
    }
    EXPECT_EQ(xs, (std::set<int>{0, 16, 32, 48}));
}

const char* NPCS_WITH_LOOK = R"({
  "farmer": {"name": "Rue", "letter": "r", "lines": ["Hello."], "look": "rue_tall",
             "tile": {"vantle": [4, 4], "ruvo": [4, 4], "tiny": [4, 4]}, "quest": "first_logs"}
})";
const char* TALL = R"({"feet": 48, "heroes": {"rue_tall": {"npc": true, "idle": 4}}})";

TEST(WorldFrame, PersonIdlesAndTurnsToThePlayerWithinThreeTiles) {
    WorldFixture f({{"npcs.json", NPCS_WITH_LOOK}, {"heroes_tall.json", TALL}});
    // Must be set before build(): the fake's hero_setup refuses names that are not in this set,
    // and the person would keep the plain tile.
    f.art->heroes = {"rue_tall"};
    World& w = f.build("town");
    ASSERT_EQ(w._people.size(), 1u);
    ObjectSprite* rue = w._people[0];
    EXPECT_EQ(rue->look, "rue_tall");
    EXPECT_EQ(rue->idle_loop, 4);
    EXPECT_FALSE(rue->region_enabled);
    EXPECT_GE(rue->look_t, 0);
    EXPECT_LT(rue->look_t, 2);

    // The start phase lies somewhere in [0, 2), so the expected step is worked out from it: with
    // 0.3, (0.3 + 0.5) / 0.25 = 3.2 gives step 3. The step is not wrapped at the loop length of 4,
    // which travels as its own argument.
    const double t0 = rue->look_t;
    w.animate_people(0.5);
    EXPECT_EQ(f.art->last_facing, (eng::Vec2i{0, 1})) << "no player: down";
    EXPECT_EQ(f.art->last_state, "idle");
    EXPECT_EQ(f.art->last_step, int((t0 + 0.5) / 0.25));
    EXPECT_EQ(f.art->last_loop, 4);

    // 40 across outweighs 10 down, so the facing is right. The fake answers row 2 for that, and
    // the frame check shows that its answer reaches the sprite.
    eng::Node2D* pl = walker(w, rue->position + eng::Vec2{40, 10});
    w.player = NodeHandle<eng::Node2D>(pl);
    w.animate_people(0.1);
    EXPECT_EQ(f.art->last_facing, (eng::Vec2i{1, 0}));
    EXPECT_EQ(rue->frame, 2);
    // Three tiles are 48 px: 47 is just inside the reach, and the 49 used next is just outside.
    pl->position = rue->position + eng::Vec2{0, -47};
    w.animate_people(0.1);
    EXPECT_EQ(f.art->last_facing, (eng::Vec2i{0, -1}));
    pl->position = rue->position + eng::Vec2{49, 0};
    w.animate_people(0.1);
    EXPECT_EQ(f.art->last_facing, (eng::Vec2i{0, 1})) << "beyond three tiles";
    // Reloading looks leaves people alone.
    w.edit_reload_look();
    EXPECT_FALSE(rue->region_enabled);
}

TEST(WorldFrame, LookNamingNoTallHeroKeepsThePlainTileLoggedOnce) {
    eng::LogCapture log;
    WorldFixture f(std::vector<std::pair<std::string, std::string>>{{"npcs.json", NPCS_WITH_LOOK}});
    World& w = f.build("town");
    // The second build, after the one inside build(): a message logged on each build would be
    // counted twice.
    w.build_map();
    EXPECT_TRUE(w._people.empty());
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find("rue_tall") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ObjectSprite* rue = w._node_sprites.get({14, 5}, nullptr);
    ASSERT_NE(rue, nullptr);
    EXPECT_TRUE(rue->region_enabled);
    // Tile [4, 4] times 16 px gives 64, 64. The test data lists the same tile for all three packs,
    // so it does not matter which of them is active.
    EXPECT_EQ(rue->region, (eng::Recti{64, 64, 16, 16}));
}

TEST(WorldFrame, CharactersWithoutALookBreatheOnlyWithADisplay) {
    {
        WorldFixture headless;
        World& w = headless.build("town");
        EXPECT_FALSE(w._node_sprites.get({14, 5}, nullptr)->breathing);
    }
    WorldFixture f({}, true);
    World& w = f.build("town");
    ObjectSprite* rue = w._node_sprites.get({14, 5}, nullptr);
    ASSERT_TRUE(rue->breathing);
    // Breathing advances with the scene tree's steps, not with animate_people. 48 steps reach the
    // top of the breath and 48 more the rest size, a cycle of 1.6 s.
    for (int i = 0; i < 48; ++i) f.tree.step(1.0 / 60);  // 0.8 s
    EXPECT_NEAR(rue->scale.y, 1.03f, 0.002f);
    for (int i = 0; i < 48; ++i) f.tree.step(1.0 / 60);
    EXPECT_NEAR(rue->scale.y, 1.0f, 0.002f);
}

}  // namespace

namespace {

TEST(WorldFrame, ADepletedTreeStaysDimThroughTheFade) {
    WorldFixture f;
    World& w = f.build("starter");
    ObjectSprite* tree = w._node_sprites.get(TREE, nullptr);
    ASSERT_NE(tree, nullptr);
    const eng::Json& entry = eng::jobj(f.data().legend, w.map.letter_at(TREE));
    eng::Node2D* pl = walker(w, {56, 200});  // in front: no fade
    w.player = NodeHandle<eng::Node2D>(pl);
    NodeLook::set_depleted(tree, entry, true);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) w.update_props();
    };
    // Ten frames are more than the seven a full fade takes, so the checks see a settled value.
    frames(10);
    EXPECT_FLOAT_EQ(tree->self_modulate.a, NodeLook::DEPLETED.a);
    pl->position = {56, 145};  // behind it: the fade and the dimming multiply
    frames(10);
    EXPECT_FLOAT_EQ(tree->self_modulate.a, NodeLook::DEPLETED.a * 0.45f);
    NodeLook::set_depleted(tree, entry, false);
    // No frame runs in between: set_depleted itself writes the new alpha and keeps the fade, so
    // the tree does not jump to 1.
    EXPECT_FLOAT_EQ(tree->self_modulate.a, 0.45f);
    pl->position = {56, 200};
    frames(10);
    EXPECT_FLOAT_EQ(tree->self_modulate.a, 1.f);
}

}  // namespace

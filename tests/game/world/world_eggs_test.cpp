// Eggs in the world scene: the avatar's footsteps and a finished gather carry them on.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/input.hpp"
#include "game/world/world_rig.hpp"
#include "world/interact.hpp"
#include "world/player.hpp"

namespace {

using eng::Json;

// A corridor with a tree at its end, and eggs that never hatch as a colour variant.
const test::Files CORRIDOR = {
    {"maps/starter.txt", "##########################\n#@......................T#\n##########################\n"},
    {"doors.json", "[]"},
    {"breeding.json", R"({"egg_need": 300, "per_step": 1, "per_gather": 5, "egg_variant_chance": 0})"},
};

// Sets the factories in its constructor, so they are in place when a test calls enter() to get the
// world.
struct GameWorld : test::WorldRig {
    GameWorld() : test::WorldRig(CORRIDOR) { factories = game_world_factories(*services); }
};

// Both parents are snapshots of one record, and need is stored in the egg itself: a progress of
// 295 leaves five units to go.
Json sprigg_egg(int progress) {
    MonsterRecord p;
    p.id = "sprigg";
    p.name = "Sprigg";
    p.type = "leaf";
    p.genes = {"hardy", "forager"};
    return Json{{"parents", Json::array({Breeding::snapshot(p), Breeding::snapshot(p)})},
                {"progress", progress},
                {"need", 300}};
}

TEST(WorldEggs, FootstepsHatchAnEggAndAChoppedTreeAddsFive) {
    GameWorld rig;
    World& w = *rig.enter();
    GameState& g = rig.gs();
    // A lead whose traits lend nothing to eggs.
    auto lead = std::make_shared<MonsterRecord>();
    lead->id = "sprigg";
    lead->name = "Lead";
    lead->genes = {"hardy", "forager"};
    g.party = {lead};
    g.eggs = Json::array({sprigg_egg(295)});
    std::vector<std::string> said;
    auto heard = g.message.connect([&](const std::string& m) { said.push_back(m); });

    eng::Input input;
    rig.services->input = &input;
    input.inject_action("move_right", true);
    std::set<int> seen;
    // Progress is read before the frame runs, while the loop condition still vouches for an egg at
    // index 0, so 300 never lands in seen. The 240 frames cap the walk at four seconds if nothing
    // hatches.
    for (int i = 0; i < 240 && !g.eggs.empty(); ++i) {
        seen.insert(g.eggs[0]["progress"].get<int>());
        input.begin_frame();
        rig.run(1.0 / 60);
    }
    input.inject_action("move_right", false);
    input.begin_frame();
    rig.run(1.0 / 60);
    // input is declared after rig and so is destroyed first; clearing the pointer keeps the
    // services from holding a dead object.
    rig.services->input = nullptr;

    EXPECT_EQ(seen, (std::set<int>{295, 296, 297, 298, 299}));  // five footsteps, one unit each
    ASSERT_TRUE(g.eggs.empty());
    const auto hatch = std::find(said.begin(), said.end(), "The egg hatches: Sprigg!");
    ASSERT_NE(hatch, said.end());
    ASSERT_NE(hatch + 1, said.end());
    EXPECT_EQ(*(hatch + 1), "Sprigg joins you!");
    ASSERT_EQ(g.party.size(), 2u);
    EXPECT_EQ(g.party[1]->level, 1);

    // A gather: five units.
    g.eggs = Json::array({sprigg_egg(0)});
    auto* p = dynamic_cast<Player*>(w.player.get());
    ASSERT_NE(p, nullptr);
    // Column 23 is the last floor cell of the corridor; facing right points the player at the tree
    // in column 24.
    p->position = World::cell_centre({23, 1});
    p->face({1, 0});
    auto* in = w.parts.as<Interact>("interact");
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(w.enter_act());
    rig.run(0.05);
    w.world_input().enter_release();
    // The chop may take up to ten simulated seconds; the loop ends as soon as the gather is over.
    for (int i = 0; i < 600 && in->busy; ++i) rig.run(1.0 / 60);
    EXPECT_FALSE(in->busy);
    EXPECT_NE(std::find(said.begin(), said.end(), "You get some Logs."), said.end());
    // 0 + 5 from per_gather. An exact 5 also shows that placing the player by hand counted no
    // footstep.
    EXPECT_EQ(g.eggs[0]["progress"], 5);
}

}  // namespace

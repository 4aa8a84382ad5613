// Gathering in the world scene: the avatar beside a shipped tree, the driver wired as the game
// wires it, the HUD's bar and toast, the bag and the node's regrowth.
#include <gtest/gtest.h>

#include "game/world/world_rig.hpp"
#include "ui/hud/hud.hpp"
#include "world/interact.hpp"
#include "world/player.hpp"

namespace {

// The world with the game's own parts.
struct GameWorld : test::WorldRig {
    GameWorld() { factories = game_world_factories(*services); }
};

TEST(WorldGather, ATreeBesideTheAvatarGivesLogsAndRegrows) {
    GameWorld rig;
    World& w = *rig.enter();
    auto* in = w.parts.as<Interact>("interact");
    auto* hud = w.parts.as<Hud>("hud");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(hud, nullptr);
    // Find a tree with a free cell above it on the shipped starter map.
    Cell tree{-1, -1};
    for (const MapNode& n : w.map.nodes)
        if (n.id == "tree" && !w.is_solid({n.pos.x, n.pos.y - 1})) {
            tree = n.pos;
            break;
        }
    ASSERT_TRUE(tree.valid());
    auto* p = dynamic_cast<Player*>(w.player.get());
    ASSERT_NE(p, nullptr);
    p->position = World::cell_centre({tree.x, tree.y - 1});
    p->face({0, 1});
    const int64_t logs = eng::jint64(rig.gs().inventory, "logs", 0);
    std::vector<std::string> said;
    auto heard = rig.gs().message.connect([&](const std::string& m) { said.push_back(m); });

    ASSERT_TRUE(w.enter_act());
    ASSERT_FALSE(said.empty());
    // The scratch game's leaf-type lead helps with trees.
    ASSERT_NE(rig.gs().lead_monster(), nullptr);
    EXPECT_EQ(said.front(), "You start chopping... " + rig.gs().lead_monster()->name + " helps.");
    EXPECT_TRUE(in->busy);
    EXPECT_TRUE(hud->progress_shown());
    rig.run(0.05);
    w.world_input().enter_release();
    for (int i = 0; i < 300 && in->busy; ++i) rig.run(1.0 / 60);
    EXPECT_FALSE(in->busy);
    EXPECT_FALSE(hud->progress_shown());  // hidden at the last hit
    EXPECT_GE(eng::jint64(rig.gs().inventory, "logs", 0), logs + 1);
    EXPECT_NE(hud->toast_text().find("Logs"), std::string::npos) << hud->toast_text();
    EXPECT_NE(std::find(said.begin(), said.end(), "You get some Logs."), said.end());
    heard.disconnect();
    // The tree is spent: its timer runs and its sprite is dimmed until it regrows.
    const std::string key = w.map_id + ":" + std::to_string(tree.x) + "," + std::to_string(tree.y);
    ASSERT_TRUE(rig.gs().node_timers.contains(key)) << rig.gs().node_timers.dump();
    EXPECT_LT(w._node_sprites.get(tree, nullptr)->self_modulate.r, 1.f);
    rig.run(eng::jnum(rig.gs().node_timers, key) + 0.5, 0.25);
    EXPECT_FALSE(rig.gs().node_timers.contains(key));
    EXPECT_EQ(w._node_sprites.get(tree, nullptr)->self_modulate.r, 1.f);
}

}  // namespace

namespace {

TEST(WorldGather, SpentFishMoveOnAndThePlayerFollows) {
    GameWorld rig;
    World& w = *rig.enter();
    auto* in = w.parts.as<Interact>("interact");
    auto* p = dynamic_cast<Player*>(w.player.get());
    ASSERT_NE(p, nullptr);
    // The first rod spot on the shipped map that has another within ten cells.
    Cell spot{-1, -1};
    for (const MapNode& n : w.map.nodes)
        if (n.id == "fishing_spot" && !w.is_solid({n.pos.x, n.pos.y - 1}) && in->next_spot(n.pos, n.id).valid()) {
            spot = n.pos;
            break;
        }
    ASSERT_TRUE(spot.valid());
    p->position = World::cell_centre({spot.x, spot.y - 1});
    p->face({0, 1});
    std::vector<std::string> said;
    auto c = rig.gs().message.connect([&](const std::string& m) { said.push_back(m); });
    std::vector<Cell> finished;
    auto f = in->finished.connect([&](Cell cell, const std::string&) { finished.push_back(cell); });
    ASSERT_TRUE(w.enter_act());
    rig.run(0.05);
    w.world_input().enter_release();
    for (int i = 0; i < 1200 && std::find(said.begin(), said.end(), "The fish move on. You follow them.") == said.end(); ++i)
        rig.run(1.0 / 60);
    const int catches = int(std::count(finished.begin(), finished.end(), spot));
    EXPECT_GE(catches, 3);
    EXPECT_LE(catches, 5);
    EXPECT_TRUE(w.walker_active() || in->busy);
    // The walk ends beside the next spot and the gather starts there.
    for (int i = 0; i < 600 && !(in->busy && !(in->target().cell == spot)); ++i) rig.run(1.0 / 60);
    EXPECT_TRUE(in->busy);
    EXPECT_FALSE(in->target().cell == spot);
    c.disconnect();
    f.disconnect();
}

}  // namespace

namespace {

TEST(WorldGather, SavedTimersAndVeinsShowAtSetUp) {
    GameWorld rig;
    rig.gs().new_game();
    // Two nodes of the shipped starter map: one regrowing, one with an open vein.
    const MapRecord m = MapLoader::parse(eng::jstr(rig.services->data->maps, "starter"), rig.services->data->legend);
    Cell tree{-1, -1}, rock{-1, -1};
    for (const MapNode& n : m.nodes) {
        if (n.id == "tree" && !tree.valid()) tree = n.pos;
        if (n.id == "copper_rock" && !rock.valid()) rock = n.pos;
    }
    ASSERT_TRUE(tree.valid() && rock.valid());
    auto key = [](Cell c) { return "starter:" + std::to_string(c.x) + "," + std::to_string(c.y); };
    rig.gs().node_timers[key(tree)] = 5.0;
    rig.gs().veins[key(rock)] = "sapphire";
    World& w = *rig.enter();
    EXPECT_LT(w._node_sprites.get(tree, nullptr)->self_modulate.r, 1.f);
    EXPECT_GT(w._node_sprites.get(rock, nullptr)->self_modulate.b, 1.f);
}

}  // namespace

// The map border built on a world root.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/scene/tile_layer.hpp"
#include "world_rig.hpp"

namespace {

// Town lies north of starter; town's bottom row is water, its other rows grass.
const test::Files BORDER_MAPS = {
    {"maps/starter.txt", "#####\n#@.T#\n#####\n"},
    {"maps/town.txt", "#...#\n~~~~~\n"},
    {"world_map.json", R"({"where": {"starter": [0, 0], "town": [0, -1], "home": "x"}})"},
};

eng::TileLayer* layer(World* w, const char* name) { return dynamic_cast<eng::TileLayer*>(w->find_child(name)); }

}  // namespace

TEST(WorldBeyond, TownsEdgeNorthMirroredElsewhereThingsOnTheirOwnLayer) {
    test::WorldRig rig(BORDER_MAPS, {"--beyond"});
    World* w = rig.enter();
    ASSERT_TRUE(w);
    eng::TileLayer* g = layer(w, "BeyondGround");
    eng::TileLayer* t = layer(w, "BeyondThings");
    ASSERT_TRUE(g && t);
    EXPECT_EQ(g->z_index, -12);
    EXPECT_EQ(t->z_index, -11);
    const auto tile = [](const eng::TileLayer* l, eng::Vec2i c) {
        const eng::TileCell k = l->get_cell(c);
        return std::tuple{int(k.source), int(k.col), int(k.row)};
    };
    const auto wall = tile(w->ground, {2, 0});
    // North: town's water row right above, its grass row above that.
    EXPECT_NE(tile(g, {2, -1}), wall);
    EXPECT_NE(tile(g, {2, -1}), tile(g, {2, -2}));
    EXPECT_EQ(tile(g, {2, -2}), tile(w->ground, {2, 1}));  // grass, as starter's floor
    // South: starter's own wall mirrored. East: the tree mirrored, its floor below it.
    EXPECT_EQ(tile(g, {2, 3}), wall);
    EXPECT_TRUE(t->get_cell({6, 1}).source >= 0);
    EXPECT_TRUE(t->get_cell({7, 1}).empty());
    EXPECT_EQ(tile(g, {6, 1}), tile(w->ground, {2, 1}));
    // Every border cell is filled: (w + 48) x (h + 48) - w x h.
    EXPECT_EQ(g->used_count(), size_t((5 + 48) * (3 + 48) - 5 * 3));
    // A rebuild replaces the layers at once.
    w->build_beyond();
    int n = 0;
    for (const auto& c : w->children()) n += c->name() == "BeyondGround";
    EXPECT_EQ(n, 1);
}

TEST(WorldBeyond, NoBorderWithoutADisplayOrTheOption) {
    test::WorldRig rig(BORDER_MAPS);
    World* w = rig.enter();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->find_child("BeyondGround"), nullptr);
}

// The world's map side on the shipped data: ground for every cell, objects and their dressing,
// cell queries, the two-pack path, picks, hidden nodes and reloading looks.
#include <gtest/gtest.h>

#include "engine/util/strings.hpp"
#include "game/world/world_fixture.hpp"

namespace {

using test::WorldFixture;

// For node, station and npc the key's presence is enough, whatever its value. decor must be true,
// so an entry with decor set to false is not an object.
bool is_object_letter(const eng::Json& e) {
    return eng::jhas(e, "node") || eng::jhas(e, "station") || eng::jhas(e, "npc") || eng::jbool(e, "decor");
}

// What one cell shows, as plain values. The texture is held by its path and not by pointer, so
// looks taken from two separate worlds can be compared.
struct CellLook {
    eng::TileCell ground;
    std::string picture;
    eng::Recti region;
    bool operator==(const CellLook&) const = default;
};

// Goes row by row, so cell (x, y) lands at index y * w + x: on a map 12 wide, (3, 2) is entry 27.
// A cell without a sprite keeps an empty picture and a zero region, so a sprite that appears or
// vanishes also breaks equality.
std::vector<CellLook> looks(World& w) {
    std::vector<CellLook> out;
    for (int y = 0; y < w.map.h; ++y)
        for (int x = 0; x < w.map.w; ++x) {
            CellLook l{w.ground->get_cell({x, y}), "", {}};
            if (ObjectSprite* s = w._node_sprites.get({x, y}, nullptr)) {
                l.picture = s->texture ? s->texture->path() : "";
                l.region = s->region;
            }
            out.push_back(l);
        }
    return out;
}

TEST(WorldMap, EveryShippedMapHasGroundEverywhereAndItsObjects) {
    for (const char* id : {"starter", "town", "home"}) {
        SCOPED_TRACE(id);
        // A new fixture for each map, so no sprites or state carry over from the one before.
        WorldFixture f;
        World& w = f.build(id);
        ASSERT_NE(w.ground, nullptr);
        EXPECT_EQ(w.ground->z_index, World::GROUND_Z);
        EXPECT_EQ(w.ground->used_count(), size_t(w.map.w * w.map.h)) << "every cell has a ground tile";
        size_t objects = 0;
        for (int y = 0; y < w.map.h; ++y)
            for (int x = 0; x < w.map.w; ++x)
            {
                const eng::Json& e = eng::jobj(f.data().legend, w.map.letter_at({x, y}));
                // A node the player's levels still hide has no sprite yet.
                objects += is_object_letter(e) && !(eng::jhas(e, "node") && !w.node_at({x, y}));
            }
        EXPECT_EQ(w._node_sprites.size(), objects);
        EXPECT_EQ(w.name(), "World");
    }
}

TEST(WorldMap, TreesAreTallPropsOnTheirCellsBottomEdgeInPlacementOrder) {
    WorldFixture f;
    World& w = f.build("starter");
    ASSERT_FALSE(w._tall_props.empty());
    // Lies before each real cell, so the first prop passes the order check whichever cell it
    // stands on.
    Cell last{-1, -1};
    for (const auto& h : w._tall_props) {
        ObjectSprite* s = h.get();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->letter == "T" || s->letter == "O") << s->letter;
        // Strictly later in reading order, which also rules out two tall props on one cell.
        EXPECT_TRUE(s->cell.y > last.y || (s->cell.y == last.y && s->cell.x > last.x)) << "row by row";
        last = s->cell;
        // The picture's bottom on the cell's bottom edge: centre + offset + half its height.
        const eng::Rect2 r = s->rect();
        // rect() is relative to the sprite's position, so both are added. A tree on row 3 must end
        // at 3 * 16 + 16 = 64, and prop_foot has to hold the same value.
        EXPECT_FLOAT_EQ(s->position.y + r.y + r.h, float(s->cell.y * 16 + 16));
        EXPECT_FLOAT_EQ(*s->prop_foot, float(s->cell.y * 16 + 16));
        EXPECT_EQ(s->z_index, 2);
        ASSERT_FALSE(s->prop_children.empty());
        EXPECT_EQ(s->prop_children[0]->name(), "PropShadow");
    }
    // A tree stands on grass, the fishing spot on water with its ripple, the fire animated.
    const Cell tree = w._tall_props[0].get()->cell;
    EXPECT_EQ(w.ground->get_cell({tree.x, tree.y}).col, 0);
    // Without this flag the loop would pass untested on a map that has no fishing spot.
    bool ripple = false;
    for (const auto& [c, s] : w._node_sprites)
        if (s->letter == "w") {
            ripple = true;
            ASSERT_EQ(s->prop_overlays.size(), 1u);
            EXPECT_TRUE(s->prop_overlays[0].anim.on);
            EXPECT_EQ(w.ground->get_cell({c.x, c.y}).col, 5) << "water under the spot";
        }
    EXPECT_TRUE(ripple);
}

TEST(WorldMap, SameTilesAndVariantsOnEveryBuild) {
    WorldFixture a, b;
    // The seeds differ on purpose: equal looks then show that the choice of tiles does not depend
    // on the world's random stream.
    a.world->rng.set_seed(1);
    b.world->rng.set_seed(99);
    EXPECT_EQ(looks(a.build("starter")), looks(b.build("starter")));
    // Rebuilding in place gives the same again.
    std::vector<CellLook> first = looks(*a.world);
    // Building over an existing map must replace the old ground and sprites, so the same list
    // comes out.
    a.world->build_map();
    EXPECT_EQ(looks(*a.world), first);
}

TEST(WorldMap, CellQueries) {
    WorldFixture f;
    World& w = f.build("starter");
    // Rounds down, not towards zero: -0.5 / 16 belongs to column -1, where a plain cast to int
    // would give 0. 15.9 is still in row 0.
    EXPECT_EQ(World::cell_at({-0.5f, 15.9f}), (Cell{-1, 0}));
    // A point on the border belongs to the next cell: 16 / 16 is column 1, and 33 / 16 rounds down
    // to row 2.
    EXPECT_EQ(World::cell_at({16, 33}), (Cell{1, 2}));
    // One cell past each of the four edges. Off the map counts as solid, so a caller needs no
    // bounds check of its own before asking.
    for (Cell c : {Cell{-1, 3}, Cell{3, -1}, Cell{w.map.w, 0}, Cell{0, w.map.h}}) EXPECT_TRUE(w.is_solid(c));
    EXPECT_TRUE(w.is_solid({0, 0})) << "wall";
    EXPECT_FALSE(w.is_solid({1, 1}));
    EXPECT_EQ(w.zone_at({8, 3}), "meadow");
    // A cell outside the zones gives an empty string, not an error.
    EXPECT_EQ(w.zone_at({1, 1}), "");
    const MapNode* n = w.node_at({4, 1});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->id, "tree");
    EXPECT_EQ(w.node_at({1, 1}), nullptr);
}

TEST(WorldMap, TwoPacksGiveGroundAlternatesAndAnimatedWater) {
    // The shipped ruvo drawn over the vantle ground pack.
    std::string ts = eng::dump_json(test::WorldFixture().data().tilesets);
    // Goes through text because the fixture that owned the tilesets is a temporary, gone once the
    // statement above ends.
    eng::Json t = eng::Json::parse(ts);
    t["active"] = "ruvo";
    t["ground"] = "vantle";
    WorldFixture f({{"tilesets.json", eng::dump_json(t)}});
    World& w = f.build("starter");
    // The active pack is filed under the empty key and the ground pack under "g:", each with its
    // own source id in the tile layer.
    EXPECT_EQ(w._source_ids.size(), 2u) << "\"\" and \"g:\"";
    const int gsrc = w._source_ids.at("g:");
    int base = 0, alt = 0;
    for (int y = 0; y < w.map.h; ++y)
        for (int x = 0; x < w.map.w; ++x) {
            if (w.map.letter_at({x, y}) != ".") continue;
            const eng::TileCell c = w.ground->get_cell({x, y});
            EXPECT_EQ(c.source, gsrc);
            // The choice depends on the cell alone, so the test can repeat it: 0 means the base
            // tile in column 0, 1 the alternate in column 1.
            const int pick = World::variant_index({x, y}, 2);
            EXPECT_EQ(c.col, pick == 0 ? 0 : 1) << x << "," << y;
            (pick == 0 ? base : alt)++;
        }
    // Both kinds must turn up, or the check in the loop would have proved just one of the two
    // branches.
    EXPECT_GT(base, 0);
    EXPECT_GT(alt, 0);
    // Water is the ground pack's animated tile; walls come from the active pack (no ground tile).
    EXPECT_EQ(w.ground->anim_frame(gsrc, {5, 0}, 0.0), 0);
    EXPECT_EQ(w.ground->anim_frame(gsrc, {5, 0}, 0.4), 1);
    // The cell under the corner wall still gets its ground from the ground pack, although the wall
    // itself is drawn from the other one.
    EXPECT_EQ(w.ground->get_cell({0, 0}).source, gsrc);
}

TEST(WorldMap, OnePackLeavesWaterStill) {
    WorldFixture f;
    World& w = f.build("starter");
    EXPECT_EQ(w._source_ids.size(), 1u);
    // The same tile and moment that show frame 1 with two packs; here the single source has id 0
    // and stays on frame 0.
    EXPECT_EQ(w.ground->anim_frame(0, {5, 0}, 0.4), 0);
}

TEST(WorldMap, PicksAndRetilesDeclineTheDressing) {
    WorldFixture f;
    // A pick for the first tree of the starter map, one for another letter, one off the grid.
    eng::Json ov = eng::Json::parse(R"({
      "cells": {"starter:4,1": {"ch": "T", "tile": {"vantle": [4, 2]}},
                "starter:1,1": {"ch": "T", "tile": {"vantle": [4, 2]}},
                "starter:2,1": {"ch": ".", "tile": {"vantle": [40, 40]}}},
      "legend": {"O": {"tile": {"vantle": [5, 2]}}}
    })");
    // Overrides and legend are both changed before build(), which lays the map from them.
    f.data().overrides = ov;
    f.data().legend["O"]["tile"]["vantle"] = {5, 2};  // what merging the retile writes
    World& w = f.build("starter");
    ObjectSprite* picked = w._node_sprites.get({4, 1}, nullptr);
    ASSERT_NE(picked, nullptr);
    EXPECT_FALSE(picked->variant) << "a pick keeps the plain tile";
    // The pick [4, 2] is a column and a row in 16-pixel tiles: 4 * 16 = 64 and 2 * 16 = 32.
    EXPECT_EQ(picked->region, (eng::Recti{64, 32, 16, 16}));
    EXPECT_TRUE(picked->prop_children.empty());
    // A pick holds only where its ch equals the letter on the map. Here it does not, so the cell
    // keeps its usual ground.
    EXPECT_EQ(w.ground->get_cell({1, 1}).col, 0) << "a pick for another letter does not apply";
    EXPECT_FALSE(w.ground->get_cell({2, 1}).empty()) << "a pick off the grid falls back to the tile";
    for (const auto& [c, s] : w._node_sprites)
        if (s->letter == "O") {
            EXPECT_FALSE(s->prop_tall) << "a retiled letter loses its prop";
            EXPECT_EQ(s->region, (eng::Recti{80, 32, 16, 16}));
        }
}

TEST(WorldMap, HiddenNodeHasFloorButNoSprite) {
    eng::Json nodes = test::WorldFixture().data().nodes;
    // A new player's woodcutting is far below 50, so each tree on the map stays hidden.
    nodes["tree"]["reveal"] = {{"skill", "woodcutting"}, {"level", 50}};
    WorldFixture f({{"nodes.json", eng::dump_json(nodes)}});
    World& w = f.build("starter");
    EXPECT_EQ(w._node_sprites.get({4, 1}, nullptr), nullptr);
    EXPECT_FALSE(w.ground->get_cell({4, 1}).empty());
    // The hidden tree is missing from the query as well as from view, so code that asks node_at()
    // cannot use it.
    EXPECT_EQ(w.node_at({4, 1}), nullptr);
    // A double negative: it holds when there is no sprite at (2, 2), so the tree there is hidden
    // too.
    EXPECT_NE(w._node_sprites.get({2, 2}, nullptr) == nullptr, false) << "other trees too";
}

TEST(WorldMap, ReloadingLooksTwiceGivesTheSameChildrenAndMarks) {
    WorldFixture f;
    World& w = f.build("starter");
    // Notes counts and flags instead of pointers, since a reload may make new child nodes. A
    // shadow or overlay added a second time would raise a count and change the line.
    auto snapshot = [&w] {
        std::vector<std::string> out;
        for (const auto& [c, s] : w._node_sprites) {
            std::string line = s->letter + eng::strf(" %d %d %d %d z%d", int(s->prop_children.size()),
                                                     int(s->child_count()), int(s->variant), int(s->big), s->z_index);
            out.push_back(line);
        }
        out.push_back(eng::strf("tall %d", int(w._tall_props.size())));
        return out;
    };
    const auto before = snapshot();
    int redrawn = 0;
    // Stands in for the player and counts redraw requests. The count lives outside the node by
    // reference, because the world owns the node once add_child() has taken it.
    struct Avatar : eng::Node2D, AvatarPort {
        int& n;
        explicit Avatar(int& count) : n(count) {}
        void redraw_player() override { ++n; }
    };
    w.player = NodeHandle<eng::Node2D>(static_cast<Avatar*>(w.add_child(std::make_unique<Avatar>(redrawn))));
    w.edit_reload_look();
    w.edit_reload_look(true);  // no text to apply yet: the seam is empty
    EXPECT_EQ(snapshot(), before);
    // Two reloads, so one redraw of the player and one clearing of the art for each.
    EXPECT_EQ(redrawn, 2);
    EXPECT_EQ(f.art->cleared, 2);
}

TEST(WorldMap, HdShowsTheFlowersTwins) {
    WorldFixture f;
    // Set before build(), so the sprites pick their HD pictures as they are first made; later the
    // flag is cleared and a reload alone must bring the plain ones back.
    f.art->hd = true;
    World& w = f.build("starter");
    int flowers = 0;
    for (const auto& [c, s] : w._node_sprites)
        if (s->letter == "*") {
            ++flowers;
            EXPECT_NE(s->texture->path().find("_32.png"), std::string::npos);
            // Half scale keeps the doubled picture at the size of a 16-pixel cell.
            EXPECT_FLOAT_EQ(s->scale.x, 0.5f);
        }
    EXPECT_GT(flowers, 0);
    f.art->hd = false;
    w.edit_reload_look();
    for (const auto& [c, s] : w._node_sprites)
        if (s->letter == "*") {
            EXPECT_EQ(s->texture->path().find("_32.png"), std::string::npos);
        }
}

}  // namespace

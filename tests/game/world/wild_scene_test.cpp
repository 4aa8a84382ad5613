// The wild monsters in a world scene entered through the scene switcher.
#include <gtest/gtest.h>

#include "core/art.hpp"
#include "core/xp_curve.hpp"
#include "ui/hud/hud.hpp"
#include "world/wild_part.hpp"
#include "world_rig.hpp"

namespace {

// A meadow by the spawn; the boss's zone far enough away to be its own.
const test::Files ZONE_MAPS = {
    {"maps/starter.txt", "##########\n#@.gggg..#\n#..gggg..#\n#........#\n##########\n"},
    {"encounters.json", R"({"meadow": {"monsters": ["sprigg"], "max": 3, "levels": [2, 3], "respawn_s": 20,
                            "no_champions": true, "tile": "g"}})"},
    {"champions.json", R"({"boss": {"appear_within": 4, "respawn_s": 300},
                           "bosses": {"meadow": {"monster": "sprigg", "name": "Old Bramblehide", "level": 60}}})"},
};

// The game's parts over ZONE_MAPS, entered.
struct WildRig : test::WorldRig {
    World* w = nullptr;
    WildPart* wild = nullptr;
    WildRig() : WorldRig(ZONE_MAPS) {
        factories = game_world_factories(*services);
        w = enter();
        wild = w ? w->parts.as<WildPart>("wild") : nullptr;
    }
};

int plain_count(const WildPart& p) {
    int n = 0;
    for (const auto& [c, r] : p.model().records()) n += r.mon->rank_id().empty();
    return n;
}

}  // namespace

TEST(WildScene, ZonesFillAndMonstersStayInTheirZone) {
    WildRig rig;
    World* w = rig.w;
    WildPart* wild = rig.wild;
    ASSERT_TRUE(wild);
    EXPECT_EQ(wild->model().count(), 3u);
    EXPECT_EQ(w->wild.size(), 3u);  // the world's own list for depth and see-through
    for (int s = 0; s < 10; ++s) {
        rig.run(1.2);
        for (const Cell c : wild->wild_cells()) {
            EXPECT_EQ(w->zone_at(c), "meadow");
            EXPECT_FALSE(c == rig.player_cell());
            // Without a display the sprite stands on its cell at once.
            EXPECT_EQ(wild->wild_sprite(c)->position, World::cell_centre(c));
            ASSERT_TRUE(wild->wild_at(c));
            EXPECT_EQ(wild->wild_at(c)->species, "sprigg");
            EXPECT_EQ(wild->tag_at(c)->text().substr(0, 2), "Lv");
        }
    }
    // The cell context sees them.
    const Cell c = wild->wild_cells()[0];
    EXPECT_TRUE(w->context().wild(c));
}

TEST(WildScene, AKilledMonsterReturnsAfterItsDelay) {
    WildRig rig;
    World* w = rig.w;
    WildPart* wild = rig.wild;
    ASSERT_TRUE(wild);
    const Cell c = wild->wild_cells()[0];
    EXPECT_TRUE(wild->model().hurt(c, 100000));
    EXPECT_EQ(plain_count(*wild), 2);
    EXPECT_EQ(w->wild.size(), 2u);
    rig.run(19);
    EXPECT_EQ(plain_count(*wild), 2);
    rig.run(1.5);
    EXPECT_EQ(plain_count(*wild), 3);
}

TEST(WildScene, ATooWeakPlayersBossRetriesUntilStrongEnough) {
    WildRig rig;
    World* w = rig.w;
    WildPart* wild = rig.wild;
    ASSERT_TRUE(wild);
    EXPECT_FALSE(wild->model().boss_cell("meadow").valid());
    rig.run(31);
    EXPECT_FALSE(wild->model().boss_cell("meadow").valid());
    ASSERT_EQ(wild->model().queue().size(), 1u);  // the retry again
    EXPECT_TRUE(wild->model().queue()[0].boss);
    rig.gs().skills_xp["attack"] = XpCurve::xp_for_level(56);  // 56 = 60 - 4
    rig.run(31);
    EXPECT_TRUE(wild->model().boss_cell("meadow").valid());
    auto* hud = dynamic_cast<Hud*>(w->parts.get("hud"));
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->banner_text(), "Boss nearby: Old Bramblehide  Lv60");
}

TEST(WildScene, APartyChangeRecoloursTags) {
    WildRig rig;
    WildPart* wild = rig.wild;
    ASSERT_TRUE(wild);
    const Cell c = wild->wild_cells()[0];
    const int level = wild->wild_at(c)->level;
    // With no conscious party monster the lead level is 1.
    auto out = std::make_shared<MonsterRecord>();
    out->level = 40;
    out->hp = 0;
    rig.gs().party = {out};
    EXPECT_EQ(WildModel::lead_level(rig.gs()), 1);
    auto lead = std::make_shared<MonsterRecord>();
    lead->hp = 5;
    lead->level = level + 10;
    rig.gs().party = {out, lead};
    rig.gs().party_changed.emit();
    const eng::Color green = WildModel::tag_color(level, level + 10);
    EXPECT_EQ(wild->tag_at(c)->color->g, green.g);
    lead->level = std::max(1, level - 6);
    rig.gs().party_changed.emit();
    EXPECT_EQ(wild->tag_at(c)->color->r, WildModel::tag_color(level, lead->level).r);
    EXPECT_EQ(wild->tag_at(c)->color->g, WildModel::tag_color(level, lead->level).g);
}

TEST(WildScene, ACellEditedSolidReplacesItsMonsterAtOnce) {
    WildRig rig;
    World* w = rig.w;
    WildPart* wild = rig.wild;
    ASSERT_TRUE(wild);
    const Cell c = wild->wild_cells()[0];
    ASSERT_TRUE(w->edit_set_cell(c, "#"));
    EXPECT_FALSE(wild->wild_at(c));
    EXPECT_EQ(plain_count(*wild), 3);
    for (const Cell k : wild->wild_cells()) EXPECT_FALSE(w->is_solid(k));
}

// ZONE_MAPS with a flat species walking the meadow.
test::Files flat_meadow() {
    test::Files f = ZONE_MAPS;
    for (auto& [name, text] : f)
        if (name == "encounters.json")
            text = R"({"meadow": {"monsters": ["puddlet"], "max": 3, "levels": [2, 3], "respawn_s": 20,
                                  "no_champions": true, "tile": "g"}})";
    return f;
}

TEST(WildScene, WithADisplayASpriteGlidesWhileItsRecordIsAlreadyOnTheNewCell) {
    test::WorldRig rig(flat_meadow(), {"--seed=3"}, true);  // a clock seed may keep every monster still
    rig.factories = game_world_factories(*rig.services);
    World* w = rig.enter();
    WildPart* wild = w ? w->parts.as<WildPart>("wild") : nullptr;
    ASSERT_TRUE(wild);
    std::vector<Cell> before = wild->wild_cells();
    Cell moved{-1, -1};
    for (int f = 0; f < 60 * 12 && !moved.valid(); ++f) {
        rig.tree.step(1.0 / 60);
        const std::vector<Cell> now = wild->wild_cells();
        for (size_t i = 0; i < now.size() && i < before.size(); ++i)
            if (!(now[i] == before[i])) moved = now[i];
        before = now;
    }
    ASSERT_TRUE(moved.valid());
    eng::Node2D* s = wild->wild_sprite(moved);
    ASSERT_TRUE(s);
    EXPECT_NE(s->position, World::cell_centre(moved));  // still on its way
    rig.run(0.35);  // no wander tick comes within it
    EXPECT_EQ(wild->wild_sprite(moved), s);
    EXPECT_EQ(s->position, World::cell_centre(moved));
    // A flat monster has no one-shot animations; its death frees the cell and the sprite at once.
    EXPECT_FALSE(wild->play_anim(wild->wild_cells()[0], "hit"));
    const size_t sprites = w->wild.size();
    EXPECT_TRUE(wild->model().hurt(wild->wild_cells()[0], 100000));
    EXPECT_EQ(wild->dying(), 0u);
    EXPECT_EQ(w->wild.size(), sprites - 1);
}

TEST(WildScene, WithADisplayATallMonsterFlinchesAndDiesOnACellAlreadyFree) {
    test::WorldRig rig(ZONE_MAPS, {}, true);
    rig.factories = game_world_factories(*rig.services);
    World* w = rig.enter();
    WildPart* wild = w ? w->parts.as<WildPart>("wild") : nullptr;
    ASSERT_TRUE(wild);
    const Cell c = wild->wild_cells()[0];
    const auto* look = dynamic_cast<SheetSprite*>(wild->wild_sprite(c));
    ASSERT_TRUE(look && look->tall) << "the shipped sprigg walks on its tall sheet";
    EXPECT_TRUE(wild->play_anim(c, "hit"));
    const size_t sprites = w->wild.size();
    EXPECT_TRUE(wild->model().hurt(c, 100000));
    // The death plays out on the dying list; the cell is free for the next monster at once.
    EXPECT_FALSE(wild->wild_at(c));
    EXPECT_EQ(wild->dying(), 1u);
    rig.run(0.5);
    EXPECT_EQ(wild->dying(), 1u);
    EXPECT_EQ(w->wild.size(), sprites);  // still drawn
    rig.run(0.6);  // six frames and four held, 0.1 s each
    EXPECT_EQ(wild->dying(), 0u);
    EXPECT_EQ(w->wild.size(), sprites - 1);
}

// The skills page, the perk picker and the death screen as the world scene makes them.
#include <gtest/gtest.h>

#include "core/perks.hpp"
#include "core/xp_curve.hpp"
#include "game/world/world_rig.hpp"
#include "ui/death_screen.hpp"
#include "ui/hud/hud.hpp"
#include "ui/perk_picker.hpp"
#include "ui/skills_screen.hpp"

namespace {

// A press of a named action, ready to hand to the world or to the tree.
eng::InputEvent action(const char* name) {
    eng::InputEvent i;
    i.kind = eng::InputKind::action;
    i.action = name;
    i.pressed = true;
    return i;
}

// The world as the game wires it; with a display unless told.
struct GameWorld : test::WorldRig {
    // Factories are set in the body, after the base has made `services` and before a test calls
    // enter().
    explicit GameWorld(bool display = true) : test::WorldRig({}, {}, display) {
        factories = game_world_factories(*services);
    }
};

}  // namespace

TEST(WorldSkills, SkillsActionOpensAndClosesThePage) {
    GameWorld rig;
    World& w = *rig.enter();
    // Handed straight to the world, whose true means it took the action.
    EXPECT_TRUE(w.unhandled_input(action("skills")));
    auto* page = dynamic_cast<SkillsScreen*>(w.peek("skills_screen"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(page->title_label()->text().rfind("SKILLS \u2014 ", 0), 0u);
    EXPECT_NE(page->row("hitpoints")->label->text().find("Lv 10    1154 /"), std::string::npos);
    EXPECT_GT(page->offset.y, 0);  // below the book's strip
    // This press goes in at the tree, and one frame is run before looking. The page has to close
    // while the tree is paused and also lift the pause.
    rig.tree.push_input(action("skills"));
    rig.run(1.0 / 60);
    EXPECT_FALSE(page->shown());
    EXPECT_FALSE(rig.tree.paused());
}

TEST(WorldSkills, MilestonesInPlayOfferTheirPerksInTurn) {
    GameWorld rig;
    World& w = *rig.enter();
    GameState& gs = rig.gs();
    // Written directly, without add_xp, so the character simply stands at level 24. The single
    // grant that follows then passes 25 and 50 together.
    gs.skills_xp["mining"] = XpCurve::xp_for_level(24);
    gs.add_xp("mining", XpCurve::xp_for_level(51) - XpCurve::xp_for_level(24));
    auto* picker = dynamic_cast<PerkPicker*>(w.peek("perk_picker"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->shown());
    EXPECT_EQ(picker->title_label()->text(), "Mining 25: PICK A PERK");
    EXPECT_TRUE(rig.tree.paused());
    // Picking answers the milestone on show, and the same picker moves on to the next. It closes
    // and lifts the pause when none is left.
    EXPECT_TRUE(picker->pick(0));
    EXPECT_EQ(picker->title_label()->text(), "Mining 50: PICK A PERK");
    EXPECT_TRUE(picker->pick(1));
    EXPECT_FALSE(picker->shown());
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_TRUE(gs.pending_perks("mining").empty());
}

TEST(WorldSkills, HeadlessLeavesMilestonesWaiting) {
    GameWorld rig(false);
    World& w = *rig.enter();
    rig.gs().add_xp("mining", XpCurve::xp_for_level(26));
    // With no display nobody could answer the picker, so none is made and the game is not held up.
    // The milestone stays on the pending list.
    EXPECT_EQ(w.peek("perk_picker"), nullptr);
    EXPECT_EQ(rig.gs().pending_perks("mining"), std::vector<int>{25});
}

TEST(WorldSkills, GatheringFloatsADropAndTheTracker) {
    GameWorld rig;
    World& w = *rig.enter();
    auto* hud = w.parts.as<Hud>("hud");
    ASSERT_NE(hud, nullptr);
    // One grant does both: a floating drop and the tracker. The drop's text is checked at its
    // start and by the skill's name, leaving the amount open.
    rig.gs().add_xp("woodcutting", 25);
    ASSERT_EQ(hud->xp_drops().size(), 1u);
    EXPECT_EQ(hud->xp_drops()[0].rfind("+", 0), 0u);
    EXPECT_NE(hud->xp_drops()[0].find(" Woodcutting"), std::string::npos);
    EXPECT_TRUE(hud->tracker_visible());
    rig.run(1.7);
    EXPECT_TRUE(hud->xp_drops().empty());
    // 1.7 + 3.5 = 5.2 seconds in all: the tracker outlasts the drop but goes too when no more xp
    // comes.
    rig.run(3.5);
    EXPECT_FALSE(hud->tracker_visible());
}

TEST(WorldSkills, DeathScreenIsMadeWithItsWorld) {
    GameWorld rig;
    World& w = *rig.enter();
    auto* death = dynamic_cast<DeathScreen*>(w.screen("death_screen"));
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->world, &w);
    death->show_death(eng::Json::parse(R"({"name": "Slime", "level": 3})"));
    EXPECT_TRUE(death->showing());
    EXPECT_TRUE(rig.tree.paused());
    // The tree is paused, yet the screen's own wait must run on, or it would never become ready.
    rig.run(4);
    EXPECT_TRUE(death->ready());
}

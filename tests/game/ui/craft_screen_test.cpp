/*
 * Runs the crafting screen on a real game state, with a stage and a sound log that only record
 * what they are told. Tests stock the inventory, open a station and then either run a timed batch
 * frame by frame or call make, which crafts at once. Results are read from the inventory, stats
 * and experience, and from the order of the recorded lines. The random generator has a fixed seed,
 * so burnt food comes out the same on each run.
 */
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "core/xp_curve.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/craft_screen.hpp"

using eng::Json;
using CraftPlan::Tone;

namespace {

// A perk that always gives the metal back, for the refund cases.
const char* PERKS = R"({"list": [{"id": "keep", "skill": "smithing", "level": 25, "name": "Keep",
                                  "effect": {"refund": 1.0}}]})";

// Records swings and bursts as text. The burst's colour is dropped, so no test here depends on it.
struct StageLog : CraftStage {
    std::vector<std::string> lines;
    void swing() override { lines.push_back("swing"); }
    void station_burst(const std::string& station, eng::Color, bool burnt) override {
        lines.push_back("burst " + station + (burnt ? " burnt" : ""));
    }
};

// Wraps the temporary directory so that it can be a base class of the fixture below.
struct Dir {
    test::TempDir dir;
};

// Dir has to come before StateFixture: bases are built in this order, and StateFixture's argument
// may already copy data into dir. As a member, dir would be built too late, since members follow
// all bases.
struct Craft : Dir, test::StateFixture {
    eng::SceneTree tree;
    eng::UiRoot ui{tree};
    std::shared_ptr<StageLog> stage = std::make_shared<StageLog>();
    CraftScreen* screen = nullptr;
    std::vector<std::string> gains;  // item, count and whether it came with `buying` set

    explicit Craft(bool refund_perk = false)
        : test::StateFixture(refund_perk ? shipped_copy(dir, {{"perks.json", PERKS}}) : test::shipped_data_dir()) {
        gs().new_game();
        // Empties the bag after new_game, so a test holds exactly what it adds.
        gs().inventory = Json::object();
        CraftScreen::Env e;
        e.state = &gs();
        e.sound = &log;
        e.stage = stage;
        // The tree owns the screen; the pointer kept here is only for access.
        screen = static_cast<CraftScreen*>(tree.root()->add_child(std::make_unique<CraftScreen>(std::move(e))));
        screen->rng().set_seed(3);
        // buying is read while the signal is being sent, which is what ties the mark to that one
        // gain.
        conns.push_back(gs().item_gained.connect([this](const std::string& id, int64_t n) {
            gains.push_back(id + " " + std::to_string(n) + (gs().buying ? " buying" : ""));
        }));
        // Messages go to the same log as sounds, so tests can check which of the two came last.
        conns.push_back(gs().message.connect([this](const std::string& t) { log.lines.push_back("say " + t); }));
    }
    // Sets the experience to the amount at which the level starts.
    void level(const char* skill, int lv) { gs().skills_xp[skill] = XpCurve::xp_for_level(lv); }
    // Frames of 1/60 s until the batch ends; the seconds it took.
    double run_batch(double cap = 60) {
        double t = 0;
        // The cap ends the loop after 60 simulated seconds, so a batch that never finishes fails
        // its checks instead of hanging the test.
        while (screen->is_busy() && t < cap) {
            tree.step(1.0 / 60);
            t += 1.0 / 60;
        }
        return t;
    }
    bool said(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }
};

TEST(CraftScreenOpen, FurnaceListsItsRecipesInFileOrderAndPauses) {
    Craft c;
    c.gs().add_item("copper_ore", 3);
    c.screen->open("furnace");
    EXPECT_TRUE(c.tree.paused());
    EXPECT_EQ(c.screen->title_text(), "Furnace");
    EXPECT_FALSE(c.screen->reforge_shown());
    ASSERT_GE(c.screen->list()->item_count(), 2u);
    EXPECT_EQ(c.screen->list()->item(0).text, "Copper bar  (Lv 1)");
    EXPECT_FALSE(c.screen->list()->item(0).disabled);
    EXPECT_TRUE(c.screen->list()->item(1).disabled);  // iron needs level 20
    EXPECT_EQ(c.screen->selected(), 0);
    EXPECT_TRUE(c.screen->list()->has_focus());
    // Three ore at one per bar allow three crafts, which is the number on the button.
    EXPECT_EQ(c.screen->make_all_button()->text(), "Make all (3)  [A]");
    c.screen->close();
    EXPECT_FALSE(c.tree.paused());
    EXPECT_FALSE(c.screen->shown());
}

TEST(CraftScreenBatch, MakeAllSmeltsThreeInAboutTwoAndAHalfSeconds) {
    Craft c;
    c.gs().add_item("copper_ore", 3);
    c.screen->open("furnace");
    c.screen->make_all_selected();
    ASSERT_TRUE(c.screen->is_busy());
    EXPECT_EQ(c.screen->result_text(), "Smelting...");
    EXPECT_TRUE(c.screen->bar()->visible());
    EXPECT_EQ(c.screen->make_all_button()->text(), "Stop  [S]");
    EXPECT_TRUE(c.screen->make_one_button()->disabled());
    // Opening the screen pauses the tree, so the batch must advance on a paused tree.
    const double took = c.run_batch();
    // Three crafts of 0.8 s each; the tolerance is three frames, one for each craft ending on a
    // frame boundary.
    EXPECT_NEAR(took, 2.4, 0.05);
    EXPECT_EQ(c.gs().inventory.value("copper_bar", 0), 3);
    EXPECT_EQ(c.screen->result_text(), "Made 3 Copper bar");
    EXPECT_EQ(c.screen->result_tone(), Tone::good);
    EXPECT_FALSE(c.screen->bar()->visible());
    EXPECT_EQ(c.gs().stats.value("crafted", 0), 3);
    EXPECT_GT(c.gs().skills_xp.value("smithing", 0), 0);
    EXPECT_TRUE(c.said("say You make a Copper bar."));
    EXPECT_EQ(std::count(c.stage->lines.begin(), c.stage->lines.end(), "burst furnace"), 3);
    EXPECT_EQ(std::count(c.stage->lines.begin(), c.stage->lines.end(), "swing"), 3);
}

TEST(CraftScreenBatch, HiddenScreenDoesNotAdvanceAndStopKeysEndIt) {
    Craft c;
    c.gs().add_item("copper_ore", 10);
    c.screen->open("furnace");
    c.screen->make_all_selected();
    c.screen->set_visible(false);
    // Two seconds would be enough for two bars if the screen were shown.
    for (int i = 0; i < 120; ++i) c.tree.step(1.0 / 60);
    EXPECT_EQ(c.gs().inventory.value("copper_bar", 0), 0);
    c.screen->set_visible(true);
    // 50 frames are about 0.83 s, just past the 0.8 s one bar takes and well short of a second.
    for (int i = 0; i < 50; ++i) c.tree.step(1.0 / 60);
    EXPECT_EQ(c.gs().inventory.value("copper_bar", 0), 1);
    // One event is reused with one field changed at a time, so each refusal has a single cause:
    // first the repeat, then the Ctrl key.
    eng::InputEvent s;
    s.kind = eng::InputKind::key;
    s.pressed = true;
    s.key = 's';
    s.echo = true;
    EXPECT_FALSE(c.screen->input(s));  // no repeats
    s.echo = false;
    s.mods = eng::key_mod::ctrl;
    EXPECT_FALSE(c.screen->input(s));
    s.mods = 0;
    EXPECT_TRUE(c.screen->input(s));
    EXPECT_FALSE(c.screen->is_busy());
    EXPECT_EQ(c.log.lines.back(), "sound menu_close");
    EXPECT_TRUE(c.screen->shown());
    // With the batch already stopped, Backspace closes the screen, whereas S only ended the batch.
    s.key = '\b';
    EXPECT_TRUE(c.screen->input(s));
    EXPECT_FALSE(c.screen->shown());
}

TEST(CraftScreenBatch, TheBatchKeepsItsRecipeWhileTheListChanges) {
    Craft c;
    // Level 30 makes reforging available, and the sword added below would give it something to
    // work on.
    c.level("smithing", 30);
    c.gs().add_item("copper_bar", 10);
    c.gs().add_item("logs", 5);
    c.gs().add_item("copper_sword", 1);
    c.screen->open("anvil");
    ASSERT_TRUE(c.screen->reforge_shown());
    c.screen->start_batch(0, 2);  // the first anvil recipe
    // Taken from the data, so the test holds whichever recipe comes first at the anvil.
    const std::string first = c.screen->recipes()[0]["output"];
    c.screen->toggle_reforge();   // refused mid-batch
    EXPECT_FALSE(c.screen->reforge_mode());
    EXPECT_TRUE(c.screen->reforge_button()->disabled());
    c.screen->select(3);
    EXPECT_EQ(c.screen->selected(), 0);
    c.run_batch();
    // One sword was in the bag from the start, so two crafts leave 3 if the recipe makes swords
    // and 2 if it makes something else.
    EXPECT_EQ(c.gs().inventory.value(first, 0), first == "copper_sword" ? 3 : 2);
    // A star would mean that the batch had switched to reforging.
    EXPECT_EQ(c.gs().stars.value("copper_sword", 0), 0);
    EXPECT_FALSE(c.screen->reforge_button()->disabled());
}

TEST(CraftScreenMake, FireBurnsCountsAndGivesNoXpAndATenBatchTakesNineSeconds) {
    Craft c;
    c.gs().add_item("raw_fish", 10);
    c.screen->open("fire");
    EXPECT_EQ(c.screen->title_text(), "Cooking fire");
    c.screen->make_all_selected();
    const double took = c.run_batch();
    // Ten crafts of 0.9 s; up to one extra frame for each is about 0.17 s, inside the tolerance.
    EXPECT_NEAR(took, 9.0, 0.2);
    const int burnt = int(c.gs().inventory.value("burnt_fish", 0)), cooked = int(c.gs().inventory.value("cooked_fish", 0));
    EXPECT_EQ(burnt + cooked, 10);
    ASSERT_GT(burnt, 0);  // 35 % at level 1 over ten tries, with this seed
    // Burnt fish count as crafted, but only cooked ones give experience, 30 each: 7 cooked and 3
    // burnt would give a count of 10 and 210 xp.
    EXPECT_EQ(c.gs().stats.value("crafted", 0), 10);
    EXPECT_EQ(c.gs().skills_xp.value("cooking", 0), cooked * 30);
    EXPECT_TRUE(c.said("say You burn the Cooked fish."));
    EXPECT_TRUE(c.said("sound craft_burn"));
    EXPECT_EQ(c.screen->result_text(), "Made " + std::to_string(cooked) + " Cooked fish  (" + std::to_string(burnt) + " burnt)");
}

TEST(CraftScreenMake, OneBurntCraftShowsItInRed) {
    Craft c;
    c.gs().add_item("raw_fish", 40);
    c.screen->open("fire");
    // Calls make directly, without the timed bar, until the result starts with "Burnt". The bound
    // of 40 matches the fish in the bag.
    for (int i = 0; i < 40 && c.screen->result_text().rfind("Burnt", 0) != 0; ++i) c.screen->make(0);
    EXPECT_EQ(c.screen->result_text(), "Burnt!  (Cooked fish)");
    EXPECT_EQ(c.screen->result_tone(), Tone::bad);
    EXPECT_EQ(c.stage->lines.back(), "burst fire burnt");
}

TEST(CraftScreenMake, RefusalsSayTheReasonAndMakeNothing) {
    Craft c;
    c.screen->open("furnace");
    // A disabled recipe can still be selected; the refusal comes when it is made.
    c.screen->select(1);  // iron: level 20
    c.screen->make_selected();
    EXPECT_FALSE(c.screen->is_busy());
    EXPECT_TRUE(c.said("say You need Smithing level 20."));
    EXPECT_EQ(c.log.lines.back(), "sound error");
    EXPECT_EQ(c.screen->result_tone(), Tone::bad);
    EXPECT_FALSE(c.screen->make(0).ok);
    EXPECT_TRUE(c.said("say You need 1 x copper ore."));
    // An index past the end of the list is refused like any other craft that cannot be made.
    EXPECT_FALSE(c.screen->make(99).ok);
    // -1 clears the selection.
    c.screen->select(-1);
    c.screen->make_selected();
    EXPECT_TRUE(c.said("say Pick a recipe first."));
    EXPECT_EQ(c.gs().stats.value("crafted", 0), 0);
}

TEST(CraftScreenMake, RefundsComeBackAsNoGatheringAndKeepTheBatchGoing) {
    Craft c(true);
    c.level("smithing", 25);
    c.gs().perks = Json::parse(R"({"smithing": {"25": "keep"}})");
    c.gs().add_item("copper_ore", 1);
    // Drops what the setup recorded, so the list compared below starts with the first craft.
    c.gains.clear();
    c.screen->open("furnace");
    // Asks for three with ore for one, so the batch can go on only if each refund arrives before
    // the next craft needs the ore.
    c.screen->start_batch(0, 3);
    c.run_batch();
    EXPECT_EQ(c.gs().inventory.value("copper_bar", 0), 3);  // the one ore came back each time
    EXPECT_EQ(c.gs().inventory.value("copper_ore", 0), 1);
    EXPECT_TRUE(c.said("say You keep your ingredients."));
    // The bar comes first and without the mark, then the refund with buying set, which tells it
    // apart from ore that was gathered.
    EXPECT_EQ(c.gains, (std::vector<std::string>{"copper_bar 1", "copper_ore 1 buying", "copper_bar 1",
                                                 "copper_ore 1 buying", "copper_bar 1", "copper_ore 1 buying"}));
    // The flag must be down again, or later gains would carry the mark too.
    EXPECT_FALSE(c.gs().buying);
}

TEST(CraftScreenReforge, StarsRiseWithTheNextCostAndNoCraftedCount) {
    Craft c;
    c.gs().add_item("copper_sword", 1);
    c.gs().add_item("copper_bar", 10);
    c.screen->open("anvil");
    EXPECT_FALSE(c.screen->reforge_shown());  // not yet open
    // Below the needed level the toggle does nothing, even with a sword and bars in the bag.
    c.screen->toggle_reforge();
    EXPECT_FALSE(c.screen->reforge_mode());
    c.screen->close();

    c.level("smithing", 30);
    // Opened again after the level is raised, before the reforge button is expected.
    c.screen->open("anvil");
    ASSERT_TRUE(c.screen->reforge_shown());
    c.screen->toggle_reforge();
    ASSERT_TRUE(c.screen->reforge_mode());
    EXPECT_EQ(c.screen->reforge_button()->text(), "Recipes");
    ASSERT_EQ(c.screen->list()->item_count(), 1u);
    EXPECT_EQ(c.screen->list()->item(0).text, "Copper sword  no stars -> *");
    // Kept as the starting point, because level() has already given the experience of level 30.
    const int64_t xp = c.gs().skills_xp.value("smithing", int64_t(0));
    ASSERT_TRUE(c.screen->make(0).ok);
    EXPECT_EQ(c.gs().stars.value("copper_sword", 0), 1);
    // The first star costs 2 bars, 10 to 8; the entry for the second asks for 3, so the list is
    // rebuilt after a craft.
    EXPECT_EQ(c.gs().inventory.value("copper_bar", 0), 8);
    EXPECT_EQ(c.gs().skills_xp.value("smithing", int64_t(0)), xp + 60);
    EXPECT_EQ(c.screen->result_text(), "Copper sword  *   (+60 xp)");
    EXPECT_TRUE(c.said("say Copper sword reforged: *."));
    EXPECT_EQ(c.screen->list()->item(0).text, "Copper sword  * -> **");
    EXPECT_EQ(c.screen->recipes()[0]["inputs"], Json::parse(R"({"copper_bar": 3})"));
    // Reforging has its own count and leaves the crafted one alone.
    EXPECT_EQ(c.gs().stats.value("crafted", 0), 0);
    EXPECT_EQ(c.gs().stats.value("reforged", 0), 1);
    EXPECT_EQ(c.stage->lines.back(), "burst anvil");
}

}  // namespace

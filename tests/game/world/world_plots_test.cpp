// Farm plots in the world scene: the shipped starter map's plots, the game's own parts, the rig's
// fake clock.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.hpp"
#include "game/world/world_rig.hpp"
#include "ui/seed_picker/seed_picker.hpp"
#include "world/plots/farm_plots.hpp"
#include "world/plots/plots_dev.hpp"

namespace {

using eng::Json;

// With a display the world's own effects are on, so the plots pop and burst.
struct PlotWorld : test::WorldRig {
    // The base registers the world scene before this body runs, but builds no world until enter(),
    // so factories can still be filled in here.
    explicit PlotWorld(bool with_fx = false) : test::WorldRig({}, {}, with_fx) {
        factories = game_world_factories(*services);
    }
    // Null is dereferenced if the current scene is not a world, so enter() must have succeeded
    // before this or any helper built on it is used.
    World& w() { return *world(); }
    FarmPlots& plots() { return *w().parts.as<FarmPlots>("plots"); }
    Cell cell(size_t i = 0) { return w().map.plots.at(i); }
    // The key joins map id and cell, as in "starter:8,10" for cell {8, 10}; saved plots are looked
    // up by it.
    std::string key(Cell c) { return GameState::timer_key(w().map_id, c); }
    int64_t now() { return plots().now(); }
    // Sets exactly the seeds and bucket a test wants: those four ids are dropped first, then the
    // given counts are written. Other items in the inventory stay as they were.
    void bag(const Json& items) {
        for (const char* id : {"carrot_seed", "turnip_seed", "berry_seed", "bucket"}) gs().inventory.erase(id);
        for (auto it = items.begin(); it != items.end(); ++it) gs().inventory[it.key()] = *it;
    }
    // Moves only the fake clock and ticks the plots directly, so no frames run. wait(0) is a plain
    // tick that lets an edited save entry take effect.
    void wait(double s) {
        clock.advance_s(s);
        plots().tick();
    }
};

TEST(WorldPlots, EmptyPlotPicksPlantsOrHints) {
    PlotWorld rig;
    ASSERT_NE(rig.enter(), nullptr);
    ASSERT_GE(rig.w().map.plots.size(), 6u);
    rig.gs().skills_xp["farming"] = 0;

    rig.bag(Json::object());
    EXPECT_EQ(rig.plots().interact(rig.cell()), "No seeds. Bram in town sells Carrot seed for 4 coins.");

    // With a single kind of seed held, interact plants it at once instead of opening the picker.
    rig.bag({{"carrot_seed", 2}});
    EXPECT_EQ(rig.plots().interact(rig.cell()), "You plant a carrot seed.");
    EXPECT_EQ(rig.gs().inventory["carrot_seed"], 1);
    EXPECT_EQ(rig.gs().plots[rig.key(rig.cell())]["crop"], "carrot");
    EXPECT_TRUE(rig.plots().picture(rig.cell())->visible());
    // A refused plant returns an empty line; the two refusals here are an occupied plot and a seed
    // that is not in the bag.
    EXPECT_EQ(rig.plots().plant(rig.cell(), "carrot_seed"), "");  // a used plot
    EXPECT_EQ(rig.plots().plant(rig.cell(1), "turnip_seed"), "");  // not held

    // Two kinds at level 8: the picker, over the paused game, berry muted.
    rig.bag(Json::object());
    PlotsDev::give_seeds(rig.gs());
    EXPECT_EQ(rig.gs().skill_level("farming"), 8);
    // The empty line means the picker has taken over; it remembers this cell, and the later
    // picker->plant(1) puts the crop there.
    EXPECT_EQ(rig.plots().interact(rig.cell(1)), "");
    auto* picker = dynamic_cast<SeedPicker*>(rig.w().screen("seed_picker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->shown());
    EXPECT_TRUE(rig.tree.paused());
    ASSERT_EQ(picker->rows().size(), 3u);
    EXPECT_EQ(picker->list()->item(2).text, "Berry seed x1   Farming 10");
    EXPECT_EQ(picker->list()->selected(), 0);
    // plant takes a row index. Row 2 exists but needs level 10 against the 8 held; 7 lies past the
    // three rows and gets the other message. Neither refusal closes the picker.
    EXPECT_FALSE(picker->plant(2));
    EXPECT_EQ(picker->message(), "You need Farming 10 for that.");
    EXPECT_FALSE(picker->plant(7));
    EXPECT_EQ(picker->message(), "Pick a seed.");
    EXPECT_TRUE(picker->plant(1));
    EXPECT_FALSE(picker->shown());
    EXPECT_FALSE(rig.tree.paused());
    EXPECT_EQ(rig.gs().plots[rig.key(rig.cell(1))]["crop"], "turnip");
    // Closing without planting must lift the pause too, or the game would stay frozen behind a
    // hidden picker.
    picker->open(rig.cell(2));
    picker->close();
    EXPECT_FALSE(rig.tree.paused());
}

// Two carrots planted at the same moment, a left dry and b watered once, so the difference in
// ripening time comes from the water alone.
TEST(WorldPlots, CarrotGrowsWateredAndHarvests) {
    PlotWorld rig;
    ASSERT_NE(rig.enter(), nullptr);
    const Cell a = rig.cell(0), b = rig.cell(1);
    rig.bag({{"carrot_seed", 2}});
    rig.plots().plant(a, "carrot_seed");
    rig.plots().plant(b, "carrot_seed");

    EXPECT_EQ(rig.plots().interact(b), "The carrot needs water. Make a bucket at the anvil.");
    // Owning a bucket and having water in it are separate: inventory holds the item, tools holds
    // the fills left. Hence the two different hints before any watering works.
    rig.gs().inventory["bucket"] = 1;
    rig.gs().tools["bucket"] = 0;
    EXPECT_EQ(rig.plots().interact(b), "The bucket is empty. Fill it at the water.");
    rig.gs().tools["bucket"] = 5;
    EXPECT_EQ(rig.plots().interact(b), "You water the carrot.");
    // A second try on a wet plot spends nothing, so the fills go from 5 to 4, not 3. The text
    // counts stages from 1, while the saved stage starts at 0.
    EXPECT_EQ(rig.plots().interact(b), "The carrot is already watered. Stage 1 of 4.");
    EXPECT_EQ(rig.gs().tools["bucket"], 4);
    EXPECT_EQ(rig.plots().plot_state(b), "watered");
    EXPECT_EQ(rig.plots().plot_text(b), "Carrot  (stage 1/4)");

    // One watering saves 36 seconds: b ripens at 324 and a at 360. At 323 b is still unripe and
    // its water is already used up.
    rig.wait(5.4 * 60 - 1);
    EXPECT_EQ(rig.plots().plot_state(b), "thirsty");
    rig.wait(1);
    EXPECT_EQ(rig.plots().plot_state(b), "ready");
    EXPECT_EQ(rig.plots().plot_state(a), "thirsty");
    // 324 + 36 = 360 seconds since planting, the full time for a carrot that was never watered.
    rig.wait(0.6 * 60);
    EXPECT_EQ(rig.plots().plot_state(a), "ready");

    // The amount in the line is not fixed here, so only the wording around it is checked, and the
    // bag for at least one carrot.
    const std::string line = rig.plots().interact(a);
    EXPECT_TRUE(line.starts_with("You harvest ")) << line;
    EXPECT_NE(line.find(" carrot and get "), std::string::npos) << line;
    // Harvesting erases the saved entry but keeps the picture node, hidden, ready for the next
    // crop.
    EXPECT_FALSE(rig.gs().plots.contains(rig.key(a)));
    EXPECT_FALSE(rig.plots().picture(a)->visible());
    EXPECT_EQ(rig.plots().plot_text(a), "Soil");
    EXPECT_GE(eng::jint64(rig.gs().inventory, "carrot", 0), 1);
}

TEST(WorldPlots, WeedsCostTheirTimeUnlessThePerkKeepsThemOff) {
    PlotWorld rig;
    ASSERT_NE(rig.enter(), nullptr);
    const Cell a = rig.cell();
    rig.bag({{"carrot_seed", 1}});
    rig.plots().plant(a, "carrot_seed");
    const int64_t started = rig.gs().plots[rig.key(a)]["stage_started_at"];
    // Backdates the last touch to one second over 24 hours before planting, which is enough for
    // the next tick to grow weeds without moving the clock.
    rig.gs().plots[rig.key(a)]["last_touch"] = started - 24 * 3600 - 1;
    rig.wait(0);
    Json& p = rig.gs().plots[rig.key(a)];
    ASSERT_EQ(p["weeds"], true);
    // Copies taken before the wait, since pulling the weeds rewrites the start time and removes
    // weeds_since.
    const int64_t t = p["weeds_since"], start_then = p["stage_started_at"];
    EXPECT_EQ(rig.plots().plot_state(a), "weeds");
    EXPECT_EQ(rig.plots().picture(a)->self_modulate, FarmPlots::WEEDS_TINT);
    rig.wait(600);
    EXPECT_EQ(rig.plots().interact(a), "You pull the weeds.");
    // The start time moves forward by as long as the weeds stood, which cancels their time out of
    // the growth. Without the shift, 600 seconds would be more than the 360 a dry carrot needs to
    // ripen.
    EXPECT_EQ(rig.gs().plots[rig.key(a)]["stage_started_at"], start_then + (rig.now() - t));
    EXPECT_EQ(start_then, started);
    EXPECT_EQ(rig.gs().plots[rig.key(a)]["stage"], 0);  // no growing time passed
    EXPECT_FALSE(rig.gs().plots[rig.key(a)].contains("weeds_since"));

    rig.gs().perks = {{"farming", {{"25", "fa_green_thumb"}}}};
    rig.gs().skills_xp["farming"] = 100000000;
    // Twice the gap that brought weeds above, now with the perk held.
    rig.wait(48 * 3600);
    EXPECT_EQ(rig.gs().plots[rig.key(a)]["weeds"], false);
}

TEST(WorldPlots, StageReachedAwayPopsOnce) {
    PlotWorld rig(true);
    rig.scenes->go("main_menu");
    rig.tree.step(1.0 / 60);
    rig.gs().new_game();
    rig.gs().map_id = "starter";
    // Read from the clock directly because rig.now() needs a world, and none exists yet. The start
    // time 130 seconds back is past the first stage but short of the second.
    const int64_t now = int64_t(rig.clock.unix_time());
    // The first plot cell of the shipped starter map.
    rig.gs().plots["starter:8,10"] = Json{{"crop", "carrot"}, {"stage", 0}, {"stage_started_at", now - 130},
                                          {"watered", false}, {"weeds", false}, {"last_touch", now - 130}};
    ASSERT_NE(rig.enter(), nullptr);
    eng::Sprite* s = rig.plots().picture({8, 10});
    ASSERT_NE(s, nullptr);
    // The frame inside enter() has already caught the stage up, so the loop below watches only the
    // effect.
    EXPECT_EQ(rig.gs().plots["starter:8,10"]["stage"], 1);
    int pops = 0;
    bool up = false;
    for (int i = 0; i < 180; ++i) {
        rig.tree.step(1.0 / 60);
        // Counts rising edges over three seconds of frames: a pop stays above 1.01 for several
        // frames but adds one, and a second pop would count only after the scale had dropped back.
        if (s->scale.x > 1.01f && !up) ++pops;
        up = s->scale.x > 1.01f;
    }
    EXPECT_EQ(pops, 1);
}

TEST(WorldPlots, RemovedCellLosesItsPictureAndBadSavesAreClamped) {
    PlotWorld rig;
    ASSERT_NE(rig.enter(), nullptr);
    const Cell a = rig.cell(0), b = rig.cell(1);
    rig.gs().plots[rig.key(a)] = Json{{"crop", "carrot"}, {"stage", 99},  {"stage_started_at", "soon"},
                                      {"watered", "yes"}, {"weeds", 1},   {"last_touch", rig.now()}};
    // Stage 99 is read as the last stage, index 3, shown as 4/4; the wrongly typed fields beside
    // it must not throw.
    EXPECT_EQ(rig.plots().plot_state(a), "ready");
    EXPECT_EQ(rig.plots().plot_text(a), "Carrot  (stage 4/4)");
    rig.gs().plots[rig.key(a)]["stage"] = -3;
    rig.plots().tick();
    EXPECT_EQ(rig.gs().plots[rig.key(a)]["stage"], 3);  // a bad start time counts from 0: ripe

    rig.bag({{"carrot_seed", 1}});
    rig.plots().plant(b, "carrot_seed");
    auto& cells = rig.w().map.plots;
    // b was taken from this same list, so find cannot return end(), which erase would not accept.
    cells.erase(std::find(cells.begin(), cells.end(), b));
    // The refresh follows the map's list: a cell no longer on it loses its picture, yet its saved
    // crop is kept.
    rig.w().parts.plots().plots_refresh();
    EXPECT_EQ(rig.plots().picture(b), nullptr);
    EXPECT_TRUE(rig.gs().plots.contains(rig.key(b)));
    EXPECT_NE(rig.plots().picture(a), nullptr);
}

}  // namespace

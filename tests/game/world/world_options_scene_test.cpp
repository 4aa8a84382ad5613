// The world's command-line options acted out on a world over the shipped data.
#include <gtest/gtest.h>

#include <set>

#include "core/hero_sheet.hpp"
#include "core/xp_curve.hpp"
#include "ui/craft_screen.hpp"
#include "world/ambient.hpp"
#include "world/fight.hpp"
#include "world/fx.hpp"
#include "world/magic.hpp"
#include "world/player.hpp"
#include "world/ports/battle_port.hpp"
#include "world/wild_part.hpp"
#include "game/world/world_rig.hpp"
#include "world/ports/book_port.hpp"
#include "ui/seed_picker/seed_picker.hpp"

namespace {

// The player on (4, 1); row 4 is wall, so a monster on row 3 has no free cell below it.
const test::Files FIELD = {
    {"maps/starter.txt", "##########\n#...@....#\n#........#\n#........#\n##########\n"},
};

// Takes the place of the battle screen: accepts any monster and remembers it for the test. The
// close callback is dropped, so a battle started here never reports an end.
struct FakeBattle : eng::Node, BattlePort {
    MonsterPtr enemy;
    FakeBattle() : eng::Node("FakeBattle") {}
    bool battle_setup(const MonsterPtr& m) override {
        enemy = m;
        return true;
    }
    void on_battle_closed(std::function<void(const std::string&)>) override {}
};

// Builds a world with the given command-line options. They act during enter(), inside the
// constructor, so most tests can look at the result at once; options that wait a moment need run()
// first.
struct OptionsRig : test::WorldRig {
    FakeBattle* battle = nullptr;
    explicit OptionsRig(std::vector<std::string> args, const test::Files& files = FIELD)
        : WorldRig(files, std::move(args), true) {
        factories = game_world_factories(*services);
        // Plugged in before enter(), so the world finds the fake when it asks for a battle. battle
        // stays null until then, and afterwards only borrows the node, which belongs to the caller
        // of the factory.
        factories.plug(WorldFactories::BATTLE, [this](eng::Node&) {
            auto b = std::make_unique<FakeBattle>();
            battle = b.get();
            return b;
        });
        enter();
    }
    WildModel& wild() { return world()->parts.as<WildPart>("wild")->model(); }
    // An item that was never given reads as 0, the same as none left.
    int64_t count(const char* id) { return eng::jint64(gs().inventory, id, 0); }
};

TEST(WorldOptionsScene, GiveAddsKnownItemsAndRaisesFarming) {
    // Three cases in one list: a plain count, an id that the data does not know, which is skipped,
    // and a count of 0, which is raised to 1.
    OptionsRig rig({"--give=logs:5,nothing:2,copper_ore:0"});
    EXPECT_EQ(rig.count("logs"), 5);
    EXPECT_EQ(rig.count("nothing"), 0);
    EXPECT_EQ(rig.count("copper_ore"), 1);
    EXPECT_GE(eng::jint64(rig.gs().skills_xp, "farming", 0), XpCurve::xp_for_level(8));
    EXPECT_FALSE(rig.gs().autosave);
}

TEST(WorldOptionsScene, PlaceFacingAndTime) {
    OptionsRig rig({"--at=7,3", "--face=left", "--time=1.25", "--zoom=3"});
    EXPECT_EQ(rig.player_cell(), (Cell{7, 3}));
    EXPECT_EQ(rig.world()->facing(), (eng::Vec2i{-1, 0}));
    // Only the part of the day is kept: 1.25 wraps round to 0.25.
    EXPECT_DOUBLE_EQ(rig.gs().day_time, 0.25);
    EXPECT_FLOAT_EQ(rig.world()->camera()->zoom.x, 3.f);
    EXPECT_FALSE(rig.world()->camera()->smoothing);
}

TEST(WorldOptionsScene, BadValuesChangeNothing) {
    // The start time comes from a run without options instead of a written number, so the test
    // holds if that default changes.
    const double plain = OptionsRig({}).gs().day_time;
    // One coordinate missing, a number that is not one, a zero zoom and an unknown direction. The
    // player must stay on the map's start cell, facing down.
    OptionsRig rig({"--at=7", "--time=nan", "--zoom=0", "--face=sideways"});
    EXPECT_EQ(rig.player_cell(), (Cell{4, 1}));
    EXPECT_DOUBLE_EQ(rig.gs().day_time, plain);
    EXPECT_EQ(rig.world()->facing(), (eng::Vec2i{0, 1}));
}

TEST(WorldOptionsScene, WildPlacesEachSpeciesInARowBelowThePlayer) {
    OptionsRig rig({"--wild=sprigg,nosuch,puddlet"});
    // Three ids: offsets -2, 0, +2; the unknown one is skipped.
    ASSERT_EQ(rig.wild().count(), 2u);
    // The row is two below the player's row 1. The skipped id keeps its place, so the third
    // monster is at 4 + 2 = 6 and does not move up to 4.
    ASSERT_NE(rig.wild().at({2, 3}), nullptr);
    ASSERT_NE(rig.wild().at({6, 3}), nullptr);
    EXPECT_EQ(rig.wild().at({2, 3})->mon->id, "sprigg");
    EXPECT_EQ(rig.wild().at({6, 3})->mon->id, "puddlet");
    EXPECT_EQ(rig.wild().at({2, 3})->mon->level, 5);
}

TEST(WorldOptionsScene, FightStandsBesideTheNearestMonsterAndSwings) {
    // A single id has offset 0, so the monster stands on (4, 3), straight below the player's
    // start.
    OptionsRig rig({"--wild=sprigg", "--fight"});
    // Below (4, 4) is wall: the next neighbour in order is the right one.
    EXPECT_EQ(rig.player_cell(), (Cell{5, 3}));
    EXPECT_FALSE(rig.gs().weapon.empty());
    // Null when the monster was felled during enter(), which the next check allows for.
    const WildRecord* r = rig.wild().at({4, 3});
    // Swings may miss; the fight is on unless they felled it.
    EXPECT_TRUE(!r || rig.world()->parts.fight().fight_target() == (Cell{4, 3}));
    EXPECT_FALSE(rig.gs().autosave);
}

TEST(WorldOptionsScene, BattleWaitsAndFightsALevelFourSprigg) {
    OptionsRig rig({"--battle"});
    // The battle is not opened during enter(); the factory is called only after a short delay,
    // which half a second covers.
    EXPECT_EQ(rig.battle, nullptr);
    rig.run(0.5);
    ASSERT_NE(rig.battle, nullptr);
    EXPECT_EQ(rig.battle->enemy->id, "sprigg");
    EXPECT_EQ(rig.battle->enemy->level, 4);
}

TEST(WorldOptionsScene, BoardOpensTheTaskBoardAfterAMoment) {
    OptionsRig rig({"--board"});
    auto* board = dynamic_cast<BookScreen*>(rig.world()->screen("board_screen"));
    ASSERT_NE(board, nullptr);
    // The screen already exists but is hidden until the delay has passed.
    EXPECT_FALSE(board->shown());
    rig.run(0.5);
    EXPECT_TRUE(board->shown());
}

TEST(WorldOptionsScene, GatherStartsOnTheFirstNodeInReadingOrder) {
    // The nodes are at (3, 2) and (1, 3). Row 2 is read first although the other is further left,
    // so the player is put below (3, 2) and faces up.
    const test::Files grove = {{"maps/starter.txt", "#######\n#@....#\n#..T..#\n#T....#\n#.....#\n#######\n"}};
    OptionsRig rig({"--gather"}, grove);
    EXPECT_EQ(rig.player_cell(), (Cell{3, 3}));
    EXPECT_EQ(rig.world()->facing(), (eng::Vec2i{0, -1}));
    EXPECT_TRUE(rig.world()->parts.interact().gather_busy());
}

// Plots on two rows: reading order takes the upper row first, left to right.
const test::Files FARM = {
    {"maps/starter.txt", "########\n#@.....#\n#...FF.#\n#FF....#\n########\n"},
};

TEST(WorldOptionsScene, SeedsFillTheBagThenOpenThePickerOnTheFirstPlot) {
    OptionsRig rig({"--seeds"}, FARM);
    EXPECT_EQ(rig.count("carrot_seed"), 3);
    EXPECT_EQ(rig.count("turnip_seed"), 2);
    EXPECT_EQ(rig.count("berry_seed"), 1);
    EXPECT_EQ(eng::jint64(rig.gs().skills_xp, "farming", 0), XpCurve::xp_for_level(8));
    EXPECT_FALSE(rig.gs().autosave);
    auto* picker = dynamic_cast<SeedPicker*>(rig.world()->peek("seed_picker"));
    // Before the delay the picker may not have been made yet or may be hidden; either will do. It
    // is looked up again afterwards, since the first pointer can be null.
    EXPECT_TRUE(picker == nullptr || !picker->shown());
    rig.run(0.5);
    picker = dynamic_cast<SeedPicker*>(rig.world()->peek("seed_picker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->shown());
    EXPECT_FALSE(picker->rows().empty());
}

TEST(WorldOptionsScene, DemoPlotsGrowCarrotsAtThreeStagesInReadingOrder) {
    OptionsRig rig({"--plots=demo"}, FARM);
    const eng::Json& plots = rig.gs().plots;
    // The plots in reading order, each with a stage equal to its place: 0, 1, 2. The fourth plot,
    // (2, 3), must stay empty.
    const std::pair<Cell, int> want[] = {{{4, 2}, 0}, {{5, 2}, 1}, {{1, 3}, 2}};
    for (const auto& [c, stage] : want) {
        const eng::Json& p = eng::jobj(plots, GameState::timer_key("starter", c));
        EXPECT_EQ(eng::jstr(p, "crop"), "carrot") << c.x << "," << c.y;
        EXPECT_EQ(eng::jint(p, "stage", -1), stage) << c.x << "," << c.y;
        // The defaults here and above are values that fail, so a plot lacking the field is caught
        // and not taken for a dry one.
        EXPECT_FALSE(eng::jbool(p, "watered", true));
    }
    EXPECT_FALSE(eng::jhas(plots, GameState::timer_key("starter", {2, 3})));
    EXPECT_FALSE(rig.gs().autosave);
}

TEST(WorldOptionsScene, SeedsOnAMapWithoutPlotsOnlyFillTheBag) {
    // The default map has no F cell, so neither option finds a plot: the seeds still arrive, but
    // nothing is planted and no picker opens.
    OptionsRig rig({"--seeds", "--plots=demo"});
    rig.run(0.5);
    EXPECT_EQ(rig.count("carrot_seed"), 3);
    EXPECT_TRUE(rig.gs().plots.empty());
    auto* picker = dynamic_cast<SeedPicker*>(rig.world()->peek("seed_picker"));
    EXPECT_TRUE(picker == nullptr || !picker->shown());
}

TEST(WorldOptionsScene, ChampsFillTheLastEncounterZoneWithAChampionAPlainOneAndItsBoss) {
    // The marsh rows come last in reading order; the wall row below has no zone.
    const test::Files zones = {{"maps/starter.txt",
                                "##########\n#@.......#\n#gggggggg#\n#mmmmmmmm#\n#mmmmmmmm#\n##########\n"}};
    OptionsRig rig({"--champs"}, zones);
    // A multiset, so the count of each rank matters: a second champion would fail, where a plain
    // set would hide it. The empty string is the plain monster.
    std::multiset<std::string> ranks;
    for (const auto& [c, r] : rig.wild().records()) {
        EXPECT_EQ(r.zone, "marsh") << c.x << "," << c.y;
        ranks.insert(r.mon->rank_id());
    }
    EXPECT_EQ(ranks, (std::multiset<std::string>{"", "boss", "champion"}));
}

TEST(WorldOptionsScene, ChampsWithoutAnEncounterZoneKeepTheMonsters) {
    // With no zone to fill, the monster placed by the first option must still be there, with its
    // plain rank.
    OptionsRig rig({"--wild=sprigg", "--champs"});
    ASSERT_EQ(rig.wild().count(), 1u);
    EXPECT_EQ(rig.wild().records().begin()->second.mon->rank_id(), "");
}

TEST(WorldOptionsScene, HeroPoseFreezesTheChosenStep) {
    // Builds a world for one pose and returns the hero's frame. The frame is read, a full second
    // runs, and it must not have moved. A missing player gives -1, which also fails the comparison
    // at the end, as both calls would return it.
    auto frame_after = [](const char* pose) {
        OptionsRig rig({pose});
        auto* player = dynamic_cast<Player*>(rig.world()->player.get());
        EXPECT_NE(player, nullptr);
        if (!player) return -1;
        const int first = player->look()->hero()->frame;
        rig.run(1.0);
        EXPECT_EQ(player->look()->hero()->frame, first) << pose;
        EXPECT_FALSE(player->look()->weapon()->visible()) << pose;
        return first;
    };
    // Two steps of one animation must differ, which shows that the number after the colon is used.
    EXPECT_NE(frame_after("--hero-pose=attack:0"), frame_after("--hero-pose=attack:2"));
}

TEST(WorldOptionsScene, MonPoseStopsMonstersThatHaveTheAnimation) {
    // Finds the sprite of the one monster on the map; null if there is none or if it is not a
    // SheetSprite.
    auto sprite = [](OptionsRig& rig) {
        const std::vector<Cell> cells = rig.wild().cells();
        EXPECT_EQ(cells.size(), 1u);
        return cells.empty() ? nullptr : dynamic_cast<SheetSprite*>(rig.world()->parts.wild().wild_sprite(cells[0]));
    };
    OptionsRig rig({"--wild=sprigg", "--mon-pose=hit:1"});
    SheetSprite* s = sprite(rig);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->tall);
    // The expected frame is worked out from the row and length in the shipped data, so a redrawn
    // sheet does not break the test. The 1 passed as the step is the one in hit:1.
    const eng::Json& hit = eng::jobj(eng::jobj(eng::jobj(eng::jobj(rig.services->data->monsters_tall, "monsters"), "sprigg"), "anims"), "hit");
    const int want = HeroSheet::extra_frame(eng::jint(hit, "row", 0), {1, 0}, 1, eng::jint(hit, "n", 0));
    EXPECT_EQ(s->frame, want);
    rig.run(1.0);
    EXPECT_EQ(s->frame, want);

    // A pose the monster lacks must leave its usual animation running.
    OptionsRig other({"--wild=sprigg", "--mon-pose=no_such_anim"});
    ASSERT_NE(sprite(other), nullptr);
    EXPECT_TRUE(sprite(other)->anim);
}

TEST(WorldOptionsScene, UnknownHeroKeepsTheLook) {
    // The option has already acted when rig is ready, so the hero to compare with comes from a
    // second world without it.
    OptionsRig plain({});
    const std::string before = plain.gs().hero;
    OptionsRig rig({"--hero=nobody_at_all"});
    EXPECT_EQ(rig.gs().hero, before);
}

TEST(WorldOptionsScene, ActOnlyInTheFirstWorld) {
    OptionsRig rig({"--give=logs:5"});
    // Makes a second world with the same options. Had they acted again, another 5 logs would have
    // made 10.
    rig.enter();
    EXPECT_EQ(rig.count("logs"), 5);
}

TEST(WorldSeed, OneSeedDrawsAlikeAndEachPartDrawsItsOwn) {
    // Builds a new world and takes the next number from each part's stream, then two battle seeds:
    // 11 values in a fixed order. Equal lists therefore also need entering the world to use up the
    // same draws each time.
    auto draws = [](std::vector<std::string> args) {
        OptionsRig rig(std::move(args));
        World& w = *rig.world();
        std::vector<uint64_t> out{w.rng.next_u64(), w.drops_rng.next_u64(),
                                  w.parts.as<Fight>("fight")->rng.next_u64(),
                                  w.parts.as<WildPart>("wild")->rng().next_u64(), rig.gs().rng().next_u64()};
        for (eng::Rng* r : {&w.parts.as<Fx>(World::FX)->rng, &w.parts.as<Ambient>("ambient")->rng,
                            &w.parts.as<Magic>("magic")->rng(), &dynamic_cast<CraftScreen&>(*w.screen("craft_screen")).rng()})
            out.push_back(r->next_u64());
        // Made again for each battle: a new seed each time, the same run after run.
        for (int i = 0; i < 2; ++i) out.push_back(rig.services->next_seed("battle").value_or(0));
        return out;
    };
    const std::vector<uint64_t> a = draws({"--seed=7"}), b = draws({"--seed=7"}), c = draws({"--seed=8"});
    EXPECT_EQ(a, b);
    // Compared one by one, so a part that ignores the seed is named by its index.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], c[i]) << i;
    // A set drops repeats, so a smaller size means that two streams gave the same number.
    EXPECT_EQ(std::set<uint64_t>(a.begin(), a.end()).size(), a.size()) << "two parts share a stream";
    EXPECT_FALSE(OptionsRig({}).services->next_seed("battle")) << "without a seed the clock seeds";
}

}  // namespace

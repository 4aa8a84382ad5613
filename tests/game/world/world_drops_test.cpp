// Drops in the world scene: a beaten monster's loot through the real fight, and the drops book
// page's lazy list.
#include <gtest/gtest.h>

#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "game/world/world_rig.hpp"
#include "ui/drops_screen.hpp"
#include "ui/hud/hud.hpp"
#include "world/fight.hpp"
#include "world/wild_part.hpp"

namespace {

using eng::Json;

// Runs the game's own parts, on the shipped maps unless `files` replaces some. The first test uses
// the real fight to earn a drop; the other two drive the drops page directly and read its list
// back through texts() and has(). A test must call enter() first, because the page is fetched from
// the world.
struct DropsRig : test::WorldRig {
    explicit DropsRig(test::Files files = {}, bool display = false) : test::WorldRig(std::move(files), {}, display) {
        factories = game_world_factories(*services);
    }
    DropsScreen& screen() { return *dynamic_cast<DropsScreen*>(world()->screen("drops_screen")); }
    // The labels of the list, in order.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        // Visits a node before its children, and children in order, so the labels come out as they
        // stand in the tree. The lambda is held in a std::function because it calls itself through
        // the captured name.
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            if (auto* l = dynamic_cast<eng::Label*>(n)) out.push_back(l->text());
            for (size_t i = 0; i < n->child_count(); ++i) walk(n->child(i));
        };
        walk(screen().list());
        return out;
    }
    bool has(const std::string& t) {
        const auto all = texts();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
};

TEST(WorldDrops, ABeatenMeadowMonsterPaysItsDrops) {
    DropsRig rig({{"maps/starter.txt", "########\n#@gggg.#\n#......#\n########\n"}}, true);
    World* w = rig.enter();
    ASSERT_NE(w, nullptr);
    int64_t now = 10000;
    // The world reads its time from `now`, which the loop below moves on by 16 ms for each frame
    // it steps.
    w->ms_clock = [&now] { return now; };
    MonsterRules& r = *rig.services->monster_rules;
    eng::Rng rng(3);
    MonsterPtr m = Monster::make("sprigg", 1, {}, MonTables{rig.services->data->monsters, r.traits(), r.variants()}, rng);
    // One hit point left, so the first swing that does any damage ends the fight.
    m->hp = 1;
    auto* wild = dynamic_cast<WildPart*>(w->parts.find<WildPort>());
    ASSERT_NE(wild, nullptr);
    // The player starts at {1, 1}, so {2, 1} is the meadow cell right beside it and the fight can
    // start without a walk.
    wild->model().place({2, 1}, "meadow", m);
    const int64_t coins = rig.gs().coins;
    rig.gs().add_xp("attack", 5'000'000);  // a sure hit, soon
    // A fixed seed makes the swings and their outcome repeat from run to run. It is set before
    // fight_wild, so no roll of this fight comes from another seed.
    w->parts.as<Fight>("fight")->rng.set_seed(5);
    std::vector<std::string> said;
    auto link = rig.gs().message.connect([&said](const std::string& t) { said.push_back(t); });
    w->fight_wild({2, 1});
    ASSERT_TRUE(w->parts.as<Fight>("fight")->active);
    // Stops at the first kill. The limit of 3000 frames makes a fight that never ends fail at the
    // check below instead of hanging the test.
    for (int k = 0; k < 3000 && eng::jint64(rig.gs().stats, "kills", 0) == 0; ++k) {
        now += 16;
        rig.tree.step(1.0 / 60);
        Fight& f = *w->parts.as<Fight>("fight");
        f.player_t = 0;  // the swing timer is the fight's own business
        f.swing_once();
    }
    ASSERT_EQ(eng::jint64(rig.gs().stats, "kills", 0), 1) << testing::PrintToString(said);
    EXPECT_GE(rig.gs().coins, coins + 2) << "sprigg always leaves 2-6 coins";
    EXPECT_FALSE(w->parts.as<Hud>("hud")->toast_text().empty());
}

TEST(WorldDrops, ListRebuildsOnlyForANewSecretAndHidesUnfoundMonsters) {
    DropsRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    // Starts with no secret found, so monsters hidden behind one are sure to be missing from the
    // first build.
    rig.gs().secrets = Json::object();
    DropsScreen& s = rig.screen();
    s.open();
    EXPECT_TRUE(s.shown());
    EXPECT_TRUE(rig.tree.paused());
    EXPECT_EQ(s.builds(), 1);
    const auto& ids = s.shown_monsters();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "budcap"), 0) << "hidden until its secret is found";
    const auto all = rig.texts();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& t) { return t.starts_with("Sprigg   (meadow"); }));
    // A monster that no encounter table lists still gets a text for its zone instead of an empty
    // one.
    EXPECT_EQ(DropsScreen::zones_of("ghost", rig.services->data->encounters), "nowhere yet");
    EXPECT_TRUE(rig.has("Ruby x1"));
    EXPECT_TRUE(rig.has("1/192"));
    EXPECT_TRUE(rig.has("Very rare  (rare table)"));
    s.close();
    EXPECT_FALSE(rig.tree.paused());
    s.open();
    s.close();
    EXPECT_EQ(s.builds(), 1) << "nothing new found: the list stands";

    // A changed set of secrets makes the finished list out of date, so the next open builds it
    // again and the count goes from 1 to 2.
    rig.gs().secrets["rare_cross"] = true;
    s.open();
    EXPECT_EQ(s.builds(), 2);
    EXPECT_EQ(std::count(s.shown_monsters().begin(), s.shown_monsters().end(), "budcap"), 1);

    auto* back = dynamic_cast<eng::Button*>(s.find_child("Back", true));
    ASSERT_NE(back, nullptr);
    back->pressed.emit();  // the button outlives the build that wired it
    EXPECT_FALSE(s.shown());
}

TEST(WorldDrops, WarmBuildsInSlicesAndGivesWayToANewerBuild) {
    DropsRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    rig.gs().secrets = Json{{"rare_cross", true}};
    DropsScreen& s = rig.screen();
    int done = 0;
    s.warm([&done] { ++done; });
    EXPECT_TRUE(s.warming());
    rig.tree.step(1.0 / 60);
    EXPECT_EQ(s.shown_monsters().size(), DropsScreen::SLICE) << "a frame's wait before the 4th";
    // `done` is checked before each step because the step that finishes the list also runs the
    // callback. Every frame must add at least one monster and at most SLICE + 1, and the limit of
    // 100 frames ends the loop if the warm gets stuck.
    for (int frames = 0; s.warming() && frames < 100; ++frames) {
        EXPECT_EQ(done, 0);
        const size_t before = s.shown_monsters().size();
        rig.tree.step(1.0 / 60);
        const size_t grew = s.shown_monsters().size() - before;
        EXPECT_TRUE(grew >= 1 && grew <= DropsScreen::SLICE + 1) << grew << " in one frame";
    }
    const size_t all = s.shown_monsters().size();
    EXPECT_GT(all, DropsScreen::SLICE);
    EXPECT_EQ(done, 1);
    // No frame is stepped between this call and the check, so the callback has to run inside
    // warm() itself when the list is up to date.
    s.warm([&done] { ++done; });
    EXPECT_EQ(done, 2) << "nothing changed: ready at once";
    EXPECT_EQ(s.builds(), 1);

    rig.gs().secrets["first_ruby"] = true;
    // The new secret makes this warm start a build, and refresh() starts another, which takes the
    // count from 1 to 3. The replaced warm still owes its callback, and that comes with the next
    // frame: `done` goes from 2 to 3.
    s.warm([&done] { ++done; });
    s.refresh();  // a newer build while the warm waits
    EXPECT_EQ(s.builds(), 3);
    rig.tree.step(1.0 / 60);
    EXPECT_FALSE(s.warming());
    EXPECT_EQ(done, 3);
    // The secret added here reveals no further monster, so the size must equal the first full
    // list. Slices left over from the older build would make it longer.
    EXPECT_EQ(s.shown_monsters().size(), all) << "the newer build's list, not both";

    rig.gs().secrets["grotto"] = true;
    s.warm([&done] { ++done; });
    ASSERT_TRUE(s.warming());
    // `held` now owns the screen, which keeps `s` valid for the checks that follow. Unlike a warm
    // replaced by a newer build, this one never runs its callback, so `done` stays at 3.
    std::unique_ptr<eng::Node> held = rig.world()->remove_child(&s);
    EXPECT_FALSE(s.warming()) << "leaving the tree drops the warm";
    EXPECT_EQ(done, 3);
}

}  // namespace

/*
 * Checks how TrapThrows finds a target, gets a quality for the throw and reports the outcome. A
 * scripted host plays the world and writes its main calls to the same log as the game's messages,
 * so comparing one list checks both what happened and in which order. Without a display the throw
 * follows at once with quality 0.50. With one, the catch ring pauses the tree until a key press
 * sets the quality, and the outcome is shown only after the thrown trap's drawing ends.
 */
#include "world/trap_throws.hpp"

#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "engine/input/event.hpp"
#include "engine/util/strings.hpp"
#include "ui/catch_ring.hpp"
#include "world/world.hpp"
#include "../ui/screen_fixture.hpp"

namespace {

using eng::Json;

std::string at(Cell c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

// The world as the throws see it, with a fight that catches when told to.
struct FakeHost : ThrowHost {
    // The host owns nothing behind its raw pointers. ThrowRig fills them in, and log and gs must
    // be set before a trap is used, since the calls below use them unchecked.
    std::vector<std::string>* log = nullptr;
    GameState* gs = nullptr;
    bool display = false;
    Json item_table = Json::parse(R"({"snare": {"kind": "trap", "tier": 1}, "net": {"kind": "trap", "tier": 3},
                                      "bread": {"kind": "food"}})");
    Json combat_table = Json::parse(R"({"trap_reach": 4})");
    bool fight = false, refuse = false, catches = true;
    Cell target{-1, -1}, focus{-1, -1}, nearest{-1, -1};
    std::string rank;
    CatchRing* the_ring = nullptr;
    eng::Node* the_stage = nullptr;

    bool has_display() const override { return display; }
    GameState& state() const override { return *gs; }
    const Json& items() const override { return item_table; }
    const Json& combat() const override { return combat_table; }
    bool fight_on() const override { return fight; }
    Cell fight_target() const override { return target; }
    std::string target_rank() const override { return rank; }
    bool engage(Cell c) override {
        log->push_back("engage " + at(c));
        // The attempt is logged before this, so a refusal shows in the log too, while fight and
        // target keep their old values.
        if (refuse) return false;
        fight = true;
        target = c;
        return true;
    }
    bool throw_trap(const std::string& item, std::optional<double> q) override {
        log->push_back("throw " + item + (q ? eng::strf(" %.2f", *q) : " none"));
        // Without a quality the throw is logged but the item stays in the bag. With one, the item
        // is used up even when catches is false.
        if (!q) return false;
        gs->add_item(item, -1);
        return catches;
    }
    Cell focus_wild() const override { return focus; }
    Cell nearest_wild(int radius) const override {
        log->push_back("nearest " + std::to_string(radius));
        return nearest;
    }
    eng::Vec2 player_pos() const override { return {40, 40}; }
    CatchRing* ring() override { return the_ring; }
    void float_text(eng::Vec2 p, const std::string& t, eng::Color, int size) override {
        // The colour isn't logged, so these tests would not notice a change of it.
        log->push_back(eng::strf("pop %s %.0f,%.0f %d", t.c_str(), p.x, p.y, size));
    }
    void hotbar_changed() override { log->push_back("hotbar"); }
    void vibrate(const Json& pattern) override { log->push_back("vibrate " + pattern.dump()); }
    eng::TextureRef item_picture(const std::string&) override { return {}; }
    eng::Node* stage() override { return the_stage; }
};

struct ThrowRig : test::ScreenFixture {
    std::vector<std::string> log;
    FakeHost* host = nullptr;
    TrapThrows* throws = nullptr;
    CatchRing* ring = nullptr;
    eng::Connection said;

    explicit ThrowRig(bool display = false) {
        auto h = std::make_unique<FakeHost>();
        // The unique_ptr is moved into TrapThrows below, but the object stays in place, so this
        // raw pointer is valid as long as its owner keeps the host.
        host = h.get();
        host->log = &log;
        host->gs = &gs();
        host->display = display;
        // The thrown sprite goes on the stage; with the root as stage, the tests can find it by
        // name.
        host->the_stage = tree.root();
        ring = static_cast<CatchRing*>(tree.root()->add_child(std::make_unique<CatchRing>(nullptr, &gs())));
        host->the_ring = ring;
        throws = static_cast<TrapThrows*>(tree.root()->add_child(std::make_unique<TrapThrows>(std::move(h))));
        gs().inventory = Json{{"bread", 1}, {"snare", 2}};
        said = gs().message.connect([this](const std::string& m) { log.push_back("say " + m); });
    }
    // The first step lets the ring run for t seconds. The step of 0 after the key gives the tree a
    // turn without more time passing, so the quality depends on t alone.
    void press_after(double t) {
        tree.step(t);
        eng::InputEvent e;
        e.kind = eng::InputKind::key;
        e.key = 'x';
        e.pressed = true;
        tree.push_input(e);
        tree.step(0);
    }
};

// The pop stands 14 above the player at {40, 40}, hence y 26. A failed search or a refused fight
// logs this pair last.
const std::vector<std::string> NO_MONSTER = {"say " + std::string(TrapThrows::NO_MONSTER),
                                             "pop No monster near 40,26 10"};

// Pops stand 22 above the middle of the target cell: {2, 3} has its middle at x 2 * 16 + 8 = 40
// and y 3 * 16 + 8 = 56, and 56 - 22 = 34. The nearest monster is looked for only without a
// focused one, with trap_reach as the radius.
TEST(TrapThrows, TargetsTheFocusThenTheNearestAndThrowsAtOnceWithoutADisplay) {
    struct Case {
        const char* name;
        Cell focus, nearest;
        bool refuse;
        bool result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"focused wild", {2, 3}, {5, 5}, false, true,
         {"engage 2,3", "pop Good 40,34 11", "throw snare 0.50", "hotbar"}},
        {"nearest in reach", {-1, -1}, {5, 5}, false, true,
         {"nearest 4", "engage 5,5", "pop Good 88,66 11", "throw snare 0.50", "hotbar"}},
        {"none near", {-1, -1}, {-1, -1}, false, false, {"nearest 4"}},
        {"danger hold", {2, 3}, {-1, -1}, true, false, {"engage 2,3"}},
    };
    for (const Case& c : cases) {
        ThrowRig r;
        r.host->focus = c.focus;
        r.host->nearest = c.nearest;
        r.host->refuse = c.refuse;
        EXPECT_EQ(r.throws->use_trap("snare"), c.result) << c.name;
        std::vector<std::string> want = c.log;
        if (!c.result) want.insert(want.end(), NO_MONSTER.begin(), NO_MONSTER.end());
        EXPECT_EQ(r.log, want) << c.name;
        EXPECT_EQ(eng::jint(r.gs().inventory, "snare"), c.result ? 1 : 2) << c.name;
        EXPECT_FALSE(r.ring->showing());
    }
}

// The fight is already on, so no engage is logged. The throw still reaches the host, but without a
// quality, and that is why the snare stays in the bag.
TEST(TrapThrows, ABossKeepsItsTrapAndGetsNoRing) {
    ThrowRig r(true);
    r.host->fight = true;
    r.host->target = {4, 4};
    r.host->rank = "boss";
    EXPECT_FALSE(r.throws->use_trap("snare"));
    EXPECT_EQ(r.log, std::vector<std::string>{"throw snare none"});
    EXPECT_FALSE(r.ring->showing());
    EXPECT_EQ(eng::jint(r.gs().inventory, "snare"), 2);
}

TEST(TrapThrows, TheBestTrapOrTheNoTrapPair) {
    ThrowRig r;
    r.host->fight = true;
    r.host->target = {1, 1};
    r.gs().inventory = Json{{"snare", 1}, {"net", 1}};
    r.throws->throw_best_trap();
    // Entry 0 is the "Good" pop. The net wins by its tier, 3 against the snare's 1.
    EXPECT_EQ(r.log[1], "throw net 0.50");
    r.log.clear();
    r.gs().inventory = Json{{"bread", 3}};
    r.throws->throw_best_trap();
    EXPECT_EQ(r.log, (std::vector<std::string>{"say " + std::string(TrapThrows::NO_TRAP), "pop No trap 40,26 10"}));
}

TEST(TrapThrows, TheRingDecidesTheQualityAndTheDrawingShowsTheCatch) {
    for (bool catches : {true, false}) {
        ThrowRig r(true);
        r.host->focus = {2, 3};
        r.host->catches = catches;
        EXPECT_TRUE(r.throws->use_trap("snare"));
        EXPECT_TRUE(r.ring->showing());
        EXPECT_TRUE(r.tree.paused());
        // With a display, use_trap returns true as soon as the ring is up; the fight has begun,
        // but nothing is thrown yet.
        EXPECT_EQ(r.log, std::vector<std::string>{"engage 2,3"});
        r.press_after(1.0);  // in the gold
        ASSERT_GE(r.log.size(), 4u);
        EXPECT_EQ(r.log[1], "pop Perfect! 40,34 11");
        EXPECT_EQ(r.log[2], "throw snare 1.00");
        EXPECT_EQ(r.log[3], "hotbar");
        EXPECT_EQ(r.log.size(), 4u) << "the outcome waits for the drawing";
        eng::Node* sprite = r.tree.root()->find_child("Thrown");
        ASSERT_NE(sprite, nullptr);
        // Flight 0.22 s, three wobbles of 0.16 s, back in 0.05 s.
        for (int i = 0; i < 50; ++i) r.tree.step(0.02);
        // The drawing takes 0.22 + 3 * 0.16 + 0.05 = 0.75 s and the 50 steps above make 1 s, so it
        // is over by now. The first four entries came before it.
        const std::vector<std::string> tail(r.log.begin() + 4, r.log.end());
        if (catches)
            EXPECT_EQ(tail, (std::vector<std::string>{"pop Caught! 40,44 14", "vibrate [60,40,60]"}));
        else
            EXPECT_EQ(tail, std::vector<std::string>{"pop Broke free 40,44 12"});
        EXPECT_EQ(r.tree.root()->find_child("Thrown"), nullptr);
    }
}

TEST(TrapThrows, CancelThrowsNothingAndALateThrowAfterTheFightEndsIsRefused) {
    ThrowRig r(true);
    r.host->focus = {2, 3};
    ASSERT_TRUE(r.throws->use_trap("snare"));
    r.ring->cancel();
    // A key pressed after the cancel must not throw, so the log holds only the engage and the
    // cancel message.
    r.press_after(0.1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"engage 2,3", "say " + std::string(CatchRing::CANCELLED)}));
    EXPECT_EQ(eng::jint(r.gs().inventory, "snare"), 2);
    EXPECT_TRUE(r.host->fight) << "the engaged fight goes on";

    ASSERT_TRUE(r.throws->use_trap("snare"));
    r.log.clear();
    // The ring was opened for a fight that is now gone, so the fight has to be checked again at
    // the moment of the throw, or a snare would be spent on nothing.
    r.host->fight = false;  // the fight ended while the ring showed
    r.press_after(0.1);
    EXPECT_TRUE(r.log.empty());
    // The direct call shows that the refusal is made in the throw itself and doesn't depend on the
    // ring.
    EXPECT_FALSE(r.throws->_throw_with("snare", {0, 0}, 1.0));
    EXPECT_EQ(eng::jint(r.gs().inventory, "snare"), 2);
}

}  // namespace

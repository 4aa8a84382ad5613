/*
 * Checks how nodes are made from a table of factories: parts all at once, screens on their first
 * read, and screens ahead of need by a timed warm-up. The tests plug stub factories under row
 * keys, and the made nodes become children of a root that owns them. Lookups follow the life of a
 * node, so a removed one reads as null. The warm-up moves only when advance() is called, which
 * lets a test choose the time of each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/world_parts.hpp"

namespace {

// Carries the world link so a test can see which rows get it set: "death_screen" does and
// "skills_screen" does not.
struct Screen : eng::Node, WorldLink {
    using eng::Node::Node;
};

// Stores the callback instead of calling it, so the test decides when the screen's own warm ends.
struct Warmable : eng::Node, WarmScreen {
    using eng::Node::Node;
    std::function<void()> finish;
    int warms = 0;
    void warm(std::function<void()> finished) override {
        ++warms;
        finish = std::move(finished);
    }
};

// The factory keeps the bare log pointer, so the log has to outlive each call of the factory. One
// entry is added per node made.
PartFactory named(std::vector<std::string>* log = nullptr) {
    return [log](eng::Node&) -> std::unique_ptr<eng::Node> {
        if (log) log->push_back("made");
        return std::make_unique<Screen>();
    };
}

TEST(WorldParts, MadeInTableOrderEachRightAfterItsConnections) {
    WorldFactories f;
    // Plugging reports whether the key is a row of the table, so a row that refused its own key
    // would stop the test here.
    for (const PartRow& r : WorldFactories::part_rows()) ASSERT_TRUE(f.plug(r.key, named()));
    EXPECT_FALSE(f.plug("nonsense", named()));
    EXPECT_EQ(f.find("nonsense"), nullptr);

    // The same factories serve both passes. With pets off the pet row makes no node, yet its
    // callback still runs with null: 23 calls but 22 children.
    for (bool pets : {true, false}) {
        eng::Node root("World");
        WorldParts parts;
        std::vector<std::string> after;
        parts.make_all(root, f, pets, [&](std::string_view key, eng::Node* made) {
            // Each part is a child of the root by the time its connections are made.
            if (made) {
                EXPECT_EQ(made->parent(), &root);
            }
            after.emplace_back(key);
        });
        EXPECT_EQ(after.size(), 23u) << "the perk connection follows the pet row even without a pet";
        EXPECT_EQ(after[16], "pet");
        EXPECT_EQ(root.child_count(), pets ? 23u : 22u);
        EXPECT_EQ(parts.get("pet") != nullptr, pets);
        EXPECT_EQ(parts.made().front(), "hud");
        EXPECT_EQ(parts.made().back(), "village_sync");
        EXPECT_EQ(parts.get("target_marker"), nullptr) << "made, but no member names it";
        EXPECT_EQ(root.child(0), parts.get("hud"));
        EXPECT_EQ(root.child(root.child_count() - 1), parts.get("village_sync"));
    }
}

TEST(WorldParts, PartsWithoutAFactoryAreNone) {
    WorldFactories f;
    f.plug("wild", named());
    // Three roads to no part meet here: a key never plugged, an empty function, and a factory that
    // returns null. None of them may appear in made().
    f.plug("hud", PartFactory{});  // plugged empty
    f.plug("fight", [](eng::Node&) { return std::unique_ptr<eng::Node>(); });  // makes nothing
    eng::Node root;
    WorldParts parts;
    parts.make_all(root, f, true);
    EXPECT_EQ(parts.made(), std::vector<std::string>{"wild"});
    EXPECT_EQ(parts.get("hud"), nullptr);
    EXPECT_EQ(parts.get("fight"), nullptr);
    EXPECT_NE(parts.get("wild"), nullptr);
    // A part freed before the root reads as none.
    root.remove_child(parts.get("wild"));
    EXPECT_EQ(parts.get("wild"), nullptr);
}

TEST(LazyScreens, MadeOnFirstReadPeekNeverMakes) {
    WorldFactories f;
    std::vector<std::string> made;
    f.plug("skills_screen", named(&made));
    f.plug("death_screen", named(&made));
    eng::Node root("World");
    LazyScreens screens(root, f);

    EXPECT_EQ(screens.peek("skills_screen"), nullptr);
    EXPECT_TRUE(made.empty()) << "peek never makes one";
    eng::Node* s = screens.get("skills_screen");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), &root);
    EXPECT_EQ(screens.get("skills_screen"), s) << "the same screen twice";
    EXPECT_EQ(screens.peek("skills_screen"), s);
    EXPECT_EQ(made.size(), 1u);

    // Freed early: the next read makes a new one.
    root.remove_child(s);
    // Peeking after the removal must give null rather than the old pointer, and must not make a
    // replacement; the get() below does that.
    EXPECT_EQ(screens.peek("skills_screen"), nullptr);
    EXPECT_NE(screens.get("skills_screen"), nullptr);
    EXPECT_EQ(made.size(), 2u);

    // Marked screens know their world before they enter.
    auto* death = dynamic_cast<Screen*>(screens.get("death_screen"));
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->world, &root);
    auto* skills = dynamic_cast<Screen*>(screens.get("skills_screen"));
    EXPECT_EQ(skills->world, nullptr);

    // Unregistered keys and screens without a factory read as none.
    EXPECT_EQ(screens.get("hud"), nullptr);
    EXPECT_EQ(screens.get("no_such_screen"), nullptr);
    EXPECT_EQ(screens.get("party_screen"), nullptr);
    EXPECT_EQ(WorldFactories::screen_rows().size(), 21u);
}

// The warm-up on its own clock: which screen is made at what time.
struct WarmRig {
    // Members are built in the order they are declared, so the factories and the root stand before
    // the screens that take them, and the flags and events before the warm-up whose functions read
    // them.
    WorldFactories f;
    eng::Node root{"World"};
    LazyScreens screens{root, f};
    double now = 0;
    bool editing = false, busy = false, gone = false;
    std::vector<std::pair<double, std::string>> events;
    // These functions capture the rig itself and read its flags on each call, so a test can change
    // a flag between runs. A copied rig would still point at the first one.
    WarmUp warm{WarmUp::Env{[this] { return gone; }, [this] { return editing; }, [this] { return busy; },
                            [this](std::string_view k) {
                                events.emplace_back(now, std::string(k));
                                return screens.get(k);
                            },
                            [this](std::string_view st) { events.emplace_back(now, "station " + std::string(st)); }}};
    WarmRig() {
        // Each row gets a stub, so a key missing from the events means the warm-up did not ask for
        // it.
        for (const ScreenRow& r : WorldFactories::screen_rows()) f.plug(r.key, named());
    }
    void run(double seconds, double dt = 0.05) {
        // The small margin absorbs rounding in the summed steps; without it a run could take one
        // step too many. A run of 1.0 at 0.05 takes 20 steps.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // Time moves before the warm-up does, so an event is stamped with the end of its step.
            now += dt;
            warm.advance(dt);
        }
    }
};

TEST(WarmUp, ThirteenScreensInOrderAtTheirTimes) {
    WarmRig rig;
    // 49 steps of 0.05 s, one short of the first screen.
    rig.run(2.45);
    EXPECT_TRUE(rig.events.empty()) << "nothing before 2.5 s";
    rig.run(30);
    EXPECT_TRUE(rig.warm.done());
    EXPECT_FALSE(rig.warm.stopped());
    std::vector<std::string> keys;
    for (const auto& [t, k] : rig.events) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "skills_screen", "party_screen", "quest_log", "character_screen", "drops_screen",
                        "areas_screen", "achievements_screen", "map_screen", "craft_screen", "station fire",
                        "station furnace", "station anvil", "shop_screen", "board_screen", "trade_screen",
                        "chat_screen"}));
    auto at = [&](size_t i) { return rig.events[i].first; };
    EXPECT_NEAR(at(0), 2.5, 1e-6);
    EXPECT_NEAR(at(1), 3.4, 1e-6);
    // The times run on from here: craft_screen at 9.7 s, its stations at 10.6, 10.9 and 11.2, then
    // shop_screen at 11.5.
    EXPECT_NEAR(at(8), 2.5 + 8 * 0.9, 1e-6) << "craft_screen";
    EXPECT_NEAR(at(9), at(8) + 0.9, 1e-6) << "its pictures after the wait";
    EXPECT_NEAR(at(11), at(9) + 0.6, 1e-6);
    EXPECT_NEAR(at(12), at(11) + 0.3, 1e-6) << "the next screen after the last station's wait";
    // Sixteen events less the three stations, which make no screen.
    EXPECT_EQ(rig.screens.made_count(), 13);
    EXPECT_EQ(rig.screens.peek("seed_picker"), nullptr) << "screens outside the warm-up wait for their first use";
}

TEST(WarmUp, EditorOrLeavingStopsForGoodBusyWaits) {
    {
        WarmRig rig;
        rig.run(1.0);
        rig.editing = true;  // the editor opened within 2.5 s
        rig.run(30);
        EXPECT_TRUE(rig.events.empty());
        EXPECT_TRUE(rig.warm.stopped());
        // Clearing the flag must not start the warm-up again, because the stop is kept.
        rig.editing = false;
        rig.run(30);
        EXPECT_TRUE(rig.events.empty()) << "for good";
    }
    {
        WarmRig rig;
        rig.busy = true;  // paused, fighting or gathering
        rig.run(10);
        EXPECT_TRUE(rig.events.empty());
        rig.busy = false;
        rig.run(0.5);
        ASSERT_EQ(rig.events.size(), 1u);
        EXPECT_NEAR(rig.events[0].first, 10.5, 1e-6) << "looked again every 0.5 s: the look at 10 s was still busy";
        // Reaches 11.5 s, just past the second screen at 10.5 + 0.9 = 11.4, so two events exist
        // before the world is marked as gone.
        rig.run(1.0);
        rig.gone = true;
        rig.run(30);
        EXPECT_EQ(rig.events.size(), 2u);
        EXPECT_TRUE(rig.warm.stopped());
    }
}

TEST(WarmUp, WaitsForAScreensOwnWarm) {
    WarmRig rig;
    Warmable* made = nullptr;
    // Plugging a key again replaces the stub the rig put there. The raw pointer is only for
    // looking; the node belongs to whoever takes the returned pointer.
    rig.f.plug("skills_screen", [&](eng::Node&) {
        auto w = std::make_unique<Warmable>();
        made = w.get();
        return w;
    });
    // Ends at 3.45 s, just after the second screen would have come at 3.4 had the warm not held it
    // back.
    rig.run(2.5 + 0.9 + 0.05);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->warms, 1);
    rig.run(10);
    EXPECT_EQ(rig.events.size(), 1u) << "the next screen waits until the warm has finished";
    made->finish();
    // The wait counts from the finish, not from when the screen was made: 0.85 s is too short and
    // 0.95 s is enough.
    rig.run(0.85);
    EXPECT_EQ(rig.events.size(), 1u);
    rig.run(0.1);
    EXPECT_EQ(rig.events.size(), 2u) << "0.9 s after the warm";
    // A warm that finishes after the warm-up is gone calls nothing.
    auto finish = made->finish;
    { WarmUp gone_early(WarmUp::Env{}); }
    finish();
}

}  // namespace

/*
 * Drives single frames of the world loop through recording hooks and checks what each frame moves:
 * day clock, regeneration, autosave countdown and node timers. The loop keeps its countdowns in
 * the timers passed in and reaches the rest of the world through the hooks, so the tests can set a
 * countdown close to its end and read the calls back in order. The later tests cover the save
 * gate, which decides whether a due save reaches the writer, first alone and then behind the
 * loop's save hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/day_night.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "world/frame_step.hpp"
#include "world/save_gate.hpp"

namespace {

using eng::Json;

// A game state on the shipped data with a character and a log of every hook the frame calls.
struct Frame : ::testing::Test {
    test::StateFixture f;
    FrameTimers timers;
    FrameFlags flags;
    FrameHooks hooks;
    std::vector<std::string> calls;
    // Read by the fight_active hook on each call, so a test can start or end a fight between
    // frames.
    bool fighting = false;
    int saves = 0;

    void SetUp() override {
        f.gs().new_game();
        // Midday is far from the wrap at 1.0, so short runs do not add a day by accident.
        f.gs().day_time = 0.5;
        hooks.unstick = [this] { calls.push_back("unstick"); };
        hooks.people_and_props = [this](double) { calls.push_back("people"); };
        hooks.hold_actions = [this](double) { calls.push_back("hold"); };
        hooks.update_context = [this](double) { calls.push_back("context"); };
        hooks.fight_tick = [this](double) { calls.push_back("fight"); };
        hooks.fight_active = [this] { return fighting; };
        hooks.set_tint = [this](const eng::Rgba&) { calls.push_back("tint"); };
        hooks.save_if_allowed = [this] {
            calls.push_back("save");
            ++saves;
        };
        hooks.set_node_depleted = [this](Cell c, bool d) {
            calls.push_back("node " + std::to_string(c.x) + "," + std::to_string(c.y) + (d ? " depleted" : " regrown"));
        };
    }
    FrameResult run(double dt) { return FrameLoop::step(f.gs(), timers, dt, flags, hooks); }
    // Many small frames, as the loop gives them.
    void run_for(double seconds, double dt = 1.0 / 60) {
        // The small margin keeps rounding in the summed time from adding one frame too many.
        for (double t = 0; t < seconds - 1e-9; t += dt) run(dt);
    }
};

TEST_F(Frame, OrderOfOneFrameAndEditorSkipsUnsticking) {
    // Both countdowns end within the 0.02 s frame, so the save and the node hook show up in the
    // same order check as the rest.
    f.gs().node_timers["starter:3,4"] = 0.01;
    timers._autosave = 0.01;
    run(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"unstick", "tint", "people", "hold", "context", "fight", "save",
                                                "node 3,4 regrown"}));
    calls.clear();
    flags.editing = true;
    run(0.02);
    EXPECT_EQ(calls.front(), "tint");
}

TEST_F(Frame, DayClockAddsOneDayPerWrapEvenForAFrameOverADay) {
    GameState& gs = f.gs();
    const int day0 = gs.day_count;
    gs.day_time = 0.99;
    // A day lasts 1200 s, so this is 24 s: 0.99 + 0.02 = 1.01, which wraps to 0.01 and adds one
    // day.
    FrameResult r = run(0.02 * 1200);  // a fiftieth of a day
    EXPECT_EQ(r.days_added, 1);
    EXPECT_EQ(gs.day_count, day0 + 1);
    EXPECT_NEAR(gs.day_time, 0.01, 1e-9);
    // The tint follows the new time at once.
    const eng::Rgba expect = DayNight::color_at(gs.day_time, f.data().day, gs.map_id);
    EXPECT_FLOAT_EQ(r.tint.b, expect.b);

    gs.day_time = 0.5;
    r = run(1.2 * 1200);  // 1.2 days: new time 0.7 is past the old one, still a day
    EXPECT_EQ(r.days_added, 1);
    EXPECT_EQ(gs.day_count, day0 + 2);
    EXPECT_NEAR(gs.day_time, 0.7, 1e-9);

    // 1200 s of small frames adds exactly one day and comes back to 0.5.
    run_for(1200, 0.5);
    // The tolerance is wider here because rounding gathers over 2400 frames.
    EXPECT_EQ(gs.day_count, day0 + 3);
    EXPECT_NEAR(gs.day_time, 0.7, 1e-6);
    // A broken stored day time starts from midnight instead of spreading NaN.
    gs.day_time = std::nan("");
    run(1);
    EXPECT_TRUE(std::isfinite(gs.day_time));
}

TEST_F(Frame, PausedNothingMoves) {
    GameState& gs = f.gs();
    gs.hp = 1;
    gs.node_timers["starter:1,1"] = 5.0;
    const double play = gs.play_seconds, day = gs.day_time;
    flags.paused = true;
    // Ten minutes of frames would be enough for ten autosaves, several regenerated points and the
    // end of the node timer, so anything that ignores the pause shows.
    for (int i = 0; i < 600; ++i) EXPECT_FALSE(run(1.0).ran);
    EXPECT_EQ(gs.play_seconds, play);
    EXPECT_EQ(gs.day_time, day);
    EXPECT_EQ(gs.hp, 1);
    EXPECT_EQ(gs.node_timers["starter:1,1"], 5.0);
    EXPECT_EQ(timers._autosave, 60.0);
    EXPECT_EQ(timers._regen_t, 0.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Frame, RegenerationPointPerPeriodPausedByAFightAndSilentAtFull) {
    GameState& gs = f.gs();
    f.data().combat["regen_every_s"] = 6;
    int emitted = 0;
    auto c = gs.hp_changed.connect([&] { ++emitted; });
    gs.hp = 1;
    // At 6 s a point, 18 s brings back 3: health goes from 1 to 4, with one signal for each point.
    run_for(18, 0.5);
    EXPECT_EQ(gs.hp, 4);
    EXPECT_EQ(emitted, 3);

    run_for(4, 0.5);  // 4 of the next 6 seconds gathered
    fighting = true;
    run_for(30, 0.5);
    EXPECT_EQ(gs.hp, 4) << "no point comes back during a fight";
    EXPECT_DOUBLE_EQ(timers._regen_t, 4.0) << "and the gathered time is kept";
    fighting = false;
    // The kept 4 s grow to 5.5 s, still short of 6; the next half second completes the point.
    run_for(1.5, 0.5);
    EXPECT_EQ(gs.hp, 4);
    run(0.5);
    EXPECT_EQ(gs.hp, 5) << "the first point after the fight once the gathered time reaches the period";

    gs.hp = gs.max_hp();
    emitted = 0;
    run_for(30, 0.5);
    // Nothing is emitted at full health, so listeners are not woken for a change that did not
    // happen.
    EXPECT_EQ(gs.hp, gs.max_hp());
    EXPECT_EQ(emitted, 0);
}

TEST_F(Frame, BadRegenPeriodIsNoRegenerationLoggedOncePerBuild) {
    GameState& gs = f.gs();
    for (Json bad : {Json(), Json("6"), Json(true), Json(0), Json(-3)}) {
        // The null entry stands for a missing key; the others are stored as they are.
        if (bad.is_null())
            f.data().combat.erase("regen_every_s");
        else
            f.data().combat["regen_every_s"] = bad;
        eng::LogCapture log;
        // Fresh timers also forget that the problem was logged. Without this the later values
        // would log nothing, while the 120 frames of one run must share a single line.
        timers = FrameTimers{};
        gs.hp = 1;
        run_for(60, 0.5);
        EXPECT_EQ(gs.hp, 1) << bad.dump();
        EXPECT_EQ(log.lines().size(), 1u) << bad.dump();
    }
    EXPECT_EQ(FrameLoop::regen_period(Json::parse(R"({"regen_every_s": 2.5})")), 2.5);
}

TEST_F(Frame, AutosaveEverySixtySecondsAndRestarts) {
    run_for(59.5, 0.5);
    EXPECT_EQ(saves, 0);
    run(0.5);
    EXPECT_EQ(saves, 1);
    // The countdown starts again from the full 60 s, so the second save falls another 60 s later.
    EXPECT_DOUBLE_EQ(timers._autosave, 60.0);
    run_for(60, 0.5);
    EXPECT_EQ(saves, 2);
}

TEST_F(Frame, NodeTimersOfEveryMapCountDownAndOnlyThisMapsShow) {
    GameState& gs = f.gs();
    gs.map_id = "starter";
    // A timer of 0 or of the wrong kind counts as expired. The town key and the malformed ones
    // leave the table too, but without a hook call, and 7,7 goes from 10 to 9.
    gs.node_timers = Json::parse(R"({
        "starter:2,3": 1.0, "town:4,5": 1.0, "starter:7,7": 10.0, "starter:x,y": 1.0,
        "a:b:1,2": 1.0, "starter:9,9": 0, "starter:8,8": "junk", "starter:6,6": 0.5})");
    run(1.0);
    // Every expired key leaves, none skipped while walking; only well-formed keys of this map show.
    EXPECT_EQ(gs.node_timers, Json::parse(R"({"starter:7,7": 9.0})"));
    std::vector<std::string> shown;
    for (const auto& s : calls)
        if (s.rfind("node", 0) == 0) shown.push_back(s);
    // The calls follow the order of the table, not that of the coordinates.
    EXPECT_EQ(shown, (std::vector<std::string>{"node 2,3 regrown", "node 9,9 regrown", "node 8,8 regrown",
                                                "node 6,6 regrown"}));
    gs.node_timers = Json::array();  // a save with the wrong kind
    run(1.0);
    EXPECT_TRUE(gs.node_timers.is_object());
}

// --- the save gate ---

TEST(SaveGate, AllowedOnlyWithAutosaveOnAndEditorClosed) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    std::vector<SaveMoment> written;
    // Adds one entry per call, so the size of the list tells whether the gate let the save
    // through.
    auto writer = [&](GameState&) {
        written.push_back(SaveMoment::countdown);
        return true;
    };
    struct {
        bool autosave, editing, run_ended, writes;
    } cases[] = {
        {true, false, false, true},
        {true, true, false, false},
        {false, false, false, false},
        {true, false, true, false},  // a finished hardcore run: refused, quietly
    };
    for (const auto& c : cases) {
        gs.autosave = c.autosave;
        gs.run_ended = c.run_ended;
        f.log.clear();
        written.clear();
        f.record();
        EXPECT_EQ(SaveGate::save_if_allowed(gs, c.editing, SaveMoment::countdown, writer), c.writes);
        EXPECT_EQ(written.size(), c.writes ? 1u : 0u);
        EXPECT_TRUE(f.log.lines.empty());
        // The listeners are connected anew in each round; without dropping the old ones, a message
        // would be logged more than once.
        f.conns.clear();
    }
    // The seam writes nothing at all.
    gs.autosave = true;
    gs.run_ended = false;
    const auto before = eng::list_dir(f.user_dir());  // the new game's account file
    EXPECT_TRUE(SaveGate::save_if_allowed(gs, false, SaveMoment::leave_tree));
    EXPECT_EQ(eng::list_dir(f.user_dir()), before);
}

TEST(SaveGate, FailedWriteLoggedEveryTimeToldOnceUntilASaveSucceeds) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    f.record();
    // The writer captures this by reference, so the test can switch between failing and working
    // saves.
    bool ok = false;
    auto writer = [&](GameState&) { return ok; };
    eng::LogCapture log;
    for (SaveMoment m : {SaveMoment::countdown, SaveMoment::map_change, SaveMoment::close_request})
        SaveGate::save_if_allowed(gs, false, m, writer);
    // Each of the three failures goes to the log, but the player gets one message. The good save
    // below resets that, so the next failure is told again.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"message Could not write the save file."}));
    ok = true;
    SaveGate::save_if_allowed(gs, false, SaveMoment::background, writer);
    ok = false;
    SaveGate::save_if_allowed(gs, false, SaveMoment::countdown, writer);
    EXPECT_EQ(f.log.lines.size(), 2u) << "told again after a good save";
}

// A scratch world's frames reach the gate, which never calls the writer.
TEST_F(Frame, ScratchWorldNeverWrites) {
    f.gs().autosave = false;
    int writes = 0;
    hooks.save_if_allowed = [&] {
        SaveGate::save_if_allowed(f.gs(), flags.editing, SaveMoment::countdown, [&](GameState&) {
            ++writes;
            return true;
        });
    };
    // The countdown falls due five times in 300 s, so the gate is asked repeatedly and must refuse
    // each time.
    run_for(300, 0.5);
    for (SaveMoment m : {SaveMoment::map_change, SaveMoment::leave_tree, SaveMoment::close_request,
                         SaveMoment::background})
        SaveGate::save_if_allowed(f.gs(), false, m, [&](GameState&) {
            ++writes;
            return true;
        });
    EXPECT_EQ(writes, 0);
}

TEST_F(Frame, AutosaveDueWhileEditingIsSkippedNotPostponed) {
    int writes = 0;
    hooks.save_if_allowed = [&] {
        SaveGate::save_if_allowed(f.gs(), flags.editing, SaveMoment::countdown, [&](GameState&) {
            ++writes;
            return true;
        });
    };
    flags.editing = true;
    // The save falls due at the end of this run, while the editor is open. The gate refuses it but
    // the countdown restarts, so the next chance comes a full 60 s later and not when the editor
    // closes.
    run_for(60, 0.5);
    flags.editing = false;
    run_for(59.5, 0.5);
    EXPECT_EQ(writes, 0);
    run(0.5);
    EXPECT_EQ(writes, 1);
}

}  // namespace

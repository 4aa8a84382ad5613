/*
 * Drives WorldInput without a window or real time: Pointer answers its hooks from a small fixture
 * map and records what they were asked to do, and the tests press, step frames, release and read
 * the records. hold_step takes two times: the seconds of the frame, which add up to the hint, hold
 * and long-press durations, and a millisecond stamp, which reveals gaps between frames. It is
 * called once before a test's first press, so that the gap is measured from a known stamp. The
 * rules that need no pointer state, such as control margins, wheel and keys, are checked directly
 * through tables.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "cell_fixture.hpp"
#include "world/walker.hpp"
#include "world/world_input.hpp"

using eng::Json;
using eng::Vec2;
using test::CellFixture;

namespace {

constexpr float DT = 1.0f / 60.0f;

// The pointer rules over the fixture map with the player at (4, 3), on a fake ms clock.
struct Pointer {
    CellFixture f;
    TapCase tc;
    std::vector<Cell> walks, acted, long_presses;
    std::vector<std::string> sounds, hints;
    std::vector<Cell> touch_cells;
    std::vector<float> mark_progress;
    bool mark = false;
    bool editor_accepts = true;
    int64_t ms = 1000;
    // The hooks capture this, so a Pointer must stay where it was made: a copy would record into
    // the original. As the last field, it is destroyed before the records its hooks refer to.
    WorldInput in{hooks()};

    Pointer() { f.stand(4, 3); }
    WorldInputHooks hooks() {
        WorldInputHooks h;
        h.battle = [] { return false; };
        // True means that the tap acted; press() then starts no press, so the release does not
        // walk. False leaves the touch to become a walk or a long press.
        h.tap_cell = [this](Cell c) {
            if (!f.ctx().tap_cell(c, tc).acted()) return false;
            acted.push_back(c);
            return true;
        };
        h.can_retile = [this](Cell c) { return !f.ctx().resolve_retile(c).empty(); };
        h.walker_go = [this](Cell c) {
            // The plan may end beside the cell instead of on it, so a tap on a wall counts as a
            // walk too.
            if (!Walker::plan(f.map, f.w.player_cell, c, f.ctx().usable(c)).ok) return false;
            walks.push_back(c);
            return true;
        };
        h.long_press = [this](Cell c) {
            LongPressCase lp;
            lp.inside = f.ctx().inside(c);
            lp.can_act = f.ctx().can_act_on(c, tc);
            const Json target = long_press_target(lp, f.ctx().resolve_retile(c));
            // Both refusals come before the sound, so one entry in sounds stands for one long
            // press that was accepted.
            if (target.empty() || !editor_accepts) return false;
            long_presses.push_back(c);
            sounds.push_back("ui_select");
            return true;
        };
        h.hint = [this](const std::string& t) { hints.push_back(t); };
        h.restore_hint = [this] { hints.push_back("(own)"); };
        h.show_hold_mark = [this](Vec2, float p) {
            mark = true;
            mark_progress.push_back(p);
        };
        h.hide_hold_mark = [this] { mark = false; };
        h.touch_cell = [this](Cell c) { touch_cells.push_back(c); };
        return h;
    }
    void frames(float seconds) {
        // Rounds to the nearest frame count, so 0.1 s gives 6; plain truncation could lose a frame
        // to float error.
        for (int i = 0; i < int(seconds / DT + 0.5f); ++i) {
            // 16 ms is far under the 500 ms limit for a gap, so stepping here does not clear a
            // press. Tests that want a gap add to ms themselves.
            ms += 16;
            in.hold_step(DT, ms);
        }
    }
    // A touch on a cell's centre held for `seconds`, sliding `slide` px on the way.
    void tap(Cell c, float seconds, float slide = 0) {
        const Vec2 screen = CellContext::cell_center(c);
        in.hold_step(0, ms);
        in.press(0, c, screen);
        frames(seconds / 2);
        // The slide comes half way: in a 0.7 s hold at 0.35 s, before the long press is due at 0.6
        // s.
        if (slide > 0) in.drag(0, screen + Vec2{slide, 0});
        frames(seconds / 2);
        in.release(0);
        // One more frame after the release lets hold_step take the hold mark down before the test
        // looks.
        frames(DT);
    }
};

}  // namespace

TEST(WorldInput, PressTimingTable) {
    struct Case {
        Cell cell;
        float held;
        float slide;
        bool walks;
        bool long_press;
        const char* why;
    };
    for (const Case& k : {
             Case{{8, 5}, 0.1f, 0, true, false, "a quick tap walks"},
             Case{{8, 5}, 0.3f, 0, false, false, "held past the hint: nothing"},
             Case{{8, 5}, 0.7f, 0, false, true, "held 0.6 s: the look picker"},
             Case{{8, 5}, 0.1f, 17, false, false, "a 17 px slide cancels the walk"},
             Case{{8, 5}, 0.7f, 17, false, false, "and the long press"},
             Case{{8, 5}, 0.1f, 15, true, false, "a 15 px slide does not"},
             Case{{4, 3}, 0.1f, 0, false, false, "the own cell never walks"},
             Case{{4, 3}, 0.9f, 0, false, false, "nor opens a look"},
             Case{{1, 0}, 0.1f, 0, true, false, "a wall walks next to it"},
         }) {
        Pointer p;
        p.tap(k.cell, k.held, k.slide);
        EXPECT_EQ(!p.walks.empty(), k.walks) << k.why;
        EXPECT_EQ(!p.long_presses.empty(), k.long_press) << k.why;
        EXPECT_EQ(p.sounds.size(), k.long_press ? 1u : 0u) << k.why;
        EXPECT_TRUE(p.acted.empty()) << k.why;
        EXPECT_FALSE(p.mark) << k.why;
        EXPECT_EQ(p.in._press_index, -1) << k.why;
    }
}

TEST(WorldInput, HintAndHoldMarkFollowAPress) {
    Pointer p;
    p.in.hold_step(0, p.ms);
    p.in.press(WorldInput::MOUSE_ID, {8, 5}, {100, 100});
    p.frames(0.1f);
    // The hint waits longer than the mark: at 0.1 s the mark is already up, and the hint follows
    // by 0.2 s, so a quick tap leaves the avatar's hint alone.
    EXPECT_TRUE(p.hints.empty());
    EXPECT_TRUE(p.mark);
    p.frames(0.1f);
    EXPECT_EQ(p.hints, std::vector<std::string>{"Hold to retile\u2026"});  // once
    p.frames(0.1f);
    EXPECT_EQ(p.hints.size(), 1u);
    EXPECT_NEAR(p.mark_progress.back(), 0.3f / 0.6f, 0.05f);
    for (size_t i = 1; i < p.mark_progress.size(); ++i) EXPECT_GT(p.mark_progress[i], p.mark_progress[i - 1]);
    p.in.release(WorldInput::MOUSE_ID);
    EXPECT_EQ(p.hints.back(), "(own)");  // the avatar's hint comes back
    p.frames(DT);
    EXPECT_FALSE(p.mark);
    // An editor that refuses: no sound.
    Pointer r;
    r.editor_accepts = false;
    // 0.7 s is past the long press, so the hook is asked and its refusal is what keeps the sound
    // away.
    r.tap({8, 5}, 0.7f);
    EXPECT_TRUE(r.sounds.empty());
}

TEST(WorldInput, AnActingTapHoldsAndRepeats) {
    Pointer p;
    p.in.hold_step(0, p.ms);
    // The act happens on the press, without waiting for the release. Keeping the finger down then
    // counts towards a hold, which begins between 0.2 and 0.3 s.
    EXPECT_TRUE(p.in.press(0, {5, 2}, {}));  // the rock next to the player
    EXPECT_EQ(p.acted, std::vector<Cell>{Cell(5, 2)});
    p.frames(0.2f);
    EXPECT_FALSE(p.in.held());
    // Cell (-1, -1) means that no cell is held. It is reported while the hold is still too short
    // as well as after it ends.
    EXPECT_EQ(p.touch_cells.back(), Cell(-1, -1));
    p.frames(0.1f);
    EXPECT_TRUE(p.in.held());
    EXPECT_EQ(p.touch_cells.back(), Cell(5, 2));
    // No press was started: the release does not walk.
    p.in.release(0);
    EXPECT_EQ(p.touch_cells.back(), Cell(-1, -1));
    EXPECT_TRUE(p.walks.empty());
    // Enter holds the same way until Enter is let go.
    p.in.enter_hold({5, 2});
    p.frames(0.3f);
    EXPECT_TRUE(p.in.held());
    p.in.release(0);  // another pointer's release
    EXPECT_TRUE(p.in.held());
    p.in.enter_release();
    EXPECT_FALSE(p.in.held());
}

TEST(WorldInput, AFrameGapClearsAStaleHoldAndPress) {
    Pointer p;
    p.in.hold_step(0, p.ms);
    p.in.press(0, {5, 2}, {});
    p.frames(0.3f);
    ASSERT_TRUE(p.in.held());
    p.ms += 600;  // the pause menu was open; the release was never seen
    p.in.hold_step(DT, p.ms);
    EXPECT_FALSE(p.in.held());
    EXPECT_EQ(p.touch_cells.back(), Cell(-1, -1));
    // The same for a press: no long press fires after the gap.
    p.in.press(1, {8, 5}, {});
    p.frames(0.4f);
    p.ms += 501;
    // 0.4 s and 0.5 s make 0.9 s, past the 0.6 s of a long press, so the press would fire here if
    // the gap had not dropped it.
    p.frames(0.5f);
    EXPECT_TRUE(p.long_presses.empty());
    // 500 ms exactly is no gap.
    Pointer q;
    q.in.hold_step(0, q.ms);
    q.in.press(0, {5, 2}, {});
    q.ms += 500;
    // The limit is exclusive: 500 passes and 501 does not. A dt of 0.3 s covers the hold time in
    // this single step, so held() can be checked at once.
    q.in.hold_step(0.3f, q.ms);
    EXPECT_TRUE(q.in.held());
}

TEST(WorldInput, TouchMarginAndWheel) {
    const std::vector<eng::Rect2> controls = {{100, 300, 200, 40}};
    struct Case {
        Vec2 p;
        bool blocked;
    };
    // The margin is 18 px and its edge still blocks: left 100 - 18 = 82, top 300 - 18 = 282, right
    // 300 + 18 = 318, bottom 340 + 18 = 358. The point (318, 358) shows that the corners of the
    // margin are square, not rounded.
    for (const Case& k : {Case{{150, 320}, true}, Case{{82, 320}, true}, Case{{81.5f, 320}, false},
                          Case{{150, 282}, true}, Case{{150, 281}, false}, Case{{318, 358}, true},
                          Case{{319, 358}, false}}) {
        EXPECT_EQ(WorldInput::touch_blocked(k.p, controls), k.blocked) << k.p.x << "," << k.p.y;
    }
    EXPECT_FALSE(WorldInput::touch_blocked({0, 0}, {}));
    using W = WorldInput::Wheel;
    EXPECT_EQ(WorldInput::wheel(1, false), W::slot_back);
    EXPECT_EQ(WorldInput::wheel(-1, false), W::slot_forward);
    EXPECT_EQ(WorldInput::wheel(1, true), W::zoom_in);
    // The sign decides, not the amount: -2 gives a single zoom_out.
    EXPECT_EQ(WorldInput::wheel(-2, true), W::zoom_out);
    EXPECT_EQ(WorldInput::wheel(0, true), W::none);
}

TEST(WorldInput, LongPressTargets) {
    const Json floor = Json::parse(R"(["legend", "."])");
    const Json wild = Json::parse(R"(["monsters", "blob"])");
    const Json player = Json::parse(R"(["player", ""])");
    LongPressCase plain;
    LongPressCase acting;
    acting.can_act = true;
    // Copied from acting, so it shows that force wins over can_act. The player as target is
    // refused even then.
    LongPressCase forced = acting;
    forced.force = true;
    LongPressCase paused;
    paused.paused = true;
    LongPressCase editor;
    editor.editor_open = true;
    LongPressCase outside;
    outside.inside = false;
    EXPECT_EQ(long_press_target(plain, floor), floor);
    EXPECT_EQ(long_press_target(acting, wild), Json::array());  // the tap fights instead
    EXPECT_EQ(long_press_target(forced, wild), wild);           // a right-click opens it
    EXPECT_EQ(long_press_target(plain, player), Json::array());
    EXPECT_EQ(long_press_target(forced, player), Json::array());
    EXPECT_EQ(long_press_target(paused, floor), Json::array());
    EXPECT_EQ(long_press_target(editor, floor), Json::array());
    EXPECT_EQ(long_press_target(outside, floor), Json::array());
    EXPECT_EQ(long_press_target(plain, Json::array()), Json::array());
}

TEST(WorldInput, KeyTable) {
    using A = WorldInput::KeyAct;
    struct Case {
        int key;
        uint16_t mods;
        bool editor;
        // Index of the spell that matches the key, -1 for none. It is passed in, and a cast hands
        // it back as the match's index.
        int spell;
        A act;
        int index;
        bool consumed;
    };
    // Slots count from 0, so key 1 gives 0 and key 9 gives 8, and neither Ctrl nor an open editor
    // stops them. act and consumed are checked apart, because a key can match an action without
    // being consumed.
    for (const Case& k : {
             Case{SDLK_1, 0, false, -1, A::select_slot, 0, true},
             Case{SDLK_9, KMOD_LCTRL, true, -1, A::select_slot, 8, true},
             Case{SDLK_RETURN, 0, false, -1, A::enter, -1, true},
             Case{SDLK_KP_ENTER, 0, false, -1, A::enter, -1, true},
             Case{SDLK_RETURN, KMOD_LALT, false, -1, A::none, -1, false},
             Case{SDLK_q, 0, false, -1, A::use_selected, -1, true},
             Case{SDLK_z, 0, false, 0, A::cast, 0, true},
             Case{SDLK_z, 0, true, 0, A::none, -1, false},       // not while editing
             Case{SDLK_z, KMOD_LCTRL, false, 0, A::none, -1, false},
             Case{SDLK_t, 0, false, -1, A::throw_trap, -1, true},
             Case{SDLK_t, 0, true, -1, A::none, -1, false},
             Case{SDLK_m, 0, true, -1, A::open_map, -1, true},
             Case{SDLK_EQUALS, 0, false, -1, A::zoom_in, -1, false},  // the zoom keys pass the key on
             Case{SDLK_KP_MINUS, 0, false, -1, A::zoom_out, -1, false},
             Case{SDLK_e, 0, false, -1, A::none, -1, false},          // "interact" is the avatar's
         }) {
        const WorldInput::KeyMatch m = WorldInput::key_action(k.key, k.mods, k.editor, k.spell);
        EXPECT_EQ(m.act, k.act) << k.key;
        EXPECT_EQ(m.index, k.index) << k.key;
        EXPECT_EQ(m.consumed, k.consumed) << k.key;
    }
}

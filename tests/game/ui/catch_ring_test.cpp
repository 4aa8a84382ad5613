/*
 * These tests drive a CatchRing inside a small tree. Time is moved on by hand and input is pushed
 * in, and the tests then check the quality handed to the callback, the message sent and what the
 * game node still hears. The rig puts the ring under a Game node, opens it at a fixed point and
 * keeps the callback that the ring reports to. An open ring pauses the tree, and a throw or a
 * cancel closes it and lifts the pause. The last test draws the ring off screen and reads colours
 * back at points worked out from its centre.
 */
#include "ui/catch_ring.hpp"

#include <gtest/gtest.h>

#include "core/catch.hpp"
#include "engine/input/event.hpp"
#include "engine/input/keys.hpp"
#include "screen_fixture.hpp"
#include "support/offscreen.hpp"

namespace {

using eng::InputEvent;
using eng::InputKind;

// Records what reaches the game past the controls.
struct Game : eng::Node2D {
    // In order of arrival. The menu check comes first, so a key press that carries the menu action
    // is noted as "menu" and not "other"; releases leave no entry.
    std::vector<std::string> heard;
    bool unhandled_input(const InputEvent& e) override {
        if (e.is_action_pressed("menu")) heard.push_back("menu");
        else if (e.pressed) heard.push_back("other");
        return false;
    }
};

// Without arguments this is a fresh press that carries no action, which is the plain throw.
InputEvent key(bool pressed = true, bool echo = false, std::vector<eng::ActionMatch> actions = {}) {
    InputEvent e;
    e.kind = InputKind::key;
    e.key = 'x';
    e.pressed = pressed;
    e.echo = echo;
    e.actions = std::move(actions);
    return e;
}

// Sets pressed for each kind, even motion, so when a motion event does not throw it is because of
// its kind and not the flag.
InputEvent of_kind(InputKind k) {
    InputEvent e;
    e.kind = k;
    e.pressed = true;
    e.x = 50;
    e.y = 50;
    e.button = 1;
    e.pad = 0;
    return e;
}

struct RingRig : test::ScreenFixture {
    const eng::Json combat = eng::Json::parse(R"({"catch_ring": {"shrink_s": 1.1, "sweet": 0.22}})");
    Game* game = nullptr;
    CatchRing* ring = nullptr;
    // The rig owns the callback. Resetting this pointer is how a test plays an owner that has let
    // go.
    std::shared_ptr<CatchRing::Done> done;
    std::vector<double> got;
    std::vector<std::string> said;
    eng::Connection link;

    RingRig() {
        game = static_cast<Game*>(tree.root()->add_child(std::make_unique<Game>()));
        auto r = std::make_unique<CatchRing>(&combat, &gs());
        r->world = game;
        ring = static_cast<CatchRing*>(game->add_child(std::move(r)));
        done = std::make_shared<CatchRing::Done>([this](double q) { got.push_back(q); });
        link = gs().message.connect([this](const std::string& m) { said.push_back(m); });
    }
    // Steps by zero seconds, so the ring is in place but still at full size when a test starts its
    // own timing.
    void open() {
        ring->open({100, 80}, done);
        tree.step(0);
        ui.layout();
    }
    // The zero step handles the event without moving the ring on, so quality depends only on the
    // time stepped before.
    void send(const InputEvent& e) {
        tree.push_input(e);
        tree.step(0);
    }
};

TEST(CatchRing, PressTimeGivesQualityAndWord) {
    struct Case {
        double t, quality;
        const char* word;
    };
    // With a shrink of 1.1 s the size is 1 - t / 1.1, and the expected quality is (1 - size) / (1
    // - 0.22), held at 1 inside the gold. At 0.3 s the size is 0.727 and the quality 0.273 / 0.78
    // = 0.35. At 0.86 s the size is 0.218, just inside the gold. At 1.12 s a new cycle is 0.02 s
    // old, giving about 0.02.
    const Case cases[] = {
        {0.0, 0.0, "Okay"},     {0.3, 0.35, "Good"},      {0.429, 0.5, "Good"},  {0.6, 0.70, "Great!"},
        {0.86, 1.0, "Perfect!"}, {1.09, 1.0, "Perfect!"}, {1.12, 0.03, "Okay"},  // the next cycle
    };
    for (const Case& c : cases) {
        RingRig r;
        r.open();
        EXPECT_TRUE(r.tree.paused());
        r.tree.step(c.t);  // the ring runs while the game is paused
        EXPECT_EQ(r.ring->in_gold(), c.quality == 1.0) << c.t;
        r.send(key());
        ASSERT_EQ(r.got.size(), 1u) << c.t;
        EXPECT_NEAR(r.got[0], c.quality, 0.01) << c.t;
        EXPECT_EQ(Catch::ring_word(r.got[0]), c.word) << c.t;
        EXPECT_FALSE(r.ring->showing());
        EXPECT_FALSE(r.tree.paused());
    }
}

TEST(CatchRing, EveryPressKindThrowsButRepeatsReleasesAndMotionDoNot) {
    for (InputKind k : {InputKind::touch, InputKind::mouse_button, InputKind::key, InputKind::pad_button}) {
        RingRig r;
        r.open();
        r.send(of_kind(k));
        EXPECT_EQ(r.got.size(), 1u) << int(k);
        EXPECT_FALSE(r.ring->showing());
    }
    // All four events go to one open ring, so the checks at the end fail if even one of them
    // throws.
    RingRig r;
    r.open();
    r.send(key(true, true));
    r.send(key(false));
    InputEvent motion = of_kind(InputKind::mouse_motion);
    r.send(motion);
    InputEvent up = of_kind(InputKind::mouse_button);
    up.pressed = false;
    r.send(up);
    EXPECT_TRUE(r.got.empty());
    EXPECT_TRUE(r.ring->showing());
    EXPECT_TRUE(r.tree.paused());
}

TEST(CatchRing, CancelKeepsTheTrapAndTheMenuPressTravelsOn) {
    struct Case {
        const char* action;
        const char* heard;
    };
    // Both actions close the ring and both presses go on to the game. The game notes ui_cancel as
    // "other" because it only knows the menu action by name.
    for (const Case& c : {Case{"ui_cancel", "other"}, Case{"menu", "menu"}}) {
        RingRig r;
        r.open();
        r.send(key(true, false, {{c.action, true, 1, false}}));
        EXPECT_FALSE(r.ring->showing()) << c.action;
        EXPECT_FALSE(r.tree.paused());
        EXPECT_TRUE(r.got.empty());
        EXPECT_EQ(r.said, std::vector<std::string>{CatchRing::CANCELLED});
        EXPECT_EQ(r.game->heard, std::vector<std::string>{c.heard});
    }
    // Only the menu action, injected: the same.
    RingRig r;
    r.open();
    InputEvent menu;
    menu.kind = InputKind::action;
    menu.action = "menu";
    menu.pressed = true;
    r.send(menu);
    EXPECT_FALSE(r.ring->showing());
    EXPECT_EQ(r.game->heard, std::vector<std::string>{"menu"});
    // A closed ring ignores everything; a second cancel says nothing.
    r.ring->cancel();
    r.send(key());
    EXPECT_EQ(r.said.size(), 1u);
    EXPECT_TRUE(r.got.empty());
}

TEST(CatchRing, NoCallbackOnceItsOwnerLetGo) {
    RingRig r;
    r.open();
    r.done.reset();
    r.send(key());
    EXPECT_FALSE(r.ring->showing());
    EXPECT_FALSE(r.tree.paused());
    // Opened again, it starts at full size.
    r.done = std::make_shared<CatchRing::Done>([&](double q) { r.got.push_back(q); });
    // Time passes while the ring is closed, so the full size below comes from open() and not from
    // a clock that stood still.
    r.tree.step(0.5);
    r.open();
    EXPECT_DOUBLE_EQ(r.ring->size(), 1.0);
    r.send(key());
    // One value only: the press made after the owner let go added nothing, and the second came at
    // full size, which is quality 0.
    EXPECT_EQ(r.got, std::vector<double>{0.0});
}

TEST(CatchRing, CentresOnTheTargetsScreenPoint) {
    RingRig r;
    r.game->position = {-30, 10};  // the world scrolled
    r.open();
    // The target at (100, 80) plus the world's offset of (-30, 10) gives (70, 90).
    EXPECT_FLOAT_EQ(r.ring->centre().x, 70);
    EXPECT_FLOAT_EQ(r.ring->centre().y, 90);
}

}  // namespace

namespace {

// Whether some pixel in the box around p is near the colour.
bool ink_near(const eng::Image& img, eng::Vec2 p, int r, int g, int b, int box = 2) {
    // The default box of 2 looks at 5 by 5 pixels, which allows for thin or smoothed lines; a box
    // of 0 tests the one pixel at p.
    for (int y = int(p.y) - box; y <= int(p.y) + box; ++y)
        for (int x = int(p.x) - box; x <= int(p.x) + box; ++x)
            if (test::near(img.get(x, y), r, g, b, 40)) return true;
    return false;
}

TEST(CatchRingDraw, WhiteOutsideTheGoldAndGreenInsideIt) {
    RingRig r;
    // Black matters for the disc check: gold at 35 % over black is 255 * 0.35 = 89, 204 * 0.35 =
    // 71 and 51 * 0.35 = 18.
    r.tree.clear_color = eng::Color{0, 0, 0, 1};
    r.open();
    test::Offscreen off(640, 360);
    ASSERT_TRUE(off.ok());
    const eng::Vec2 c = r.ring->centre();
    r.tree.draw(off.canvas);
    eng::Image img = off.read();
    // The picture is only for looking at; no check depends on the variable being set.
    if (const char* dir = std::getenv("QUARROW_UI_SHOTS")) img.save_png(std::string(dir) + "/ring_out.png");
    EXPECT_TRUE(ink_near(img, c + eng::Vec2{44, 0}, 255, 255, 255)) << "the full ring, white";
    EXPECT_TRUE(ink_near(img, c + eng::Vec2{0, -44 * 0.22f}, 255, 204, 51)) << "the gold outline";
    EXPECT_TRUE(ink_near(img, c, 89, 71, 18, 0)) << "the gold disc at 35 %";
    EXPECT_FALSE(ink_near(img, c + eng::Vec2{0, 60}, 255, 255, 255)) << "nothing outside the ring";

    r.tree.step(0.9);  // size 0.18: inside the gold
    r.tree.draw(off.canvas);
    img = off.read();
    if (const char* dir = std::getenv("QUARROW_UI_SHOTS")) img.save_png(std::string(dir) + "/ring_in.png");
    // The size is 1 - 0.9 / 1.1 = 0.18, so the ring is about 8 px in radius, within the gold
    // outline at 44 * 0.22 = 9.7 px.
    const float in = 44 * float(r.ring->size());
    EXPECT_TRUE(ink_near(img, c + eng::Vec2{in, 0}, 102, 255, 102)) << "the ring turns green in the gold";
    EXPECT_FALSE(ink_near(img, c + eng::Vec2{44, 0}, 255, 255, 255));
}

}  // namespace

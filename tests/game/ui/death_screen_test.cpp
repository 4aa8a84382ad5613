// The death screen's timeline on a tree stepped by hand, over a world that records what it is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/death_screen.hpp"

using eng::Json;

namespace {

// Stands in for the game world and writes down each command in the order it arrives, so tests can
// check both order and count. display, frames and sprite are set by the test to choose how the
// death plays out.
struct LogWorld final : DeathWorld {
    bool display = true;
    int frames = 0;
    eng::Node2D* sprite = nullptr;
    std::vector<std::string> log;
    bool has_display() const override { return display; }
    void respawn() override { log.push_back("respawn"); }
    void go_menu() override { log.push_back("menu"); }
    void vibrate(const Json& p) override { log.push_back("vibrate " + p.dump()); }
    void shake(float px, double s) override { log.push_back(eng::strf("shake %g %g", px, s)); }
    eng::Node2D* player_sprite() override { return sprite; }
    int death_frames() override { return frames; }
    void show_death_frame(int i) override { log.push_back(eng::strf("frame %d", i)); }
    void clear_death() override { log.push_back("clear"); }
    // Counts lines that match in full, so "frame 1" does not match "frame 10".
    int count(const std::string& s) const { return int(std::count(log.begin(), log.end(), s)); }
};

struct DeathFixture : test::ScreenFixture {
    std::shared_ptr<LogWorld> world = std::make_shared<LogWorld>();
    // The screen gets a pointer to this value, so a test can replace it after construction, as
    // long as it does so before the death is shown.
    Json feel = Json::object();
    DeathScreen* screen = nullptr;
    explicit DeathFixture(bool display = true) {
        world->display = display;
        world->sprite = tree.root()->add<eng::Node2D>("Hero");
        screen = static_cast<DeathScreen*>(tree.root()->add_child(std::make_unique<DeathScreen>(world, &feel)));
    }
    void run(double seconds, double dt = 1.0 / 60) {
        // The small margin keeps rounding in the summed steps from adding a frame: 0.5 s is meant
        // to be 30 steps.
        for (double t = 0; t < seconds - 1e-9; t += dt) tree.step(dt);
    }
    // Hands the event straight to the screen and returns whether the screen took it.
    bool press(eng::InputKind kind, bool echo = false) {
        eng::InputEvent e;
        e.kind = kind;
        e.pressed = true;
        e.echo = echo;
        return screen->input(e);
    }
};

}  // namespace

TEST(DeathScreenFeel, BadTimingsTakeDefaults) {
    // Too large and negative are treated differently: a red of 3 is capped at 1.0, while -0.5
    // falls back to 0.55. A value of the wrong type, such as the text or the object here, also
    // takes the default, and the valid 2 is kept.
    const auto f = DeathScreen::Feel::from(Json::parse(
        R"({"death_red": 3, "death_hold_s": -1, "death_shake_px": "x", "death_tap_after_s": 2, "death_vibrate_ms": {}})"));
    EXPECT_DOUBLE_EQ(f.red, 1.0);
    EXPECT_DOUBLE_EQ(f.hold_s, 0.5);
    EXPECT_DOUBLE_EQ(f.shake_px, 5);
    EXPECT_DOUBLE_EQ(f.tap_after_s, 2);
    EXPECT_EQ(f.vibrate, Json::parse("[350, 120, 500]"));
    EXPECT_DOUBLE_EQ(DeathScreen::Feel::from(Json::parse(R"({"death_red": -0.5})")).red, 0.55);
}

TEST(DeathScreenTimeline, AdventurerWakesBehindTheDarkThenTapCloses) {
    DeathFixture f;
    f.screen->show_death(Json::parse(R"({"name": "Slime", "level": 4})"));
    ASSERT_TRUE(f.screen->showing());
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.screen->title_label()->text(), "YOU DIED");
    EXPECT_EQ(f.screen->who_label()->text(), "Slime (Lv 4) beat you.");
    EXPECT_EQ(f.screen->tap_label()->text(), "Tap to wake up at camp");
    // Both are sent by show_death itself, before any frame has run.
    EXPECT_EQ(f.world->log, (std::vector<std::string>{"vibrate [350,120,500]", "shake 5 0.5"}));
    EXPECT_FLOAT_EQ(f.screen->title_label()->scale().x, 1.6f);

    // A second death while shown changes nothing.
    f.screen->show_death(Json::object(), "other");
    EXPECT_EQ(f.screen->who_label()->text(), "Slime (Lv 4) beat you.");

    f.run(0.5);
    EXPECT_GT(f.world->sprite->rotation, 1.0f);  // no death frames: the sprite turns
    EXPECT_EQ(f.world->count("frame 0"), 0);

    // Until the tap line, presses are swallowed and close nothing; the wake comes before the who line.
    bool respawned_before_who = false;
    // Four simulated seconds are the upper limit, so a timeline that never gets ready ends the
    // loop and fails the assertion after it.
    for (int i = 0; i < 60 * 4 && !f.screen->ready(); ++i) {
        EXPECT_TRUE(f.press(eng::InputKind::mouse_button));
        f.tree.step(1.0 / 60);
        if (f.screen->who_label()->modulate.a > 0 && !respawned_before_who)
            respawned_before_who = f.world->count("respawn") == 1;
        EXPECT_TRUE(f.screen->showing());
    }
    ASSERT_TRUE(f.screen->ready());
    EXPECT_TRUE(respawned_before_who);
    EXPECT_EQ(f.world->count("respawn"), 1);
    // The turned sprite is upright again by the time the player can tap.
    EXPECT_FLOAT_EQ(f.world->sprite->rotation, 0);
    EXPECT_NEAR(f.screen->tap_label()->modulate.a, 1, 1e-6);
    EXPECT_NEAR(f.screen->dark_layer()->modulate.a, 0.88, 1e-6);

    EXPECT_FALSE(f.press(eng::InputKind::key, true)) << "a held key's repeat is no press";
    EXPECT_TRUE(f.screen->showing());
    EXPECT_TRUE(f.press(eng::InputKind::key));
    // The tap starts a fade rather than hiding the screen at once: it is still visible after 0.3 s
    // and gone, with the tree running again, by 0.4 s.
    f.run(0.3);
    EXPECT_TRUE(f.screen->visible());
    f.run(0.1);
    EXPECT_FALSE(f.screen->visible());
    EXPECT_FALSE(f.screen->showing());
    EXPECT_FALSE(f.tree.paused());
    EXPECT_EQ(f.world->count("menu"), 0);
}

TEST(DeathScreenTimeline, DeathFramesAndFeelTimings) {
    DeathFixture f;
    // Set before the death is shown; with frames to play, the sprite is not turned.
    f.world->frames = 4;
    f.feel = Json::parse(R"({"death_hold_s": 0, "death_tap_after_s": 0})");
    f.screen->show_death(Json::object());
    EXPECT_EQ(f.screen->who_label()->text(), "You ran out of health.");
    f.run(0.8);
    // Exactly once each: a frame is sent when it changes, not on each step.
    for (const char* frame : {"frame 0", "frame 1", "frame 2", "frame 3"}) EXPECT_EQ(f.world->count(frame), 1) << frame;
    EXPECT_FLOAT_EQ(f.world->sprite->rotation, 0);
    f.run(2.2);  // 3.78 s with the default waits, 1.3 s less without them
    // 3.0 s have passed, past the shortened 2.48 s but short of the default 3.78 s, so this holds
    // only if both zero waits were accepted.
    EXPECT_TRUE(f.screen->ready());
    EXPECT_EQ(f.world->count("clear"), 1);
}

TEST(DeathScreenTimeline, HardcoreEndsOnTheMenuWithoutWaking) {
    DeathFixture f;
    f.screen->show_hardcore_over(Json::parse(R"({"run": 2, "level": 40, "seconds": 125, "killer": "Wolf"})"));
    EXPECT_TRUE(f.screen->leaves_to_menu());
    EXPECT_EQ(f.screen->title_label()->text(), "HARDCORE RUN OVER");
    EXPECT_EQ(f.screen->who_label()->text(), "Wolf beat you.");
    // 125 s is 2 min 5 s, and the seconds are left out.
    EXPECT_EQ(f.screen->sub_label()->text(), "Run #2   Total level 40   Alive 2m");
    EXPECT_EQ(f.screen->tap_label()->text(), "Tap to return to the main menu");
    f.run(4);
    ASSERT_TRUE(f.screen->ready());
    EXPECT_EQ(f.world->count("respawn"), 0);
    EXPECT_TRUE(f.press(eng::InputKind::touch));
    // No frame runs between the press and these checks: the way to the menu hides the screen and
    // lifts the pause at once, without the fade used for waking at camp.
    EXPECT_EQ(f.world->count("menu"), 1);
    EXPECT_FALSE(f.screen->visible());
    EXPECT_FALSE(f.tree.paused());
}

TEST(DeathScreenTimeline, HeadlessActsAtOnce) {
    DeathFixture f(false);
    f.screen->show_death(Json::object());
    // With no display there is no timeline, vibration or shake, and no step is needed: the outcome
    // follows inside the call.
    EXPECT_EQ(f.world->log, std::vector<std::string>{"respawn"});
    // The first death left nothing showing, so this one is not ignored as a second death would be
    // on a visible screen.
    f.screen->show_hardcore_over(Json::parse(R"({"run": 1})"));
    EXPECT_EQ(f.world->log, (std::vector<std::string>{"respawn", "menu"}));
    EXPECT_FALSE(f.screen->visible());
    EXPECT_FALSE(f.tree.paused());
}

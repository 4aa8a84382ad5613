// The talk box driven by input events on a tree, as the player drives it.
#include <gtest/gtest.h>

#include "engine/input/event.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/talk_box.hpp"

namespace {

using Lines = std::vector<std::string>;

// Hears what the box passes on, as the game below it would.
struct Game : eng::Node {
    // Actions are kept by name and any other kind of event as "pointer", in order of arrival.
    std::vector<std::string> heard;
    bool unhandled_input(const eng::InputEvent& e) override {
        heard.push_back(e.kind == eng::InputKind::action ? e.action : "pointer");
        return true;
    }
};

// Sounds, close actions and the closed signal all go into the one log, so a test can check their
// order against each other and not just that each happened.
struct TalkFixture : test::ScreenFixture {
    Game* game = nullptr;
    TalkBox* box = nullptr;
    std::vector<std::string> log;
    eng::Connection link;
    TalkFixture() {
        game = static_cast<Game*>(tree.root()->add_child(std::make_unique<Game>()));
        box = static_cast<TalkBox*>(tree.root()->add_child(
            std::make_unique<TalkBox>([this](const std::string& s) { log.push_back("sound " + s); })));
        link = box->closed.connect([this] { log.push_back("closed"); });
    }
    // Sends the press alone; no release follows it.
    void action(const char* name) {
        eng::InputEvent e;
        e.kind = eng::InputKind::action;
        e.action = name;
        e.pressed = true;
        send(e);
    }
    // from_touch marks a mouse click that was made out of a touch, which the box has to tell from
    // a real one.
    void pointer(eng::InputKind kind, bool from_touch = false) {
        eng::InputEvent e;
        e.kind = kind;
        e.pressed = true;
        e.button = 1;
        e.from_touch = from_touch;
        const eng::Rect2 r = box->panel()->global_rect();  // on the panel itself
        e.x = r.x + r.w / 2;
        e.y = r.y + r.h / 2;
        send(e);
    }
    // Layout comes first so that the rects are current when the event is handled. One step per
    // event means its effects are in place when this returns.
    void send(const eng::InputEvent& e) {
        ui.layout();
        tree.push_input(e);
        tree.step(1.0 / 60);
    }
    // The callback keeps the bare pointer, so the text must outlive it; the string literals passed
    // here do.
    std::function<void()> note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST(TalkBox, OpensAlongTheBottomPausedWithItsSound) {
    TalkFixture f;
    f.box->open("Rue", {"one"}, nullptr);
    f.tree.step(1.0 / 60);
    f.ui.layout();
    EXPECT_TRUE(f.box->is_open());
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.box->speaker(), "Rue");
    EXPECT_EQ(f.box->text(), "one");
    EXPECT_EQ(f.log, Lines{"sound talk"});
    const eng::Rect2 r = f.box->panel()->global_rect();
    // On the 640 by 360 canvas this is x 16, y 276, 608 wide and 76 high: 16 pixels free at each
    // side and 8 below.
    EXPECT_EQ(r, (eng::Rect2{16, 360 - 8 - 76, 640 - 32, 76}));
    EXPECT_EQ(f.box->layer, 40);
}

TEST(TalkBox, InputTable) {
    // An empty shown_after means that the box must have closed. Otherwise only its last entry is
    // compared, after the whole play has run.
    struct Case {
        const char* why;
        Lines lines;
        std::function<void(TalkFixture&)> play;
        Lines shown_after;  // the text after each step of play
        Lines log;          // past the open's sound
        Lines passed_on;
    };
    // The names are captured by value, because the returned function runs long after the parameter
    // is gone.
    auto acts = [](std::vector<const char*> names) {
        return [names](TalkFixture& f) {
            for (const char* n : names) f.action(n);
        };
    };
    const Case cases[] = {
        {"three lines, two advances then a close", {"a", "b", "c"}, acts({"interact", "ui_accept", "interact"}),
         {}, {"action", "closed"}, {}},
        {"two advances show line three", {"a", "b", "c"}, acts({"interact", "ui_accept"}), {"c"}, {}, {}},
        {"Esc on line one still runs the action", {"a", "b", "c"}, acts({"ui_cancel"}), {}, {"action", "closed"}, {}},
        {"a move key closes and goes on to the game", {"a", "b"}, acts({"move_left"}), {}, {"action", "closed"},
         {"move_left"}},
        {"an empty list: the first advance closes", {}, acts({"interact"}), {}, {"action", "closed"}, {}},
        {"one tap with its emulated click advances once", {"a", "b", "c"},
         [](TalkFixture& f) {
             // Both events belong to one tap. Counting them separately would show "c" instead of
             // "b".
             f.pointer(eng::InputKind::touch);
             f.pointer(eng::InputKind::mouse_button, true);
         },
         {"b"}, {}, {}},
        {"a mouse click on the panel advances", {"a", "b"},
         [](TalkFixture& f) { f.pointer(eng::InputKind::mouse_button); }, {"b"}, {}, {}},
    };
    for (const Case& c : cases) {
        // Every row gets a fresh tree and box, so neither pause nor log carries over from the row
        // before.
        TalkFixture f;
        f.box->open("Rue", c.lines, f.note("action"));
        // An empty list still opens the box, with empty text, and waits for an advance.
        EXPECT_EQ(f.box->text(), c.lines.empty() ? "" : c.lines[0]) << c.why;
        // Drops the "sound talk" that open() logged, so each row lists only what its own play
        // causes.
        f.log.clear();
        c.play(f);
        EXPECT_EQ(f.log, c.log) << c.why;
        // The move key is the one input here that both closes the box and reaches the game; the
        // others are used up by the box.
        EXPECT_EQ(f.game->heard, c.passed_on) << c.why;
        EXPECT_EQ(f.box->is_open(), !c.shown_after.empty()) << c.why;
        EXPECT_EQ(f.tree.paused(), f.box->is_open()) << c.why;
        if (!c.shown_after.empty()) EXPECT_EQ(f.box->text(), c.shown_after.back()) << c.why;
    }
}

TEST(TalkBox, ChainedCloseActionRunsItsOwnOnce) {
    TalkFixture f;
    // The close action opens the box again while the first close is still under way. The new
    // lines, pause and action must survive the rest of that close.
    f.box->open("Rue", {"offer"}, [&f] {
        f.log.push_back("first");
        f.box->open("Rue", {"thanks"}, f.note("second"));
    });
    f.log.clear();
    f.action("interact");
    EXPECT_TRUE(f.box->is_open());
    EXPECT_TRUE(f.tree.paused());
    EXPECT_EQ(f.box->text(), "thanks");
    // The closed signal comes after the action, so here it is sent while the box is already open
    // again. A listener cannot take the signal to mean that the box is shut.
    EXPECT_EQ(f.log, (Lines{"first", "sound talk", "closed"}));
    f.log.clear();
    f.action("interact");
    EXPECT_FALSE(f.box->is_open());
    // The second action runs once and "first" does not come back, so each action is used up by its
    // own close.
    EXPECT_EQ(f.log, (Lines{"second", "closed"}));
}

TEST(TalkBox, OpenWhileOpenStartsOverAndHiddenIgnoresInput) {
    TalkFixture f;
    f.box->open("Rue", {"a", "b"}, f.note("old"));
    f.action("interact");
    // The box is on "b" at this point. Opening again replaces speaker, lines and action, and
    // starts from the first line rather than the second.
    f.box->open("Bram", {"x", "y"}, f.note("new"));
    EXPECT_EQ(f.box->speaker(), "Bram");
    EXPECT_EQ(f.box->text(), "x");
    f.log.clear();
    f.action("ui_cancel");
    EXPECT_EQ(f.log, (Lines{"new", "closed"})) << "the replaced action never runs";
    // Advancing a closed box must do nothing: no action, no signal, and the log stays as it was.
    f.box->advance();
    f.action("interact");
    EXPECT_EQ(f.log, (Lines{"new", "closed"}));
    EXPECT_EQ(f.game->heard, Lines{"interact"}) << "a hidden box lets input by";
}

}  // namespace

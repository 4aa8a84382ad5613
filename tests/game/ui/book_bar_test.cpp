// The book bar over fake screens: opening, switching, closing by the strip, the X and the
// screens themselves, touch sizes, screens that refuse or are not there yet.
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "ui/book_bar.hpp"

using Lines = std::vector<std::string>;

namespace {

// A world screen as the bar sees it: a layer with a trimmed content box.
class FakeScreen : public eng::CanvasLayer, public BookScreen {
public:
    explicit FakeScreen(std::string name, bool refuses = false) : eng::CanvasLayer(20, name), refuses(refuses) {
        set_visible(false);
        trim = add<eng::Margin>("trim");
        trim->set_margins(8, 8, 8, 8);
    }
    void open() override {
        ++opens;
        if (!refuses) set_visible(true);
    }
    void close() override {
        ++closes;
        set_visible(false);
    }
    bool shown() const override { return visible(); }
    void set_book_offset(eng::Vec2 o) override { offset = o; }
    eng::Control* book_trim() override { return trim; }
    eng::Node* book_node() override { return this; }
    int trim_bottom() const { return trim->get_theme_constant("margin_bottom"); }

    bool refuses;
    eng::Margin* trim;
    int opens = 0, closes = 0;
};

struct BookFixture {
    test::UiFixture ui{640, 360};
    test::EventLog sounds;
    bool touch = false;
    BookBar* bar = nullptr;
    FakeScreen *bag = nullptr, *map = nullptr, *character = nullptr;
    int made = 0, asked = 0;

    explicit BookFixture(bool touch_screen = false) : touch(touch_screen) {
        bag = ui.tree.root()->add<FakeScreen>("Bag");
        map = ui.tree.root()->add<FakeScreen>("Map");
        character = ui.tree.root()->add<FakeScreen>("Character", true);
        bar = ui.tree.root()->add<BookBar>(BookBar::Env{&sounds, [this] { return touch; }});
        // Screens may be set after the bar is in the tree; the map is made on first use.
        bar->set_screens({{"bag", [this] { return static_cast<BookScreen*>(bag); }},
                          {"map", [this] {
                               ++made;
                               return static_cast<BookScreen*>(map);
                           }},
                          {"character", [this] { return static_cast<BookScreen*>(character); }},
                          {"skills", [this] {
                               ++asked;
                               return static_cast<BookScreen*>(nullptr);
                           }}});
        ui.layout();
    }
    void frame() {
        ui.tree.step(1.0 / 60);
        ui.layout();
    }
    void click(eng::Control* c) {
        const eng::Rect2 r = c->global_rect();
        ui.mouse(r.x + r.w / 2, r.y + r.h / 2, true);
        ui.mouse(r.x + r.w / 2, r.y + r.h / 2, false);
    }
};

}  // namespace

TEST(BookBar, OpenSwitchAndCloseInOrder) {
    BookFixture f;
    EXPECT_FALSE(f.bar->visible());
    EXPECT_EQ(f.bar->current(), "");

    f.bar->open("bag");
    EXPECT_TRUE(f.bag->shown());
    EXPECT_TRUE(f.bar->visible());
    EXPECT_EQ(f.bag->offset, (eng::Vec2{0, 18}));
    EXPECT_EQ(f.bag->trim_bottom(), 26);
    EXPECT_TRUE(f.bar->tab_button("bag")->button_pressed());
    EXPECT_EQ(f.sounds.lines, Lines{"sound book_open"});

    // The map tab's button: the bag closes and settles, the map opens below the strip.
    f.sounds.clear();
    f.click(f.bar->tab_button("map"));
    EXPECT_FALSE(f.bag->shown());
    EXPECT_EQ(f.bag->offset, (eng::Vec2{0, 0}));
    EXPECT_EQ(f.bag->trim_bottom(), 8);
    EXPECT_TRUE(f.map->shown());
    EXPECT_EQ(f.map->offset, (eng::Vec2{0, 18}));
    EXPECT_EQ(f.bar->current(), "map");
    EXPECT_TRUE(f.bar->tab_button("map")->button_pressed());
    EXPECT_FALSE(f.bar->tab_button("bag")->button_pressed());
    EXPECT_EQ(f.sounds.lines, Lines{"sound book_tab"});
    EXPECT_EQ(f.made, 1);

    // The current tab's button does nothing; open() of it opens the screen again.
    f.sounds.clear();
    f.click(f.bar->tab_button("map"));
    EXPECT_EQ(f.map->opens, 1);
    EXPECT_TRUE(f.sounds.lines.empty());
    f.bar->open("map");
    EXPECT_EQ(f.map->opens, 2);
    EXPECT_EQ(f.sounds.lines, Lines{"sound book_tab"});
    EXPECT_EQ(f.made, 1);

    // X closes the screen and the bar.
    f.sounds.clear();
    f.click(f.bar->close_button());
    EXPECT_FALSE(f.map->shown());
    EXPECT_EQ(f.map->offset, (eng::Vec2{0, 0}));
    EXPECT_FALSE(f.bar->visible());
    EXPECT_EQ(f.bar->current(), "");
    EXPECT_FALSE(f.bar->tab_button("map")->button_pressed());
    EXPECT_EQ(f.sounds.lines, Lines{"sound book_close"});

    // Opening again after a close is a fresh open.
    f.sounds.clear();
    f.bar->open("map");
    EXPECT_EQ(f.sounds.lines, Lines{"sound book_open"});
}

TEST(BookBar, TheCloseStripTakesRealPressesOnly) {
    BookFixture f;
    f.bar->open("bag");
    f.frame();
    f.sounds.clear();
    // A press on the strip beside the tabs; a click made from a touch is ignored.
    const eng::Rect2 tabs = f.bar->tab_row()->global_rect();
    ASSERT_GT(tabs.x, 10);
    f.ui.mouse(5, 5, true, 1, true);
    f.ui.mouse(5, 5, false, 1, true);
    f.ui.mouse(5, 5, true, 3);
    f.ui.mouse(5, 5, false, 3);
    EXPECT_TRUE(f.bag->shown());
    EXPECT_TRUE(f.sounds.lines.empty());
    // Below the strip is not the strip.
    f.ui.mouse(5, 20, true);
    f.ui.mouse(5, 20, false);
    EXPECT_TRUE(f.bag->shown());

    f.ui.mouse(5, 5, true);
    EXPECT_FALSE(f.bag->shown());
    EXPECT_FALSE(f.bar->visible());
    EXPECT_EQ(f.sounds.lines, Lines{"sound book_close"});

    // A finger counts too.
    f.bar->open("bag");
    eng::InputEvent t;
    t.kind = eng::InputKind::touch;
    t.pressed = true;
    t.x = 630, t.y = 4;
    f.ui.send(t);
    EXPECT_FALSE(f.bag->shown());
}

TEST(BookBar, AScreenClosingItselfHidesTheBarSilentlyNextFrame) {
    BookFixture f;
    f.bar->open("bag");
    f.sounds.clear();
    f.ui.tree.set_paused(true);  // the bar runs while paused
    f.bag->close();
    EXPECT_TRUE(f.bar->visible());
    f.frame();
    EXPECT_FALSE(f.bar->visible());
    EXPECT_EQ(f.bar->current(), "");
    EXPECT_EQ(f.bag->offset, (eng::Vec2{0, 0}));
    EXPECT_EQ(f.bag->trim_bottom(), 8);
    EXPECT_TRUE(f.sounds.lines.empty());
}

TEST(BookBar, RefusingScreensAndTabsWithoutAScreen) {
    BookFixture f;
    // The character screen refuses: it stays closed, the bar hidden, the tab cleared next frame.
    f.bar->open("character");
    EXPECT_EQ(f.character->opens, 1);
    EXPECT_FALSE(f.bar->visible());
    EXPECT_EQ(f.bar->current(), "character");
    EXPECT_EQ(f.character->offset, (eng::Vec2{0, 0}));
    EXPECT_FALSE(f.bar->tab_button("character")->button_pressed());
    f.frame();
    EXPECT_EQ(f.bar->current(), "");
    EXPECT_TRUE(f.sounds.lines.empty());

    // Refusing while another tab is open: that one closes, the bar hides.
    f.bar->open("bag");
    f.bar->open("character");
    EXPECT_FALSE(f.bag->shown());
    EXPECT_FALSE(f.bar->visible());

    // A tab whose maker gives nothing yet, and one the map lacks: unavailable, and the maker is
    // asked again each time.
    f.sounds.clear();
    EXPECT_FALSE(f.bar->has_tab("skills"));
    EXPECT_FALSE(f.bar->has_tab("skills"));
    EXPECT_EQ(f.asked, 2);
    EXPECT_FALSE(f.bar->has_tab("awards"));
    EXPECT_TRUE(f.bar->has_tab("bag"));
    f.bar->open("bag");
    f.sounds.clear();
    f.bar->open("skills");
    f.bar->open("awards");
    EXPECT_TRUE(f.bag->shown());
    EXPECT_EQ(f.bar->current(), "bag");
    EXPECT_TRUE(f.sounds.lines.empty());
    EXPECT_EQ(f.asked, 3);
}

TEST(BookBar, AFreedScreenIsMadeAgain) {
    BookFixture f;
    f.bar->open("map");
    f.bar->close();
    EXPECT_EQ(f.made, 1);
    f.map->queue_free();
    f.frame();
    f.map = f.ui.tree.root()->add<FakeScreen>("Map2");
    f.bar->open("map");
    EXPECT_EQ(f.made, 2);
    EXPECT_TRUE(f.map->shown());
}

TEST(BookBar, TouchShiftAndBareLabels) {
    for (bool touch : {false, true}) {
        BookFixture f(touch);
        EXPECT_EQ(f.bar->shift(), touch ? 38 : 18);
        EXPECT_EQ(f.bar->tab_button("bag")->text(), touch ? "Bag" : "Bag  [I]");
        EXPECT_EQ(f.bar->tab_button("skills")->text(), touch ? "Skills" : "Skills  [K]");
        EXPECT_EQ(f.bar->tab_button("drops")->text(), "Drops");
        EXPECT_EQ(f.bar->tab_button("character")->text(), "Character");
        f.bar->open("bag");
        f.ui.layout();
        EXPECT_EQ(f.bag->offset, (eng::Vec2{0, touch ? 38.0f : 18.0f}));
        EXPECT_EQ(f.bar->close_strip()->global_rect().h, touch ? 38 : 18);
        const eng::Vec2 tab = f.bar->tab_button("bag")->size(), x = f.bar->close_button()->size();
        EXPECT_GE(tab.x, 58);
        EXPECT_GE(tab.y, touch ? 48 : 28);
        EXPECT_GE(x.x, touch ? 48 : 34);
        EXPECT_GE(x.y, touch ? 48 : 28);
        for (const BookBar::Tab& t : BookBar::TABS)
            EXPECT_EQ(f.bar->tab_button(t.id)->focus_mode, eng::FocusMode::none) << t.id;
        // The tabs sit centred at the top.
        const eng::Rect2 row = f.bar->tab_row()->global_rect();
        EXPECT_EQ(row.y, 0);
        EXPECT_NEAR(row.x + row.w / 2, 320, 1);
    }
}

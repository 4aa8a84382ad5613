/*
 * Checks the look and the helpers that the game's screens share: the theme built from theme.json,
 * cards that shrink to fit the canvas, first focus, touch scrolling and the removal of nodes. The
 * theme is bound globally, so ThemeBind sets it for one test and clears it afterwards. CardScreen
 * puts a card on a full-screen root over that binding, and its settle() must run before sizes or
 * positions are read. One test compares a drawn card pixel by pixel with a stored picture.
 */
#include "ui/ui_theme.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/settings.hpp"
#include "engine/render/image.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/util/color.hpp"
#include "support/offscreen.hpp"
#include "support/temp_dir.hpp"
#include "engine/ui/ui_fixture.hpp"

namespace {

const std::string ROOT = QUARROW_SOURCE_DIR;

// The theme bound to a data folder (the shipped one unless told) with the game's font.
struct ThemeBind {
    // The settings live in this folder, so it is declared first and removed last.
    test::TempDir user;
    Settings settings{user.path()};
    explicit ThemeBind(const std::string& data = ROOT + "/data") {
        UiThemeEnv env;
        env.data_dir = data;
        // The root stays the source tree even when the data folder is a temporary one, so a font
        // path in a test's theme.json is still looked up from there.
        env.root_dir = ROOT;
        env.settings = &settings;
        UiTheme::use(std::move(env));
    }
    // The binding holds a pointer to the settings member. It is cleared here, in the destructor's
    // body, while the settings still exist; the default theme is global too and would otherwise
    // leak into the next test.
    ~ThemeBind() {
        UiTheme::use(UiThemeEnv{});
        eng::Theme::set_default_theme(nullptr);
    }
};

// A full-screen root with a card, over a UI fixture of the given canvas.
struct CardScreen : test::UiFixture {
    ThemeBind bind;
    eng::Control* root;
    eng::VBox* box;
    explicit CardScreen(int w = 640, int h = 360) : UiFixture(w, h) {
        // The theme becomes the default before the card is made, so everything built after it is
        // styled and measured with it.
        UiTheme::apply();
        root = add<eng::Control>("Screen");
        root->set_full_rect();
        // card() returns the box that takes the rows, not the panel around it; card_of() leads
        // from the box back to the panel.
        box = UiTheme::card(root);
    }
    eng::Panel* card() const { return UiTheme::card_of(box); }
    // The first layout gives the widgets their sizes, the frame lets the tree act on them, and the
    // second layout places whatever that frame changed.
    void settle() {
        layout();
        frame();
        layout();
    }
};

TEST(UiTheme, BuildCarriesEveryStateOfTheTable) {
    ThemeBind bind;
    const eng::ThemeRef t = UiTheme::build();
    const eng::Color accent = UiTheme::color("accent");
    // A null fill expects a fully clear one. A null border leaves the border's colour unchecked,
    // and those rows expect a width of 0 instead. The pad is compared with the left margin and the
    // width with the top border only, as samples for all four sides.
    struct Row {
        const char* type;
        const char* name;
        const char* fill;
        const char* border;
        int pad, width;
    };
    const Row rows[] = {
        {"Button", "normal", "button", "button_border", 6, 1},
        {"Button", "hover", "button_hover", "button_border", 6, 1},
        {"Button", "pressed", "button_pressed", "accent", 6, 1},
        {"Button", "focus", nullptr, "accent", 6, 1},
        {"Button", "disabled", "button_pressed", nullptr, 6, 0},
        {"ItemList", "panel", "list", "button_border", 4, 1},
        {"ItemList", "selected_focus", "list_selected", "accent", 2, 1},
        {"ItemList", "hovered", "list_hover", nullptr, 2, 0},
        {"Panel", "panel", "panel", "panel_border", 0, 2},
        {"CardPanel", "panel", "panel", "panel_border", 8, 2},
        {"LineEdit", "focus", "field", "accent", 4, 1},
        {"ScrollBar", "grabber_pressed", "accent", nullptr, 0, 0},
        {"ProgressBar", "background", "list", "button_border", 1, 1},
        {"PopupMenu", "hover", "list_selected", nullptr, 2, 0},
    };
    for (const auto& r : rows) {
        const eng::StyleBox* b = t->style(r.type, r.name);
        // Stops at the first missing style, since the checks below read through the pointer.
        ASSERT_NE(b, nullptr) << r.type << " " << r.name;
        EXPECT_EQ(b->fill, r.fill ? UiTheme::color(r.fill) : eng::Color(0, 0, 0, 0)) << r.type << " " << r.name;
        if (r.border) {
            EXPECT_EQ(b->border, UiTheme::color(r.border)) << r.type << " " << r.name;
        }
        EXPECT_EQ(b->margin_left, r.pad) << r.type << " " << r.name;
        EXPECT_EQ(b->border_top, r.width) << r.type << " " << r.name;
        EXPECT_EQ(b->corner, 4) << r.type << " " << r.name;
    }
    // The slider's track is checked by itself because its margins differ by side: 2 at the top and
    // 0 at the left, which one pad value in the table cannot say.
    const eng::StyleBox* track = t->style("Slider", "slider");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->margin_top, 2);
    EXPECT_EQ(track->margin_left, 0);
    // The lookup gives an optional value, so its presence is asserted before it is read.
    ASSERT_TRUE(t->color("Button", "font_pressed_color"));
    EXPECT_EQ(*t->color("Button", "font_pressed_color"), accent);
    EXPECT_EQ(*t->color("Button", "font_hover_color"), eng::Color::white());
    EXPECT_EQ(*t->color("Button", "font_disabled_color"), UiTheme::color("muted"));
    EXPECT_EQ(*t->color("LineEdit", "caret_color"), accent);
    EXPECT_EQ(*t->constant("ItemList", "v_separation"), 4);
    EXPECT_EQ(t->default_font_size, 14);
    EXPECT_NE(t->default_font, nullptr);  // the shipped theme names the game's font
}

TEST(UiTheme, BoxAndFontFollowTheFile) {
    test::TempDir data;
    // The stream is a temporary: it is closed and flushed at the end of this statement, before the
    // next line binds the folder.
    std::ofstream(data.file("theme.json")) << R"({"accent": "#ff0000", "corner": 2, "border": 3, "font": "assets/fonts/none.ttf"})";
    ThemeBind bind(data.path());
    // The file sets neither of these two colours, so they come from the built-in palette, while
    // the width and the corner come from the file.
    const eng::StyleBox framed = UiTheme::box(UiTheme::color("panel"), UiTheme::color("panel_border"));
    EXPECT_EQ(framed.border_left, 3);
    EXPECT_EQ(framed.corner, 2);
    EXPECT_EQ(framed.margin_top, 6);
    EXPECT_EQ(UiTheme::box(eng::Color::white()).border_left, 0);  // a clear border has no width
    EXPECT_EQ(UiTheme::font(), nullptr);                           // a missing file: the platform's font
    EXPECT_EQ(UiTheme::build()->style("Button", "pressed")->border, eng::Color(1, 0, 0, 1));
    // Rows the game does not set itself follow the file too, not the built-in palette.
    UiTheme::apply();
    // apply() is needed first: build() only returns a theme, whereas this reads the one that
    // widgets use by default.
    const eng::ThemeRef applied = eng::Theme::default_theme();
    EXPECT_EQ(*applied->color("CheckButton", "check_color"), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(*applied->color("PopupMenu", "font_disabled_color"), UiTheme::color("muted"));
    EXPECT_EQ(applied->style("Panel", "panel")->border_left, 3);
    EXPECT_EQ(applied->style("ScrollBar", "grabber_pressed")->fill, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(UiTheme::title("Bag")->color, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(UiTheme::title("Bag")->effective_font_size(), 18);

    eng::Label tag("Lv 3");
    tag.set_custom_minimum_size({32, 0});
    // The text is set at twice the size and drawn at half scale: 8 becomes 16 at 0.5. The minimum
    // width doubles from 32 to 64 so that it still covers 32 on screen, which is why it is set
    // before this call.
    UiTheme::world_label(&tag, 8);
    EXPECT_EQ(tag.effective_font_size(), 16);
    EXPECT_EQ(tag.scale(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(tag.custom_minimum_size(), (eng::Vec2{64, 0}));
    EXPECT_EQ(tag.outline_size, 6);
}

TEST(UiTheme, ACardTallerThanTheCanvasShrinksIntoTheBand) {
    CardScreen s;
    // Twenty rows are far more than the canvas can hold at full size.
    for (int i = 0; i < 20; ++i) s.box->add<eng::Button>("Row " + std::to_string(i));
    s.settle();
    eng::Panel* card = s.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "Card");
    EXPECT_TRUE(card->is_in_group("fit_card"));
    // The card must fill the band from y 36 to 356, 320 pixels high, and stay centred on x 320.
    // The tolerance of one pixel allows for rounding.
    const eng::Rect2 r = card->global_rect();  // after the scale
    EXPECT_LT(card->scale().x, 1);
    EXPECT_NEAR(r.y, 36, 1.0);
    EXPECT_NEAR(r.y + r.h, 360 - 4, 1.0);
    EXPECT_NEAR(r.x + r.w / 2, 320, 1.0);

    // Growing the screen refits through the one connection; a small card never grows.
    s.tree.set_canvas_size(640, 2000);
    s.layout();
    EXPECT_FLOAT_EQ(card->scale().x, 1);
}

TEST(UiTheme, TouchWidensTheBandAndDropsHints) {
    CardScreen s;
    // Set after the card was made but before the labels are, because with_key() reads the setting
    // when it is called.
    s.bind.settings.set_value("touch", true);
    for (int i = 0; i < 20; ++i) s.box->add<eng::Button>(UiTheme::with_key("Bag"));
    s.settle();
    // Refits by hand, as the canvas itself has not been resized since touch was turned on. The
    // band now starts at 56 instead of 36.
    UiTheme::refit(s.root);
    const eng::Rect2 r = s.card()->global_rect();
    EXPECT_NEAR(r.y, 56, 1.0);
    EXPECT_EQ(UiTheme::with_key("Bag"), "Bag");
    EXPECT_EQ(UiTheme::close_tag(), "");
    eng::Button b("x");
    // Touch raises the minimum to 48 by 48, whatever the short text would need.
    UiTheme::touch_min(&b, true);
    EXPECT_EQ(b.custom_minimum_size(), (eng::Vec2{48, 48}));
}

TEST(UiTheme, ReenteringTheTreeKeepsOneResizeConnection) {
    CardScreen s;
    s.settle();
    eng::Panel* card = s.card();
    // Counted after settling, when the card's own connection is already in place.
    const size_t slots = s.tree.canvas_resized.slot_count();
    for (int i = 0; i < 3; ++i) {
        // remove_child() hands over ownership, so the card lives in held until it is added again.
        // Connecting anew on each entry would leave three extra slots after the loop.
        auto held = s.root->remove_child(card);
        s.root->add_child(std::move(held));
        s.settle();
    }
    EXPECT_EQ(s.tree.canvas_resized.slot_count(), slots);
    // And the one connection still works: a wider screen recentres the card.
    s.tree.set_canvas_size(800, 400);
    s.layout();
    const eng::Rect2 r = card->global_rect();
    EXPECT_NEAR(r.x + r.w / 2, 400, 1.0);
    // A freed card takes its connection with it.
    UiTheme::discard(card);
    s.frame();
    EXPECT_EQ(s.tree.canvas_resized.slot_count(), slots - 1);
}

TEST(UiTheme, FocusFirstPrefersListsThenTheFirstEnabledButton) {
    CardScreen s;
    // All three buttons could take focus by their mode, so only being disabled or hidden rules out
    // the first two.
    auto* off = s.box->add<eng::Button>("Off");
    off->set_disabled(true);
    off->focus_mode = eng::FocusMode::all;
    auto* hidden = s.box->add<eng::Button>("Hidden");
    hidden->focus_mode = eng::FocusMode::all;
    hidden->set_visible(false);
    auto* next = s.box->add<eng::Button>("Next");
    next->focus_mode = eng::FocusMode::all;
    s.settle();
    EXPECT_EQ(UiTheme::focus_first(s.root), next);
    EXPECT_TRUE(next->has_focus());
    // Added last on purpose: order in the tree alone would still pick the button.
    auto* list = s.box->add<eng::ItemList>("List");
    list->focus_mode = eng::FocusMode::all;
    list->add_item("a");
    s.settle();
    EXPECT_EQ(UiTheme::focus_first(s.root), list);  // below the buttons, and still first
    // The field's own visible flag stays on and only its parent is hidden. Focus must look at the
    // ancestors too, or it would land on a widget nobody can see.
    auto* holder = s.box->add<eng::VBox>("Hidden box");
    auto* field = holder->add<eng::LineEdit>("Field");
    field->focus_mode = eng::FocusMode::all;
    holder->set_visible(false);
    // With the list hidden as well, the choice falls back to the first enabled button.
    list->set_visible(false);
    EXPECT_EQ(UiTheme::focus_first(s.root), next);
}

TEST(UiTheme, TouchScrollTellsATapFromAScroll) {
    CardScreen s;
    auto* list = s.add<eng::ItemList>("List");
    // Thirty rows in 60 pixels of height, so there is something to scroll and the bar shows.
    list->set_rect({10, 10, 200, 60});
    for (int i = 0; i < 30; ++i) list->add_item("Row " + std::to_string(i));
    UiTheme::touch_scroll(list);
    s.settle();
    ASSERT_TRUE(list->v_bar() && list->v_bar()->visible());
    int picked = -1;
    list->item_selected.connect(list->life(), [&](int i) { picked = i; });
    // The list's centre is at y 40, so 22 higher is y 18, that is 8 pixels below its top edge.
    const eng::Vec2 first = s.centre(list) - eng::Vec2{0, 22};
    // 5 px of wobble: still a tap on the row under the finger.
    s.touch(first.x, first.y, true);
    s.drag(first.x, first.y + 5);
    s.touch(first.x, first.y + 5, false);
    // row_at() takes a point inside the list, so the list's own offset of 10, 10 is taken off
    // first.
    EXPECT_EQ(picked, list->row_at(first - eng::Vec2{10, 10}));
    EXPECT_EQ(list->v_bar()->value(), 0);
    // 20 px up: the list scrolls by 20 and the lift picks nothing.
    picked = -1;
    // Starts at y 48 and moves to 38 and then 28. The bar must end at the full 20, so the distance
    // travelled before the drag counts as a scroll is not lost. The limit lies somewhere above the
    // 5 pixels of the tap.
    s.touch(first.x, first.y + 30, true);
    s.drag(first.x, first.y + 20);
    s.drag(first.x, first.y + 10);
    s.touch(first.x, first.y + 10, false);
    EXPECT_EQ(list->v_bar()->value(), 20);
    EXPECT_EQ(picked, -1);
}

// The theme's look as one picture: a card with every widget in every state.
TEST(UiTheme, ACardWithEveryWidgetMatchesItsGoldenPicture) {
    CardScreen s;
    s.box->add_child(UiTheme::title("Theme" + UiTheme::close_tag()));
    auto* row = s.box->add<eng::HBox>("Buttons");
    auto* normal = row->add<eng::Button>(UiTheme::with_key("Bag"));
    auto* hover = row->add<eng::Button>("Hover");
    auto* pressed = row->add<eng::Button>("Pressed");
    pressed->toggle_mode = true;
    pressed->set_pressed_no_signal(true);
    auto* off = row->add<eng::Button>("Off");
    off->set_disabled(true);
    auto* focus = row->add<eng::Button>("Focus");
    focus->focus_mode = eng::FocusMode::all;
    (void)normal;
    auto* checks = s.box->add<eng::HBox>("Checks");
    checks->add<eng::CheckButton>("Sound")->set_pressed_no_signal(true);
    checks->add<eng::CheckButton>("Music");
    auto* slider = s.box->add<eng::Slider>("Slider");
    slider->set_value_no_signal(40);
    auto* progress = s.box->add<eng::ProgressBar>("Progress");
    progress->set_value(60);
    auto* fields = s.box->add<eng::HBox>("Fields");
    auto* empty = fields->add<eng::LineEdit>("Empty");
    empty->placeholder = "Name";
    empty->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    auto* typed = fields->add<eng::LineEdit>("Typed");
    typed->set_text("Quarrow");
    typed->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    auto* scroll = s.box->add<eng::Scroll>("Scroll");
    scroll->set_custom_minimum_size({0, 60});
    auto* list = scroll->add<eng::ItemList>("List");
    // The list grows to the height of its eight rows and leaves the scrolling to the Scroll around
    // it, whose minimum height is only 60.
    list->set_auto_height(true);
    for (int i = 0; i < 8; ++i) list->add_item("Row " + std::to_string(i));
    list->select(1);
    s.settle();
    // The pointer can be put on the button only after a layout has placed it. The second settle
    // lets hover and focus take effect before anything is drawn.
    s.move(s.centre(hover).x, s.centre(hover).y);
    focus->grab_focus();
    s.settle();
    // Checks the states before the pixels, so a lost hover fails here by name and not as an
    // unexplained difference in the picture.
    ASSERT_EQ(hover->draw_state(), eng::Button::DrawState::hover);
    ASSERT_TRUE(scroll->v_bar()->visible());

    // Same size as the screen's canvas, so one pixel of the layout is one pixel of the picture.
    test::Offscreen off_canvas(640, 360);
    ASSERT_TRUE(off_canvas.ok());
    s.tree.draw(off_canvas.canvas);
    const eng::Image got = off_canvas.read();
    const std::string golden = std::string(QUARROW_FIXTURES) + "/golden/theme_card.png";
    // With the variable set, the picture just drawn replaces the stored one and is then loaded and
    // compared like any other. Such a run therefore shows only that saving and loading keep the
    // pixels; the new picture has to be looked at by eye.
    if (std::getenv("QUARROW_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(got.save_png(golden));
    }
    eng::Image want;
    ASSERT_TRUE(want.load(golden)) << "no golden picture; run with QUARROW_UPDATE_GOLDEN=1 and look at " << golden;
    // The sizes are asserted first, because the loop reads both pictures at the same coordinates.
    ASSERT_EQ(want.width(), got.width());
    ASSERT_EQ(want.height(), got.height());
    // There is no tolerance: a single pixel off by one step in one channel fails the test.
    int diff = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (!(want.get(x, y) == got.get(x, y))) ++diff;
    // Written only on a mismatch, and to the temporary folder, so the stored picture stays as it
    // was.
    if (diff) got.save_png(::testing::TempDir() + "theme_card_actual.png");
    EXPECT_EQ(diff, 0) << "pixels differ; the picture drawn is in " << ::testing::TempDir();
}
TEST(UiTheme, DiscardTakesANodeOutAtOnceAndFreesItAtFrameEnd) {
    eng::SceneTree tree;
    eng::Node* screen = tree.root()->add<eng::Node>("Screen");
    eng::Node* old = screen->add<eng::Node>("Old");
    old->add<eng::Node>("Row");
    // A handle that can be asked whether the node still exists, without touching the node after it
    // is freed.
    const auto life = old->life();
    UiTheme::discard(old);
    EXPECT_EQ(screen->child_count(), 0u);  // the rebuild in this frame starts empty
    EXPECT_EQ(screen->find_child("Row"), nullptr);
    EXPECT_FALSE(old->visible());
    // The node waits under the tree's root, hidden, until the frame ends. That is why code still
    // running in this frame can go on using the pointer.
    EXPECT_EQ(old->parent(), tree.root());
    EXPECT_FALSE(life.expired());
    UiTheme::discard(old);  // twice is harmless
    tree.step(1.0 / 60);
    EXPECT_TRUE(life.expired());
    // Only the screen is left under the root, so the second discard has not upset the one removal.
    EXPECT_EQ(tree.root()->child_count(), 1u);

    // Outside a tree it simply goes.
    eng::Node loose("Loose");
    eng::Node* child = loose.add<eng::Node>("Child");
    const auto child_life = child->life();
    UiTheme::discard(child);
    EXPECT_TRUE(child_life.expired());
    // Null is accepted, so a caller need not check whether there was anything to discard.
    UiTheme::discard(nullptr);
}

}  // namespace

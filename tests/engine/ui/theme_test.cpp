#include <gtest/gtest.h>

#include "support/offscreen.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::Color;
using eng::StyleBox;

TEST(UiTheme, LookupOverrideAncestorDefaultAndBaseType) {
    test::UiFixture f;
    auto* outer = f.add<eng::Panel>();
    auto* check = outer->add<eng::CheckButton>("C");
    auto* plain = f.add<eng::Button>("B");
    const Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0);
    // The default theme's Button style reaches the check button through its base type.
    EXPECT_EQ(check->get_theme_style("normal").margin_left, 6);
    auto mine = std::make_shared<eng::Theme>();
    mine->set_color("Button", "font_color", red);
    mine->set_constant("Button", "h_separation", 9);
    mine->default_font_size = 21;
    outer->theme = mine;
    outer->theme_changed();
    EXPECT_EQ(check->get_theme_color("font_color"), red);      // the nearest ancestor's theme
    EXPECT_EQ(plain->get_theme_color("font_color"), eng::Theme::default_theme()->color("Button", "font_color") ? *eng::Theme::default_theme()->color("Button", "font_color") : Color());
    EXPECT_EQ(check->get_theme_font_size(), 21);
    check->add_theme_color_override("font_color", blue);
    EXPECT_EQ(check->get_theme_color("font_color"), blue);     // its own override first
    EXPECT_EQ(check->get_theme_constant("h_separation"), 9);
    // A theme type of its own is tried before the class's.
    mine->set_color("Danger", "font_color", green);
    plain->theme_type = "Danger";
    EXPECT_EQ(plain->get_theme_style("normal").margin_left, 6);  // still falls back to Button
    outer->add_child(std::make_unique<eng::Button>("D"));
    auto* d = static_cast<eng::Button*>(outer->child(1));
    d->theme_type = "Danger";
    EXPECT_EQ(d->get_theme_color("font_color"), green);
    EXPECT_EQ(plain->get_theme_color("missing", red), red);
    // A larger font makes the button larger at the next layout.
    f.layout();
    const float before = check->size().y;
    mine->default_font_size = 42;
    outer->theme_changed();
    f.layout();
    EXPECT_GT(check->size().y, before);
}

// Round corners cut the corner pixels; the border rings a fill of its own colour.
TEST(UiTheme, StyleBoxDrawsRoundCornersBorderAndFill) {
    test::Offscreen off(40, 20);
    ASSERT_TRUE(off.ok());
    off.canvas.clear(Color::black());
    StyleBox::flat(Color(0, 0, 1), Color(1, 0, 0), 4, 1, 4).draw(off.canvas, {0, 0, 20, 10});
    const eng::Image img = off.read();
    auto is = [&](int x, int y, int r, int g, int b) {
        const eng::Rgba8 p = img.get(x, y);
        return p.r == r && p.g == g && p.b == b;
    };
    EXPECT_TRUE(is(0, 0, 0, 0, 0));      // cut corner
    EXPECT_TRUE(is(1, 0, 0, 0, 0));
    EXPECT_TRUE(is(2, 0, 255, 0, 0));    // the top edge starts two pixels in
    EXPECT_TRUE(is(0, 5, 255, 0, 0));    // left edge
    EXPECT_TRUE(is(10, 5, 0, 0, 255));   // fill
    EXPECT_TRUE(is(19, 9, 0, 0, 0));     // the opposite corner is cut too
    EXPECT_TRUE(is(20, 5, 0, 0, 0));     // nothing outside
    const StyleBox b = StyleBox::flat(Color(0, 0, 0, 0), Color(0, 0, 0, 0), 4).set_margins(1, 2, 3, 4);
    EXPECT_EQ(b.content({10, 10, 20, 20}), (eng::Rect2{11, 12, 16, 14}));
    EXPECT_TRUE(b.invisible());
}

// A helper on a control sees the events of the controls inside it first and can keep them.
TEST(UiTheme, HelpersSeeEventsFirst) {
    test::UiFixture f;
    auto* box = f.add<eng::VBox>();
    auto* b = box->add<eng::Button>("Go");
    f.layout();
    int pressed = 0, seen = 0;
    bool eat = true;
    auto c = b->pressed.connect([&] { ++pressed; });
    auto token = std::make_shared<int>(0);
    box->add_input_helper(token, [&](eng::Control& owner, const eng::InputEvent& e, eng::Vec2) {
        EXPECT_EQ(&owner, box);
        ++seen;
        return eat && e.kind == eng::InputKind::mouse_button;
    });
    const eng::Vec2 p = test::UiFixture::centre(b);
    f.click(p.x, p.y);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(seen, 3);
    eat = false;
    f.click(p.x, p.y);
    EXPECT_EQ(pressed, 1);
    token.reset();  // a helper whose owner died is skipped
    f.click(p.x, p.y);
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(pressed, 2);
}

}  // namespace

namespace {

TEST(UiWidgets, TextureRectAndProgressBarSizes) {
    test::UiFixture f;
    auto tex = std::make_shared<eng::Texture>(16, 8);  // size only: no display needed
    auto* t = f.add<eng::TextureRect>();
    t->set_texture({tex, {}});
    EXPECT_EQ(t->minimum_size(), (eng::Vec2{16, 8}));
    t->set_texture({tex, {0, 0, 4, 4}});
    EXPECT_EQ(t->minimum_size(), (eng::Vec2{4, 4}));
    t->expand = true;
    t->update_minimum_size();
    EXPECT_EQ(t->minimum_size(), (eng::Vec2{0, 0}));
    auto* p = f.add<eng::ProgressBar>();
    p->max_value = 50;
    p->set_value(80);
    EXPECT_EQ(p->value(), 50);
    EXPECT_EQ(p->ratio(), 1.0);
    p->set_value(-3);
    EXPECT_EQ(p->ratio(), 0.0);
    p->min_value = p->max_value = 5;  // an empty range never divides by zero
    EXPECT_EQ(p->ratio(), 0.0);
    // A colour box stops the pointer until its filter says otherwise.
    auto* under = f.add<eng::Button>("U");
    under->set_rect({0, 0, 50, 50});
    auto* dim = f.add<eng::ColorBox>(eng::Color(0, 0, 0, 0.5f));
    dim->set_full_rect();
    f.layout();
    EXPECT_EQ(f.ui.control_at({10, 10}), dim);
    dim->mouse_filter = eng::MouseFilter::ignore;
    EXPECT_EQ(f.ui.control_at({10, 10}), under);
}

}  // namespace

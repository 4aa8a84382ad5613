#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "support/offscreen.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::Rect2;
using eng::Vec2;

// The test screen: a themed card with a title, a list in a scroll area, a row of buttons in
// every state, a check button, a slider and a text field.
struct Screen : test::UiFixture {
    eng::Panel* card;
    eng::VBox* box;
    eng::Label* title;
    eng::Scroll* scroll;
    eng::ItemList* list;
    eng::HBox* row;
    eng::Button *normal, *hover, *pressed, *disabled, *focused;
    eng::CheckButton* check;
    eng::Slider* slider;
    eng::LineEdit* field;

    Screen() : UiFixture(400, 240) {
        card = add<eng::Panel>("Card");
        card->add_theme_style_override("panel", eng::StyleBox::flat(eng::Color::rgba8(20, 24, 31), eng::Color::rgba8(168, 136, 74), 8, 2, 4));
        card->set_centered({380, 0});
        box = card->add<eng::VBox>();
        title = box->add<eng::Label>("Quarrow Éditions");
        title->set_font_size(21);
        title->color = eng::Color::rgba8(242, 210, 122);
        scroll = box->add<eng::Scroll>();
        scroll->set_custom_minimum_size({0, 48});
        list = scroll->add<eng::ItemList>();
        list->set_auto_height(true);
        for (int i = 0; i < 12; ++i) list->add_item("Row " + std::to_string(i));
        row = box->add<eng::HBox>();
        normal = row->add<eng::Button>("Normal");
        hover = row->add<eng::Button>("Hover");
        pressed = row->add<eng::Button>("Pressed");
        disabled = row->add<eng::Button>("Off");
        disabled->set_disabled(true);
        focused = row->add<eng::Button>("Focus");
        check = box->add<eng::CheckButton>("Sound");
        check->set_pressed(true);
        slider = box->add<eng::Slider>();
        slider->set_value(40);
        field = box->add<eng::LineEdit>();
        field->placeholder = "Name";
        layout();
        pressed->toggle_mode = true;
        pressed->set_pressed(true);
        move(centre(hover).x, centre(hover).y);
        focused->grab_focus();
        layout();
    }
};

TEST(UiScreen, LayoutFollowsTheContainerRules) {
    Screen s;
    // The card is centred and as tall as its content; its box sits inside the style margins.
    const Rect2 card = s.card->rect();
    EXPECT_EQ(card.w, 380);
    EXPECT_EQ(card.x, 10);
    EXPECT_EQ(card.h, s.card->minimum_size().y);
    EXPECT_EQ(card.y, std::floor((240 - card.h) / 2));
    EXPECT_EQ(s.box->rect(), (Rect2{8, 8, 364, card.h - 16}));
    // Column: children one under the other, 4 px apart, all as wide as the box.
    float y = 0;
    for (eng::Control* c : std::vector<eng::Control*>{s.title, s.scroll, s.row, s.check, s.slider, s.field}) {
        EXPECT_EQ(c->rect().y, y) << c->type_name();
        EXPECT_EQ(c->rect().w, 364) << c->type_name();
        EXPECT_EQ(c->rect().h, c->minimum_size().y) << c->type_name();
        y += c->rect().h + 4;
    }
    EXPECT_EQ(s.title->rect().h, 30);  // a 21 px font: 3 x 10 grid rows
    // Row of buttons at their minimum widths, packed from the left.
    float x = 0;
    for (eng::Button* b : {s.normal, s.hover, s.pressed, s.disabled, s.focused}) {
        EXPECT_EQ(b->rect().x, x);
        EXPECT_EQ(b->rect().w, b->minimum_size().x);
        x += b->rect().w + 4;
    }
    // The list holds every row; the scroll area shows 48 px of it with a bar.
    EXPECT_EQ(s.scroll->rect().h, 48);
    EXPECT_TRUE(s.scroll->v_bar()->visible());
    EXPECT_EQ(s.list->rect().h, s.list->minimum_size().y);
    EXPECT_EQ(s.list->rect().w + s.scroll->v_bar()->rect().w, 364);
    EXPECT_GT(s.scroll->v_limit(), 0);
    // States.
    EXPECT_EQ(s.normal->draw_state(), eng::Button::DrawState::normal);
    EXPECT_EQ(s.hover->draw_state(), eng::Button::DrawState::hover);
    EXPECT_EQ(s.pressed->draw_state(), eng::Button::DrawState::pressed);
    EXPECT_EQ(s.disabled->draw_state(), eng::Button::DrawState::disabled);
    EXPECT_TRUE(s.focused->has_focus());
}

// The title's pixels are only ink or card: no blended edge at scale 1 nor at scale 3, and the
// scale-3 picture is the scale-1 one with every pixel tripled.
TEST(UiScreen, RendersCrispAtScaleOneAndThree) {
    Screen s;
    test::Offscreen one(400, 240), three(1200, 720);
    ASSERT_TRUE(one.ok() && three.ok());
    s.tree.draw(one.canvas);
    const eng::Image a = one.read();
    if (const char* dir = std::getenv("QUARROW_UI_SHOTS")) a.save_png(std::string(dir) + "/ui_screen.png");
    s.card->set_scale({3, 3});
    s.card->set_position({s.card->position().x * 3, s.card->position().y * 3});
    s.tree.set_canvas_size(1200, 720);
    s.card->set_anchors(0, 0, 0, 0);
    s.card->set_rect({30, s.card->position().y, 380, s.card->size().y});
    s.tree.draw(three.canvas);
    const eng::Image b = three.read();
    const Rect2 t = s.title->global_rect();  // at scale 3 now
    std::set<uint32_t> colours;
    int ink = 0;
    for (int y = int(t.y); y < int(t.bottom()); ++y)
        for (int x = int(t.x); x < int(t.right()); ++x) {
            const eng::Rgba8 p = b.get(x, y);
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            const eng::Rgba8 q = a.get(x / 3, y / 3);
            ASSERT_EQ(p.r, q.r) << x << "," << y;
            ink += p.r == 242;
        }
    EXPECT_EQ(colours.size(), 2u);  // card fill and title ink
    EXPECT_GT(ink, 500);
}

}  // namespace

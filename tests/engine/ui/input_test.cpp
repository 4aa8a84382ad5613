#include <gtest/gtest.h>

#include "ui_fixture.hpp"

namespace {

using eng::Rect2;
using eng::Vec2;

TEST(UiButton, PressReleaseCaptureTruthTable) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool disabled;
        int pressed, down;
    };
    // The button covers (10,10)-(60,30); (100,100) is outside.
    const std::vector<Case> cases = {
        {"inside, inside", {20, 20}, {30, 20}, false, 1, 1},
        {"inside, outside", {20, 20}, {100, 100}, false, 0, 1},
        {"outside, inside", {100, 100}, {20, 20}, false, 0, 0},
        {"disabled", {20, 20}, {20, 20}, true, 0, 0},
    };
    for (const Case& k : cases) {
        test::UiFixture f;
        auto* b = f.add<eng::Button>("Go");
        b->set_rect({10, 10, 50, 20});
        b->set_disabled(k.disabled);
        int pressed = 0, down = 0, up = 0;
        auto c1 = b->pressed.connect([&] { ++pressed; });
        auto c2 = b->button_down.connect([&] { ++down; });
        auto c3 = b->button_up.connect([&] { ++up; });
        f.layout();
        f.move(k.press.x, k.press.y);
        f.mouse(k.press.x, k.press.y, true);
        if (k.down) {
            EXPECT_EQ(f.ui.captured(), b) << k.name;
            EXPECT_TRUE(b->is_held()) << k.name;
        }
        // Motion while captured goes to the button even far outside; it shows released there.
        f.move(k.release.x, k.release.y);
        if (k.down) {
            EXPECT_EQ(b->is_held(), b->has_point({k.release.x - 10, k.release.y - 10})) << k.name;
        }
        f.mouse(k.release.x, k.release.y, false);
        EXPECT_EQ(pressed, k.pressed) << k.name;
        EXPECT_EQ(down, k.down) << k.name;
        EXPECT_EQ(up, k.down) << k.name;
        EXPECT_EQ(f.ui.captured(), nullptr) << k.name;
        // A press outside every control went on to the game; one on the button did not.
        const bool outside_press = k.press.x > 60;
        const bool game_saw_press = std::any_of(f.rest->seen.begin(), f.rest->seen.end(), [](const eng::InputEvent& e) {
            return e.kind == eng::InputKind::mouse_button && e.pressed;
        });
        EXPECT_EQ(game_saw_press, outside_press) << k.name;
    }
}

TEST(UiButton, TogglesGroupsAndTouch) {
    test::UiFixture f;
    auto group = std::make_shared<eng::ButtonGroup>();
    auto* a = f.add<eng::Button>("A");
    auto* b = f.add<eng::Button>("B");
    a->set_rect({0, 0, 40, 20});
    b->set_rect({50, 0, 40, 20});
    a->set_group(group);
    b->set_group(group);
    std::vector<std::pair<char, bool>> toggles;
    auto ca = a->toggled.connect([&](bool on) { toggles.push_back({'a', on}); });
    auto cb = b->toggled.connect([&](bool on) { toggles.push_back({'b', on}); });
    f.layout();
    f.click(10, 10);
    f.click(60, 10);
    f.click(60, 10);  // pressing the pressed one of a group keeps it pressed
    EXPECT_EQ(group->pressed_button(), b);
    EXPECT_EQ(toggles, (std::vector<std::pair<char, bool>>{{'a', true}, {'a', false}, {'b', true}}));
    a->set_pressed_no_signal(true);
    EXPECT_TRUE(a->button_pressed());
    EXPECT_FALSE(b->button_pressed());
    EXPECT_EQ(toggles.size(), 3u);

    // A tap presses once, though SDL also sends its mouse copy of the touch.
    int taps = 0;
    auto* t = f.add<eng::Button>("T");
    t->set_rect({0, 40, 40, 20});
    auto ct = t->pressed.connect([&] { ++taps; });
    f.layout();
    f.touch(10, 50, true);
    f.mouse(10, 50, true, 1, true);
    f.touch(10, 50, false);
    f.mouse(10, 50, false, 1, true);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(f.rest->seen.empty());
    // A second finger is the game's.
    f.touch(10, 50, true, 1);
    f.touch(10, 50, false, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(f.rest->seen.size(), 2u);
}

TEST(UiFocus, KeysPadsAndTabMoveFocusEnterPressesEscapeGoesOn) {
    test::UiFixture f;
    auto* grid = f.add<eng::Grid>(3);
    std::vector<eng::Button*> b;
    for (int i = 0; i < 6; ++i) b.push_back(grid->add<eng::Button>("B" + std::to_string(i)));
    auto* off = grid->add<eng::Button>("Off");
    off->set_disabled(true);
    grid->set_rect({10, 10, 0, 0});
    int pressed4 = 0;
    auto c = b[4]->pressed.connect([&] { ++pressed4; });
    f.layout();
    b[0]->grab_focus();
    f.key(SDLK_RIGHT);
    EXPECT_EQ(f.ui.focused(), b[1]);
    f.key(SDLK_DOWN);
    EXPECT_EQ(f.ui.focused(), b[4]);
    f.key(SDLK_DOWN);  // the disabled button below is skipped; nothing else is below
    EXPECT_EQ(f.ui.focused(), b[4]);
    f.key(SDLK_RETURN);
    EXPECT_EQ(pressed4, 1);
    // The pad's stick works the same actions.
    f.input.inject_action("ui_left", true);
    f.input.inject_action("ui_left", false);
    f.flush();
    EXPECT_EQ(f.ui.focused(), b[3]);
    f.key(SDLK_TAB);
    EXPECT_EQ(f.ui.focused(), b[4]);
    f.key(SDLK_TAB, KMOD_LSHIFT);
    f.key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(f.ui.focused(), b[2]);
    // A neighbour set by hand wins over the nearest.
    b[2]->set_focus_neighbor(eng::SIDE_RIGHT, b[0]);
    f.key(SDLK_RIGHT);
    EXPECT_EQ(f.ui.focused(), b[0]);
    EXPECT_TRUE(f.rest->seen.empty());
    f.key(SDLK_ESCAPE);
    ASSERT_EQ(f.rest->seen.size(), 2u);
    EXPECT_TRUE(f.rest->seen[0].is_action_pressed("ui_cancel"));
    // Hiding the focused control lets arrows reach the game again.
    grid->set_visible(false);
    f.key(SDLK_UP);
    EXPECT_EQ(f.rest->seen.size(), 4u);
}

TEST(UiModal, TrapsInputAndConfinesFocus) {
    test::UiFixture f;
    auto* behind = f.add<eng::Button>("Behind");
    behind->set_rect({0, 0, 50, 20});
    auto* screen = f.add<eng::Panel>();
    screen->set_rect({100, 0, 100, 100});
    auto* box = screen->add<eng::VBox>();
    auto* one = box->add<eng::Button>("One");
    auto* two = box->add<eng::Button>("Two");
    f.layout();
    int behind_pressed = 0;
    auto c = behind->pressed.connect([&] { ++behind_pressed; });
    f.ui.push_modal(screen);
    f.click(10, 10);
    EXPECT_EQ(behind_pressed, 0);
    f.key(SDLK_DOWN);  // nothing focused: the first control of the modal screen
    EXPECT_EQ(f.ui.focused(), one);
    f.key(SDLK_DOWN);
    EXPECT_EQ(f.ui.focused(), two);
    f.key(SDLK_UP);
    f.key(SDLK_UP);
    EXPECT_EQ(f.ui.focused(), one);
    f.key(SDLK_ESCAPE);
    EXPECT_TRUE(f.rest->seen.empty());  // trapped
    int esc = 0;
    screen->on_gui_input = [&](const eng::InputEvent& e, Vec2) { return e.is_action_pressed("ui_cancel") && ++esc; };
    f.key(SDLK_ESCAPE);
    EXPECT_EQ(esc, 1);  // keys go up from the focused control to the screen
    f.ui.pop_modal(screen);
    f.click(10, 10);
    EXPECT_EQ(behind_pressed, 1);
}

// A list in a scroll area: a touch drag scrolls it and picks no row; a tap picks one.
struct ListInScroll : test::UiFixture {
    eng::Scroll* scroll;
    eng::ItemList* list;
    std::vector<int> picked;
    eng::Connection c;
    ListInScroll() {
        scroll = add<eng::Scroll>();
        scroll->set_rect({0, 0, 100, 60});
        list = scroll->add<eng::ItemList>();
        list->set_auto_height(true);
        for (int i = 0; i < 20; ++i) list->add_item("Item " + std::to_string(i));
        c = list->item_selected.connect([this](int i) { picked.push_back(i); });
        layout();
    }
};

TEST(UiScroll, TouchDragScrollsWithoutPickingTapPicks) {
    ListInScroll s;
    const int step = s.list->row_height() + 4;
    ASSERT_GT(s.scroll->v_limit(), 100);
    s.touch(20, 50, true);
    s.drag(20, 45);
    s.drag(20, 42);  // exactly 8 px: still a tap
    EXPECT_EQ(s.scroll->v_scroll(), 0);
    s.drag(20, 30);
    s.drag(20, 10);
    EXPECT_TRUE(s.scroll->dragging());
    EXPECT_EQ(s.scroll->v_scroll(), 40);  // the content follows the finger from where the drag began
    s.touch(20, 10, false);
    EXPECT_TRUE(s.picked.empty());
    EXPECT_TRUE(s.rest->seen.empty());
    // A tap picks the row under it.
    s.scroll->set_v_scroll(0);
    s.touch(20, float(step) + 8, true);
    s.drag(20, float(step) + 13);  // 5 px of wobble
    s.touch(20, float(step) + 13, false);
    EXPECT_EQ(s.picked, (std::vector<int>{1}));
}

TEST(UiScroll, ClampsWheelsAndFlingsToTheEdge) {
    ListInScroll s;
    const int limit = s.scroll->v_limit();
    EXPECT_EQ(limit, int(s.list->size().y) - 60);
    s.scroll->set_v_scroll(100000);
    EXPECT_EQ(s.scroll->v_scroll(), limit);
    EXPECT_EQ(s.list->position().y, -limit);
    s.scroll->set_v_scroll(-5);
    EXPECT_EQ(s.scroll->v_scroll(), 0);
    eng::InputEvent w;
    w.kind = eng::InputKind::mouse_wheel;
    w.x = 20, w.y = 20, w.wheel_y = -1;
    s.send(w);
    EXPECT_EQ(s.scroll->v_scroll(), 24);
    // A quick upward flick keeps scrolling after the finger lifts, and stops dead at the end.
    s.touch(20, 55, true);
    s.drag(20, 40);
    s.drag(20, 20);
    s.touch(20, 20, false);
    const int after = s.scroll->v_scroll();
    EXPECT_GT(s.scroll->fling_velocity().y, 0);
    for (int i = 0; i < 600; ++i) s.frame();
    EXPECT_GT(s.scroll->v_scroll(), after);
    EXPECT_EQ(s.scroll->fling_velocity().y, 0);
    // The pointer hits only what the scroll area shows.
    EXPECT_EQ(s.ui.control_at({20, 70}), nullptr);
    EXPECT_EQ(s.ui.control_at({20, 30}), s.list);
}

TEST(UiScroll, DragCancelsTheButtonUnderIt) {
    test::UiFixture f;
    auto* scroll = f.add<eng::Scroll>();
    scroll->set_rect({0, 0, 100, 50});
    auto* box = scroll->add<eng::VBox>();
    std::vector<eng::Button*> b;
    for (int i = 0; i < 8; ++i) b.push_back(box->add<eng::Button>("B"));
    f.layout();
    int pressed = 0, up = 0;
    auto c1 = b[0]->pressed.connect([&] { ++pressed; });
    auto c2 = b[0]->button_up.connect([&] { ++up; });
    f.touch(10, 10, true);
    EXPECT_TRUE(b[0]->is_held());
    f.drag(10, 1);
    f.drag(10, -10);
    EXPECT_FALSE(b[0]->is_held());
    EXPECT_EQ(up, 1);
    f.touch(10, -10, false);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(scroll->v_scroll(), 20);
    // Focus moving onto a hidden button brings it into view.
    b[7]->grab_focus();
    const Rect2 r = b[7]->global_rect();
    EXPECT_LE(r.bottom(), 50);
    EXPECT_GE(r.y, 0);
}

TEST(UiLineEdit, TypedTextArrivesAndMaxLengthCountsLetters) {
    test::UiFixture f;
    auto* e = f.add<eng::LineEdit>();
    e->set_rect({0, 0, 200, 24});
    e->max_length = 5;
    std::string submitted;
    int changes = 0;
    auto c1 = e->text_submitted.connect([&](const std::string& s) { submitted = s; });
    auto c2 = e->text_changed.connect([&](const std::string&) { ++changes; });
    f.layout();
    f.click(10, 10);
    EXPECT_TRUE(e->has_focus());
    EXPECT_TRUE(f.text_input_on);
    f.text("Zoë");
    f.key(SDLK_e);  // the key of a typed letter does not reach the game as "interact"
    f.text("ñ·—x");
    EXPECT_EQ(e->text(), "Zoëñ·");
    f.key(SDLK_BACKSPACE);
    EXPECT_EQ(e->text(), "Zoëñ");
    f.key(SDLK_LEFT);
    f.key(SDLK_LEFT, KMOD_LSHIFT);
    EXPECT_EQ(e->selected_text(), "ë");
    f.text("ö");
    EXPECT_EQ(e->text(), "Zoöñ");
    f.key(SDLK_HOME);
    f.key(SDLK_DELETE);
    EXPECT_EQ(e->text(), "oöñ");
    f.key(SDLK_RETURN);
    EXPECT_EQ(submitted, "oöñ");
    EXPECT_GE(changes, 4);
    EXPECT_TRUE(f.rest->seen.empty());
    f.key(SDLK_ESCAPE);
    EXPECT_EQ(f.rest->seen.size(), 2u);
    e->release_focus();
    EXPECT_FALSE(f.text_input_on);
}

TEST(UiWidgets, SliderListPopupAndTooltip) {
    test::UiFixture f;
    auto* s = f.add<eng::Slider>();
    s->set_rect({0, 0, 104, 10});
    s->min_value = 0, s->max_value = 10, s->step = 1;
    std::vector<double> values;
    auto c1 = s->value_changed.connect([&](double v) { values.push_back(v); });
    f.layout();
    f.click(52, 5);
    s->grab_focus();
    f.key(SDLK_RIGHT);
    f.key(SDLK_RIGHT);
    f.key(SDLK_LEFT);
    EXPECT_EQ(values, (std::vector<double>{5, 6, 7, 6}));
    s->set_value(99);
    EXPECT_EQ(s->value(), 10);

    auto* list = f.add<eng::ItemList>();
    list->set_rect({0, 20, 100, 60});
    for (int i = 0; i < 3; ++i) list->add_item("Row");
    std::vector<int> sel, act;
    auto c2 = list->item_selected.connect([&](int i) { sel.push_back(i); });
    auto c3 = list->item_activated.connect([&](int i) { act.push_back(i); });
    f.layout();
    list->grab_focus();
    f.key(SDLK_DOWN);
    f.key(SDLK_DOWN);
    f.key(SDLK_RETURN);
    f.key(SDLK_RETURN);
    EXPECT_EQ(sel, (std::vector<int>{1, 1}));
    EXPECT_EQ(act, (std::vector<int>{1}));
    f.key(SDLK_DOWN);
    f.key(SDLK_DOWN);  // past the last row the focus moves on (nothing is below)
    EXPECT_EQ(list->cursor(), 2);

    auto* menu = f.add<eng::PopupMenu>();
    menu->add_item("Use", 7);
    menu->add_item("Drop", 8, true);
    menu->add_item("Give", 9);
    std::vector<int> ids;
    auto c4 = menu->id_pressed.connect([&](int id) { ids.push_back(id); });
    menu->popup({300, 170});
    f.layout();
    EXPECT_TRUE(menu->is_open());
    EXPECT_LE(menu->global_rect().right(), 320);  // kept on the canvas
    f.key(SDLK_DOWN);  // skips the disabled entry
    f.key(SDLK_RETURN);
    EXPECT_EQ(ids, (std::vector<int>{9}));
    EXPECT_FALSE(menu->is_open());
    menu->popup({10, 10});
    f.layout();
    f.click(250, 100);  // outside: closes, and the click goes nowhere else
    EXPECT_FALSE(menu->is_open());
    EXPECT_TRUE(f.rest->seen.empty());

    auto* tip = f.add<eng::Button>("?");
    tip->tooltip_text = "Helps";
    tip->set_rect({200, 0, 20, 20});
    f.layout();
    f.move(205, 5);
    f.frame(0.3);
    EXPECT_FALSE(f.ui.tooltip()->visible());
    f.frame(0.4);
    EXPECT_TRUE(f.ui.tooltip()->visible());
    EXPECT_GE(f.ui.tooltip()->global_rect().x, 200);
    f.move(100, 150);
    EXPECT_FALSE(f.ui.tooltip()->visible());
}

}  // namespace

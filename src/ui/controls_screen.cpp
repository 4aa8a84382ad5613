/*
 * Shows a fixed table of controls as a scrolling list, with one toggle button per kind of input
 * above it. The tab's text is also its key: rows() and tab_button() search TABS for it and use the
 * index found. The constructor builds the widgets and then calls show_tab() for the first list,
 * and later tab presses go through the same method. Back and the cancel action both leave by
 * emitting closed.
 */
#include "ui/controls_screen.hpp"

#include <memory>

#include "core/view.hpp"
#include "engine/input/event.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"

// The table is built on the first call and then shared by reference. Its blocks match TABS by
// position alone, so moving a block would show its rows under another tab's name. Row holds string
// views, which is fine for literals but not for text built at run time.
const std::array<std::vector<ControlsScreen::Row>, 3>& ControlsScreen::ROWS() {
    static const std::array<std::vector<Row>, 3> rows = {{
        {
            {"Move", "WASD / Arrows"},
            {"Act (gather, talk, fight)", "E  (hold = keep going)"},
            {"Act like a left-click", "Enter  (the thing you face; hold = keep going)"},
            {"Act with the mouse", "Left-click a thing next to you"},
            {"Walk somewhere", "Click a spot on the map"},
            {"Attack", "F"},
            {"Spells", "Z  X  C  V  B   (or F1 F3 F4 F5 F6)"},
            {"Bag", "I or Tab"},
            {"Skills", "K"},
            {"Party", "P"},
            {"Quests", "J"},
            {"Map", "M"},
            {"Hotbar pick", "1-9 or mouse wheel"},
            {"Use picked (eat)", "Q"},
            {"Throw a trap in a fight", "its number"},
            {"Craft screen", "arrows pick, Enter or M makes 1, A makes all, S stops, Esc back"},
            {"Zoom", "Ctrl + wheel, or - and ="},
            {"Retile a thing (even one a click would work)", "Shift+click or right-click it"},
            {"Menu / Back", "Esc"},
            {"Leave a chat", "Esc, a move key, or click off the box"},
            {"Edit mode", "F2"},
            {"Dev info (fps, nodes, map)", "F8"},
            {"Edit: paint a tile", "Left-click (drag = paint a line)"},
            {"Edit: copy a tile", "Right-click it"},
            {"Edit: move the view", "Middle-drag, wheel = zoom"},
            {"Edit: undo / redo", "Ctrl+Z / Ctrl+Y"},
        },
        {
            {"Move", "Left stick"},
            {"Act (gather, talk, fight)", "A  (hold = keep going)"},
            {"Attack", "RB"},
            {"Back", "B"},
            {"Bag", "Y"},
            {"Skills", "X"},
            {"Party", "L-stick click"},
            {"Quests", "Select / Back"},
            {"Menu", "Start"},
            {"Leave a chat", "B"},
        },
        {
            {"Move", "Left thumb stick, or tap a spot"},
            {"Act (gather, talk, fight)", "Act button, or tap a thing"},
            {"Keep going", "Hold Act"},
            {"Retile a thing", "Hold it (a box marks the target)"},
            {"Bag", "Bag button, then the tabs"},
            {"Skills / Party / Quests", "Menu > Skills / Party / Quests"},
            {"Hotbar pick", "Tap a slot"},
            {"Use picked (eat)", "Tap the slot again"},
            {"Spells", "Spell buttons"},
            {"Talk", "Tap a person"},
            {"Leave a chat", "Tap off the box"},
            {"Menu", "Menu button"},
            {"Edit mode", "Menu > Edit"},
            {"Edit: paint / move the view", "One finger / two fingers"},
            {"Zoom", "Pinch, or Edit > Look > Zoom"},
        },
    }};
    return rows;
}

const std::vector<ControlsScreen::Row>& ControlsScreen::rows(std::string_view tab) {
    for (size_t i = 0; i < TABS.size(); ++i)
        if (TABS[i] == tab) return ROWS()[i];
    // Static, because the function returns a reference, which must still be valid after the call.
    static const std::vector<Row> none;
    return none;
}

// The phone test comes first, so a phone with one pad connected gets "Phone"; the same pad without
// a phone gives "Pad".
std::string_view ControlsScreen::default_tab(bool phone, int pads) {
    if (phone) return TABS[2];
    return pads > 0 ? TABS[1] : TABS[0];
}

ControlsScreen::ControlsScreen(bool phone, int pads) : PausePanel("ControlsScreen") {
    set_full_rect();
    // Opaque: the reference is read over nothing, not over the dimmed game.
    auto* bg = add<eng::ColorBox>(eng::Color::rgba8(24, 20, 37), "Background");
    bg->set_full_rect();
    eng::VBox* card = UiTheme::card(this);
    _card = UiTheme::card_of(card);
    card->add_child(UiTheme::title("CONTROLS"));
    auto* row = card->add<eng::HBox>("Tabs");
    auto group = std::make_shared<eng::ButtonGroup>();
    for (size_t i = 0; i < TABS.size(); ++i) {
        auto* b = row->add<eng::Button>(std::string(TABS[i]), std::string(TABS[i]));
        b->toggle_mode = true;
        b->set_group(group);
        UiTheme::touch_min(b);
        // The index is captured by value, since the loop variable is gone when the button is
        // pressed. The text it finds in TABS lives as long as the program.
        b->hold(b->pressed.connect([this, i] { show_tab(TABS[i]); }));
        _tabs[i] = b;
    }
    _scroll = card->add<eng::Scroll>("List");
    _scroll->horizontal = eng::ScrollMode::disabled;
    _scroll->vertical = eng::ScrollMode::automatic;
    // The height comes from the base view size and is worked out once, here. If scroll_height()
    // gave 200, a touch screen would get 200 - 48 = 152.
    const float list_h = UiTheme::scroll_height(float(View::BASE.y)) - (UiTheme::is_touch() ? TOUCH_LIST_LESS : 0);
    _scroll->set_custom_minimum_size({LIST_W, list_h});
    _list = _scroll->add<eng::VBox>("Rows");
    // 534 - 14 = 520, the sum of the two columns (190 + 330), which leaves 14 of the scroll's
    // width beside the rows.
    _list->set_custom_minimum_size({LIST_W - 14, 0});
    _back = card->add<eng::Button>("Back", "Back");
    UiTheme::touch_min(_back);
    _back->hold(_back->pressed.connect([this] { closed.emit(); }));
    // Has to come last, as it uses the tab buttons, the list and the scroll made above. _tab is
    // still empty here, so the chosen tab counts as new and its rows get built.
    show_tab(default_tab(phone, pads));
}

// Gives null for an unknown tab, and also for the empty _tab before the first list is shown.
eng::Button* ControlsScreen::tab_button(std::string_view tab) const {
    for (size_t i = 0; i < TABS.size(); ++i)
        if (TABS[i] == tab) return _tabs[i];
    return nullptr;
}

void ControlsScreen::show_tab(std::string_view tab) {
    const std::vector<Row>& list = rows(tab);
    // An unknown tab leaves the list as it is. In both cases the button of the shown tab is set
    // down again, because a press on a toggle button can have released it.
    if (list.empty() || tab == _tab) {
        // Pressing the shown tab again keeps the place in its list.
        if (eng::Button* b = tab_button(_tab)) b->set_pressed_no_signal(true);
        return;
    }
    _tab = std::string(tab);
    // The buttons are set here and not left to the press, so they also agree with the list when
    // the constructor or other code calls show_tab().
    for (size_t i = 0; i < TABS.size(); ++i) _tabs[i]->set_pressed_no_signal(TABS[i] == tab);
    while (_list->child_count() > 0) UiTheme::discard(_list->child(0));
    const eng::Color accent = UiTheme::color("accent");
    // Both labels wrap inside fixed column widths, so a long text makes its row taller. Sideways
    // scrolling is off, so a wider row could not be read to its end.
    for (const Row& r : list) {
        auto* line = _list->add<eng::HBox>("Row");
        auto* what = line->add<eng::Label>(std::string(r.what), "What");
        what->color = accent;
        what->set_autowrap(true);
        what->set_custom_minimum_size({WHAT_W, 0});
        auto* input = line->add<eng::Label>(std::string(r.input), "Input");
        input->set_autowrap(true);
        input->set_custom_minimum_size({INPUT_W, 0});
    }
    // Starts the new list at its top. An offset from deep in the 26 keyboard rows would mean
    // nothing in the 10 pad rows.
    _scroll->set_v_scroll(0);
}

void ControlsScreen::focus_first() { _back->grab_focus(); }

bool ControlsScreen::input(const eng::InputEvent& e) {
    // A hidden panel must not answer cancel, or it would take the press from whatever is on
    // screen.
    if (!is_visible_in_tree() || !e.is_action_pressed("ui_cancel")) return false;
    closed.emit();
    return true;
}

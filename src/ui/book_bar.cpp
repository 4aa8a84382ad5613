/*
 * Switches between the world screens through a map from tab name to a maker and the screen it
 * made. open() fetches the screen, closes the previous one, opens the new one and moves it down
 * below the strip; _hide() undoes the move and clears the current tab. Screens can also close by
 * themselves without telling the bar, so process() keeps checking that the current one is still
 * shown. A screen is used only while its node's life has not expired.
 */
#include "ui/book_bar.hpp"

#include <algorithm>

#include "core/sound_sink.hpp"
#include "core/ui_theme_core.hpp"
#include "engine/input/event.hpp"
#include "ui/ui_theme.hpp"

namespace {

// The invisible band behind the tabs: a touch or a real left click on it closes the book; a
// click the system made from a touch is left alone (the touch itself already counted).
class CloseStrip : public eng::Control {
public:
    explicit CloseStrip(std::function<void()> on_press) : eng::Control("close_strip"), _on_press(std::move(on_press)) {}
    bool gui_input(const eng::InputEvent& e, eng::Vec2) override {
        const bool touch = e.kind == eng::InputKind::touch && e.pressed;
        const bool click = e.kind == eng::InputKind::mouse_button && e.pressed && e.button == 1 && !e.from_touch;
        // Releases, other buttons and movement are left unhandled.
        if (!touch && !click) return false;
        _on_press();
        return true;
    }

private:
    std::function<void()> _on_press;
};

constexpr eng::Color STRIP_BACK{0.05f, 0.05f, 0.07f, 0.88f};

}  // namespace

BookBar::BookBar(Env env) : eng::CanvasLayer(LAYER, "BookBar"), _env(std::move(env)) {
    // The open screens pause the tree, and process() has to go on watching them meanwhile.
    set_process_mode(eng::ProcessMode::always);
    _build();
    set_visible(false);
}

bool BookBar::_touch() const { return _env.is_touch && _env.is_touch(); }

// Asked afresh at each call: 18 normally, 18 + 20 = 38 on touch. The button sizes and labels, by
// contrast, are settled once in _build().
float BookBar::shift() const { return _touch() ? SHIFT + TOUCH_SHIFT : SHIFT; }

void BookBar::_build() {
    const bool touch = _touch();
    _root = add<eng::Control>("book_root");
    // The root covers the whole window, so it must let presses through to the screens below it.
    _root->mouse_filter = eng::MouseFilter::ignore;
    _root->set_full_rect();

    // Added before the tab panel, so that the tabs lie over it and only presses beside them reach
    // the strip.
    _strip = _root->add<CloseStrip>([this] { close(); });
    _strip->set_anchors(0, 0, 1, 0);
    _strip->set_offsets(0, 0, 0, shift());

    _panel = _root->add<eng::Panel>("tabs");
    _panel->add_theme_style_override("panel", UiTheme::box(STRIP_BACK, eng::Color(0, 0, 0, 0), 2));
    _panel->set_anchors(0.5f, 0, 0.5f, 0);
    _panel->grow_h = eng::Grow::both;
    auto* row = _panel->add<eng::HBox>("row");
    row->mouse_filter = eng::MouseFilter::ignore;
    row->add_theme_constant_override("separation", 2);

    _group = std::make_shared<eng::ButtonGroup>();
    auto style = [touch](eng::Button* b, eng::Vec2 min, bool wide) {
        b->focus_mode = eng::FocusMode::none;
        b->add_theme_font_size_override("font_size", FONT);
        // On touch each button gets at least the touch height, but only the close button is
        // widened too. Nine tabs of 58, a close button of 34 and nine gaps of 2 make 574, which
        // leaves little of the 640 for wider tabs.
        if (touch) min = {wide ? std::max(min.x, UiThemeCore::TOUCH_MIN) : min.x, std::max(min.y, UiThemeCore::TOUCH_MIN)};
        b->set_custom_minimum_size(min);
    };
    for (const Tab& t : TABS) {
        const std::string id(t.id);
        auto* b = row->add<eng::Button>(UiThemeCore::with_key(t.label, touch), "tab_" + id);
        style(b, TAB_MIN, false);
        b->toggle_mode = true;
        b->set_group(_group);
        b->hold(b->pressed.connect([this, id] { switch_to(id); }));
        _tabs[id] = b;
    }
    _x = row->add<eng::Button>("X", "close");
    style(_x, CLOSE_MIN, true);
    _x->hold(_x->pressed.connect([this] { close(); }));
}

// Drops the old entries along with the screens they remember. If a tab was open, process() then
// finds no screen for it and hides the bar.
void BookBar::set_screens(Screens screens) {
    _screens.clear();
    for (auto& [tab, make] : screens) _screens[tab].make = std::move(make);
}

// A maker already set for the tab is kept.
void BookBar::set_screen(const std::string& tab, BookScreen* screen) {
    Entry& e = _screens[tab];
    e.screen = screen;
    e.life = screen && screen->book_node() ? screen->book_node()->life() : eng::Life{};
    if (!e.make && screen) e.make = [screen] { return screen; };
}

// Asking can make the screen, since it goes through _get().
bool BookBar::has_tab(const std::string& tab) const { return _get(tab) != nullptr; }

// Looks up without making anything, so closing or checking a tab does not create its screen.
BookScreen* BookBar::_made(std::string_view tab) const {
    auto it = _screens.find(tab);
    return it == _screens.end() ? nullptr : it->second.alive();
}

BookScreen* BookBar::_get(std::string_view tab) const {
    auto it = _screens.find(tab);
    if (it == _screens.end()) return nullptr;
    Entry& e = it->second;
    if (BookScreen* s = e.alive()) return s;
    // Made on first use, and again when the screen it made was freed.
    BookScreen* s = e.make ? e.make() : nullptr;
    eng::Node* node = s ? s->book_node() : nullptr;
    // Nothing is stored without a node, because its life is what tells later calls that the screen
    // still exists.
    if (!node) return nullptr;
    e.screen = s;
    e.life = node->life();
    return s;
}

// Moves a screen down by the given amount, or back with 0. The trimmed box's bottom margin grows
// equally, to 8 + 18 = 26 or back to 8, and the refit follows once both are set.
void BookBar::_settle(BookScreen* s, float by) {
    s->set_book_offset({0, by});
    if (eng::Control* trim = s->book_trim()) trim->add_theme_constant_override("margin_bottom", TRIM + int(by));
    UiTheme::refit(s->book_node());
}

void BookBar::open(std::string_view tab) {
    BookScreen* screen = _get(tab);
    if (!screen) return;  // not there: nothing happens, and it is asked again next time
    if (!_current.empty() && _current != tab)
        if (BookScreen* old = _made(_current); old && old->shown()) {
            // The old screen closes before the new one opens: closing unpauses the tree and
            // opening pauses it, so the other order would leave the game running behind the new
            // screen.
            old->close();
            _settle(old, 0);
        }
    // Noted before _current is overwritten, to choose between the tab sound and the opening sound.
    const bool had_tab = !_current.empty();
    _current = std::string(tab);
    screen->open();
    const bool shows = screen->shown();
    set_visible(shows);
    // A screen may decline to show itself. It is then not moved, and _current stays set until
    // process() notices and clears it.
    if (!shows) {
        _unpress();
        return;
    }
    const float by = shift();
    // Set again at each opening, since shift() may have changed since the bar was built.
    _strip->set_offsets(0, 0, 0, by);
    _settle(screen, by);
    // Set without the signal, so that opening from code does not run the tab's press handler.
    if (eng::Button* b = tab_button(tab)) b->set_pressed_no_signal(true);
    if (_env.sound) _env.sound->play(had_tab ? "book_tab" : "book_open");
}

void BookBar::switch_to(std::string_view tab) {
    if (tab == _current) return;
    open(tab);
}

void BookBar::close() {
    if (BookScreen* s = _made(_current); s && s->shown()) s->close();
    _hide();
    if (_env.sound) _env.sound->play("book_close");
}

void BookBar::_hide() {
    // Covers all live screens, not just the current one, so none is left shifted for a later
    // opening outside the book.
    for (auto& [tab, e] : _screens)
        if (BookScreen* s = e.alive()) _settle(s, 0);
    _current.clear();
    _unpress();
    set_visible(false);
}

void BookBar::_unpress() {
    for (auto& [id, b] : _tabs) b->set_pressed_no_signal(false);
}

eng::Button* BookBar::tab_button(std::string_view tab) const {
    auto it = _tabs.find(tab);
    return it == _tabs.end() ? nullptr : it->second;
}

// Catches a screen that closed through its own button, the cancel action or a press outside its
// card, or that was freed. The strip then goes away without the closing sound.
void BookBar::process(double) {
    if (_current.empty()) return;
    BookScreen* s = _made(_current);
    if (!s || !s->shown()) _hide();
}

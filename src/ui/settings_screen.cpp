/*
 * Builds the settings controls from one static table and keeps them in step with the stored
 * values. A user's change goes from the control's signal to _toggled() or _moved(), which write
 * the key and then run the few effects that need more than the write. In the other direction
 * Settings::changed and focus_first() lead to _show(), which sets a control without signalling.
 * _bound links rows, keys and controls for both lookup and refresh. The bug report is a child
 * panel that takes turns with the card.
 */
#include "ui/settings_screen.hpp"

#include <cmath>

#include "app/scenes.hpp"
#include "core/services.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"
#include "world/world.hpp"

namespace {

constexpr eng::Color BACKDROP{0.04f, 0.04f, 0.06f, 1};
constexpr float SLIDER_LABEL_W = 96;
constexpr float SLIDER_W = 110;
constexpr float VALUE_W = 28;
constexpr int SWITCH_PAD = 3;

// Lighter than a button, so sixteen switches and the bottom row fit a 360 px screen.
void flat_switch(eng::CheckButton* b) {
    const eng::Color clear(0, 0, 0, 0);
    const eng::Color hover = UiTheme::color("button_hover"), accent = UiTheme::color("accent");
    // The five states share one padding, so the label keeps its place when the switch is hovered,
    // pressed or focused.
    b->add_theme_style_override("normal", UiTheme::box(clear, clear, SWITCH_PAD, 0));
    b->add_theme_style_override("pressed", UiTheme::box(clear, clear, SWITCH_PAD, 0));
    b->add_theme_style_override("disabled", UiTheme::box(clear, clear, SWITCH_PAD, 0));
    b->add_theme_style_override("hover", UiTheme::box(hover, clear, SWITCH_PAD, 0));
    b->add_theme_style_override("focus", UiTheme::box(clear, accent, SWITCH_PAD, 1));
}

// A switch whose default does not depend on the device, as the rows' function.
template <const BoolKey& K>
BoolKey fixed() {
    // The key is a template argument, not a capture, so each key gives a plain function that fits
    // the pointer in SettingsRow::toggle.
    return K;
}

}  // namespace

const std::vector<SettingsRow>& SettingsScreen::ROWS() {
    namespace K = SettingKeys;
    // Built once and never changed. Layout, _bound and the signal handlers keep pointers into this
    // vector, so it must not grow or be rebuilt after the first call.
    static const std::vector<SettingsRow> rows = {
        {"Fullscreen", "Full screen or a window (PC)", K::fullscreen},
        {"Touch controls", "On-screen stick and buttons. Turn off to play with a keyboard or pad", K::touch},
        {"Vibration",
         "Short buzzes when you hit, get hit or finish something (phone). Strength is the Buzz slider",
         fixed<K::VIBRATION>},
        {"Auto gather", "One tap on a tree, rock or fishing spot keeps gathering until it runs out",
         fixed<K::AUTO_GATHER>},
        {"Auto eat", "In a fight, eat the food that fits best when your HP gets low", fixed<K::AUTO_EAT>},
        {"Animated monsters", "Monsters move their legs and wings. Off = still pictures, a little lighter",
         fixed<K::ANIMATED_MONSTERS>},
        {"AI chat", "Chat with villagers and bots in their own words (needs your PC to be reachable)",
         fixed<K::AI_CHAT>},
        {"Bots", "Other adventurers walking around", fixed<K::BOTS>},
        {"Tutorial", "The pointer and tips for new players", fixed<K::TUTORIAL>},
        {"Target brackets", "Brackets on what the Act button will use, and level tags on things",
         fixed<K::FOCUS_MARKER>},
        {"Shared save", "One save for your phone and PC (kept on the PC)", fixed<K::CLOUD_SAVE>},
        {"Play log", "Sends how your session goes to your PC, so fixes can be suggested", fixed<K::PLAY_LOG>},
        {"Edit hover (PC)", "", fixed<K::EDIT_HOVER>},
        {"Detailed sprites", "32 px rocks (finer pixels) instead of 16 px", fixed<K::HD_SPRITES>},
        {"Effects", "Swing, hit, pop and fade effects. Off = calmer and lighter", fixed<K::EFFECTS>},
        {"Show dev info", "fps, nodes, map and cell in the corner (PC: F8)", fixed<K::DEV_INFO>},
        {"Text speed", "", nullptr, K::TEXT_SPEED, 1, 3, 1},
        {"Sound", "", nullptr, K::SOUND, 0, 100, 5},
        {"Music", "", nullptr, K::MUSIC, 0, 100, 5},
        {"Ambient", "", nullptr, K::AMBIENT, 0, 100, 5},
        {"Buzz", "", nullptr, K::VIBRATION_STRENGTH, 10, 100, 10},
        {"Battery saver",
         "Draws 30 frames a second instead of your screen's full rate: cooler phone, longer battery",
         fixed<K::BATTERY_SAVER>},
    };
    return rows;
}

const SettingsRow* SettingsScreen::row(std::string_view key) {
    // Takes the first match; an unknown key gives nullptr.
    for (const SettingsRow& r : ROWS())
        if (r.key() == key) return &r;
    return nullptr;
}

SettingsScreen::Layout SettingsScreen::layout(bool show_dev) {
    Layout out;
    // Table order is kept within both columns. Without the developer tools "Effects" goes to the
    // grid, "Sound" to the side and "Show dev info" to neither.
    for (const SettingsRow& r : ROWS()) {
        if (r.key() == DEV_INFO_KEY && !show_dev) continue;
        (r.is_slider() || r.key() == SAVER_KEY ? out.side : out.grid).push_back(&r);
    }
    return out;
}

bool SettingsScreen::read_switch(const Settings& settings, const SettingsRow& row) {
    // A slider row has no toggle to call, so it reads as false.
    return row.toggle ? settings.get(row.toggle()) : false;
}

int SettingsScreen::read_slider(const Settings& settings, const SettingsRow& row) {
    return settings.get(row.slider);
}

SettingsScreen::SettingsScreen(Services& services) : PausePanel("SettingsScreen"), _s(services), _sound(services.sfx.get()) {
    set_full_rect();
    _build();
    // Sounds on every button that exists now, the bug panel's included.
    if (_s.sfx) _s.sfx->hook_buttons(*this);
}

void SettingsScreen::_build() {
    auto* back = add<eng::ColorBox>(BACKDROP, "Backdrop");
    back->set_full_rect();
    _column = UiTheme::card(this);
    _column->add_child(UiTheme::title("SETTINGS"));
    auto* columns = _column->add<eng::HBox>("Columns");
    columns->add_theme_constant_override("separation", 12);
    auto* grid = columns->add<eng::Grid>(2, "Switches");
    grid->add_theme_constant_override("h_separation", 8);
    grid->add_theme_constant_override("v_separation", 2);
    auto* side = columns->add<eng::VBox>("Side");

    // Decided once, when the screen is built: a later change of show_dev() neither adds nor
    // removes the developer row here.
    const Layout rows = layout(UiTheme::show_dev());
    auto add_switch = [this](eng::Control* to, const SettingsRow* r) {
        auto* b = to->add<eng::CheckButton>(std::string(r->label), std::string(r->key()));
        b->toggle_mode = true;
        b->text_align = eng::HAlign::left;
        b->tooltip_text = std::string(r->tip);
        flat_switch(b);
        // Capturing the row pointer is fine because it points into the static table, which
        // outlives the screen.
        b->listen(b->toggled, [this, r](bool on) { _toggled(*r, on); });
        _bound.push_back({r, r->key(), b});
    };
    for (const SettingsRow* r : rows.grid) add_switch(grid, r);
    for (const SettingsRow* r : rows.side) {
        // The side column is not all sliders: "Battery saver" is a switch and is built like those
        // in the grid.
        if (!r->is_slider()) {
            add_switch(side, r);
            continue;
        }
        // Each slider gets a line of its own because _show() finds the number label by searching
        // the slider's parent for "Value". Sharing a parent or renaming the label would break that
        // lookup.
        auto* line = side->add<eng::HBox>(std::string(r->key()) + "_row");
        auto* name = line->add<eng::Label>(std::string(r->label), "Label");
        name->set_custom_minimum_size({SLIDER_LABEL_W, 0});
        name->v_align = eng::VAlign::center;
        auto* s = line->add<eng::Slider>(std::string(r->key()));
        s->min_value = r->min;
        s->max_value = r->max;
        s->step = r->step;
        s->set_custom_minimum_size({SLIDER_W, 0});
        s->set_size_flags_v(eng::SIZE_SHRINK_CENTER);
        auto* shown = line->add<eng::Label>("", "Value");
        shown->set_custom_minimum_size({VALUE_W, 0});
        shown->h_align = eng::HAlign::right;
        shown->v_align = eng::VAlign::center;
        shown->color = UiTheme::color("muted");
        // Runs for changes that signal, such as a drag. Silent updates from _show() skip it, so
        // that method writes the number itself.
        s->listen(s->value_changed, [this, r, shown](double v) {
            shown->set_text(std::to_string(int(std::lround(v))));
            _moved(*r, v);
        });
        _bound.push_back({r, r->key(), s});
    }

    auto* buttons = _column->add<eng::HBox>("Buttons");
    _bug_button = buttons->add<eng::Button>("Report a bug", "Bug");
    _back = buttons->add<eng::Button>("Back", "Back");
    for (eng::Button* b : {_bug_button, _back}) {
        b->set_size_flags_h(eng::SIZE_EXPAND_FILL);
        UiTheme::touch_min(b);
    }
    _back->listen(_back->pressed, [this] { closed.emit(); });

    // The bug report is a panel of its own, made once with this screen.
    if (auto f = _s.pause_panels.find("bug"); f != _s.pause_panels.end() && f->second) {
        if (std::unique_ptr<PausePanel> p = f->second(_s)) {
            // The tree owns the panel from here on; _bug is just a pointer to it.
            _bug = static_cast<PausePanel*>(add_child(std::move(p)));
            _bug->set_visible(false);
            _bug->listen(_bug->closed, [this] { _close_bug(); });
        }
    }
    // _bug is still null when there is no "bug" factory, when the entry is empty or when it
    // returns no panel. The button is hidden then, and _open_bug() does nothing.
    _bug_button->set_visible(_bug != nullptr);
    _bug_button->listen(_bug_button->pressed, [this] { _open_bug(); });
    // A key written elsewhere while this is open (F8 writes dev_info) shows at once.
    if (_s.settings)
        listen(_s.settings->changed, [this](const std::string& key, const SettingValue&) {
            for (const Bound& b : _bound)
                if (b.key == key) _show(b);
        });
    // Gives the fresh controls their stored values, as they were built without them. Focus is
    // taken only if the switch is already in the tree.
    focus_first();
}

eng::Control* SettingsScreen::card() const { return UiTheme::card_of(_column); }

eng::CheckButton* SettingsScreen::switch_for(std::string_view key) const {
    // Gives nullptr both for a key with no control, such as a developer row left out, and for a
    // slider's key, where the cast fails. slider_for() mirrors this.
    for (const Bound& b : _bound)
        if (b.key == key) return dynamic_cast<eng::CheckButton*>(b.control);
    return nullptr;
}

eng::Slider* SettingsScreen::slider_for(std::string_view key) const {
    for (const Bound& b : _bound)
        if (b.key == key) return dynamic_cast<eng::Slider*>(b.control);
    return nullptr;
}

// Brings one control up to date with the stored value. The setters are the silent ones: a signal
// here would run _toggled() or _moved() and write the key again, possibly from inside the changed
// signal that led here.
void SettingsScreen::_show(const Bound& b) {
    if (!_s.settings) return;
    if (auto* c = dynamic_cast<eng::CheckButton*>(b.control)) {
        c->set_pressed_no_signal(read_switch(*_s.settings, *b.row));
    } else if (auto* s = dynamic_cast<eng::Slider*>(b.control)) {
        s->set_value_no_signal(read_slider(*_s.settings, *b.row));
        if (auto* shown = dynamic_cast<eng::Label*>(s->parent()->find_child("Value")))
            shown->set_text(std::to_string(int(std::lround(s->value()))));
    }
}

void SettingsScreen::focus_first() {
    // Read afresh each time, so a key changed elsewhere (F8 writes dev_info) shows here.
    for (const Bound& b : _bound) _show(b);
    // The screen comes back on its card, not on a bug report left open. _close_bug() may focus the
    // bug button, so it has to run before "Fullscreen" takes the focus.
    if (_bug && _bug->visible()) _close_bug();
    if (eng::CheckButton* first = switch_for("fullscreen"); first && first->inside_tree()) first->grab_focus();
}

bool SettingsScreen::input(const eng::InputEvent& e) {
    if (!is_visible_in_tree() || !e.is_action_pressed("ui_cancel")) return false;
    // While the bug report is up, cancel is its Back: it takes it to the card, not to the menu.
    if (_bug && _bug->visible()) {
        // Goes through the panel's own closed signal, so cancel and the panel's way of closing end
        // in the same _close_bug().
        _bug->closed.emit();
        return true;
    }
    // Only announces the wish to leave; hiding this screen is up to whoever listens to closed.
    closed.emit();
    return true;
}

void SettingsScreen::_toggled(const SettingsRow& row, bool on) {
    if (!_s.settings) return;
    const std::string_view key = row.key();
    // Stored before the effects below, so anything that reads the key while they run gets the new
    // value.
    _s.settings->set_value(key, on);
    if (key == SettingKeys::fullscreen().name) {
        if (_s.window.set_fullscreen) _s.window.set_fullscreen(on);
    } else if (key == SettingKeys::ANIMATED_MONSTERS.name) {
        if (_s.art) _s.art->clear_cache();
    } else if (key == SettingKeys::HD_SPRITES.name) {
        _reload_look();
    }
}

// Sliders deal in doubles but the keys hold integers, so the value is rounded to the nearest whole
// number, halves away from zero. The label rounds the same way: 54.6 is shown and stored as 55.
void SettingsScreen::_moved(const SettingsRow& row, double value) {
    if (!_s.settings) return;
    _s.settings->set_value(row.key(), int64_t(std::llround(value)));
    // After the write, so the tick is heard at the new volume.
    if (row.key() == SettingKeys::SOUND.name && _sound) _sound->play("ui_select");
}

void SettingsScreen::_reload_look() {
    // Looked up at the press: the world may have been rebuilt since this screen was made.
    auto* world = _s.scenes ? dynamic_cast<World*>(_s.scenes->current()) : nullptr;
    // With no world as the current scene there is nothing to redraw; the key is stored all the
    // same.
    if (!world) return;
    world->edit_reload_look(false);
    if (_s.game_state) _s.game_state->look_changed.emit();
}

void SettingsScreen::_open_bug() {
    if (!_bug) return;
    // Card and panel swap visibility, so one of them is up at a time. _close_bug() reverses this.
    if (eng::Control* c = card()) c->set_visible(false);
    _bug->set_visible(true);
    _bug->focus_first();
}

void SettingsScreen::_close_bug() {
    if (!_bug) return;
    _bug->set_visible(false);
    if (eng::Control* c = card()) c->set_visible(true);
    // Returns the focus to the button that opened the report, if it is in the tree to take it.
    if (_bug_button->inside_tree()) _bug_button->grab_focus();
}
